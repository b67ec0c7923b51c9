#include "quillbrook_desktop/screens/study/topic_map.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/subject_menu.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QPainterPath>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kAced = 0xFFFFC21A;
constexpr QRgb kNearly = 0xFFFF9F0A;
constexpr QRgb kNotYet = 0xFFB9BFDA;
constexpr QRgb kUnpractisedOutline = 0xFFAEB5D6;
constexpr QRgb kEmpty = 0xFFF3F5FF;
constexpr QRgb kSelected = 0xFF0E1438;
constexpr QRgb kNumberLight = 0xFF3B4170;
constexpr QRgb kNumberDark = 0xFF3D2500;
constexpr int kSquare = 28;
constexpr int kStep = 32; // a square and the 4 px to its right
constexpr int kNameWidth = 210;

QColor mapMix(QRgb a, QRgb b, double t) { return palette::mix(QColor::fromRgba(a), QColor::fromRgba(b), t); }

// A legend entry: a 14 px square and its name.
QWidget* legendEntry(QRgb fill, bool outlined, const QString& text) {
    class Swatch : public QWidget {
    public:
        Swatch(QRgb fill, bool outlined) : fill_(fill), outlined_(outlined) { setFixedSize(14, 14); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(outlined_ ? QPen(QColor::fromRgba(kUnpractisedOutline), 1.5) : Qt::NoPen);
            p.setBrush(QColor::fromRgba(fill_));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }

    private:
        QRgb fill_;
        bool outlined_;
    };
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Swatch(fill, outlined));
    row->addWidget(new StyledLabel(text, Qb::small()));
    return entry;
}

// A segment of the exam-body control.
class Segment : public QAbstractButton {
public:
    Segment(const QString& text, bool selected, bool first, bool last)
        : selected_(selected), first_(first), last_(last) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(36);
    }
    bool selected() const { return selected_; }
    QSize sizeHint() const override {
        return {int(std::ceil(style().measure(text()).width())) + 28 + (selected_ ? 22 : 0), 36};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outer ends are rounded, the inner edges square.
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, 17, 17);
        QPainterPath square;
        if (!first_) square.addRect(QRectF(0, 0, box.width() / 2, box.height()));
        if (!last_) square.addRect(QRectF(box.width() / 2, 0, box.width() / 2, box.height()));
        shape = shape.united(square);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(selected_ ? 0xFFDCE6FF : palette::white));
        p.drawPath(shape);
        double x = 14;
        const TextStyle label = style();
        if (selected_) {
            paintIcon(p, QRectF(x, (height() - 18) / 2.0, 18, 18), QStringLiteral("check"), label.color);
            x += 22;
        }
        label.draw(p, QPointF(x, (height() - label.lineHeight()) / 2), text());
        if (hasFocus()) {
            p.setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }

private:
    TextStyle style() const {
        return Qb::small(QColor::fromRgba(selected_ ? 0xFF1D3A8A : palette::body)).withWeight(selected_ ? 600 : 500);
    }
    bool selected_;
    bool first_;
    bool last_;
};

// The single-choice segmented control, in one rounded outline.
class Segments : public QWidget {
public:
    Segments() {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row_ = new QHBoxLayout(this);
        row_->setContentsMargins(1, 1, 1, 1);
        row_->setSpacing(1);
    }
    void add(Segment* segment) { row_->addWidget(segment); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(palette::outline), 1));
        p.setBrush(QColor::fromRgba(palette::outline));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    }

private:
    QHBoxLayout* row_;
};

} // namespace

// ---- MapCell ------------------------------------------------------------------

MapCell::Look MapCell::lookFor(int count, std::optional<AceState> state, bool practised, bool selected) {
    if (count == 0) return {kEmpty, 0, 0, kNumberLight};
    Look look;
    const bool white = !practised || !state;
    look.fill = white ? palette::white : *state == AceState::aced ? kAced : *state == AceState::nearly ? kNearly : kNotYet;
    if (selected) {
        look.outline = kSelected;
        look.outlineWidth = 3;
    } else if (white) {
        look.outline = kUnpractisedOutline;
        look.outlineWidth = 1.5;
    }
    look.number = white || look.fill == kNotYet ? kNumberLight : kNumberDark;
    return look;
}

MapCell::MapCell(int count, std::optional<AceState> state, bool practised, bool selected, std::function<void()> onTap,
                 QWidget* parent)
    : QAbstractButton(parent), count_(count) {
    setFixedSize(kStep, kSquare);
    from_ = to_ = lookFor(count, state, practised, selected);
    if (count == 0) {
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setText(QString::number(count));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, guard([onTap = std::move(onTap)](auto&&...) {
                if (onTap) onTap();
            }, "map square"));
    fade_ = colourFade(this, t_);
}

void MapCell::setLook(std::optional<AceState> state, bool practised, bool selected) {
    const Look look = lookFor(count_, state, practised, selected);
    if (look == to_) return;
    from_ = t_ >= 1 ? to_ : from_;
    to_ = look;
    if (!fade_ || !isVisible()) {
        from_ = to_;
        t_ = 1;
        update();
        return;
    }
    t_ = 0;
    fade_->stop();
    fade_->start();
}

void MapCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, kSquare, kSquare);
    p.setPen(Qt::NoPen);
    p.setBrush(mapMix(from_.fill, to_.fill, t_));
    p.drawRoundedRect(square, 7, 7);
    const double width = from_.outlineWidth + (to_.outlineWidth - from_.outlineWidth) * t_;
    if (width > 0) {
        // An outline fading in or out keeps the colour of the one that has it.
        const QRgb a = from_.outlineWidth > 0 ? from_.outline : to_.outline;
        const QRgb b = to_.outlineWidth > 0 ? to_.outline : from_.outline;
        p.setPen(QPen(mapMix(a, b, t_), width));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(square.adjusted(width / 2, width / 2, -width / 2, -width / 2), 7, 7);
    }
    if (count_ == 0) return;
    const TextStyle number{11, 600, std::nullopt, std::nullopt, {}, mapMix(from_.number, to_.number, t_)};
    const QString text = QString::number(count_);
    const QSizeF size = number.measure(text);
    number.draw(p, QPointF(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2), text);
    if (hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(square.adjusted(-0.5, -0.5, 0.5, 0.5), 8, 8);
    }
}

// ---- TopicMap -----------------------------------------------------------------

TopicMap::TopicMap(std::optional<qint64> subjectId, std::function<void(qint64)> onSubject, QWidget* parent)
    : View(parent), subjectId_(subjectId), onSubject_(std::move(onSubject)) {
    setObjectName(QStringLiteral("topicMap"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

TopicMap::~TopicMap() = default;

PracticeChoice TopicMap::theseChoice(qint64 topicId, int year, int count, const QString& examBody) {
    PracticeChoice choice;
    choice.topicIds = {topicId};
    choice.years = {year};
    choice.count = count;
    choice.order = QStringLiteral("any");
    if (examBody != QLatin1String("all")) choice.examBody = examBody;
    return choice;
}

PracticeChoice TopicMap::topicChoice(qint64 topicId, const QString& examBody) {
    PracticeChoice choice;
    choice.topicIds = {topicId};
    choice.count = 20;
    choice.order = QStringLiteral("any");
    if (examBody != QLatin1String("all")) choice.examBody = examBody;
    return choice;
}

void TopicMap::chooseSubject(const SubjectInfo& subject) {
    subject_ = subject;
    cell_.reset();
    examBody_ = QStringLiteral("all");
    if (onSubject_) onSubject_(subject.subjectId);
    markNeedsRebuild();
}

void TopicMap::chooseExamBody(const QString& examBody) {
    examBody_ = examBody;
    cell_.reset();
    markNeedsRebuild();
}

void TopicMap::selectCell(qint64 topicId, int year) {
    cell_ = Cell{topicId, year};
    markNeedsRebuild();
}

void TopicMap::open(const PracticeChoice& choice) {
    if (!subject_) return;
    StudyApp& app = AppScope::read(this);
    const std::optional<Sitting> sitting = app.startPractice(*subject_, choice);
    if (!sitting) return;
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PracticePage(*sitting));
}

void TopicMap::practiseThese() {
    if (!cell_ || !grid_.hasRow(cell_->first)) return;
    const int n = grid_.count(cell_->first, cell_->second);
    if (n == 0) return;
    open(theseChoice(cell_->first, cell_->second, n, examBody_));
}

void TopicMap::practiseTopic() {
    if (!cell_ || !grid_.hasRow(cell_->first)) return;
    open(topicChoice(cell_->first, examBody_));
}

void TopicMap::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QList<SubjectInfo> subjects = app.subjects();
    if (!started_) {
        started_ = true;
        for (const SubjectInfo& s : subjects)
            if (subjectId_ && s.subjectId == *subjectId_) subject_ = s;
        if (!subject_ && !subjects.isEmpty()) subject_ = subjects.first();
    } else if (subject_) {
        // Hidden or removed since: the first subject left.
        const qint64 id = subject_->subjectId;
        const auto it =
            std::find_if(subjects.cbegin(), subjects.cend(), [&](const SubjectInfo& s) { return s.subjectId == id; });
        if (it != subjects.cend()) {
            subject_ = *it;
        } else {
            subject_.reset();
            cell_.reset();
            examBody_ = QStringLiteral("all");
            if (!subjects.isEmpty()) subject_ = subjects.first();
        }
    } else if (!subjects.isEmpty()) {
        subject_ = subjects.first();
    }

    if (!subject_) {
        grid_ = {};
        cells_.clear();
        shownShape_.clear();
        delete content_;
        auto* text = styledText(QStringLiteral("Your subjects are not on this computer yet."), Qb::text(), true);
        text->setObjectName(QStringLiteral("noSubjects"));
        content_ = new PageBody({new Panel(text, QMargins(20, 18, 20, 18))}, 14, this);
        content_->setObjectName(QStringLiteral("mapBody"));
        layout()->addWidget(content_);
        return;
    }

    QList<QuestionMeta> metas;
    if (QuestionBank* bank = app.bank()) metas = bank->metas(QSet<qint64>{subject_->subjectId});
    AppCatalogueSource source(app);
    const QList<TopicInfo> topics = Catalogue::shared().topics(source, *subject_);
    grid_ = topicGrid(metas, topics, examBody_);
    if (examBody_ != QLatin1String("all") && !grid_.examBodies.contains(examBody_)) {
        examBody_ = QStringLiteral("all");
        cell_.reset();
        grid_ = topicGrid(metas, topics, examBody_);
    }
    const ProgressView progress = app.progress();

    // The squares stay (and animate) while the grid keeps its shape.
    QStringList shape{QString::number(subject_->subjectId), examBody_, grid_.examBodies.join(u',')};
    for (const int year : grid_.years) shape.append(QString::number(year));
    for (const TopicInfo& topic : grid_.rows) {
        shape.append(QString::number(topic.id) + u':' + topic.name);
        for (const int year : grid_.years) shape.append(QString::number(grid_.count(topic.id, year)));
    }
    const QString joined = shape.join(u'|');
    if (content_ && joined == shownShape_) {
        for (const TopicInfo& topic : grid_.rows)
            for (const int year : grid_.years)
                if (MapCell* square = cellAt(topic.id, year))
                    square->setLook(progress.topicState(topic.id), !progress.topicResults(topic.id).isEmpty(),
                                    cell_ && *cell_ == Cell{topic.id, year});
        QWidget* fresh = details(progress);
        detailsBox_->parentWidget()->layout()->replaceWidget(detailsBox_, fresh);
        delete detailsBox_;
        detailsBox_ = fresh;
        return;
    }
    shownShape_ = joined;

    delete content_;
    cells_.clear();
    auto* main = new QWidget;
    auto* mainRow = new QHBoxLayout(main);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(16);
    gridBox_ = gridPanel(progress);
    mainRow->addWidget(gridBox_, 1, Qt::AlignTop);
    detailsBox_ = details(progress);
    mainRow->addWidget(detailsBox_, 0, Qt::AlignTop);
    auto* body = new PageBody({topRow(), main}, 16, this);
    body->list()->setContentsMargins(0, 4, 0, 24);
    content_ = body;
    content_->setObjectName(QStringLiteral("mapBody"));
    layout()->addWidget(content_);
}

QWidget* TopicMap::topRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* subjectSwitch = new SubjectSwitch(*subject_);
    connect(subjectSwitch, &QAbstractButton::clicked, this, guard([this, subjectSwitch](auto&&...) {
                popupSubjectMenu(subjectSwitch, AppScope::read(this).subjects(),
                                 [this](const SubjectInfo& subject) { chooseSubject(subject); });
            }, "subject switch"));
    layout->addWidget(subjectSwitch);

    if (grid_.examBodies.size() >= 2) {
        auto* segments = new Segments;
        segments->setObjectName(QStringLiteral("examBodies"));
        QList<std::pair<QString, QString>> entries{{QStringLiteral("all"), QStringLiteral("All exams")}};
        for (const QString& body : grid_.examBodies) entries.append({body, body});
        for (int i = 0; i < entries.size(); ++i) {
            const QString value = entries[i].first;
            auto* segment = new Segment(entries[i].second, examBody_ == value, i == 0, i == entries.size() - 1);
            segment->setObjectName(QStringLiteral("examBody:") + value);
            connect(segment, &QAbstractButton::clicked, this,
                    guard([this, value](auto&&...) { chooseExamBody(value); }, "exam body"));
            segments->add(segment);
        }
        layout->addWidget(segments);
    }
    layout->addStretch(1);
    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("legend"));
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(14);
    legendRow->addWidget(legendEntry(kAced, false, QStringLiteral("Aced")));
    legendRow->addWidget(legendEntry(kNearly, false, QStringLiteral("Nearly")));
    legendRow->addWidget(legendEntry(kNotYet, false, QStringLiteral("Not yet")));
    legendRow->addWidget(legendEntry(palette::white, true, QStringLiteral("Not practised")));
    layout->addWidget(legend);
    return row;
}

QWidget* TopicMap::gridPanel(const ProgressView& progress) {
    if (grid_.rows.isEmpty()) {
        auto* text = styledText(QStringLiteral("No questions with topics for this choice yet."), Qb::text(), true);
        text->setObjectName(QStringLiteral("noRows"));
        auto* panel = new Panel(text, QMargins(20, 18, 20, 18));
        panel->setObjectName(QStringLiteral("mapGrid"));
        return panel;
    }
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("gridBlock"));
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addSpacing(kNameWidth + 4);
    for (const int year : grid_.years) {
        auto* label = new StyledLabel(yearLabel(year), Qb::small().withWeight(600), header);
        label->setObjectName(QStringLiteral("year:%1").arg(year));
        label->setFixedWidth(kStep);
        label->setAlignment(Qt::AlignHCenter);
        // Centred over the square, not over the square and its gap.
        label->setContentsMargins(0, 0, kStep - kSquare, 0);
        headerRow->addWidget(label);
    }
    lines->addWidget(header);

    for (const TopicInfo& topic : grid_.rows) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("row:%1").arg(topic.id));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* name = new StyledLabel(topic.name, Qb::small(QColor::fromRgba(palette::ink)).withWeight(500), line);
        name->setElide(Qt::ElideRight);
        name->setToolTip(topic.name);
        name->setFixedWidth(kNameWidth);
        row->addWidget(name);
        row->addSpacing(4);
        const std::optional<AceState> state = progress.topicState(topic.id);
        const bool practised = !progress.topicResults(topic.id).isEmpty();
        for (const int year : grid_.years) {
            const qint64 id = topic.id;
            auto* square = new MapCell(grid_.count(id, year), state, practised, cell_ && *cell_ == Cell{id, year},
                                       [this, id, year] { selectCell(id, year); }, line);
            square->setObjectName(QStringLiteral("cell:%1:%2").arg(id).arg(year));
            cells_.insert({id, year}, square);
            row->addWidget(square);
        }
        lines->addWidget(line);
    }

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("gridScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(block);
    scroll->setWidgetResizable(false);
    block->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // As tall as the grid, with room for the sideways scroll bar.
    scroll->setFixedHeight(block->sizeHint().height() + 14);
    scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* panel = new Panel(scroll, QMargins(18, 16, 18, 8));
    panel->setObjectName(QStringLiteral("mapGrid"));
    return panel;
}

QWidget* TopicMap::details(const ProgressView& progress) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const bool shown = cell_ && grid_.hasRow(cell_->first);
    if (!shown) {
        auto* text = styledText(
            QStringLiteral("Click a square to see that year's questions on that topic, and practise them."),
            Qb::text(QColor(255, 255, 255, 220)), true);
        text->setObjectName(QStringLiteral("detailsHint"));
        layout->addWidget(text);
    } else {
        const qint64 topicId = cell_->first;
        const int year = cell_->second;
        const auto topic = std::find_if(grid_.rows.cbegin(), grid_.rows.cend(),
                                        [&](const TopicInfo& t) { return t.id == topicId; });
        const int n = grid_.count(topicId, year);
        QString label = QString::number(year);
        if (examBody_ != QLatin1String("all")) label += QStringLiteral(" · ") + examBody_;
        auto* yearText = styledText(label, Qb::label(QColor(255, 255, 255, 190)));
        yearText->setObjectName(QStringLiteral("detailsYear"));
        layout->addWidget(yearText);
        auto* name = styledText(topic->name, TextStyle{17, 600, std::nullopt, std::nullopt, {}, Qt::white}, true);
        name->setObjectName(QStringLiteral("detailsTopic"));
        layout->addWidget(name);
        auto* pills = new QWidget;
        auto* pillRow = new QHBoxLayout(pills);
        pillRow->setContentsMargins(0, 0, 0, 0);
        pillRow->setSpacing(10);
        auto* pill = new AcePill(progress.topicState(topicId), progress.topicAccuracy(topicId),
                                 progress.topicStarted(topicId) ? std::nullopt
                                                                : std::optional<QString>(QStringLiteral("Not practised")));
        pill->setObjectName(QStringLiteral("detailsPill"));
        pillRow->addWidget(pill);
        auto* count = styledText(n == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(n),
                                 Qb::small(QColor(255, 255, 255, 210)));
        count->setObjectName(QStringLiteral("detailsCount"));
        pillRow->addWidget(count, 1);
        layout->addWidget(pills);
        auto* these = new BoxButton(QStringLiteral("Practise these"), QStringLiteral("play_arrow"),
                                    QColor::fromRgba(palette::primary), Qt::white, false, 44);
        these->setObjectName(QStringLiteral("practiseThese"));
        these->setEnabled(n != 0);
        connect(these, &QAbstractButton::clicked, this, guard([this](auto&&...) { practiseThese(); }, "practise these"));
        layout->addWidget(these);
        auto* everyYear = new BoxButton(QStringLiteral("This topic, every year"), QString(), Qt::transparent, Qt::white,
                                        true, 44);
        everyYear->setObjectName(QStringLiteral("practiseTopic"));
        connect(everyYear, &QAbstractButton::clicked, this,
                guard([this](auto&&...) { practiseTopic(); }, "practise topic"));
        layout->addWidget(everyYear);
    }
    auto* panel = new NightPanel(column, QMargins(20, 20, 20, 20));
    panel->setObjectName(QStringLiteral("mapDetails"));
    panel->setFixedWidth(270);
    return panel;
}

} // namespace qb

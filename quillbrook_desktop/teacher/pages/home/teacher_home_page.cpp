#include "quillbrook_desktop/teacher/pages/home/teacher_home_page.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/assessment_row.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kWarmFill = 0xFFFFF8EB;
constexpr QRgb kWarmBorder = 0xFFFDE2B8;
constexpr QRgb kWarmInk = 0xFF93370D;

// The hero's illustration: three fanned white cards, one per kind, each
// with the kind's icon and four grey bars like lines of text.
class HomeCardFan : public QWidget {
public:
    explicit HomeCardFan(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("homeCardFan"));
        setFixedSize(220, 170);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QString> kinds = assessmentKinds();
        const double angles[] = {-12, 0, 12};
        for (int i = 0; i < 3; ++i) {
            const KindLook look = kindLook(kinds[i]);
            painter.save();
            painter.translate(width() / 2.0 + (i - 1) * 46, height() / 2.0 + 6);
            painter.rotate(angles[i]);
            const QRectF card(-50, -64, 100, 128);
            QPainterPath path;
            path.addRoundedRect(card, 14, 14);
            painter.fillPath(path, QColor(255, 255, 255, i == 1 ? 255 : 235));
            const QRectF tile(card.left() + 12, card.top() + 12, 30, 30);
            QPainterPath tilePath;
            tilePath.addRoundedRect(tile, 8, 8);
            painter.fillPath(tilePath, QColor::fromRgba(look.background));
            paintIcon(painter, tile.adjusted(5, 5, -5, -5), look.icon, QColor::fromRgba(look.ink));
            for (int bar = 0; bar < 4; ++bar) {
                const double w = bar == 3 ? 44 : 76;
                QPainterPath line;
                line.addRoundedRect(QRectF(card.left() + 12, card.top() + 56 + bar * 15, w, 7), 3.5, 3.5);
                painter.fillPath(line, QColor::fromRgba(0xFFE4E7EC));
            }
            painter.restore();
        }
    }
};

StyledLabel* homeLabel(const QString& text, const TextStyle& style, const char* name, bool wrap = false) {
    auto* label = new StyledLabel(text, style);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

// A heading above its rows, or, with no rows, the empty text in a plain panel.
QWidget* homeSection(const QString& title, const QString& name, const QList<QWidget*>& rows,
                     const QString& emptyText = {}) {
    auto* section = new QWidget;
    section->setObjectName(name);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(homeLabel(title, Qb::h2(), "sectionTitle"));
    for (QWidget* row : rows) column->addWidget(row);
    if (rows.isEmpty() && !emptyText.isEmpty()) {
        auto* text = homeLabel(emptyText, Qb::text(), "emptyText", true);
        column->addWidget(new Panel(text, QMargins(18, 18, 18, 18)));
    }
    return section;
}

QWidget* homeNotices(TeacherApp& app) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new Icon(QStringLiteral("info"), 20, QColor::fromRgba(kWarmInk)));
    head->addWidget(homeLabel(QStringLiteral("From the last sync"), Qb::title(QColor::fromRgba(kWarmInk)),
                              "noticesTitle"),
                    1);
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("clearNotices"));
    setButtonKind(clear, ButtonKind::text);
    QPointer<TeacherApp> session(&app);
    QObject::connect(clear, &QPushButton::clicked, clear, [session] {
        if (session) session->clearNotices();
    });
    head->addWidget(clear);
    column->addLayout(head);
    const QStringList& notices = app.notices();
    for (qsizetype i = notices.size() - 1; i >= 0 && i >= notices.size() - 5; --i) {
        auto* line = homeLabel(notices[i], Qb::text(), "notice");
        line->setElide(Qt::ElideRight);
        column->addWidget(line);
    }
    auto* panel = new Panel(content, QMargins(16, 14, 16, 14), QColor::fromRgba(kWarmFill), QColor::fromRgba(kWarmBorder));
    panel->setObjectName(QStringLiteral("notices"));
    return panel;
}

QWidget* homeClasses(const Roster& roster) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(homeLabel(QStringLiteral("Classes"), Qb::title(), "classesTitle"));
    column->addWidget(homeLabel(roster.classes.isEmpty()
                                    ? QStringLiteral("Your school's classes come with the first sync.")
                                    : QStringLiteral("Set work for any class, several at once, or chosen students."),
                                Qb::small(), "classesLine", true));
    if (!roster.classes.isEmpty()) {
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("classChips"));
        auto* wrap = new WrapLayout(8, 8, chips);
        for (const RosterClass& klass : roster.classes) {
            auto* chip = new Chip(klass.name + QStringLiteral(" · ") + QString::number(roster.inClass(klass.id).size()),
                                  QColor::fromRgba(0xFFEEF2FF), QColor::fromRgba(palette::body),
                                  QStringLiteral("groups"), chips);
            chip->setObjectName(QStringLiteral("classChip"));
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    auto* panel = new Panel(content, QMargins(16, 14, 16, 14));
    panel->setObjectName(QStringLiteral("classes"));
    return panel;
}

} // namespace

QList<QString> assessmentKinds() {
    return {QStringLiteral("exam"), QStringLiteral("test"), QStringLiteral("practice")};
}

qint64 newAssessmentSubject(TeacherApp& app) {
    const std::optional<qint64> me = app.account() ? std::optional<qint64>(app.account()->id) : std::nullopt;
    if (me) {
        for (const TAssessment& assessment : app.assessments())
            if (assessment.authorId == me) return assessment.subjectId;
        for (const TQuestion& question : app.questions())
            if (question.authorId == me) return question.subjectId;
    }
    const QList<SchoolSubject> subjects = app.subjects();
    return subjects.isEmpty() ? 0 : subjects.first().id;
}

void openNewAssessment(QWidget* context, const QString& kind) {
    TeacherApp& app = TeacherScope::read(context);
    openAssessmentEditor(context, app.newAssessment(kind, newAssessmentSubject(app)), true);
}

TeacherHomePage::TeacherHomePage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TeacherHomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    body_ = new PageBody({}, 18, this);
    body_->setObjectName(QStringLiteral("homeBody"));
    layout->addWidget(body_);
    body_->addChild(hero());

    stats_ = new QWidget;
    stats_->setObjectName(QStringLiteral("homeStats"));
    auto* grid = new QGridLayout(stats_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    body_->addChild(stats_);
    struct TileSetup {
        const char* icon;
        QRgb accent;
        const char* caption;
        TeacherSection section;
    };
    const TileSetup setups[] = {
        {"play_circle", 0xFF12B76A, "Open now", TeacherSection::assessments},
        {"event", 0xFF1668FF, "Coming up", TeacherSection::assessments},
        {"fact_check", 0xFFF79009, "Results to release", TeacherSection::results},
        {"quiz", 0xFF7A5AF8, "Your questions in the bank", TeacherSection::bank},
    };
    for (const TileSetup& setup : setups) {
        const TeacherSection section = setup.section;
        auto* tile = new StatTile(QString::fromLatin1(setup.icon), QColor::fromRgba(setup.accent), QStringLiteral("0"),
                                  QString::fromLatin1(setup.caption),
                                  [this, section] { TeacherNavScope::read(this).go(section); }, stats_);
        tiles_.append(tile);
    }
    placeTiles();
    markNeedsRebuild();
}

int TeacherHomePage::contentWidth() const { return body_->width() - 64; }

QWidget* TeacherHomePage::hero() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    const QColor white(Qt::white);
    QColor soft = white;
    soft.setAlphaF(0.72);
    column->addWidget(homeLabel(QStringLiteral("SET WORK FOR YOUR CLASSES"), Qb::label(soft), "heroLabel"));
    column->addWidget(homeLabel(QStringLiteral("Examinations, tests and practice"), Qb::h1(white), "heroTitle", true));
    column->addWidget(homeLabel(QStringLiteral("Made on this computer, even with no internet, and sent to your "
                                               "students when it syncs."),
                                Qb::text(soft), "heroLine", true));
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(10, 10, buttons);
    for (const QString& kind : assessmentKinds()) {
        const KindLook look = kindLook(kind);
        auto* button = new QPushButton(glyphIcon(look.icon, QColor::fromRgba(look.ink), 18),
                                       QStringLiteral("New ") + look.label.toLower(), buttons);
        button->setObjectName(QStringLiteral("new-") + kind);
        setButtonKind(button, ButtonKind::filled);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #0E1233; }"));
        connect(button, &QPushButton::clicked, this, [this, kind] { openNewAssessment(this, kind); });
        wrap->addWidget(button);
    }
    column->addSpacing(6);
    column->addWidget(buttons);
    column->addStretch(1);
    row->addLayout(column, 1);
    row->addWidget(new HomeCardFan, 0, Qt::AlignVCenter);
    auto* panel = new NightPanel(content, QMargins(28, 26, 28, 26), QColor::fromRgba(0x552E90FA));
    panel->setObjectName(QStringLiteral("homeHero"));
    return panel;
}

void TeacherHomePage::placeTiles() {
    auto* grid = static_cast<QGridLayout*>(stats_->layout());
    laidWide_ = wide();
    const int perRow = laidWide_ ? 4 : 2;
    for (StatTile* tile : tiles_) grid->removeWidget(tile);
    for (int i = 0; i < tiles_.size(); ++i) grid->addWidget(tiles_[i], i / perRow, i % perRow);
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, c < perRow ? 1 : 0);
}

QWidget* TeacherHomePage::lists(TeacherApp& app) {
    const QDateTime now = app.trustedNow();
    const std::optional<qint64> me = app.account() ? std::optional<qint64>(app.account()->id) : std::nullopt;
    QList<TAssessment> open, coming, drafts;
    int toRelease = 0;
    for (const TAssessment& assessment : app.assessments()) {
        const QString status = assessment.statusAt(now);
        if (status == QLatin1String("open")) open.append(assessment);
        else if (status == QLatin1String("scheduled")) coming.append(assessment);
        else if (status == QLatin1String("draft") && me && assessment.authorId == me) drafts.append(assessment);
        if (assessment.kind != QLatin1String("practice") && assessment.sat > 0 && !assessment.released()) ++toRelease;
    }
    int mine = 0;
    for (const TQuestion& question : app.questions())
        if (me && question.authorId == me) ++mine;
    const int values[] = {int(open.size()), int(coming.size()), toRelease, mine};
    for (int i = 0; i < tiles_.size(); ++i) tiles_[i]->setValue(QString::number(values[i]));

    // Parented at once: the rows find the session through their parents.
    auto* holder = new QWidget(body_->widget());
    holder->setObjectName(QStringLiteral("homeLists"));
    auto* first = new QWidget;
    first->setObjectName(QStringLiteral("homeFirstColumn"));
    auto* firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    firstColumn->setSpacing(18);
    QList<QWidget*> rows;
    for (const TAssessment& assessment : open + coming) {
        if (rows.size() == 6) break;
        rows.append(new AssessmentRow(assessment, holder));
    }
    firstColumn->addWidget(homeSection(QStringLiteral("Open and coming up"), QStringLiteral("openSection"), rows,
                                       QStringLiteral("Nothing open yet. Set an examination, a test or practice above.")));
    if (!drafts.isEmpty()) {
        QList<QWidget*> draftRows;
        for (qsizetype i = 0; i < drafts.size() && i < 4; ++i) draftRows.append(new AssessmentRow(drafts[i], holder));
        firstColumn->addWidget(homeSection(QStringLiteral("Your drafts"), QStringLiteral("draftsSection"), draftRows));
    }
    firstColumn->addStretch(1);

    auto* second = new QWidget;
    second->setObjectName(QStringLiteral("homeSecondColumn"));
    auto* secondColumn = new QVBoxLayout(second);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    secondColumn->setSpacing(18);
    if (!app.notices().isEmpty()) secondColumn->addWidget(homeNotices(app));
    secondColumn->addWidget(homeClasses(app.roster()));
    secondColumn->addStretch(1);

    QBoxLayout* layout = nullptr;
    if (laidWide_) {
        auto* side = new QHBoxLayout(holder);
        side->setSpacing(18);
        side->addWidget(first, 3);
        side->addWidget(second, 2);
        layout = side;
    } else {
        auto* stacked = new QVBoxLayout(holder);
        stacked->setSpacing(18);
        stacked->addWidget(first);
        stacked->addWidget(second);
        layout = stacked;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

void TeacherHomePage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    if (laidWide_ != wide()) placeTiles();
    delete lists_;
    lists_ = lists(app);
    body_->addChild(lists_);
}

void TeacherHomePage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (laidWide_ != wide()) markNeedsRebuild();
}

} // namespace qb

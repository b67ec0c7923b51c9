#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

QString studentCount(qsizetype n) {
    return n == 1 ? QStringLiteral("1 student") : QString::number(n) + QStringLiteral(" students");
}

namespace {

constexpr QRgb kBarViolet = 0xFF6941C6;
constexpr QRgb kBarVioletFill = 0xFFF4F3FF;
constexpr QRgb kBarPinkRed = 0xFFE0457B;
constexpr QRgb kNoteAmber = 0xFFB54708;
constexpr QRgb kDotOrange = 0xFFFF7A00;
constexpr QRgb kRefusedInk = 0xFFB42318;
constexpr QRgb kSendBlue = 0xFF1668FF;

Chip* toneChip(const QString& text, SheetTone tone, const QString& icon) {
    const ToneColors colors = toneColors(tone);
    return new Chip(text, QColor::fromRgba(colors.fill), QColor::fromRgba(colors.ink), icon);
}

// A small filled circle.
class SheetDot : public QWidget {
public:
    SheetDot(int size, QColor color) : color_(color) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(rect());
    }

private:
    QColor color_;
};

} // namespace

QPushButton* sheetButton(const QString& text, const QString& name, ButtonKind kind, const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    setButtonKind(button, kind);
    if (!icon.isEmpty())
        button->setIcon(glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white) : QColor::fromRgba(palette::primary)));
    return button;
}

QWidget* sheetNotice(const QString& text, const QString& icon, QRgb color) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    if (!icon.isEmpty()) line->addWidget(new Icon(icon, 22, QColor::fromRgba(color)), 0, Qt::AlignTop);
    auto* label = new StyledLabel(text, Qb::text());
    label->setObjectName(QStringLiteral("sheetNotice"));
    label->setWordWrap(true);
    line->addWidget(label, 1);
    return new Panel(box);
}

QPushButton* sheetDialogButtons(QDialog* dialog, QBoxLayout* column, const QString& cancelName, const QString& text,
                                const QString& name) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = sheetButton(QStringLiteral("Cancel"), cancelName, ButtonKind::text, {}, dialog);
    auto* main = sheetButton(text, name, ButtonKind::filled, {}, dialog);
    main->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(main);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return main;
}

QWidget* sheetWarning(const QString& text) { return sheetNotice(text, QStringLiteral("info"), kNoteAmber); }

Chip* sheetChip(const QString& text, const QString& name, const QString& icon) {
    auto* chip = new Chip(text, QColor::fromRgba(kBarVioletFill), QColor::fromRgba(kBarViolet), icon);
    chip->setObjectName(name);
    return chip;
}

QWidget* sheetDot(int size, QRgb color) { return new SheetDot(size, QColor::fromRgba(color)); }

ToneColors toneColors(SheetTone tone) {
    switch (tone) {
    case SheetTone::blue: return {0xFF1D3A8A, 0xFFEEF4FF};
    case SheetTone::red: return {0xFFC01048, 0xFFFFF1F3};
    case SheetTone::amber: return {0xFFB54708, 0xFFFFF1E0};
    case SheetTone::green: return {0xFF05603A, 0xFFECFDF3};
    case SheetTone::neutral: break;
    }
    return {0xFF3B4170, 0xFFF7F8FD};
}

QCoro::Task<bool> confirmSheet(QWidget* context, const QString& title, const QString& text, const QString& cancel,
                               const QString& yes, bool danger) {
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("sheetConfirm"));
    dialog->setMinimumWidth(380);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(title, Qb::title(), dialog));
    auto* body = new StyledLabel(text, Qb::text(), dialog);
    body->setWordWrap(true);
    column->addWidget(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* no = sheetButton(cancel, QStringLiteral("confirmNo"), ButtonKind::text, {}, dialog);
    auto* go = sheetButton(yes, QStringLiteral("confirmYes"), ButtonKind::filled, {}, dialog);
    if (danger)
        go->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }")
                              .arg(QColor::fromRgba(kBarPinkRed).name()));
    buttons->addWidget(no);
    buttons->addWidget(go);
    column->addLayout(buttons);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(go, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await awaitDialog(dialog) == QDialog::Accepted;
}

// ---- SheetBar -----------------------------------------------------------------

SheetBar::SheetBar(const SheetRef& sheet, const QString& title, const QString& subtitle, int bad,
                   std::optional<QString> lockNote, bool locked, QList<QWidget*> actions, bool canSend,
                   const std::optional<ScoreDraft>* stored, QWidget* parent)
    : QWidget(parent), sheet_(std::make_shared<SheetRef>(sheet)) {
    setObjectName(QStringLiteral("sheetBar"));
    TeacherApp& app = sheet.app;
    std::optional<ScoreDraft> read;
    if (!stored) read = sheet.draft();
    const std::optional<ScoreDraft>& draft = stored ? *stored : read;
    const QDateTime now = app.now();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* heads = new QVBoxLayout;
    heads->setSpacing(2);
    // The bar keeps one height whatever its texts say, so the grid under it
    // stays under the pointer while scores are typed: each text stays on one
    // line, cut with "…" where it does not fit, the whole of it in its
    // tooltip.
    auto* titleLabel = new StyledLabel(title, Qb::h2(), this);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    titleLabel->setElide(Qt::ElideRight);
    titleLabel->setToolTip(title);
    auto* subtitleLabel = new StyledLabel(subtitle, Qb::small(), this);
    subtitleLabel->setObjectName(QStringLiteral("sheetSubtitle"));
    subtitleLabel->setElide(Qt::ElideRight);
    subtitleLabel->setToolTip(subtitle);
    heads->addWidget(titleLabel);
    heads->addWidget(subtitleLabel);
    top->addLayout(heads, 1);

    const std::shared_ptr<SheetRef> ref = sheet_;
    if (sheetCanThrowAway(draft)) {
        throwAway_ = sheetButton(QStringLiteral("Throw away"), QStringLiteral("sheetThrowAway"), ButtonKind::text,
                                 QStringLiteral("delete"), this);
        QPointer<SheetBar> self(this);
        connect(throwAway_, &QPushButton::clicked, this, guard([ref, self](auto&&...) {
                    spawn([](std::shared_ptr<SheetRef> ref, QPointer<SheetBar> self) -> QCoro::Task<void> {
                        const bool yes = co_await confirmSheet(
                            self, QStringLiteral("Throw away what you typed?"),
                            QStringLiteral("The scores you typed on this sheet and have not sent are removed from this "
                                           "computer. What is on Scoreloft stays as it is."),
                            QStringLiteral("Keep them"), QStringLiteral("Throw away"), true);
                        if (yes) ref->app.discardScores(ref->draftNow());
                    }(ref, self), "throw away scores");
                }, "throw away"));
        top->addWidget(throwAway_, 0, Qt::AlignTop);
    }
    send_ = sheetButton(QStringLiteral("Send to Scoreloft"), QStringLiteral("sheetSend"), ButtonKind::filled,
                        QStringLiteral("send"));
    // The book the page read at its last build (it builds again, handing
    // the editor the new book, whenever a sync stores one): a keystroke's
    // build does not read and parse the whole stored book again.
    const bool bookOff = !sheet.book.enabled();
    send_->setEnabled(sheetSendable(canSend, draft, bad, locked, bookOff));
    connect(send_, &QPushButton::clicked, this, guard([ref](auto&&...) { ref->app.sendScores(ref->draftNow()); },
                                                      "send scores"));
    // A disabled button shows no tooltip of its own: the holder carries it.
    sendHolder_ = new QWidget(this);
    auto* holderLine = new QHBoxLayout(sendHolder_);
    holderLine->setContentsMargins(0, 0, 0, 0);
    holderLine->addWidget(send_);
    sendHolder_->setToolTip(sendTip(bad, locked));
    send_->setToolTip(sendTip(bad, locked));
    top->addWidget(sendHolder_, 0, Qt::AlignTop);
    column->addLayout(top);

    // One line: the chips, whose texts change as scores are typed, are cut
    // rather than wrap.
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("sheetChips"));
    auto* wrap = new QHBoxLayout(chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setSpacing(8);
    const SheetStatus status = sheetStatus(draft, [now](const QDateTime& when) { return ago(when, now); });
    status_ = toneChip(status.text, status.tone, status.icon);
    status_->setObjectName(QStringLiteral("sheetStatus"));
    wrap->addWidget(status_);
    if (bad >= 1) {
        Chip* badChip = toneChip(badScoresText(bad), SheetTone::red, QStringLiteral("error"));
        badChip->setObjectName(QStringLiteral("sheetBad"));
        wrap->addWidget(badChip);
    }
    if (lockNote) {
        Chip* lock = locked ? toneChip(*lockNote, SheetTone::red, QStringLiteral("lock"))
                            : new Chip(*lockNote, QColor::fromRgba(kBarVioletFill), QColor::fromRgba(kBarViolet),
                                       QStringLiteral("lock"));
        lock->setObjectName(QStringLiteral("sheetLock"));
        wrap->addWidget(lock);
    }
    QList<QWidget*> buttons;
    for (QWidget* action : actions) {
        if (qobject_cast<Chip*>(action)) wrap->addWidget(action);
        else buttons.append(action);
    }
    wrap->addStretch(1);
    for (Chip* chip : chips->findChildren<Chip*>(Qt::FindDirectChildrenOnly)) chip->setElides(true);
    column->addWidget(chips);
    // The sheet's buttons on a line of their own under the chips: the chips
    // keep the whole width for their words, and the bar its two lines.
    if (!buttons.isEmpty()) {
        auto* tools = new QWidget(this);
        tools->setObjectName(QStringLiteral("sheetTools"));
        auto* line = new QHBoxLayout(tools);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (QWidget* button : std::as_const(buttons)) line->addWidget(button);
        line->addStretch(1);
        column->addWidget(tools);
    }
}

QString SheetBar::sendTooltip() const { return sendHolder_->toolTip(); }

// ---- Row marks and notes ----------------------------------------------------------

QWidget* rowMark(const std::optional<ScoreDraft>& draft, const QString& tag) {
    const RowMark mark = rowMarkOf(draft, tag);
    QWidget* view = nullptr;
    switch (mark) {
    case RowMark::none: return nullptr;
    case RowMark::onItsWay: view = new Icon(QStringLiteral("schedule_send"), 15, QColor::fromRgba(kSendBlue)); break;
    case RowMark::typedHere: view = sheetDot(8, kDotOrange); break;
    }
    view->setToolTip(rowMarkTip(mark));
    view->setProperty("mark", int(mark));
    return view;
}

QWidget* rowNote(const SheetRef& sheet, const QString& tag, const QString& stamp, const std::optional<QString>& theirs) {
    return rowNote(sheet, sheet.draft(), tag, stamp, theirs);
}

QWidget* rowNote(const SheetRef& sheet, const std::optional<ScoreDraft>& draft, const QString& tag,
                 const QString& stamp, const std::optional<QString>& theirs) {
    if (!draft || !draft->conflicts.is_object()) return nullptr;
    const auto conflict = draft->conflicts.find(tag.toStdString());
    if (conflict == draft->conflicts.end()) return nullptr;
    const QString message = conflict->is_string() ? conflict->get<QString>() : QString();

    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("rowNote"));
    auto* wrap = new WrapLayout(8, 6, note);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setCentredRows(true);
    wrap->setFitToWidth(true);
    wrap->addWidget(new Icon(QStringLiteral("warning"), 16, QColor::fromRgba(kNoteAmber)));
    auto* text = new StyledLabel(rowNoteText(message, theirs), Qb::small(QColor::fromRgba(kNoteAmber)));
    text->setObjectName(QStringLiteral("rowNoteText"));
    text->setWordWrap(true);
    wrap->addWidget(text);

    const auto ref = std::make_shared<SheetRef>(sheet);
    const auto button = [&](const QString& label, const QString& name, std::function<void(ScoreDraft&)> settle) {
        auto* b = sheetButton(label, name, ButtonKind::outlined, {}, note);
        QObject::connect(b, &QPushButton::clicked, note, guard([ref, settle](auto&&...) {
                             ScoreDraft d = ref->draftNow();
                             settle(d);
                             ref->app.saveScores(d);
                         }, "row note"));
        wrap->addWidget(b);
    };
    if (conflictIsChange(message)) {
        button(QStringLiteral("Keep mine"), QStringLiteral("keepMine"), [tag, stamp](ScoreDraft& d) { d.keepMine(tag, stamp); });
        button(QStringLiteral("Use Scoreloft's"), QStringLiteral("useTheirs"), [tag](ScoreDraft& d) { d.takeTheirs(tag); });
    } else {
        button(QStringLiteral("Remove my row"), QStringLiteral("removeRow"), [tag](ScoreDraft& d) { d.takeTheirs(tag); });
    }
    return note;
}

// ---- MaximaDialog ----------------------------------------------------------------

QList<NormalPart> MaximaDialog::partsOf(const NormalLayout& layout) {
    QList<NormalPart> out;
    for (const NormalPart& part : layout.parts()) {
        const std::optional<double> weight = readScore(part.weight());
        if (part.editable() && weight && *weight > 0) out.append(part);
    }
    return out;
}

bool MaximaDialog::boxTakes(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return true;
    const std::optional<double> value = readScore(trimmed);
    return value && *value > 0;
}

MaximaDialog::MaximaDialog(const NormalLayout& layout, const QMap<QString, QStringList>& maxima, bool create,
                           const QString& sheetLine, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("maximaDialog"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new StyledLabel(create ? QStringLiteral("The maximum scores for this sheet")
                                         : QStringLiteral("Change the maximum scores"),
                                  Qb::title(), this);
    title->setObjectName(QStringLiteral("maximaTitle"));
    column->addWidget(title);

    auto* content = new QWidget;
    content->setFixedWidth(640);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(10);
    list->addWidget(new StyledLabel(sheetLine, Qb::small()));
    auto* intro = new StyledLabel(
        QStringLiteral("Each part counts what your admin set. Type the highest score of each test or exercise in it; "
                       "leave a box empty to drop it. ") +
            (create ? QStringLiteral("These are the template's; change any you need.")
                    : QStringLiteral("Scores already entered are worked out again with the new maximums.")),
        Qb::text());
    intro->setWordWrap(true);
    list->addWidget(intro);
    const QList<NormalPart> parts = partsOf(layout);
    if (parts.isEmpty()) {
        auto* none = new StyledLabel(QStringLiteral("This sheet has no maximum scores to change."), Qb::text());
        none->setObjectName(QStringLiteral("maximaNone"));
        list->addWidget(none);
    }
    for (const NormalPart& part : parts) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* block = new QWidget;
        block->setFixedWidth(180);
        auto* blockLines = new QVBoxLayout(block);
        blockLines->setContentsMargins(0, 0, 0, 0);
        blockLines->setSpacing(0);
        blockLines->addWidget(new StyledLabel(part.name(), Qb::text(QColor::fromRgba(palette::ink)).withWeight(600)));
        blockLines->addWidget(new StyledLabel(
            (part.half() == 1 ? QStringLiteral("First half") : QStringLiteral("Second half")) +
                QStringLiteral(" · counts ") + part.weight(),
            Qb::small()));
        line->addWidget(block);
        const QStringList start = maxima.contains(part.part()) ? maxima.value(part.part()) : part.maxima();
        QList<QLineEdit*> boxes;
        // Under the part's boxes, why one of them is refused.
        auto* why = new StyledLabel(QStringLiteral("Each maximum is a number above 0, or left empty."),
                                    Qb::small(QColor::fromRgba(kRefusedInk)));
        why->setObjectName(QStringLiteral("maximaWhy"));
        why->setVisible(false);
        const QString key = part.part();
        const auto check = [this, why, key] {
            bool refused = false;
            for (const QLineEdit* other : boxes_.value(key)) refused = refused || !boxTakes(other->text());
            why->setVisible(refused);
            if (main_) main_->setEnabled(ok());
        };
        for (qint64 j = 0; j < std::clamp<qint64>(part.columns(), 1, NormalPart::kMaxColumns); ++j) {
            auto* box = new QLineEdit(start.value(j));
            box->setObjectName(QStringLiteral("maximaBox"));
            box->setFixedWidth(62);
            box->setAlignment(Qt::AlignCenter);
            // Only a number goes in: digits with at most one point.
            box->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,4}([.][0-9]{0,2})?")), box));
            connect(box, &QLineEdit::textChanged, this, check);
            boxes.append(box);
            line->addWidget(box);
        }
        line->addStretch(1);
        order_.append(key);
        boxes_.insert(key, boxes);
        list->addLayout(line);
        list->addWidget(why);
        check(); // what the sheet holds now may be refused already
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setMinimumWidth(660);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    list->activate();
    const int tall = list->hasHeightForWidth() ? list->totalHeightForWidth(640) : list->totalSizeHint().height();
    scroll->setMinimumHeight(std::min(tall + 4, 460));
    column->addWidget(scroll, 1);

    main_ = sheetDialogButtons(this, column, QStringLiteral("maximaCancel"),
                               create ? QStringLiteral("Use these") : QStringLiteral("Change them"),
                               QStringLiteral("maximaOk"));
    connect(main_, &QPushButton::clicked, this, [this] {
        if (ok()) accept();
    });
    main_->setEnabled(ok());
}

bool MaximaDialog::ok() const {
    for (const QList<QLineEdit*>& boxes : boxes_)
        for (const QLineEdit* box : boxes)
            if (!boxTakes(box->text())) return false;
    return true;
}

QMap<QString, QStringList> MaximaDialog::answer() const {
    QMap<QString, QStringList> out;
    for (const QString& key : order_) {
        QStringList texts;
        for (const QLineEdit* box : boxes_.value(key)) texts.append(box->text().trimmed());
        out.insert(key, texts);
    }
    return out;
}

QCoro::Task<std::optional<QMap<QString, QStringList>>> MaximaDialog::ask(QWidget* context, const NormalLayout& layout,
                                                                         const QMap<QString, QStringList>& maxima,
                                                                         bool create, const QString& sheetLine) {
    QPointer<MaximaDialog> dialog = new MaximaDialog(layout, maxima, create, sheetLine, context);
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !dialog) co_return std::nullopt;
    co_return dialog->answer();
}

// ---- Filling from a test ----------------------------------------------------------

FillDialog::FillDialog(QList<TAssessment> tests, QList<GridColumn> columns,
                       std::function<QMap<QString, double>(const TAssessment&)> scores, int shown, QWidget* parent)
    : QDialog(parent), tests_(std::move(tests)), columns_(std::move(columns)), scores_(std::move(scores)), shown_(shown) {
    setObjectName(QStringLiteral("fillDialog"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(QStringLiteral("Fill from a Quillbrook test"), Qb::title(), this));
    auto* content = new QWidget(this);
    content->setFixedWidth(520);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    list->addWidget(new StyledLabel(QStringLiteral("The test"), Qb::label()));
    testBox_ = new QComboBox(content);
    testBox_->setObjectName(QStringLiteral("fillTest"));
    for (const TAssessment& test : tests_) testBox_->addItem(test.title + QStringLiteral(" · ") + fill::kindLabel(test.kind));
    list->addWidget(testBox_);
    list->addWidget(new StyledLabel(QStringLiteral("Into the column"), Qb::label()));
    columnBox_ = new QComboBox(content);
    columnBox_->setObjectName(QStringLiteral("fillColumn"));
    for (const GridColumn& c : columns_) columnBox_->addItem(fill::columnLabel(c));
    list->addWidget(columnBox_);
    count_ = new StyledLabel(QString(), Qb::text(), content);
    count_->setObjectName(QStringLiteral("fillCount"));
    count_->setWordWrap(true);
    list->addWidget(count_);
    column->addWidget(content);

    fill_ = sheetDialogButtons(this, column, QStringLiteral("fillCancel"), QStringLiteral("Fill the column"),
                               QStringLiteral("fillOk"));
    connect(fill_, &QPushButton::clicked, this, &QDialog::accept);
    connect(testBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(columnBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    refresh();
}

QString FillDialog::countText() const { return count_->text(); }

void FillDialog::refresh() {
    const int test = std::max(0, testBox_->currentIndex());
    const int col = std::max(0, columnBox_->currentIndex());
    const qsizetype sat = test < tests_.size() ? scores_(tests_[test]).size() : 0;
    const double maximum = col < columns_.size() ? columns_[col].maximum.value_or(0) : 0;
    count_->setText(QStringLiteral("%1 of %2 students sat it. Each score is scaled to %3 and rounded to whole marks; "
                                   "students who did not sit it are left as they are. You can change any score after.")
                        .arg(sat)
                        .arg(shown_)
                        .arg(scoreNumber(maximum)));
    fill_->setEnabled(sat > 0);
}

FillAnswer FillDialog::answer() const {
    const GridColumn column = columns_.value(std::max(0, columnBox_->currentIndex()));
    QMap<QString, QString> values;
    const int test = std::max(0, testBox_->currentIndex());
    if (test < tests_.size())
        for (const auto& [tag, score] : scores_(tests_[test]).asKeyValueRange())
            values.insert(tag, fill::scaled(score, column.maximum.value_or(0)));
    return {column, values};
}

QCoro::Task<std::optional<FillAnswer>> fillFromTest(QWidget* context, const SheetRef& sheet,
                                                    const QList<GridColumn>& columns, const QSet<QString>& shown) {
    QPointer<QWidget> asking(context);
    TeacherApp& app = sheet.app;
    QList<std::pair<qint64, QString>> classes;
    for (const RosterClass& c : app.roster().classes) classes.append({c.id, c.name});
    const QString className = sheet.klass.name().t;
    const std::optional<qint64> classId = fill::schoolId(className, sheet.book.classIds(), classes);
    std::optional<qint64> subjectId;
    if (sheet.subject) {
        QList<std::pair<qint64, QString>> subjects;
        for (const SchoolSubject& s : app.subjects()) subjects.append({s.id, s.name});
        subjectId = fill::schoolId(sheet.subject->t, sheet.book.subjectIds(), subjects);
    }
    const QList<TAssessment> tests =
        fill::tests(app.assessments(), [&app](const QString& uuid) { return !app.results(uuid).isEmpty(); }, subjectId, classId);
    QList<GridColumn> offered;
    for (const GridColumn& c : columns)
        if (c.maximum) offered.append(c);
    if (!asking) co_return std::nullopt;

    if (!tests.isEmpty() && !offered.isEmpty()) {
        const QMap<qint64, QString> tags = sheet.book.tagsByStudent();
        TeacherApp* session = &app;
        QPointer<FillDialog> dialog = new FillDialog(
            tests, offered,
            [session, tags, shown](const TAssessment& test) {
                return fill::scores(session->results(test.uuid), tags, shown);
            },
            int(shown.size()), asking);
        const int code = co_await awaitDialog(dialog);
        if (code != QDialog::Accepted || !dialog) co_return std::nullopt;
        co_return dialog->answer();
    }

    auto* info = new QDialog(asking);
    info->setObjectName(QStringLiteral("fillNothing"));
    auto* column = new QVBoxLayout(info);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(QStringLiteral("Fill from a Quillbrook test"), Qb::title(), info));
    const QString text =
        offered.isEmpty()
            ? QStringLiteral("This sheet has no column with a maximum score to fill.")
            : QStringLiteral("No Quillbrook test of ") + (sheet.subject ? sheet.subject->t : QStringLiteral("this subject")) +
                  QStringLiteral(" for ") + className +
                  QStringLiteral(" has results on this computer yet. Tests show here once students have sat them and "
                                 "this computer has synced.");
    auto* body = new StyledLabel(text, Qb::text(), info);
    body->setObjectName(QStringLiteral("fillNothingText"));
    body->setWordWrap(true);
    body->setFixedWidth(420);
    column->addWidget(body);
    auto* line = new QHBoxLayout;
    line->addStretch(1);
    auto* okButton = sheetButton(QStringLiteral("OK"), QStringLiteral("fillNothingOk"), ButtonKind::filled, {}, info);
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, info, &QDialog::accept);
    line->addWidget(okButton);
    column->addLayout(line);
    co_await awaitDialog(info);
    co_return std::nullopt;
}

} // namespace qb

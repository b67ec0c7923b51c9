#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/rubric_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/special_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/scores/sheet_json.h"
#include "quillbrook/teacher/scores/sheet_ref.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace qb {

namespace {

constexpr QRgb kPageViolet = 0xFF6941C6;
constexpr QRgb kPageOrange = 0xFFFF7A00;

Chip* pageChip(const QString& text, QRgb ink, QRgb fill, const QString& icon, const QString& name) {
    auto* chip = new Chip(text, QColor::fromRgba(fill), QColor::fromRgba(ink), icon);
    chip->setObjectName(name);
    return chip;
}

// The violet square with the white grading icon.
class GradingTile : public QWidget {
public:
    GradingTile() { setFixedSize(52, 52); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kPageViolet));
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
        paintIcon(painter, QRectF(rect()).adjusted(12, 12, -12, -12), QStringLiteral("grading"), Qt::white);
    }
};


// A vertically scrolling list on the page's own background: the scroll area
// and the list its views go into.
std::pair<QScrollArea*, QVBoxLayout*> pageScroll(const QString& name, QWidget* parent = nullptr) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(content);
    scroll->setWidget(content);
    return {scroll, list};
}

bool pendingDraft(const ScoreDraft& draft) {
    return draft.hasWork() || (draft.conflicts.is_object() && !draft.conflicts.empty());
}

QString kindLabel(const QString& kind) {
    if (kind == QLatin1String("kinder")) return QStringLiteral("Nursery rubric");
    if (kind == QLatin1String("special")) return QStringLiteral("Special mark sheet");
    return QStringLiteral("Mark sheet");
}

} // namespace

ScoresPage::ScoresPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("page-scores"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    main_ = new QWidget(this);
    main_->setObjectName(QStringLiteral("scoresMain"));
    mainLine_ = new QHBoxLayout(main_);
    mainLine_->setContentsMargins(32, 24, 0, 0);
    mainLine_->setSpacing(20);
    std::tie(right_, rightList_) = pageScroll(QStringLiteral("scoresRight"), main_);
    rightList_->setContentsMargins(0, 0, 32, 36);
    rightList_->setSpacing(16);
    rightList_->addStretch(1);
    mainLine_->addWidget(right_, 1);
    root_->addWidget(main_);
    markNeedsRebuild();
    // After the first frame, the book is brought unless it is fresh.
    QMetaObject::invokeMethod(this, guard([this] { firstFrame(); }, "scores page"), Qt::QueuedConnection);
}

bool ScoresPage::needsRefresh(const std::optional<QDateTime>& bookAt, const QDateTime& now) {
    return !bookAt || bookAt->secsTo(now) > kFreshSecs;
}

FName ScoresPage::termShown(const ScoreBook& book, const std::optional<FName>& chosen) {
    const QList<FName> terms = book.terms();
    if (chosen && terms.contains(*chosen)) return *chosen;
    if (const std::optional<FName> current = book.currentTerm()) return *current;
    if (!terms.isEmpty()) return terms.first();
    return FName{};
}

int ScoresPage::pendingOf(const QList<ScoreDraft>& drafts, const FName& klass, const FName& term) {
    return int(std::count_if(drafts.begin(), drafts.end(), [&](const ScoreDraft& d) {
        return d.klass == klass && d.term == term && pendingDraft(d);
    }));
}

bool ScoresPage::subjectPending(const QList<ScoreDraft>& drafts, const FName& klass, const FName& subject,
                                const FName& term) {
    return std::any_of(drafts.begin(), drafts.end(), [&](const ScoreDraft& d) {
        return d.klass == klass && d.subject && *d.subject == subject && d.term == term && pendingDraft(d);
    });
}

void ScoresPage::firstFrame() {
    TeacherApp& app = TeacherScope::read(this);
    if (!app.scores()) return;
    if (needsRefresh(app.scores()->bookAt(), app.now())) spawn(refresh(), "bring the score book");
}

QCoro::Task<void> ScoresPage::refresh() {
    QPointer<ScoresPage> self(this);
    TeacherApp& app = TeacherScope::read(this);
    busy_ = true;
    unreachable_ = false;
    markNeedsRebuild();
    bool failed = false;
    try {
        co_await app.refreshScores();
    } catch (const std::exception&) {
        // What the session does not word: the strip says it, and busy ends.
        failed = true;
    }
    if (!self) co_return;
    busy_ = false;
    unreachable_ = failed;
    markNeedsRebuild();
}

void ScoresPage::chooseTerm(const QString& key) {
    if (!TeacherScope::read(this).scores()) return;
    const std::optional<ScoreBook> book = TeacherScope::read(this).scores()->book();
    if (!book) return;
    for (const FName& term : book->terms())
        if (term.k == key) {
            term_ = term;
            break;
        }
    markNeedsRebuild();
}

void ScoresPage::chooseClass(const QString& key) {
    class_ = key;
    subject_.reset();
    markNeedsRebuild();
}

void ScoresPage::chooseSubject(const QString& key) {
    subject_ = key;
    markNeedsRebuild();
}

void ScoresPage::chooseWhich(const QString& which) {
    which_ = which;
    markNeedsRebuild();
}

QPushButton* ScoresPage::refreshButton(const QString& text, const QString& name, bool filled) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    setButtonKind(button, filled ? ButtonKind::filled : ButtonKind::text);
    const QColor ink = filled ? QColor(Qt::white) : QColor::fromRgba(palette::primary);
    // While busy a small turning mark stands in for the icon.
    button->setIcon(glyphIcon(busy_ ? QStringLiteral("progress_activity") : QStringLiteral("sync"), ink));
    button->setEnabled(!busy_);
    QPointer<ScoresPage> self(this);
    connect(button, &QPushButton::clicked, this, guard([self](auto&&...) {
                if (self && !self->busy_) spawn(self->refresh(), "bring the score book");
            }, "refresh scores"));
    return button;
}

QWidget* ScoresPage::welcome(TeacherApp& app) {
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(8, 8, 8, 8);
    lines->setSpacing(12);
    lines->addWidget(new GradingTile);
    auto* heading = new StyledLabel(QStringLiteral("Your scores, straight into Scoreloft"), Qb::title());
    heading->setObjectName(QStringLiteral("welcomeTitle"));
    lines->addWidget(heading);
    std::optional<QString> message = app.scores() ? app.scores()->message() : std::nullopt;
    if (!message && unreachable_) message = QStringLiteral("Scoreloft could not be reached just now. Try again.");
    auto* text = new StyledLabel(
        message.value_or(QStringLiteral(
            "Enter your classes' scores here, with or without internet, and send them: Scoreloft saves them as its own "
            "score pages do. This computer needs the internet once to bring your classes from Scoreloft.")),
        Qb::text());
    text->setObjectName(QStringLiteral("welcomeText"));
    text->setWordWrap(true);
    lines->addWidget(text);
    lines->addWidget(refreshButton(QStringLiteral("Bring my classes"), QStringLiteral("bringClasses"), true), 0,
                     Qt::AlignLeft);
    auto* panel = new Panel(box, QMargins(24, 24, 24, 24));
    panel->setObjectName(QStringLiteral("scoresWelcome"));
    panel->setMaximumWidth(720);
    return panel;
}

void ScoresPage::dropEditor() {
    delete editor_;
    editor_ = nullptr;
    editorKey_.clear();
}

void ScoresPage::place(QWidget* view) {
    rightItems_.append(view);
    // Before the editor, if any, and the stretch.
    const int at = editor_ ? rightList_->indexOf(editor_) : rightList_->count() - 1;
    rightList_->insertWidget(at, view);
}

void ScoresPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if ((width() > kWideAbove) != laidWide_ || (width() < kClassesBesideFrom) != laidAbove_) markNeedsRebuild();
}

void ScoresPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    ScoreSync* sync = app.scores();
    const std::optional<ScoreBook> book = sync ? sync->book() : std::nullopt;
    const bool noBook = !book || !book->json().contains("book") || book->json()["book"].is_null();

    delete welcome_;
    welcome_ = nullptr;
    qDeleteAll(rightItems_);
    rightItems_.clear();
    delete left_;
    left_ = nullptr;

    if (noBook) {
        dropEditor();
        main_->hide();
        welcome_ = new PageBody({welcome(app)});
        welcome_->setObjectName(QStringLiteral("scoresWelcomeBody"));
        root_->addWidget(welcome_);
        return;
    }
    main_->show();
    std::optional<QString> problem;
    try {
        showBook(app, *book);
    } catch (const QbException& e) {
        problem = e.message();
    } catch (const std::exception&) {
        // Read outside the sheet models: the same sentence.
        problem = ScoreBookError().message();
    }
    if (problem) {
        // A book that cannot be read: its sentence in place of the classes,
        // and nothing to send.
        dropEditor();
        qDeleteAll(rightItems_);
        rightItems_.clear();
        delete left_;
        left_ = nullptr;
        auto* text = new StyledLabel(*problem, Qb::text());
        text->setObjectName(QStringLiteral("scoresProblem"));
        text->setWordWrap(true);
        place(new Panel(text));
    }
}

void ScoresPage::showBook(TeacherApp& app, const ScoreBook& book) {
    const QList<ScoreClass> classes = book.classes();
    shownTerm_ = termShown(book, term_);
    std::optional<ScoreClass> shown;
    for (const ScoreClass& klass : classes)
        if (class_ && klass.name().k == *class_) {
            shown = klass;
            break;
        }
    if (!shown && !classes.isEmpty()) shown = classes.first();
    const QList<ScoreDraft> drafts = app.scores()->drafts();

    laidWide_ = width() > kWideAbove;
    laidAbove_ = width() < kClassesBesideFrom;
    if (laidAbove_) {
        // A small laptop's window: the term and the class are chosen above
        // the sheet, so the sheet has the page's whole width for its score
        // columns and its rows start high on the page.
        left_ = classRow(book, classes, shown, drafts);
        rightList_->insertWidget(0, left_);
    } else {
        left_ = classList(app, book, classes, shown, drafts);
        left_->setFixedWidth(laidWide_ ? 290 : 240);
        mainLine_->insertWidget(0, left_, 0);
    }

    place(statusStrip(app, book, drafts));
    if (shown) {
        sheetViews(app, book, *shown, drafts);
    } else {
        dropEditor();
    }
}

QComboBox* ScoresPage::termChoice(const ScoreBook& book) {
    auto* terms = new QComboBox;
    terms->setObjectName(QStringLiteral("scoresTerm"));
    const std::optional<FName> current = book.currentTerm();
    for (const FName& term : book.terms())
        terms->addItem(term.t + (current && *current == term ? QStringLiteral(" (now)") : QString()), term.k);
    terms->setCurrentIndex(terms->findData(shownTerm_.k));
    QPointer<ScoresPage> self(this);
    connect(terms, &QComboBox::activated, this, guard([self, terms](int index) {
                if (self) self->chooseTerm(terms->itemData(index).toString());
            }, "choose term"));
    return terms;
}

QWidget* ScoresPage::classRow(const ScoreBook& book, const QList<ScoreClass>& classes,
                              const std::optional<ScoreClass>& shown, const QList<ScoreDraft>& drafts) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("scoresClasses"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    const auto labelled = [line](const QString& label, QWidget* control) {
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(new StyledLabel(label, Qb::label()));
        column->addWidget(control);
        line->addLayout(column);
    };
    QComboBox* terms = termChoice(book);
    terms->setFixedWidth(200);
    labelled(QStringLiteral("Term"), terms);
    if (classes.isEmpty()) {
        auto* none = new StyledLabel(
            QStringLiteral("Scoreloft gives you no classes yet. Ask your admin to assign your classes and subjects there."),
            Qb::small());
        none->setWordWrap(true);
        line->addWidget(none, 1, Qt::AlignBottom);
    } else {
        // Each class as its box says it: name, kind, students, and how many
        // of its sheets wait to be sent.
        auto* choice = new QComboBox;
        choice->setObjectName(QStringLiteral("scoresClassChoice"));
        for (const ScoreClass& klass : classes) {
            QString text = klass.name().t + QStringLiteral(" · ") + kindLabel(klass.kind()) + QStringLiteral(" · ") +
                           studentCount(klass.students().size());
            if (const int pending = pendingOf(drafts, klass.name(), shownTerm_); pending > 0)
                text += QStringLiteral(" · %1 to send").arg(pending);
            choice->addItem(text, klass.name().k);
        }
        if (shown) choice->setCurrentIndex(choice->findData(shown->name().k));
        choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        choice->setMinimumWidth(280);
        QPointer<ScoresPage> self(this);
        connect(choice, &QComboBox::activated, this, guard([self, choice](int index) {
                    if (self) self->chooseClass(choice->itemData(index).toString());
                }, "choose class"));
        labelled(QStringLiteral("Your class on Scoreloft"), choice);
    }
    auto* session = new StyledLabel(book.session().t + QStringLiteral(" session"), Qb::small());
    line->addWidget(session, 0, Qt::AlignBottom);
    line->addStretch(1);
    return row;
}

QWidget* ScoresPage::classList(TeacherApp& app, const ScoreBook& book, const QList<ScoreClass>& classes,
                               const std::optional<ScoreClass>& shown, const QList<ScoreDraft>& drafts) {
    Q_UNUSED(app);
    auto [scroll, list] = pageScroll(QStringLiteral("scoresClasses"));
    list->setContentsMargins(0, 0, 4, 24);
    list->setSpacing(8);

    list->addWidget(new StyledLabel(QStringLiteral("Term"), Qb::label()));
    list->addWidget(termChoice(book));
    QPointer<ScoresPage> self(this);
    list->addSpacing(6);
    list->addWidget(new StyledLabel(book.session().t + QStringLiteral(" session"), Qb::small()));
    list->addWidget(new StyledLabel(QStringLiteral("YOUR CLASSES ON SCORELOFT"), Qb::label()));
    if (classes.isEmpty()) {
        auto* none = new StyledLabel(
            QStringLiteral("Scoreloft gives you no classes yet. Ask your admin to assign your classes and subjects there."),
            Qb::small());
        none->setWordWrap(true);
        list->addWidget(none);
    }
    for (const ScoreClass& klass : classes) {
        auto* inner = new QWidget;
        auto* lines = new QVBoxLayout(inner);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        auto* name = new StyledLabel(klass.name().t, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600));
        name->setElide(Qt::ElideRight);
        top->addWidget(name, 1);
        if (const int pending = pendingOf(drafts, klass.name(), shownTerm_); pending > 0)
            top->addWidget(pageChip(QString::number(pending), 0xFFB54708, 0xFFFFF1E0, {}, QStringLiteral("classPending")));
        lines->addLayout(top);
        lines->addWidget(new StyledLabel(
            kindLabel(klass.kind()) + QStringLiteral(" · ") + studentCount(klass.students().size()),
            Qb::small()));
        const QString key = klass.name().k;
        auto* box = new ChoiceBox(shown && shown->name().k == key, guard([self, key] {
                                      if (self) self->chooseClass(key);
                                  }, "choose class"),
                                  inner);
        box->setObjectName(QStringLiteral("scoresClass"));
        box->setProperty("classKey", key);
        list->addWidget(box);
    }
    list->addStretch(1);
    return scroll;
}

QWidget* ScoresPage::statusStrip(TeacherApp& app, const ScoreBook& book, const QList<ScoreDraft>& drafts) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setCentredRows(true);
    wrap->setFitToWidth(true);
    if (book.enabled()) {
        wrap->addWidget(pageChip(QStringLiteral("Scores go to Scoreloft"), 0xFF05603A, 0xFFECFDF3, QStringLiteral("check"),
                                 QStringLiteral("stripEnabled")));
    } else {
        wrap->addWidget(pageChip(book.message().value_or(QStringLiteral("Sending to Scoreloft is switched off at your school")),
                                 0xFFB54708, 0xFFFFF1E0, QStringLiteral("pause"), QStringLiteral("stripOff")));
    }
    const qsizetype onWay = std::count_if(drafts.begin(), drafts.end(), [](const ScoreDraft& d) {
        return d.inflight.has_value() || d.queued;
    });
    if (onWay > 0)
        wrap->addWidget(pageChip(QStringLiteral("%1 %2 on the way").arg(onWay).arg(onWay == 1 ? QStringLiteral("sheet") : QStringLiteral("sheets")),
                                 0xFF1D3A8A, 0xFFEEF4FF, QStringLiteral("schedule_send"), QStringLiteral("stripOnWay")));
    std::optional<QString> message = app.scores()->message();
    if (!message && unreachable_) message = QStringLiteral("Scoreloft could not be reached just now. Try again.");
    if (message && message != book.message())
        wrap->addWidget(pageChip(*message, 0xFFC01048, 0xFFFFF1F3, QStringLiteral("cloud_off"), QStringLiteral("stripMessage")));
    if (const std::optional<QDateTime> at = app.scores()->bookAt()) {
        auto* when = new StyledLabel(QStringLiteral("Classes from Scoreloft ") + ago(*at, app.now()), Qb::small());
        when->setObjectName(QStringLiteral("stripAge"));
        wrap->addWidget(when);
    }
    line->addWidget(chips, 1);
    line->addWidget(refreshButton(QStringLiteral("Refresh"), QStringLiteral("scoresRefresh"), false), 0, Qt::AlignTop);
    auto* panel = new Panel(box, QMargins(14, 10, 14, 10));
    panel->setObjectName(QStringLiteral("scoresStrip"));
    return panel;
}

void ScoresPage::sheetViews(TeacherApp& app, const ScoreBook& book, const ScoreClass& klass,
                            const QList<ScoreDraft>& drafts) {
    QPointer<ScoresPage> self(this);
    const QString kind = klass.kind();
    if (kind == QLatin1String("kinder")) {
        auto* segments = new QWidget;
        segments->setObjectName(QStringLiteral("scoresWhich"));
        auto* line = new QHBoxLayout(segments);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        for (const auto& [label, value] : {std::pair{"End of term", "end"}, std::pair{"Mid-term", "mid"}}) {
            auto* segment = new QPushButton(QString::fromUtf8(label));
            segment->setObjectName(QStringLiteral("which-") + QLatin1String(value));
            setButtonKind(segment, which_ == QLatin1String(value) ? ButtonKind::filled : ButtonKind::outlined);
            segment->setCheckable(true);
            segment->setChecked(which_ == QLatin1String(value));
            const QString chosen = QString::fromLatin1(value);
            connect(segment, &QPushButton::clicked, this, guard([self, chosen](auto&&...) {
                        if (self) self->chooseWhich(chosen);
                    }, "choose part of term"));
            line->addWidget(segment);
        }
        line->addStretch(1);
        place(segments);
        showEditor<RubricSheetEditor>(SheetRef{app, book, klass, std::nullopt, shownTerm_, which_});
        return;
    }
    const QList<FName> subjects = book.subjects();
    if (subjects.isEmpty()) {
        dropEditor();
        auto* text = new StyledLabel(
            QStringLiteral("Scoreloft gives you no subjects yet. Ask your admin to assign your subjects there."), Qb::text());
        text->setWordWrap(true);
        place(new Panel(text));
        return;
    }
    FName subject = subjects.first();
    for (const FName& s : subjects)
        if (subject_ && s.k == *subject_) {
            subject = s;
            break;
        }
    // A pathway opens on a subject it has: the book's first subject may not
    // be one of its own.
    if (const auto special = klass.special(); kind == QLatin1String("special") && special && !subject_) {
        QSet<QString> own;
        for (const SpecialSubject& s : special->subjects()) own.insert(s.subject.k);
        if (!own.contains(subject.k))
            for (const FName& s : subjects)
                if (own.contains(s.k)) {
                    subject = s;
                    break;
                }
    }
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("scoresSubjects"));
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setCentredRows(true);
    for (const FName& s : subjects) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* chip = new ChoiceChip(s.t);
        chip->setObjectName(QStringLiteral("subjectChip"));
        chip->setProperty("subjectKey", s.k);
        chip->setChecked(s == subject);
        const QString key = s.k;
        connect(chip, &ChoiceChip::clicked, this, guard([self, key](auto&&...) {
                    if (self) self->chooseSubject(key);
                }, "choose subject"));
        line->addWidget(chip);
        if (subjectPending(drafts, klass.name(), s, shownTerm_)) {
            QWidget* dot = sheetDot(8, kPageOrange);
            dot->setObjectName(QStringLiteral("subjectDot"));
            line->addWidget(dot);
        }
        wrap->addWidget(holder);
    }
    place(chips);

    SheetRef ref{app, book, klass, subject, shownTerm_, QStringLiteral("end")};
    if (kind == QLatin1String("special"))
        showEditor<SpecialSheetEditor>(ref);
    else
        showEditor<NormalSheetEditor>(ref);
}

template <class Editor>
void ScoresPage::showEditor(const SheetRef& ref) {
    const QString key = ref.key();
    if (auto* editor = qobject_cast<Editor*>(editor_); editor && key == editorKey_) {
        editor->setSheet(ref);
        return;
    }
    dropEditor();
    editor_ = new Editor(ref);
    editorKey_ = key;
    rightList_->insertWidget(rightList_->count() - 1, editor_);
}

} // namespace qb

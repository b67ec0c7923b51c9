// The student's pages in the smallest window a laptop gives them: the real
// root view, signed in to the demo service, shown at 1280×800 and then shrunk
// to 1024×700 and 1000×620 offscreen, at each text size.
// Nothing a student needs may end outside the window (or outside a scroll
// area that cannot scroll that way), and no label may be cut short.
#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/page_stack.h"
#include "demo_desk.h"

#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/screens/exam/hall/exam_hall_page.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/sidebar_views.h"
#include "testkit/async.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_service.h"
#include "testkit/memory_secrets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

bool isControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

// Plain text of a label as it draws it.
QString shownText(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())) return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

QString describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = shownText(l);
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    QString where;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            where = p->objectName();
            break;
        }
    return QStringLiteral("%1 \"%2\" in %3").arg(QString::fromLatin1(w->metaObject()->className()), text.left(40),
                                                  where);
}

// What of the controls on screen is out of reach or cut: a control that ends
// outside a parent which clips it (a scroll area's viewport clips only the
// ways it cannot scroll), and a single-line label narrower than its text.
// `cutByDesign` names the labels a page cuts with "…" on purpose.
QStringList cuts(QWidget* window, const std::function<bool(const QWidget*)>& cutByDesign = {}) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !isControl(w) || w->width() <= 0 || w->height() <= 0) continue;
        // Controls under a parent that is itself out of sight (a panel slid
        // away past the window's edge, a collapsed one) are not on screen.
        bool hidden = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->width() <= 0 || p->height() <= 0 ||
                (p->parentWidget() && !p->geometry().intersects(p->parentWidget()->rect())))
                hidden = true;
        if (hidden) continue;
        // The search box's hint and a video card's channel and topic are
        // one line cut with an ellipsis by design; the top bar's title keeps
        // its words.
        if (w->objectName() == QLatin1String("searchHint") || w->objectName() == QLatin1String("videoFacts")) continue;
        QRect r = w->rect();
        QWidget* child = w;
        for (QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            r.translate(child->pos());
            const QRect inside = p->rect();
            auto* area = p->parentWidget() ? qobject_cast<QAbstractScrollArea*>(p->parentWidget()) : nullptr;
            const bool viewport = area && area->viewport() == p;
            // A way it scrolls is one with a bar the student can see.
            const auto scrolls = [&](Qt::Orientation way) {
                if (!viewport) return false;
                QScrollBar* bar = way == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
                return bar->maximum() > 0 && bar->isVisibleTo(area);
            };
            const bool scrollsX = scrolls(Qt::Horizontal);
            const bool scrollsY = scrolls(Qt::Vertical);
            const bool outX = r.left() < inside.left() - 1 || r.right() > inside.right() + 1;
            const bool outY = r.top() < inside.top() - 1 || r.bottom() > inside.bottom() + 1;
            if ((outX && !scrollsX) || (outY && !scrollsY && !viewport)) {
                out << describe(w) + QStringLiteral(" ends outside ") +
                           QString::fromLatin1(p->metaObject()->className());
                break;
            }
            if (viewport || p == window) break;
        }
        // A wrapping label narrower than one of its words is squeezed into
        // a column that breaks words apart.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap() && label->pixmap().isNull()) {
            const QFontMetrics metrics = qobject_cast<StyledLabel*>(w)
                                             ? QFontMetrics(static_cast<StyledLabel*>(w)->textStyle().font())
                                             : label->fontMetrics();
            for (const QString& word : shownText(label).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (metrics.horizontalAdvance(word) > label->contentsRect().width() + 2) {
                    out << describe(w) + QStringLiteral(" is squeezed to %1 px").arg(label->width());
                    break;
                }
            continue;
        }
        if (auto* styled = qobject_cast<StyledLabel*>(w); styled && !styled->wordWrap()) {
            if (styled->shownText() != styled->text()) {
                if (!cutByDesign || !cutByDesign(w)) out << describe(w) + QStringLiteral(" is elided");
            }
            else if (styled->sizeHint().width() > styled->width() + 2) out << describe(w) + QStringLiteral(" is cut");
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && label->pixmap().isNull()) {
            const QString text = shownText(label);
            if (text.isEmpty() || text.contains(u'\n')) continue;
            const int need = label->fontMetrics().horizontalAdvance(text);
            if (need > label->contentsRect().width() + 2) out << describe(w) + QStringLiteral(" is cut");
        }
    }
    return out;
}

// The builder's painted texts: a topic's name in at most two lines and a
// "What to practise" card's title on one, each cut with "…" only when the
// tile is too narrow for it.
QStringList paintedCuts(QWidget* window) {
    QStringList out;
    const QFontMetricsF name(Qb::small().withWeight(500).withSize(13).font());
    for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("topicName"))) {
        if (!w->isVisibleTo(window)) continue;
        const QStringList words = w->toolTip().split(u' ', Qt::SkipEmptyParts);
        QString first;
        qsizetype used = 0;
        for (; used < words.size(); ++used) {
            const QString next = first.isEmpty() ? words[used] : first + u' ' + words[used];
            if (name.horizontalAdvance(next) > w->width() && !first.isEmpty()) break;
            first = next;
        }
        const QString rest = QStringList(words.mid(used)).join(u' ');
        if (name.horizontalAdvance(first) > w->width() || name.horizontalAdvance(rest) > w->width())
            out << QStringLiteral("the topic \"%1\" is cut to %2 px").arg(w->toolTip()).arg(w->width());
    }
    // The sidebar's sections draw their names themselves.
    for (SidebarItem* item : window->findChildren<SidebarItem*>())
        if (item->isVisibleTo(window) && item->shownLabel() != item->text())
            out << QStringLiteral("the sidebar's \"%1\" is drawn as \"%2\"").arg(item->text(), item->shownLabel());
    const QFontMetricsF title(Qb::text().withWeight(600).font());
    for (QAbstractButton* card : window->findChildren<QAbstractButton*>()) {
        if (!card->objectName().startsWith(QLatin1String("source:")) || !card->isVisibleTo(window)) continue;
        if (title.horizontalAdvance(card->accessibleName()) > card->width() - 32)
            out << QStringLiteral("the card \"%1\" is cut to %2 px").arg(card->accessibleName()).arg(card->width());
    }
    return out;
}

// Whether all of `w` shows in `window` as it stands: inside every scroll
// area's viewport above it, so no scrolling is needed to reach it.
bool inSightWithoutScrolling(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
        auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if ((area && area->viewport() == p) || p == window)
            if (!p->rect().contains(r)) return false;
        if (p == window) return true;
    }
    return false;
}

// What a page needs in sight beyond what cuts() checks: the builder's start
// and, on the sign-in page, the lead text and the facts line clear of the
// subject bubbles.
QStringList outOfSight(QWidget* window, const QString& page) {
    QStringList out;
    auto* builder = window->findChild<QWidget*>(QStringLiteral("studyBody:build"));
    if (page == sectionLabel(Section::study) && !(builder && builder->isVisibleTo(window)))
        out << QStringLiteral("the session builder is not shown");
    if (builder && builder->isVisibleTo(window)) {
        bool shown = false;
        for (QAbstractButton* b : builder->findChildren<QAbstractButton*>())
            if ((b->objectName() == QLatin1String("startButton") || b->objectName() == QLatin1String("startBarButton")) &&
                b->isVisibleTo(window) && inSightWithoutScrolling(b, window))
                shown = true;
        if (!shown) out << QStringLiteral("the builder's \"Start practising\" is out of sight without scrolling");
    }
    if (auto* showcase = window->findChild<SignInShowcase*>(); showcase && showcase->isVisibleTo(window)) {
        const QRectF facts = showcase->factsText();
        if (facts.isEmpty()) out << QStringLiteral("the sign-in page shows no facts line");
        for (const QRectF& bubble : showcase->bubbleSweeps()) {
            if (bubble.intersects(facts))
                out << QStringLiteral("a subject bubble at (%1, %2) covers the facts line").arg(bubble.x()).arg(bubble.y());
            if (bubble.intersects(showcase->leadText()))
                out << QStringLiteral("a subject bubble at (%1, %2) covers the lead text").arg(bubble.x()).arg(bubble.y());
        }
    }
    return out;
}

class NarrowWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::DemoDesk::prepareProcess()); }

    void SetUp() override {
        desk = std::make_unique<test::DemoDesk>(QStringLiteral("narrow"));
        accounts = desk->accounts.get();
        // The splash ends at once: its timer runs out on the next turn of
        // the event loop.
        app = new DeskApp(*accounts, *desk->prefs, 0);
        // As the program starts: shown at its usual size, then made smaller
        // by the student or the window manager.
        app->resize(kStart);
        app->show();
        test::runTask(app->startAccounts());
        ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "signed-out"; }, 30000));
    }

    void TearDown() override {
        if (accounts->studyApp()) test::runTask(accounts->signOut());
        delete app;
        QCoreApplication::processEvents();
    }

    void settle() {
        ASSERT_TRUE(test::waitUntil([&] { return !app->crossFading(); }, 30000));
        layOut();
    }

    static void layOut() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The page shown in the window at its starting size, then the window
    // shrunk to each of `sizes` and grown back, at the text size set now:
    // nothing may be cut at the small sizes. `fromStart` false: resized from
    // where it stands and left at 1024×700.
    void expectFitsNow(const QString& page, const QList<QSize>& sizes = {QSize(1024, 700), QSize(1000, 620)},
                       const std::function<bool(const QWidget*)>& cutByDesign = {}, bool fromStart = true) {
        settle();
        if (fromStart) app->resize(kStart);
        layOut();
        for (const QSize size : sizes) {
            app->resize(size);
            layOut();
            const QStringList found = cuts(app, cutByDesign) + paintedCuts(app) + outOfSight(app, page);
            EXPECT_TRUE(found.isEmpty()) << qPrintable(page) << " at " << size.width() << "×" << size.height()
                                         << ", text ×" << TextScale::instance().value() << ":\n  "
                                         << qPrintable(found.join(QStringLiteral("\n  ")));
        }
        app->resize(fromStart ? kStart : QSize(1024, 700));
        layOut();
    }

    // Each text size the settings offer in turn, `check` run at each,
    // ending at the normal size. A new text size restyles every page the
    // window holds, so a test sets each once and checks all its pages
    // under it, and normal comes last: the window is left at it without
    // one more restyle.
    void atEveryTextSize(const std::function<void()>& check) {
        for (const double scale : kTextScales) {
            desk->prefs->update({.textScale = scale});
            layOut();
            check();
        }
        ASSERT_EQ(TextScale::instance().value(), 1.0);
    }

    static constexpr QSize kStart{1280, 800};
    // Small, Large and normal.
    static constexpr double kTextScales[] = {DeskPrefs::kTextScaleMin, DeskPrefs::kTextScaleMax, 1.0};

    std::unique_ptr<test::DemoDesk> desk;
    AccountManager* accounts = nullptr;
    DeskApp* app = nullptr;
};

TEST_F(NarrowWindowTest, EveryStudentPageFitsTheSmallestWindow) {
    // The program's own look: its buttons and boxes have the theme's sizes.
    installDeskTheme(*qApp);
    atEveryTextSize([&] { expectFitsNow(QStringLiteral("sign-in")); });

    ASSERT_TRUE(desk->signInStudent([&] { return app->screenKey() == "student"; }));
    auto* shell = app->findChild<Shell*>();
    ASSERT_TRUE(shell);

    atEveryTextSize([&] {
        for (const Section section : kAllSections) {
            shell->nav().go(section);
            // The builder comes in once the study body has read what it
            // offers, which a page shown again may still be doing.
            if (section == Section::study)
                EXPECT_TRUE(test::waitUntil(
                    [&] {
                        auto* builder = app->findChild<QWidget*>(QStringLiteral("studyBody:build"));
                        return builder && builder->isVisibleTo(app);
                    },
                    30000));
            expectFitsNow(sectionLabel(section));
        }
    });

    shell->nav().go(Section::exam);
    settle();
    auto* setUp = app->findChild<QAbstractButton*>(QStringLiteral("setUpUtme"));
    ASSERT_TRUE(setUp);
    QTest::mouseClick(setUp, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return app->findChild<UtmeSetupPage*>() != nullptr; }, 30000));
    atEveryTextSize([&] { expectFitsNow(QStringLiteral("UTME set-up")); });
}

// Whatever Qt warns of while the window paints (a widget painted by two
// painters at once among them).
class PaintWarnings {
public:
    PaintWarnings() {
        caught().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("QPainter"))) caught() << text;
        });
    }
    ~PaintWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& caught() {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler previous_;
};

// The score columns of the sheet's first row that show whole beside the
// pinned number and name.
int scoreColumnsInSight(ScoreGrid* grid) {
    QWidget* viewport = grid->scroller()->viewport();
    const int pinned = ScoreGrid::kNumberWidth + ScoreGrid::kNameWidth;
    int seen = 0;
    for (const GridColumn& column : grid->setup().columns) {
        QWidget* cell = grid->cell(0, column.id);
        if (!cell || !cell->isVisibleTo(viewport)) continue;
        const QRect r(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
        if (r.left() >= pinned && r.right() <= viewport->width()) ++seen;
    }
    return seen;
}

// The focused grid cell as the window shows it: its 2-px edge in the
// theme's blue, which an unfocused cell (a 1-px grey edge) does not have.
bool showsFocus(QWidget* window, QWidget* cell) {
    if (!qobject_cast<GridTextCell*>(cell)) return false;
    const QImage shot = window->grab().toImage();
    const QPoint at = cell->mapTo(window, QPoint(1, cell->height() / 2));
    const QColor seen = shot.pixelColor(at);
    const QColor blue = QColor::fromRgba(palette::primary);
    return std::abs(seen.red() - blue.red()) + std::abs(seen.green() - blue.green()) +
               std::abs(seen.blue() - blue.blue()) < 60;
}

TEST_F(NarrowWindowTest, EveryTeacherPageFitsTheSmallestWindow) {
    // The program's own look: its buttons and boxes have the theme's sizes.
    installDeskTheme(*qApp);
    app->resize(1024, 700);
    test::runTask(accounts->signIn(test::DemoService::teacherLogin(), desk->options.teacherPassword, false));
    ASSERT_TRUE(test::waitUntil([&] { return app->screenKey() == "teacher"; }, 60000));
    TeacherApp* teacher = accounts->teacherApp();
    ASSERT_TRUE(test::waitUntil(
        [&] { return teacher->lastSyncedAt().has_value() && teacher->syncStatus() != SyncStatus::syncing; }, 60000));
    auto* shell = app->findChild<TeacherShell*>();
    ASSERT_TRUE(shell);

    // The titles of a side list's boxes are one line each, cut with "…".
    const auto cutInAList = [](const QWidget* w) {
        if (w->objectName() == QLatin1String("listTitle") || w->objectName() == QLatin1String("listLine")) return true;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const ChoiceBox*>(p)) return true;
        return false;
    };
    const PaintWarnings warnings;
    for (const TeacherSection section : allTeacherSections()) {
        shell->nav().go(section);
        expectFitsNow(teacherSectionLabel(section), {QSize(1024, 700)}, cutInAList, false);
        // A search box keeps room for what is typed into it.
        for (QLineEdit* search : app->findChildren<QLineEdit*>(QStringLiteral("searchBox")))
            if (search->isVisibleTo(app))
                EXPECT_GE(search->width(), 280) << qPrintable(teacherSectionLabel(section));
        (void)app->grab();
    }
    EXPECT_TRUE(PaintWarnings::caught().isEmpty()) << qPrintable(PaintWarnings::caught().join(u'\n'));

    // The mark sheet, once the book is in: several score columns in sight
    // beside the names, not two under the sheet's buttons.
    shell->nav().go(TeacherSection::scores);
    const auto grid = [&]() -> ScoreGrid* {
        auto* page = app->findChild<ScoresPage*>();
        auto* editor = page ? qobject_cast<NormalSheetEditor*>(page->editor()) : nullptr;
        return editor ? editor->grid() : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] { return grid() != nullptr; }, 60000));
    settle();
    EXPECT_GE(scoreColumnsInSight(grid()), 4);
    const QRect sheet(grid()->mapTo(app, QPoint(0, 0)), grid()->size());
    EXPECT_LT(sheet.top(), 520) << "the grid starts below the window's fold";

    // Every kind of sheet fits: the mark sheets, the special one, the rubric.
    ScoresPage* page = app->findChild<ScoresPage*>();
    for (const ScoreClass& klass : teacher->scores()->book()->classes()) {
        page->chooseClass(klass.name().k);
        layOut();
        expectFitsNow(QStringLiteral("Scores: ") + klass.name().t, {QSize(1024, 700)}, cutInAList, false);
    }
    page->chooseClass(teacher->scores()->book()->classes().first().name().k);
    ASSERT_TRUE(test::waitUntil([&] { return grid() != nullptr; }, 60000));
    settle();

    // The cell being typed in shows the focus: clicked, after Enter, after
    // Tab, and after the sheet is built again over a sync's new book.
    QList<GridTextCell*> cells;
    for (const GridColumn& column : grid()->setup().columns)
        if (auto* cell = qobject_cast<GridTextCell*>(grid()->cell(0, column.id))) cells << cell;
    ASSERT_GE(cells.size(), 2);
    QTest::mouseClick(cells[0], Qt::LeftButton);
    layOut();
    EXPECT_TRUE(showsFocus(app, QApplication::focusWidget())) << "clicked";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    layOut();
    EXPECT_EQ(QApplication::focusWidget(), grid()->cell(1, cells[0]->column().id));
    EXPECT_TRUE(showsFocus(app, QApplication::focusWidget())) << "after Enter";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    layOut();
    EXPECT_EQ(QApplication::focusWidget(), grid()->cell(1, cells[1]->column().id));
    EXPECT_TRUE(showsFocus(app, QApplication::focusWidget())) << "after Tab";
    teacher->saveScores(*qobject_cast<NormalSheetEditor*>(app->findChild<ScoresPage*>()->editor())->sheet().draft());
    layOut();
    EXPECT_TRUE(showsFocus(app, QApplication::focusWidget())) << "after the sheet is built again";
}

} // namespace
} // namespace qb

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/empty_panel.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/splash_screen.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"
#include "testkit/async.h"

#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

// ---- AcePill ----------------------------------------------------------------

struct PillCase {
    const char* name;
    std::optional<AceState> state;
    std::optional<double> score;
    std::optional<QString> label;
    const char* text;
    QRgb fill;
    QRgb ink;
};

class AcePills : public ::testing::TestWithParam<PillCase> {};

TEST_P(AcePills, textAndColours) {
    const PillCase& c = GetParam();
    AcePill pill(c.state, c.score, c.label);
    EXPECT_EQ(pill.text(), QString::fromUtf8(c.text));
    EXPECT_EQ(pill.colors().fill, c.fill);
    EXPECT_EQ(pill.colors().ink, c.ink);
    EXPECT_EQ(pill.accessibleName(), pill.text());
}

constexpr QRgb kAcedFill = 0xFFFFF4CC, kAcedInk = 0xFF7A4F00;
constexpr QRgb kNearlyFill = 0xFFFFEBD6, kNearlyInk = 0xFF93370D;
constexpr QRgb kNotYetFill = 0xFFE9EBF5, kNotYetInk = 0xFF3B4170;
constexpr QRgb kNoneFill = 0xFFEEF4FF, kNoneInk = 0xFF1D3A8A;

INSTANTIATE_TEST_SUITE_P(
    Table, AcePills,
    ::testing::Values(
        PillCase{"nearly72", AceState::nearly, 0.72, std::nullopt, "Nearly 72%", kNearlyFill, kNearlyInk},
        // A half rounds away from zero.
        PillCase{"notYetHalfUp", AceState::notYet, 0.125, std::nullopt, "Not yet 13%", kNotYetFill, kNotYetInk},
        PillCase{"acedHalfOfOnePercent", AceState::aced, 0.005, std::nullopt, "Aced 1%", kAcedFill, kAcedInk},
        PillCase{"acedFull", AceState::aced, 1.0, std::nullopt, "Aced 100%", kAcedFill, kAcedInk},
        PillCase{"acedZero", AceState::aced, 0.0, std::nullopt, "Aced 0%", kAcedFill, kAcedInk},
        PillCase{"noScore", AceState::notYet, std::nullopt, std::nullopt, "Not yet", kNotYetFill, kNotYetInk},
        PillCase{"newInBlue", std::nullopt, std::nullopt, std::nullopt, "New", kNoneFill, kNoneInk},
        PillCase{"newIgnoresTheScore", std::nullopt, 0.5, std::nullopt, "New", kNoneFill, kNoneInk},
        PillCase{"labelWithoutStateIsBlue", std::nullopt, std::nullopt, QStringLiteral("Done"), "Done", kNoneFill,
                 kNoneInk},
        PillCase{"labelKeepsTheStatesColours", AceState::nearly, 0.7, QStringLiteral("Not started"), "Not started",
                 kNearlyFill, kNearlyInk}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Views that need fonts or a PrefsScope -----------------------------------

class CommonViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    void SetUp() override {
        prefs = DeskPrefs::load(dir.path());
        root.resize(800, 600);
        PrefsScope::provide(&root, prefs.get());
        PlatformMotion::instance().setDisableAnimations(false);
    }

    void setMotion(bool on) { prefs->update({.animations = on}); }

    template <class V>
    V* mount(V* view) {
        view->setParent(&root);
        view->show();
        return view;
    }

    static void hover(QWidget* w, bool in) {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(w, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(w, &leave);
        }
    }

    // The widget's own painting over transparency (no window background).
    static QImage render(QWidget* w) {
        w->resize(w->sizeHint().expandedTo(w->size()));
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    QTemporaryDir dir;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget root;
};

TEST_F(CommonViews, pillsAreAsWideAsTheirContent) {
    Chip plain(QStringLiteral("12 min"), Qt::white, Qt::black);
    Chip withIcon(QStringLiteral("12 min"), Qt::white, Qt::black, QStringLiteral("timer"));
    EXPECT_EQ(withIcon.sizeHint().width() - plain.sizeHint().width(), 14 + 5);
    EXPECT_EQ(plain.sizeHint().height(), withIcon.sizeHint().height());
    AcePill shortPill(AceState::aced);
    AcePill longPill(AceState::aced, 0.84);
    EXPECT_GT(longPill.sizeHint().width(), shortPill.sizeHint().width());

    // The text scale widens them.
    const int before = plain.sizeHint().width();
    TextScale::instance().set(1.5);
    EXPECT_GT(plain.sizeHint().width(), before);
    TextScale::instance().set(1.0);

    const QImage image = render(&withIcon);
    EXPECT_EQ(image.pixelColor(image.width() / 2, 1).rgb(), QColor(Qt::white).rgb());
}

TEST_F(CommonViews, keyCapsLightAndDark) {
    Kbd light(QStringLiteral("Ctrl K"));
    EXPECT_EQ(light.fill().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(light.border().rgba(), palette::outline);
    EXPECT_EQ(light.ink().rgba(), palette::body);
    Kbd dark(QStringLiteral("Ctrl K"), true);
    EXPECT_EQ(dark.fill().rgb(), 0xFFFFFFFFu);
    EXPECT_NEAR(dark.fill().alphaF(), 0.1, 0.003);
    EXPECT_NEAR(dark.border().alphaF(), 0.24, 0.003);
    EXPECT_EQ(dark.ink().rgba(), 0xFFFFFFFFu);
}

TEST_F(CommonViews, subjectBadgesScaleWithTheirSize) {
    SubjectBadge badge(QStringLiteral("physics"), 32);
    EXPECT_DOUBLE_EQ(badge.radius(), 9.6);
    EXPECT_DOUBLE_EQ(badge.iconSize(), 17.92);
    EXPECT_EQ(badge.sizeHint(), QSize(32, 32));
    const QImage image = render(&badge);
    EXPECT_EQ(image.pixelColor(4, 16).rgb(), 0xFFE8590Cu);     // the subject's colour
    EXPECT_NE(image.pixelColor(0, 0).rgb(), 0xFFE8590Cu);      // a rounded corner
    SubjectBadge unknown(QStringLiteral("Physics"), 32);
    EXPECT_EQ(render(&unknown).pixelColor(4, 16).rgb(), 0xFF475467u);
}

TEST_F(CommonViews, panelsDrawTheirCardAroundTheChild) {
    auto* child = new QLabel(QStringLiteral("Inside"));
    Panel panel(child);
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(15, 15, 15, 15));  // 14 and the 1 px border
    EXPECT_EQ(panel.fill().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(panel.border().rgba(), palette::cardBorder);
    EXPECT_DOUBLE_EQ(panel.radius(), 20);
    panel.resize(200, 100);
    const QImage image = render(&panel);
    EXPECT_EQ(image.pixelColor(100, 0).rgb(), palette::cardBorder & 0xFFFFFFFF);
    EXPECT_EQ(image.pixelColor(100, 8).rgb(), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // outside the rounded corner
    EXPECT_EQ(child->geometry().topLeft(), QPoint(15, 15));
}

TEST_F(CommonViews, pageBodyListsItsChildrenAtTheTopWithTheGap) {
    auto* a = new QLabel(QStringLiteral("A"));
    auto* b = new QLabel(QStringLiteral("B"));
    PageBody body({a, b}, 18);
    body.resize(600, 800);
    body.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(body.list()->contentsMargins(), QMargins(32, 24, 32, 36));
    EXPECT_EQ(a->geometry().topLeft(), QPoint(32, 24));
    EXPECT_EQ(b->geometry().top(), a->geometry().bottom() + 1 + 18);
    EXPECT_EQ(body.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(CommonViews, nightPanelsClipTheirGlowAndTurnTextWhite) {
    auto* label = new QLabel(QStringLiteral("Streak"));
    NightPanel panel(label, QMargins(20, 20, 20, 20), QColor::fromRgba(palette::primary));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(NightPanel::glowRect(QSizeF(400, 200)), QRectF(240, -70, 220, 220));
    panel.resize(400, 200);
    const QImage image = render(&panel);
    EXPECT_EQ(image.pixelColor(30, 190).rgb(), palette::night & 0xFFFFFFFF);
    EXPECT_NE(image.pixelColor(380, 20).rgb(), palette::night & 0xFFFFFFFF);  // under the glow
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);                                  // clipped corner

    NightPanel plain(new QLabel(QStringLiteral("x")), QMargins(20, 20, 20, 20));
    plain.resize(400, 200);
    EXPECT_EQ(plain.grab().toImage().pixelColor(380, 20).rgb(), palette::night & 0xFFFFFFFF);
}

TEST_F(CommonViews, comingPanelShowsItsPointsOnlyWhenGiven) {
    ComingPanel bare(QStringLiteral("groups"), Qt::blue, QStringLiteral("Study groups"),
                     QStringLiteral("Practise together."));
    EXPECT_TRUE(bare.findChildren<StyledLabel*>(QStringLiteral("comingPoint")).isEmpty());
    const QList<Chip*> chips = bare.findChildren<Chip*>();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0]->text(), "Coming in the next update");
    EXPECT_EQ(chips[0]->fill().rgba(), 0xFFF4F3FFu);
    EXPECT_EQ(chips[0]->ink().rgba(), 0xFF6941C6u);
    EXPECT_EQ(bare.findChild<StyledLabel*>(QStringLiteral("comingTitle"))->textStyle(), Qb::h2());
    EXPECT_EQ(bare.findChild<StyledLabel*>(QStringLiteral("comingBody"))->text(), "Practise together.");

    ComingPanel listed(QStringLiteral("groups"), Qt::blue, QStringLiteral("Study groups"),
                       QStringLiteral("Practise together."), {QStringLiteral("One"), QStringLiteral("Two")});
    const QList<StyledLabel*> points = listed.findChildren<StyledLabel*>(QStringLiteral("comingPoint"));
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[1]->text(), "Two");

    // An empty state promises nothing: the same panel without the chip.
    EmptyPanel empty(QStringLiteral("search_off"), Qt::gray, QStringLiteral("No lesson matches that"),
                     QStringLiteral("Try the topic in one or two words."));
    EXPECT_TRUE(empty.findChildren<Chip*>().isEmpty());
    EXPECT_EQ(empty.findChild<StyledLabel*>(QStringLiteral("comingTitle"))->text(), "No lesson matches that");
}

TEST_F(CommonViews, choiceChipsWidenForTheirCheckMarkOnlyWhenTheyShowIt) {
    ChoiceChip marked(QStringLiteral("Physics"));
    ChoiceChip plain(QStringLiteral("Physics"));
    plain.setShowsCheck(false);
    const int unchosen = marked.sizeHint().width();
    EXPECT_EQ(plain.sizeHint().width(), unchosen);
    marked.setChecked(true);
    plain.setChecked(true);
    EXPECT_GT(marked.sizeHint().width(), unchosen);
    EXPECT_EQ(plain.sizeHint().width(), unchosen);
    // Clicking a chosen chip still toggles it: its owner decides what a
    // second pick means.
    plain.resize(plain.sizeHint());
    QSignalSpy clicks(&plain, &QAbstractButton::clicked);
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(CommonViews, choiceBoxesTapAndAnimateTheirColours) {
    int taps = 0;
    auto* box = mount(new ChoiceBox(false, [&] { ++taps; }, new QLabel(QStringLiteral("A. x = 3"))));
    box->resize(300, 42);
    EXPECT_GE(box->sizeHint().height(), 42);
    EXPECT_EQ(box->fill().rgba(), 0xFFF7F8FDu);
    EXPECT_EQ(box->border().alpha(), 0);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(250, 20));
    EXPECT_EQ(taps, 1);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(taps, 3);

    box->setSelected(true);
    EXPECT_TRUE(box->selected());
    ASSERT_TRUE(test::waitUntil([&] { return box->fill() == ChoiceBox::fillFor(true); }, 1000));
    EXPECT_EQ(box->border().rgba(), palette::primary);
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(CommonViews, hoverLiftWithoutATapActionNeverLifts) {
    auto* still = mount(new HoverLift(new QLabel(QStringLiteral("card"))));
    ASSERT_TRUE(test::waitUntil([&] { return still->rebuildCount() > 0; }));
    hover(still, true);
    EXPECT_TRUE(still->hovering());
    EXPECT_FALSE(still->lifted());
    EXPECT_DOUBLE_EQ(still->liftProgress(), 0);
    EXPECT_FALSE(still->testAttribute(Qt::WA_SetCursor));  // the cursor of what lies below
}

TEST_F(CommonViews, hoverLiftRisesAtOnceWithoutMotion) {
    setMotion(false);
    int taps = 0;
    auto* card = mount(new HoverLift(new QLabel(QStringLiteral("card")), [&] { ++taps; }, 3, 20,
                                     QStringLiteral("Open Physics")));
    ASSERT_TRUE(test::waitUntil([&] { return card->rebuildCount() > 0; }));
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(card->toolTip(), "Open Physics");
    hover(card, true);
    EXPECT_TRUE(card->lifted());
    EXPECT_DOUBLE_EQ(card->liftProgress(), 1);
    hover(card, false);
    EXPECT_DOUBLE_EQ(card->liftProgress(), 0);

    // A tap on the child (a label, which does not take clicks) reaches it.
    card->resize(200, 60);
    QTest::mouseClick(card->child(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(taps, 1);
}

TEST_F(CommonViews, hoverLiftAnimatesWithMotion) {
    auto* card = mount(new HoverLift(new QLabel(QStringLiteral("card")), [] {}));
    ASSERT_TRUE(test::waitUntil([&] { return card->rebuildCount() > 0; }));
    hover(card, true);
    EXPECT_LT(card->liftProgress(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return card->liftProgress() == 1.0; }, 2000));
    hover(card, false);
    ASSERT_TRUE(test::waitUntil([&] { return card->liftProgress() == 0.0; }, 2000));
}

TEST_F(CommonViews, flameSwaysOnlyWithMotion) {
    setMotion(false);
    auto* flame = mount(new Flame(24, Qt::red));
    ASSERT_TRUE(test::waitUntil([&] { return flame->rebuildCount() > 0; }));
    EXPECT_FALSE(flame->running());
    EXPECT_DOUBLE_EQ(flame->t(), 0);
    EXPECT_DOUBLE_EQ(Flame::rotationAt(flame->t()), -0.05);
    EXPECT_DOUBLE_EQ(Flame::scaleAt(flame->t()), 1.0);
    EXPECT_DOUBLE_EQ(Flame::scaleAt(1), 1.08);
    EXPECT_DOUBLE_EQ(Flame::rotationAt(1), 0.05);

    setMotion(true);
    ASSERT_TRUE(test::waitUntil([&] { return flame->running() && flame->t() > 0.02; }, 2000));
    // The desktop's own setting stops it too, where it stands.
    PlatformMotion::instance().setDisableAnimations(true);
    ASSERT_TRUE(test::waitUntil([&] { return !flame->running(); }));
    const double stood = flame->t();
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(flame->t(), stood);
    PlatformMotion::instance().setDisableAnimations(false);
}

TEST_F(CommonViews, splashRisesElementByElement) {
    using S = SplashScreen;
    EXPECT_DOUBLE_EQ(S::riseProgress(S::mark, 0), 0);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::mark, 650), 1);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::wordMark, 120), 0);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::wordMark, 120 + 325), 0.875);  // ease-out cubic at half time
    EXPECT_DOUBLE_EQ(S::riseProgress(S::taglineText, 219), 0);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::credit, 380), 0);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::credit, 1030), 1);
    EXPECT_DOUBLE_EQ(S::riseProgress(S::credit, 5000), 1);

    auto* splash = mount(new SplashScreen(QStringLiteral("0.9.43")));
    EXPECT_EQ(splash->versionText(), "Version 0.9.43");
    ASSERT_TRUE(test::waitUntil([&] { return splash->rebuildCount() > 0; }));
    EXPECT_TRUE(splash->rising());
    ASSERT_TRUE(test::waitUntil([&] { return !splash->rising(); }, 3000));
    EXPECT_DOUBLE_EQ(splash->progress(S::credit), 1);
}

TEST_F(CommonViews, splashShowsEverythingAtOnceWithoutMotion) {
    setMotion(false);
    auto* splash = mount(new SplashScreen(QStringLiteral("0.9.43")));
    ASSERT_TRUE(test::waitUntil([&] { return splash->rebuildCount() > 0; }));
    EXPECT_FALSE(splash->rising());
    for (auto e : {SplashScreen::mark, SplashScreen::wordMark, SplashScreen::taglineText, SplashScreen::credit})
        EXPECT_DOUBLE_EQ(splash->progress(e), 1);
    splash->resize(1000, 600);
    const QImage image = splash->grab().toImage();
    EXPECT_EQ(image.pixelColor(500, 300 - 110).rgb() == (palette::night & 0xFFFFFFFF), false) << "the mark shows";
    EXPECT_EQ(image.pixelColor(300, 590).rgb(), palette::night & 0xFFFFFFFF);

    // The painted credit reads as one label, over the place it is drawn.
    auto* credit = splash->findChild<QWidget*>(QStringLiteral("splashCredit"));
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->accessibleName(), "Quillbrook, a product of Talvero Technologies Ltd");
    EXPECT_NEAR(credit->geometry().center().x(), 500, 1);
    EXPECT_NEAR(credit->geometry().bottom() + 1, 600 - 48, 1);
}

TEST_F(CommonViews, madeByTalveroReadsAsOneLabel) {
    MadeByTalvero credit(true, Qt::AlignLeft);
    EXPECT_EQ(credit.accessibleName(), "Quillbrook, a product of Talvero Technologies Ltd");
    EXPECT_DOUBLE_EQ(MadeByTalvero::firstStyle(true).size, 9.5);
    EXPECT_DOUBLE_EQ(MadeByTalvero::firstStyle(false).size, 11);
    EXPECT_DOUBLE_EQ(MadeByTalvero::secondStyle(true).size, 13);
    EXPECT_DOUBLE_EQ(MadeByTalvero::secondStyle(false).size, 16);
    EXPECT_EQ(MadeByTalvero::firstStyle(false).color.rgba(), 0xFF8A92C9u);
    EXPECT_EQ(MadeByTalvero::secondStyle(false).effectiveFamily(), "Bricolage Grotesque");
    MadeByTalvero large;
    EXPECT_GT(large.sizeHint().width(), credit.sizeHint().width());
}

TEST_F(CommonViews, motionViewsNeedAPrefsScope) {
    // Without a scope above, the build fails (reported, not thrown) and the
    // flame stays still.
    Flame lonely(24, Qt::red);
    ASSERT_TRUE(test::waitUntil([&] { return lonely.rebuildCount() > 0; }));
    EXPECT_FALSE(lonely.running());
}


// ---- WrapLayout -------------------------------------------------------------

// A box whose height follows its width, as a wrapping label's does.
class WidthBoundBox : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {150, 10}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return 3000 / width; }
};

struct WrapFixture {
    QWidget host;
    WrapLayout* layout = new WrapLayout(10, 5, &host);
    QWidget* add(int width, int height) {
        auto* box = new QWidget(&host);
        box->setFixedSize(width, height);
        layout->addWidget(box);
        return box;
    }
};

TEST(WrapLayouts, startANewRowWhenTheNextItemDoesNotFit) {
    WrapFixture f;
    QWidget* a = f.add(40, 20);
    QWidget* b = f.add(40, 10);
    QWidget* c = f.add(40, 20);
    QWidget* hidden = f.add(500, 500);
    hidden->hide();
    f.layout->setGeometry(QRect(0, 0, 100, 0));
    EXPECT_EQ(a->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(b->geometry(), QRect(50, 0, 40, 10)); // rows are top-aligned unless asked
    EXPECT_EQ(c->geometry(), QRect(0, 25, 40, 20));
    EXPECT_EQ(f.layout->heightForWidth(100), 45);
    EXPECT_EQ(f.layout->heightForWidth(140), 20);
    // An unknown width keeps everything on one row.
    EXPECT_EQ(f.layout->heightForWidth(0), 20);
}

TEST(WrapLayouts, centredRowsShareTheirMiddleLine) {
    WrapFixture f;
    f.layout->setCentredRows(true);
    f.add(40, 20);
    QWidget* small = f.add(40, 10);
    f.layout->setGeometry(QRect(0, 0, 100, 0));
    EXPECT_EQ(small->geometry(), QRect(50, 5, 40, 10));
}

TEST(WrapLayouts, fittingToTheWidthNarrowsWideItemsAndAsksTheirHeight) {
    WrapFixture f;
    auto* box = new WidthBoundBox(&f.host);
    f.layout->addWidget(box);
    f.layout->setGeometry(QRect(0, 0, 100, 0));
    EXPECT_EQ(box->geometry(), QRect(0, 0, 150, 10)); // left as it asks

    f.layout->setFitToWidth(true);
    f.layout->setGeometry(QRect(0, 0, 100, 0));
    EXPECT_EQ(box->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(f.layout->heightForWidth(60), 50);
}

TEST(WrapLayouts, sizeHintIsOneRowOrTheLargestItem) {
    WrapFixture f;
    f.add(40, 20);
    f.add(60, 10);
    EXPECT_EQ(f.layout->sizeHint(), QSize(110, 20));
    EXPECT_EQ(f.layout->minimumSize(), QSize(60, 20));
    f.layout->setCompactHint(true);
    EXPECT_EQ(f.layout->sizeHint(), QSize(60, 20));
}

} // namespace
} // namespace qb// ---- WebLinks ----------------------------------------------------------------

TEST(WebLinksTest, onlyWebAddressesReachTheSystem) {
    QList<QUrl> launched;
    WebLinks::setLauncher([&](const QUrl& url) {
        launched << url;
        return true;
    });
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://quillbrook.ng/login", true},
        {"HTTP://example.com/a?b=c", true},
        {"  https://example.com/x  ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.com/f", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        launched.clear();
        EXPECT_EQ(WebLinks::open(QString::fromUtf8(c.address)), c.opens) << c.address;
        EXPECT_EQ(launched.size(), c.opens ? 1 : 0) << c.address;
    }
    WebLinks::setLauncher([](const QUrl&) { return false; });
    EXPECT_FALSE(WebLinks::open(QStringLiteral("https://example.com")));
    WebLinks::setLauncher(nullptr);
    EXPECT_EQ(WebLinks::sitePage(QStringLiteral("/mocks")), QStringLiteral("https://quillbrook.ng/mocks"));
}

// Draws every common view of the desktop application, with the theme and the
// shipped fonts, into one PNG, without a display:
//
//   build/bin/qb_gallery --out gallery.png
//
// Animations are shown at rest (motion off), so the picture is the same on
// every run.
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/plot_paint.h"
#include "quillbrook_desktop/screens/tools/script_paint.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/scrollbars.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/splash_screen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

using namespace qb;

namespace {

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12) {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets) layout->addWidget(child, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return w;
}

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing = 8) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : widgets) layout->addWidget(child);
    return w;
}

StyledLabel* text(const QString& s, const TextStyle& style, bool wrap = false) {
    auto* label = new StyledLabel(s, style);
    label->setWordWrap(wrap);
    return label;
}

// A titled card of the gallery.
QWidget* section(const QString& title, QWidget* body) {
    return new Panel(column({text(title.toUpper(), Qb::label()), body}, 14), QMargins(20, 18, 20, 20));
}

// Room around lifting cards for their shadows, which cannot paint past
// their parent.
QWidget* shadowRoom(QWidget* cards) {
    cards->layout()->setContentsMargins(24, 8, 24, 34);
    return cards;
}

QWidget* typeScale() {
    return column({
        text(QStringLiteral("Qb.h1 — Every past question"), Qb::h1()),
        text(QStringLiteral("Qb.h2 — Your progress this week"), Qb::h2()),
        text(QStringLiteral("Qb.title — Mathematics · WAEC 2019"), Qb::title()),
        text(QStringLiteral("Qb.text — Practise the topics you find hard, then come back tomorrow for the "
                            "questions you missed. Body text is set in Lexend."),
             Qb::text(), true),
        text(QStringLiteral("Qb.small — Synced 4 min ago"), Qb::small()),
        text(QStringLiteral("QB.LABEL — WHEN · WHAT · SCORE"), Qb::label()),
        row({text(QStringLiteral("27"), Qb::big(30)), text(QStringLiteral("days"), Qb::small()),
             text(QStringLiteral("84%"), Qb::big(30, QColor::fromRgba(palette::primary)))}),
    });
}

QWidget* pills() {
    return column({
        row({new AcePill(AceState::aced, 0.84), new AcePill(AceState::nearly, 0.72),
             new AcePill(AceState::notYet, 0.125), new AcePill(AceState::aced), new AcePill(std::nullopt),
             new AcePill(std::nullopt, std::nullopt, QStringLiteral("Done")),
             new AcePill(std::nullopt, std::nullopt, QStringLiteral("Not started"))}),
        row({new Chip(QStringLiteral("Coming in the next update"), QColor::fromRgba(0xFFF4F3FF),
                      QColor::fromRgba(0xFF6941C6)),
             new Chip(QStringLiteral("Protected"), QColor::fromRgba(0xFFE7F8EF), QColor::fromRgba(0xFF067647),
                      QStringLiteral("shield")),
             new Chip(QStringLiteral("12 min"), QColor::fromRgba(0xFFEEF4FF), QColor::fromRgba(palette::primary),
                      QStringLiteral("timer")),
             new Kbd(QStringLiteral("Ctrl K")), new Kbd(QStringLiteral("Esc"))}),
    });
}

QWidget* subjects() {
    static const char* ids[] = {"english",  "mathematics", "further_maths", "physics",   "chemistry", "biology",
                                "agric",    "animal_husbandry", "livestock_farming", "fisheries", "civic",
                                "computer", "data_processing",  "economics",         "commerce",  "accounting",
                                "marketing", "government",      "geography",         "literature", "history",
                                "crs",      "irs",              "unknown_subject"};
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    int i = 0;
    for (const char* id : ids) {
        const QString sid = QString::fromLatin1(id);
        const SubjectLook look = SubjectLook::of(sid);
        auto* cell = row({new SubjectBadge(sid, 36),
                          column({text(sid, Qb::small(QColor::fromRgba(palette::ink)).withWeight(600)),
                                  text(look.icon + QStringLiteral(" · #") +
                                           QString::number(look.color & 0xFFFFFF, 16).toUpper().rightJustified(6, QLatin1Char('0')),
                                       Qb::small())},
                                 0)},
                         10);
        grid->addWidget(cell, i / 4, i % 4);
        ++i;
    }
    return w;
}

QWidget* choices() {
    auto* a = new ChoiceBox(true, [] {}, text(QStringLiteral("A.  x = 3"), Qb::text(QColor::fromRgba(palette::ink))));
    auto* b = new ChoiceBox(false, [] {}, text(QStringLiteral("B.  x = −3"), Qb::text(QColor::fromRgba(palette::ink))));
    auto* c = new ChoiceBox(false, [] {}, text(QStringLiteral("C.  x = 1/3"), Qb::text(QColor::fromRgba(palette::ink))));
    for (auto* box : {a, b, c}) box->setMinimumWidth(280);
    return column({a, b, c}, 10);
}

HoverLift* card(const QString& title, const QString& body, bool tappable) {
    auto* inner = column({row({new SubjectBadge(QStringLiteral("physics"), 32), text(title, Qb::title())}, 10),
                          text(body, Qb::small(), true)},
                         8);
    auto* panel = new Panel(inner, QMargins(16, 14, 16, 14));
    panel->setFixedWidth(240);
    return new HoverLift(panel, tappable ? std::function<void()>([] {}) : std::function<void()>(), 3, 20,
                         tappable ? QStringLiteral("Open Physics") : QString());
}

QWidget* night() {
    auto* content = column({
        row({new Flame(28, QColor::fromRgba(0xFFFF8A3D)), text(QStringLiteral("12-day streak"), Qb::h2().withColor(Qt::white))}, 8),
        text(QStringLiteral("Keep it going: today's set takes about 6 minutes."), Qb::text(QColor::fromRgba(0xFFC5CAF0)), true),
        row({new Kbd(QStringLiteral("Ctrl K"), true), new Kbd(QStringLiteral("Ctrl J"), true),
             new Chip(QStringLiteral("Daily Tessel"), QColor(255, 255, 255, 26), Qt::white, QStringLiteral("bolt"))}),
        new MadeByTalvero(true, Qt::AlignLeft),
    }, 12);
    auto* panel = new NightPanel(content, QMargins(24, 22, 24, 22), QColor::fromRgba(palette::primary));
    panel->setMinimumWidth(520);

    auto* credit = new NightPanel(column({new MadeByTalvero(false, Qt::AlignHCenter)}), QMargins(24, 22, 24, 22));
    return row({panel, credit}, 18);
}

QWidget* dates() {
    const QDateTime wed(QDate(2025, 3, 5), QTime(8, 30), Qt::UTC);
    const QDateTime now(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);
    const TextStyle t = Qb::text();
    return column({
        text(QStringLiteral("shortDate(lagos(2025-03-05 08:30Z)) = ") + shortDate(lagos(wed)), t),
        text(QStringLiteral("longDate(lagos(2025-03-05 08:30Z)) = ") + longDate(lagos(wed)), t),
        text(QStringLiteral("ago: ") + QStringList{ago(now.addSecs(1), now), ago(now.addSecs(-59 * 60 - 59), now),
                                                   ago(now.addSecs(-3600), now), ago(now.addSecs(-47 * 3600), now),
                                                   ago(now.addSecs(-48 * 3600), now)}
                                           .join(QStringLiteral(" · ")),
             t),
    });
}

QWidget* themeSample() {
    auto* filled = new QPushButton(QStringLiteral("Start practice"));
    setButtonKind(filled, ButtonKind::filled);
    auto* outlined = new QPushButton(QStringLiteral("See the answers"));
    setButtonKind(outlined, ButtonKind::outlined);
    auto* textButton = new QPushButton(QStringLiteral("Skip"));
    setButtonKind(textButton, ButtonKind::text);
    auto* disabled = new QPushButton(QStringLiteral("Send"));
    setButtonKind(disabled, ButtonKind::filled);
    disabled->setEnabled(false);
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Your email or phone number"));
    field->setMinimumWidth(320);
    auto* focused = new QLineEdit(QStringLiteral("ada@example.com"));
    focused->setMinimumWidth(320);
    focused->setObjectName(QStringLiteral("focusedField"));

    // Two short scrolling lists: the light scrollbars and the on-dark ones.
    auto* light = new QPlainTextEdit(QStringLiteral("Scrollbars\n").repeated(30));
    light->setFixedSize(220, 120);
    auto* dark = new QPlainTextEdit(QStringLiteral("On dark\n").repeated(30));
    dark->setFixedSize(220, 120);
    dark->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #0E1438; color: white; border: none; }"));
    useOnDarkScrollbars(dark);
    return column({row({filled, outlined, textButton, disabled}), row({field, focused}), row({light, dark})}, 14);
}

// A graph of tan x and 1/x over the tools' grid.
class GalleryGraph : public QWidget {
public:
    GalleryGraph() { setFixedSize(460, 300); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const PlotView view{-6, 6, -4, 4};
        paintGrid(painter, size(), view);
        paintCurve(painter, size(), view, [](double x) { return std::tan(x); }, QPen(QColor::fromRgba(0xFF1668FF), 2.2));
        paintCurve(painter, size(), view, [](double x) { return 1 / x; }, QPen(QColor::fromRgba(0xFFE8590C), 2.2));
    }
};

// Script texts drawn with paintScript, one a line: left-aligned at 12 px.
class GalleryScripts : public QWidget {
public:
    GalleryScripts() { setFixedSize(360, 300); }

protected:
    void paintEvent(QPaintEvent*) override {
        static const char* texts[] = {"conc. H₂SO₄", "CaCl₂(s) → Ca²⁺(aq) + 2Cl⁻(aq)", "NH₄⁺ present (NH₃ given off)",
                                      "volume of CO₂ / cm³", "E = mc^{2}, v_{max}", "6.02 × 10²³ mol⁻¹"};
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double y = 24;
        for (const char* text : texts) {
            paintScript(painter, QString::fromUtf8(text), QPointF(12, y), Qb::text(QColor::fromRgba(palette::ink)), 1);
            y += 44;
        }
    }
};

QWidget* toolDrawings() { return row({new GalleryGraph, new GalleryScripts}, 24); }

// The practice pattern: a moment typed wrongly and checked, a choice picked
// wrongly, and the working column the wrong check opened.
QWidget* practice() {
    auto* holder = new QWidget();
    const auto question = [](bool choice) {
        return practiceMaker([choice](SeededRandom& rng, std::optional<int>) {
            if (!choice)
                return PracticeQuestion{.text = QStringLiteral("A force of 20 N acts 1.5 m from the pivot. What is its moment?"),
                                        .working = {QStringLiteral("Moment = force × distance"),
                                                    QStringLiteral("= 20 × 1.5 = 30 N m")},
                                        .answer = 30,
                                        .unit = QStringLiteral("N m")};
            return PracticeQuestion{.kind = 1,
                                    .text = QStringLiteral("Which of these quantities is a vector?"),
                                    .working = {QStringLiteral("A vector has a size and a direction.")},
                                    .choices = shuffledChoices(rng, {QStringLiteral("Force"), QStringLiteral("Mass"),
                                                                     QStringLiteral("Energy"), QStringLiteral("Time")}),
                                    .correct = QStringLiteral("Force")};
        });
    };
    auto* typed = new PracticeState({.next = question(false), .tolerance = {.fraction = 0.01}}, 1, holder);
    typed->setTyped(QStringLiteral("25"));
    typed->check();
    auto* picked = new PracticeState({.next = question(true)}, 1, holder);
    picked->pick(QStringLiteral("Mass"));
    QWidget* numericPanel = new PracticePanel(*typed);
    QWidget* choicePanel = new PracticePanel(*picked);
    QWidget* working = new Panel(new PracticeWorking(*typed));
    for (QWidget* w : {numericPanel, choicePanel, working}) w->setFixedWidth(380);
    QWidget* shown = row({numericPanel, choicePanel, working}, 18);
    holder->setParent(shown);
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws every common view into one PNG."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The PNG file to write."), QStringLiteral("file"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("The width of the picture (default 1280)."),
                                   QStringLiteral("pixels"), QStringLiteral("1280"));
    parser.addOption(out);
    parser.addOption(width);
    parser.process(app);
    if (!parser.isSet(out)) {
        std::fputs("qb_gallery: give the picture's file with --out file.png\n", stderr);
        return 2;
    }

    if (!loadFonts(fontsDirBesideProgram())) std::fputs("qb_gallery: the shipped fonts were not found\n", stderr);
    installDeskTheme(app);

    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs = DeskPrefs::load(prefsDir.path());
    prefs->update({.animations = false});

    auto* pageBody = new PageBody({}, 18);
    pageBody->setObjectName(QStringLiteral("gallery"));
    PrefsScope::provide(pageBody, prefs.get());
    QPalette pagePalette = pageBody->palette();
    pagePalette.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    pageBody->setPalette(pagePalette);
    pageBody->setAutoFillBackground(true);

    pageBody->addChild(column({text(QStringLiteral("Quillbrook common views"), Qb::h1()),
                               text(QStringLiteral("Every shared view in the application theme, drawn by qb_gallery."),
                                    Qb::text())},
                              4));
    pageBody->addChild(section(QStringLiteral("Text styles"), typeScale()));
    pageBody->addChild(section(QStringLiteral("AcePill, Chip, Kbd"), pills()));
    pageBody->addChild(section(QStringLiteral("SubjectBadge and SubjectLook"), subjects()));

    HoverLift* rest = card(QStringLiteral("Physics"), QStringLiteral("At rest. Cards with a tap action rise on hover."), true);
    HoverLift* lifted = card(QStringLiteral("Physics"), QStringLiteral("Hovered: lifted 3 px over a soft shadow."), true);
    HoverLift* still = card(QStringLiteral("Physics"), QStringLiteral("No tap action: never lifts."), false);
    pageBody->addChild(section(QStringLiteral("ChoiceBox and HoverLift"),
                               row({choices(), shadowRoom(row({rest, lifted, still}, 18))}, 28)));
    pageBody->addChild(section(QStringLiteral("NightPanel, Flame, Kbd (dark), MadeByTalvero"), night()));
    pageBody->addChild(new ComingPanel(QStringLiteral("groups"), QColor::fromRgba(0xFF7A5AF8),
                                       QStringLiteral("Study groups"),
                                       QStringLiteral("Practise with your classmates and see who aces each topic first."),
                                       {QStringLiteral("Invite friends from your class"),
                                        QStringLiteral("Race through a daily set together"),
                                        QStringLiteral("See each other's streaks")}));
    pageBody->addChild(new ComingPanel(QStringLiteral("quiz"), QColor::fromRgba(0xFF0E9384),
                                       QStringLiteral("Mock exams"),
                                       QStringLiteral("Timed papers in the exam's own format. (No points: chip, title and text only.)")));
    pageBody->addChild(section(QStringLiteral("Date texts (Lagos time)"), dates()));
    pageBody->addChild(section(QStringLiteral("Tool drawings: paintGrid, paintCurve (tan x, 1/x), paintScript"),
                               toolDrawings()));
    pageBody->addChild(section(QStringLiteral("Tool practice: PracticePanel (a wrong check, a wrong pick), PracticeWorking"),
                               practice()));
    pageBody->addChild(section(QStringLiteral("Theme: buttons, inputs, scrollbars"), themeSample()));

    auto* splash = new SplashScreen(QStringLiteral("0.9.43"));
    splash->setFixedSize(1000, 600);
    pageBody->addChild(section(QStringLiteral("SplashScreen (1000 × 600)"), splash));

    const int w = parser.value(width).toInt();
    pageBody->resize(w > 0 ? w : 1280, 800);
    pageBody->show();
    // Views build in a later turn of the event loop; let them, and the
    // layouts, settle.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    pageBody->resize(pageBody->width(), pageBody->widget()->sizeHint().height());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    // Show one card hovered and one field focused.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(lifted, &enter);
    pageBody->findChild<QLineEdit*>(QStringLiteral("focusedField"))->setFocus();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    const QImage picture = pageBody->grab().toImage();
    if (!picture.save(parser.value(out), "PNG")) {
        std::fprintf(stderr, "qb_gallery: could not write %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    QTextStream(stdout) << "wrote " << QDir::toNativeSeparators(parser.value(out)) << " (" << picture.width() << " x "
                        << picture.height() << ")\n";
    return 0;
}

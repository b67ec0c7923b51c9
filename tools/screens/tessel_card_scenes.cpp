// The assistant's ways in and its cards: the shell with the sidebar card and
// the top bar's button (its face alone while the bar is below 1200 wide),
// and the card forms a reply can carry.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/tessel/host.h"

#include <QVBoxLayout>

#include <memory>

namespace {

using qb::Json;
using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void tesselCardScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    auto* host = c.find<qb::TesselHost>();
    if (!host || !host->ui()) throw SceneFailed("no assistant around the shell");
    c.waitFor([&] { return host->ui()->tessel().loaded(); }, QStringLiteral("the assistant's wake-up"));
    c.waitFor([&] { return c.find<qb::TesselMenuCard>() && c.find<qb::TesselMenuCard>()->isVisible(); },
              QStringLiteral("the sidebar's assistant card"));
    c.pause(400);
    c.saveBothSizes(QStringLiteral("tessel-entry-points"));

    c.resizeWindow(ScreensContext::kWide);
    const QList<Json> forms = {
        Json{{"type", "link"}, {"kind", "start_practice"}, {"label", "Practise 10 acid questions"}, {"icon", "book"}},
        Json{{"type", "lab"}, {"kind", "lab_script"}, {"label", "See a titration"}, {"params", {{"tool", "titration"}}}},
        Json{{"type", "setting"}, {"label", "Larger text"}, {"params", {{"setting", "text_size"}, {"value", "large"}}}},
        Json{{"type", "setting"}, {"label", "Normal text"}, {"params", {{"setting", "text_size"}, {"value", "normal"}}}},
        Json{{"type", "plan"},
             {"label", "Your week"},
             {"days", {{{"day", "Monday"}, {"subject", "Chemistry"}, {"topic", "Acids and bases"}},
                       {{"day", "Wednesday"}, {"subject", "Physics"}, {"topic", "Motion"}},
                       {{"day", "Friday"}, {"subject", "Mathematics"}, {"topic", "Indices"}}}}},
        Json{{"type", "video"},
             {"kind", "play_video"},
             {"params", {{"title", "Acids, bases and the pH scale in ten minutes"}, {"channel", "Quillbrook Lessons"},
                         {"seconds", 610}, {"url", "https://videos.example/acids"}}}},
        Json{{"type", "ask"}, {"label", "Why does litmus turn red?"}, {"question", "Why does litmus turn red?"}},
    };
    QList<qb::TesselCard> cards;
    for (const Json& f : forms) cards << qb::TesselCard::fromJson(f);
    {
        auto layer = std::make_unique<QWidget>(&c.app());
        layer->setGeometry(c.app().rect());
        layer->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(layer.get());
        column->setContentsMargins(420, 40, 420, 40);
        // An earlier conversation's cards: a setting card changes nothing and
        // shows whether its setting is what it asks (text at 1.0 here).
        column->addWidget(new qb::TesselCards(cards, false, 1));
        column->addStretch(1);
        qb::TesselScope::provide(layer.get(), host->ui());
        layer->show();
        layer->raise();
        c.pause(800);
        c.save(QStringLiteral("tessel-card-forms"));
    }
    c.resizeWindow(windowSize);
}

} // namespace

QB_SCREEN_SCENE(541, "tessel-cards", tesselCardScenes);

#include "quillbrook_desktop/screens/tools/tool_views.h"

#include "quillbrook_desktop/screens/tools/accounting/accounting_paint.h"
#include "quillbrook_desktop/screens/tools/accounting/accounting_tool.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_paint.h"
#include "quillbrook_desktop/screens/tools/apparatus/apparatus_tool.h"
#include "quillbrook_desktop/screens/tools/atom/atom_paint.h"
#include "quillbrook_desktop/screens/tools/atom/atom_tool.h"
#include "quillbrook_desktop/screens/tools/balancer/balancer_tool.h"
#include "quillbrook_desktop/screens/tools/basic/basic_art.h"
#include "quillbrook_desktop/screens/tools/basic/basic_tool.h"
#include "quillbrook_desktop/screens/tools/calculator_tool.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_paint.h"
#include "quillbrook_desktop/screens/tools/circuit/circuit_tool.h"
#include "quillbrook_desktop/screens/tools/density/density_paint.h"
#include "quillbrook_desktop/screens/tools/density/density_tool.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_paint.h"
#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_tool.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_paint.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_tool.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_paint.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_tool.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_paint.h"
#include "quillbrook_desktop/screens/tools/ecology/ecology_tool.h"
#include "quillbrook_desktop/screens/tools/energy/energy_paint.h"
#include "quillbrook_desktop/screens/tools/farm/farm_paint.h"
#include "quillbrook_desktop/screens/tools/farm/farm_tool.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_paint.h"
#include "quillbrook_desktop/screens/tools/flowchart/flowchart_tool.h"
#include "quillbrook_desktop/screens/tools/energy/energy_tool.h"
#include "quillbrook_desktop/screens/tools/evolution/evolution_paint.h"
#include "quillbrook_desktop/screens/tools/evolution/evolution_tool.h"
#include "quillbrook_desktop/screens/tools/geometry/geometry_paint.h"
#include "quillbrook_desktop/screens/tools/government/government_paint.h"
#include "quillbrook_desktop/screens/tools/government/government_tool.h"
#include "quillbrook_desktop/screens/tools/geometry/geometry_tool.h"
#include "quillbrook_desktop/screens/tools/forces/forces_art.h"
#include "quillbrook_desktop/screens/tools/forces/forces_tool.h"
#include "quillbrook_desktop/screens/tools/gas/gas_paint.h"
#include "quillbrook_desktop/screens/tools/genetics/genetics_tool.h"
#include "quillbrook_desktop/screens/tools/gas/gas_tool.h"
#include "quillbrook_desktop/screens/tools/heat/heat_paint.h"
#include "quillbrook_desktop/screens/tools/heat/heat_tool.h"
#include "quillbrook_desktop/screens/tools/machines/machines_tool.h"
#include "quillbrook_desktop/screens/tools/globe/globe_paint.h"
#include "quillbrook_desktop/screens/tools/globe/globe_tool.h"
#include "quillbrook_desktop/screens/tools/sun/sun_paint.h"
#include "quillbrook_desktop/screens/tools/sun/sun_tool.h"
#include "quillbrook_desktop/screens/tools/map/map_tool.h"
#include "quillbrook_desktop/screens/tools/mensuration/mensuration_paint.h"
#include "quillbrook_desktop/screens/tools/mensuration/mensuration_tool.h"
#include "quillbrook_desktop/screens/tools/molar/molar_tool.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_paint.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_tool.h"
#include "quillbrook_desktop/screens/tools/optics/optics_paint.h"
#include "quillbrook_desktop/screens/tools/optics/optics_tool.h"
#include "quillbrook_desktop/screens/tools/oral/oral_paint.h"
#include "quillbrook_desktop/screens/tools/oral/oral_tool.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_paint.h"
#include "quillbrook_desktop/screens/tools/periodic/periodic_tool.h"
#include "quillbrook_desktop/screens/tools/probability/probability_paint.h"
#include "quillbrook_desktop/screens/tools/probability/probability_tool.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_paint.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_paint.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_tool.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_tool.h"
#include "quillbrook_desktop/screens/tools/organic/organic_paint.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_paint.h"
#include "quillbrook_desktop/screens/tools/osmosis/osmosis_tool.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_paint.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_tool.h"
#include "quillbrook_desktop/screens/tools/organic/organic_tool.h"
#include "quillbrook_desktop/screens/tools/rates/rates_paint.h"
#include "quillbrook_desktop/screens/tools/rates/rates_tool.h"
#include "quillbrook_desktop/screens/tools/qualitative/qa_paint.h"
#include "quillbrook_desktop/screens/tools/qualitative/qualitative_tool.h"
#include "quillbrook_desktop/screens/tools/separation/separation_paint.h"
#include "quillbrook_desktop/screens/tools/foodtests/foodtests_paint.h"
#include "quillbrook_desktop/screens/tools/foodtests/foodtests_tool.h"
#include "quillbrook_desktop/screens/tools/figures/figures_tool.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_paint.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_tool.h"
#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"
#include "quillbrook_desktop/screens/tools/networks/networks_tool.h"
#include "quillbrook_desktop/screens/tools/separation/separation_tool.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_paint.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_tool.h"
#include "quillbrook_desktop/screens/tools/titration/titration_paint.h"
#include "quillbrook_desktop/screens/tools/titration/titration_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/trig/trig_paint.h"
#include "quillbrook_desktop/screens/tools/trig/trig_tool.h"
#include "quillbrook_desktop/screens/tools/units_tool.h"
#include "quillbrook_desktop/screens/tools/motion/motion_paint.h"
#include "quillbrook_desktop/screens/tools/motion/motion_tool.h"
#include "quillbrook_desktop/screens/tools/venn/venn_paint.h"
#include "quillbrook_desktop/screens/tools/venn/venn_tool.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_paint.h"
#include "quillbrook_desktop/screens/tools/vernier/vernier_tool.h"
#include "quillbrook_desktop/screens/tools/series/series_tool.h"
#include "quillbrook_desktop/screens/tools/graph/graph_paint.h"
#include "quillbrook_desktop/screens/tools/graph/graph_tool.h"
#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"
#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"
#include "quillbrook_desktop/screens/tools/commerce/commerce_paint.h"
#include "quillbrook_desktop/screens/tools/commerce/commerce_tool.h"
#include "quillbrook_desktop/screens/tools/market/market_paint.h"
#include "quillbrook_desktop/screens/tools/market/market_tool.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_art.h"
#include "quillbrook_desktop/screens/tools/spreadsheet/spreadsheet_tool.h"
#include "quillbrook_desktop/screens/tools/logic/logic_paint.h"
#include "quillbrook_desktop/screens/tools/logic/logic_tool.h"
#include "quillbrook_desktop/screens/tools/bases/bases_paint.h"
#include "quillbrook_desktop/screens/tools/bases/bases_tool.h"
#include "quillbrook_desktop/screens/tools/waves/waves_paint.h"
#include "quillbrook_desktop/screens/tools/waves/waves_tool.h"
#include "quillbrook_desktop/screens/tools/weather/weather_paint.h"
#include "quillbrook_desktop/screens/tools/weather/weather_tool.h"

#include <QPainter>

namespace qb {

const std::vector<ToolView>& toolViews() {
    // {"id", [] { return new SomeTool; }, &drawSome},
    static const std::vector<ToolView> views = {
        {QStringLiteral("units"), [] { return new UnitsTool; }, &ToolArt::drawUnits},
        {QStringLiteral("calculator"), [] { return new CalculatorTool; }, &ToolArt::drawCalculator},
        {QStringLiteral("molar"), [] { return new MolarTool; }, &drawMolar},
        {QStringLiteral("balancer"), [] { return new BalancerTool; }, &drawBalancer},
        {QStringLiteral("circuit"), [] { return new CircuitTool; }, &drawCircuitTile},
        {QStringLiteral("basic"), [] { return new BasicTool; }, &drawBasicTile},
        {QStringLiteral("forces"), [] { return new ForcesTool; }, &drawForcesTile},
        {QStringLiteral("flowchart"), [] { return new flowchart::FlowchartTool; }, &flowchart::drawFlowchartTile},
        {QStringLiteral("networks"), [] { return new networks::NetworksTool; }, &networks::drawNetworksTile},
        {QStringLiteral("periodic"), [] { return new periodic::PeriodicTool; }, &periodic::drawPeriodicTile},
        {QStringLiteral("atom"), [] { return new atom::AtomTool; }, &atom::drawAtomTile},
        {QStringLiteral("map"), [] { return new MapTool; }, &drawMap},
        {QStringLiteral("density"), [] { return new density::DensityTool; }, &density::drawDensityTile},
        {QStringLiteral("vernier"), [] { return new vernier::VernierTool; }, &vernier::drawVernierTile},
        {QStringLiteral("machines"), [] { return new MachinesTool; }, &drawMachines},
        {QStringLiteral("motion"), [] { return new motion::MotionTool; }, &motion::drawMotionTile},
        {QStringLiteral("projectile"), [] { return new projectile::ProjectileTool; }, &projectile::drawProjectileTile},
        {QStringLiteral("waves"), [] { return new waves::WavesTool; }, &waves::drawWavesTile},
        {QStringLiteral("electrostatics"), [] { return new electrostatics::ElectrostaticsTool; },
         &electrostatics::drawElectrostaticsTile},
        {QStringLiteral("magnet"), [] { return new magnet::MagnetTool; }, &magnet::drawMagnetTile},
        {QStringLiteral("rates"), [] { return new rates::RatesTool; }, &rates::drawRatesTile},
        {QStringLiteral("heat"), [] { return new heat::HeatTool; }, &heat::drawHeatTile},
        {QStringLiteral("gas"), [] { return new gas::GasTool; }, &gas::drawGasTile},
        {QStringLiteral("electrolysis"), [] { return new electrolysis::ElectrolysisTool; }, &electrolysis::drawElectrolysisTile},
        {QStringLiteral("titration"), [] { return new titration::TitrationTool; }, &titration::drawTitrationTile},
        {QStringLiteral("nuclear"), [] { return new nuclear::NuclearTool; }, &nuclear::drawNuclearTile},
        {QStringLiteral("optics"), [] { return new optics::OpticsTool; }, &optics::drawOpticsTile},
        {QStringLiteral("organic"), [] { return new organic::OrganicTool; }, &organic::drawOrganicTile},
        {QStringLiteral("qualitative"), [] { return new qa::QualitativeTool; }, &qa::drawQualitativeTile},
        {QStringLiteral("separation"), [] { return new separation::SeparationTool; }, &separation::drawSeparationTile},
        {QStringLiteral("foodtests"), [] { return new foodtests::FoodTestsTool; }, &foodtests::drawFoodTestsTile},
        {QStringLiteral("nerves"), [] { return new nerves::NervesTool; }, &nerves::drawNervesTile},
        {QStringLiteral("solutions"), [] { return new solutions::SolutionsTool; }, &solutions::drawSolutionsTile},
        {QStringLiteral("energy"), [] { return new energy::EnergyTool; }, &energy::drawEnergyTile},
        {QStringLiteral("evolution"), [] { return new evolution::EvolutionTool; }, &evolution::drawEvolutionTile},
        {QStringLiteral("government"), [] { return new government::GovernmentTool; }, &government::drawGovernmentTile},
        {QStringLiteral("genetics"), [] { return new genetics::GeneticsTool; }, &genetics::drawGeneticsTile},
        {QStringLiteral("geometry"), [] { return new geometry::GeometryTool; }, &geometry::drawGeometryTile},
        {QStringLiteral("trig"), [] { return new trig::TrigTool; }, &trig::drawTrigTile},
        {QStringLiteral("osmosis"), [] { return new osmosis::OsmosisTool; }, &osmosis::drawOsmosisTile},
        {QStringLiteral("photosynthesis"), [] { return new photo::PhotosynthesisTool; }, &photo::drawPhotosynthesisTile},
        {QStringLiteral("apparatus"), [] { return new apparatus::ApparatusTool; }, &apparatus::drawApparatusTile},
        {QStringLiteral("ecology"), [] { return new ecology::EcologyTool; }, &ecology::drawEcologyTile},
        {QStringLiteral("farm"), [] { return new farm::FarmTool; }, &farm::drawFarmTile},
        {QStringLiteral("mensuration"), [] { return new mensuration::MensurationTool; }, &mensuration::drawMensurationTile},
        {QStringLiteral("quadratic"), [] { return new quadratic::QuadraticTool; }, &quadratic::drawQuadraticTile},
        {QStringLiteral("series"), [] { return new series::SeriesTool; }, &series::drawSeriesTile},
        {QStringLiteral("graph"), [] { return new graph::GraphTool; }, &graph::drawGraphTile},
        {QStringLiteral("stats"), [] { return new stats::StatsTool; }, &stats::drawStatsTile},
        {QStringLiteral("probability"), [] { return new probability::ProbabilityTool; }, &probability::drawProbabilityTile},
        {QStringLiteral("venn"), [] { return new venn::VennTool; }, &venn::drawVennTile},
        {QStringLiteral("accounting"), [] { return new accounting::AccountingTool; }, &accounting::drawAccountingTile},
        {QStringLiteral("commerce"), [] { return new commerce::CommerceTool; }, &commerce::drawCommerceTile},
        {QStringLiteral("market"), [] { return new market::MarketTool; }, &market::drawMarketTile},
        {QStringLiteral("spreadsheet"), [] { return new spreadsheet::SpreadsheetTool; }, &spreadsheet::drawSpreadsheetTile},
        {QStringLiteral("logic"), [] { return new logic::LogicTool; }, &logic::drawLogicTile},
        {QStringLiteral("bases"), [] { return new bases::BasesTool; }, &bases::drawBasesTile},
        {QStringLiteral("weather"), [] { return new weather::WeatherTool; }, &weather::drawWeatherTile},
        {QStringLiteral("oral"), [] { return new oral::OralTool; }, &oral::drawOralTile},
        {QStringLiteral("figures"), [] { return new figures::FiguresTool; }, &figures::drawFiguresTile},
        {QStringLiteral("globe"), [] { return new globe::GlobeTool; }, &globe::drawGlobeTile},
        {QStringLiteral("sun"), [] { return new sun::SunTool; }, &sun::drawSunTile},
    };
    return views;
}

const std::function<QWidget*()>* toolViewFor(const QString& id) {
    for (const auto& view : toolViews())
        if (view.id == id && view.make) return &view.make;
    return nullptr;
}

void (*toolDrawingFor(const QString& id))(ToolArtCanvas&) {
    for (const auto& view : toolViews())
        if (view.id == id) return view.draw;
    return nullptr;
}

// The tile's painter, beside the list it reads the drawing from (tool_art.h
// stays below the list, which registers its two drawings).
void ToolArt::paint(QPainter& painter, const QSizeF& size) const {
    const ToolDrawing draw = toolDrawingFor(id_);
    if (!draw) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ToolArtCanvas canvas(painter, size);
    draw(canvas);
    painter.restore();
}

} // namespace qb

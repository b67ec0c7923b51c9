#include "quillbrook_desktop/screens/tools/farm/farm_model.h"

#include "quillbrook/core/number_text.h"

namespace qb::farm {

const std::array<Feedstuff, 8>& feedstuffs() {
    static const std::array<Feedstuff, 8> all{{
        {s("cassava"), s("Cassava flour"), 2},
        {s("maize"), s("Maize"), 9},
        {s("sorghum"), s("Sorghum"), 10},
        {s("offal"), s("Wheat offal"), 16},
        {s("palm"), s("Palm kernel cake"), 18},
        {s("soya"), s("Soybean meal"), 44},
        {s("groundnut"), s("Groundnut cake"), 45},
        {s("fish"), s("Fish meal"), 60},
    }};
    return all;
}

const std::array<Crop, 6>& crops() {
    static const std::array<Crop, 6> all{{
        {s("maize"), s("Maize"), 75, 25, 1},
        {s("cowpea"), s("Cowpea"), 60, 20, 2},
        {s("cassava"), s("Cassava"), 100, 100, 1},
        {s("yam"), s("Yam"), 100, 100, 1},
        {s("sorghum"), s("Sorghum"), 75, 30, 2},
        {s("groundnut"), s("Groundnut"), 50, 25, 1},
    }};
    return all;
}

const std::array<Fertiliser, 6>& fertilisers() {
    static const std::array<Fertiliser, 6> all{{
        {s("urea"), s("Urea"), s("N"), 46},
        {s("soa"), s("Sulphate of ammonia"), s("N"), 21},
        {s("can"), s("Calcium ammonium nitrate"), s("N"), 26},
        {s("npk"), s("NPK 15-15-15"), s("N"), 15},
        {s("ssp"), s("Single superphosphate"), s("P₂O₅"), 18},
        {s("mop"), s("Muriate of potash"), s("K₂O"), 60},
    }};
    return all;
}

Population plantPopulation(double hectares, double rowsCm, double withinCm, int seeds) {
    const double area = (rowsCm / 100) * (withinCm / 100);
    const double stands = hectares * 10000 / area;
    return {area, stands, stands * seeds};
}

FertiliserNeed fertiliserNeed(double rate, const Fertiliser& fertiliser, double hectares) {
    const double perHectare = rate * 100 / fertiliser.percent;
    const double total = perHectare * hectares;
    return {perHectare, total, total / 50};
}

GrossMargin grossMargin(double costs, double bags, double price) {
    const double revenue = bags * price;
    return {revenue, revenue - costs};
}

QString textureClass(double sand, double silt, double clay) {
    if (silt + 1.5 * clay < 15) return s("Sand");
    if (silt + 2 * clay < 30) return s("Loamy sand");
    if (clay >= 7 && clay < 20 && sand > 52) return s("Sandy loam");
    if (clay < 7 && silt < 50) return s("Sandy loam");
    if (clay >= 7 && clay < 27 && silt >= 28 && silt < 50 && sand <= 52) return s("Loam");
    if (silt >= 50 && clay >= 12 && clay < 27) return s("Silt loam");
    if (silt >= 50 && silt < 80 && clay < 12) return s("Silt loam");
    if (silt >= 80 && clay < 12) return s("Silt");
    if (clay >= 20 && clay < 35 && silt < 28 && sand > 45) return s("Sandy clay loam");
    if (clay >= 27 && clay < 40 && sand > 20 && sand <= 45) return s("Clay loam");
    if (clay >= 27 && clay < 40 && sand <= 20) return s("Silty clay loam");
    if (clay >= 35 && sand > 45) return s("Sandy clay");
    if (clay >= 40 && silt >= 40) return s("Silty clay");
    return s("Clay");
}

QString textureNotes(const QString& className) {
    if (className.startsWith(s("Sand")) || className == s("Loamy sand"))
        return s("Gritty and loose: drains fast and warms early, is well aerated and easy to work, but holds little water or "
                 "nutrients.");
    if (!className.contains(s("Clay")) && !className.contains(s("clay")))
        return s("Balanced: drains well yet holds water and nutrients, crumbly and easy to work: the best for most crops.");
    if (className.contains(s("loam"))) return s("Heavier: holds water and nutrients well, drains slowly; workable when moist.");
    return s("Sticky when wet and hard when dry: holds a lot of water and nutrients but drains and aerates poorly and is hard "
             "to till.");
}

QString fixedText(double value, int places) { return groupedText(value, places); }

QString naira(double value, int places) { return s("₦") + fixedText(value, places); }

} // namespace qb::farm

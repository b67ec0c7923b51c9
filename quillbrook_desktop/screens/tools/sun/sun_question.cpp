#include "quillbrook_desktop/screens/tools/sun/sun_question.h"

#include "quillbrook_desktop/screens/tools/sun/sun_model.h"

#include <array>
#include <cmath>
#include <vector>

namespace qb::sun {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct Place {
    double lat;
    const char* name;
};
constexpr std::array<Place, 8> kQuestionPlaces{{{6.5, "Lagos"},
                                                 {12.0, "Kano"},
                                                 {9.0, "Abuja"},
                                                 {51.5, "London"},
                                                 {-34.0, "Cape Town"},
                                                 {30.0, "a town"},
                                                 {-15.0, "a town"},
                                                 {40.0, "a town"}}};

const QStringList kOverheadChoices{u("Tropic of Cancer (23.5°N)"), u("Tropic of Capricorn (23.5°S)"), u("Equator (0°)"),
                                   u("Arctic Circle (66.5°N)")};
const QStringList kEclipseChoices{u("Solar eclipse"), u("Lunar eclipse"), u("Equinox"), u("Solstice")};

struct Fact {
    const char* stem;
    const char* correct;
    std::array<const char*, 3> wrong;
    const char* why;
};
constexpr std::array<Fact, 6> kSunFacts{{
    {"The earth's rotation on its axis causes", "day and night", {"the seasons", "eclipses of the moon", "the leap year"},
     "The earth turns from west to east once in about 24 hours: the side facing the sun has day."},
    {"The earth's revolution round the sun, with its tilted axis, causes", "the seasons",
     {"day and night", "the tides", "the rising of the sun in the east"},
     "Through the year first one hemisphere, then the other, leans towards the sun."},
    {"The sun rises in the east because the earth rotates", "from west to east",
     {"from east to west", "from north to south", "once a year"},
     "Turning west to east, a place meets the sun on its eastern side first."},
    {"A leap year has 366 days because one revolution takes about", "365¼ days", {"364 days", "24 hours", "366½ days"},
     "Four quarter days make one extra day, added to February every fourth year."},
    {"On the equinoxes, every place on earth has", "12 hours of daylight",
     {"24 hours of daylight", "no daylight", "its longest day"},
     "The circle of illumination passes through both poles, so day and night are equal everywhere."},
    {"The earth's axis is tilted from the vertical to its orbit by", "23.5°", {"66.5°", "90°", "5°"},
     "This tilt is why the overhead sun moves between 23.5°N and 23.5°S through the year."},
}};

constexpr std::array<double, 5> kMiddayAltitudes{40, 52, 60, 75, 80};

struct DaylightPlace {
    double lat;
    const char* place;
    int day;
    const char* date;
};
constexpr std::array<DaylightPlace, 6> kDaylightPlaces{{{0.0, "the equator", 172, "21 June"},
                                                         {66.5, "the Arctic Circle", 172, "21 June"},
                                                         {90.0, "the North Pole", 356, "22 December"},
                                                         {-90.0, "the South Pole", 356, "22 December"},
                                                         {51.5, "London (51.5°N)", 80, "21 March"},
                                                         {-66.5, "the Antarctic Circle", 172, "21 June"}}};

SunQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<SunQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

SunQuestion choice(int kind, QString text, QStringList working, QStringList choices, QString correct) {
    return choiceQuestion<SunQuestion>(kind, std::move(text), std::move(working), std::move(choices), std::move(correct));
}

SunQuestion middayAltitude(SeededRandom& rng) {
    const KeyDate date = pick(rng, keyDates);
    const Place place = pick(rng, kQuestionPlaces);
    const double dec = declination(date.day);
    const double h = middaySun(place.lat, dec);
    const QString name = QString::fromUtf8(place.name);
    const QString where = name == u"a town" ? "a town at " + latName(place.lat) : name + " (" + latName(place.lat) + ")";
    return numeric(0,
                   "What is the angle of the midday sun above the horizon at " + where + " on " + u(date.name) + "?",
                   {"On " + u(date.name) + " the midday sun is overhead at " + latName(dec) + ".",
                    u("Angle = 90° − the difference between the two = 90° − ") + plainFixed(std::abs(place.lat - dec)) +
                        u("° = ") + plainFixed(h) + u("°")},
                   h, u("°"));
}

SunQuestion overhead(SeededRandom& rng) {
    const KeyDate date = pick(rng, keyDates);
    const double dec = declination(date.day);
    const QString correct = dec > 0 ? kOverheadChoices[0] : dec < 0 ? kOverheadChoices[1] : kOverheadChoices[2];
    return choice(1, "Where is the midday sun overhead on " + u(date.name) + "?",
                  {"On " + u(date.name) + " the sun is overhead at noon at " + latName(dec) + "."},
                  shuffledChoices(rng, kOverheadChoices), correct);
}

SunQuestion season(SeededRandom& rng) {
    const KeyDate date = pick(rng, keyDates);
    const bool south = rng.nextBool();
    const double dec = declination(date.day);
    const int index = seasonOf(date.day) + (south ? 2 : 0);
    // An equinox reads "the neither hemisphere": kept as the working has it.
    const QString leaning = dec > 0 ? u("north") : dec == 0 ? u("neither") : u("south");
    return choice(2,
                  "Which season begins in the " + u(south ? "southern" : "northern") +
                      " hemisphere, away from the tropics, on " + u(date.name) + "?",
                  {"On " + u(date.name) + " the " + leaning + " hemisphere leans towards the sun" +
                       (dec == 0 ? u(": the sun is overhead at the equator") : QString()) + ".",
                   u("The seasons in the two hemispheres are always opposite.")},
                  {seasonName(0), seasonName(1), seasonName(2), seasonName(3)}, seasonName(index));
}

SunQuestion eclipse(SeededRandom& rng) {
    const Eclipse e = pick(rng, {Eclipse::solar, Eclipse::lunar});
    const QStringList working{eclipseNote(e)};
    const QStringList choices = shuffledChoices(rng, kEclipseChoices);
    return choice(3,
                  e == Eclipse::solar ? u("What happens when the moon passes directly between the sun and the earth?")
                                      : u("What happens when the earth passes directly between the sun and the moon?"),
                  working, choices, eclipseLabel(e));
}

SunQuestion fact(SeededRandom& rng) {
    const Fact f = pick(rng, kSunFacts);
    QStringList choices{u(f.correct)};
    for (const char* w : f.wrong) choices << u(w);
    return choice(4, u(f.stem), {u(f.why)}, shuffledChoices(rng, choices), u(f.correct));
}

SunQuestion latitudeFromSun(SeededRandom& rng) {
    const KeyDate date = pick(rng, keyDates);
    const bool north = rng.nextBool();
    const double dec = declination(date.day);
    std::vector<double> allowed;
    for (double d : kMiddayAltitudes)
        if (north ? dec + (90 - d) > 0.5 : dec - (90 - d) < -0.5) allowed.push_back(d);
    const double d = pick(rng, allowed);
    const double lat = north ? dec + (90 - d) : dec - (90 - d);
    const QString side = u(north ? "north" : "south");
    return numeric(5,
                   "On " + u(date.name) + " the midday sun is " + plainFixed(d) +
                       u("° above the horizon at a place in the ") + u(north ? "northern" : "southern") +
                       " hemisphere, " + side + " of where the sun is overhead. How many degrees " + side +
                       " of the equator is the place?",
                   {"On " + u(date.name) + " the sun is overhead at " + latName(dec) + ".",
                    u("The place is 90° − ") + plainFixed(d) + u("° = ") + plainFixed(90 - d) + u("° from there."),
                    "So it is at " + plainFixed(dec) + " " + u(north ? "+" : "−") + " " + plainFixed(90 - d) + " = " +
                        latName(lat) + "."},
                   std::abs(lat), u("°"));
}

SunQuestion daylight(SeededRandom& rng) {
    const DaylightPlace row = pick(rng, kDaylightPlaces);
    const double length = std::round(dayLength(row.lat, declination(row.day)));
    QString first;
    if (row.lat == 0)
        first = u("The circle of illumination always cuts the equator in half: 12 hours, every day of the year.");
    else if (row.day == 80 || row.day == 266)
        first = u("At an equinox the circle of illumination passes through both poles: 12 hours everywhere.");
    else if (length != 24)
        first = u("The sun does not rise: this place leans away from the sun and stays on the night side.");
    else
        first = u("The sun does not set: this place leans towards the sun and lies inside the circle of illumination "
                  "all day.");
    return numeric(6, "How many hours of daylight does " + u(row.place) + " have on " + u(row.date) + "?",
                   {first, plainFixed(length) + " hours"}, length, QStringLiteral("hours"));
}

} // namespace

SunQuestion SunQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

SunQuestion SunQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return middayAltitude(rng);
    case 1: return overhead(rng);
    case 2: return season(rng);
    case 3: return eclipse(rng);
    case 4: return fact(rng);
    case 5: return latitudeFromSun(rng);
    default: return daylight(rng);
    }
}

QString SunQuestion::answerText() const {
    if (isChoice()) return correct;
    const QString number = plainFixed(answer.value_or(0));
    if (unit.isEmpty()) return number;
    if (unit == u"°") return number + unit;
    return number + u' ' + unit;
}

bool SunQuestion::check(const QString& typed) const {
    if (isChoice()) return typed == correct;
    const std::optional<double> value = readUnsignedAnswer(typed);
    return value && answer && std::abs(*value - *answer) <= 0.051;
}

} // namespace qb::sun

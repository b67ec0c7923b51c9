#include "quillbrook_desktop/screens/tools/series/series_tool.h"

#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_column.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/script_text.h"
#include "quillbrook_desktop/screens/tools/series/series_paint.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qb::series {

namespace {

constexpr QRgb kTool = 0xFFCA8A04;

const QString kAp = QStringLiteral("ap");
const QString kGp = QStringLiteral("gp");
const QString kBinomial = QStringLiteral("binomial");
const QString kProgression = QStringLiteral("The progression");
const QString kExpansionLabel = QStringLiteral("The expansion");
const QString kNoInfinity = QStringLiteral("none: r is not between −1 and 1");

QColor rgb(QRgb c) { return QColor::fromRgba(c); }

const std::vector<Frac>& ratios() {
    static const std::vector<Frac> list{Frac(2), Frac(3), Frac(-2), Frac(3, 2), Frac(1, 2), Frac(1, 3), Frac(-1, 2), Frac(2, 3)};
    return list;
}
const std::vector<Frac>& ps() {
    static const std::vector<Frac> list{Frac(1), Frac(2), Frac(3)};
    return list;
}
const std::vector<Frac>& qs() {
    static const std::vector<Frac> list{Frac(1), Frac(2), Frac(3), Frac(-1), Frac(-2)};
    return list;
}

// d to the nearest half: 3 gives 3, 2.5 gives 5/2.
Frac halves(double x) { return Frac(std::int64_t(std::llround(2 * x)), 2); }

int whole(double v, int lo, int hi) { return std::isfinite(v) ? std::clamp(int(std::lround(v)), lo, hi) : lo; }

template <typename P>
QString termsLine(const P& p, int n, int shown, bool withLast) {
    QStringList terms;
    for (int i = 1; i <= std::min(n, shown); ++i) terms << showFrac(p.term(i));
    QString text = terms.join(QStringLiteral(", "));
    if (n > shown) text += withLast ? QStringLiteral(", ..., ") + showFrac(p.term(n)) : QStringLiteral(", ...");
    return text;
}

ScriptText* termsText() {
    auto* text = new ScriptText;
    text->setStyle(Qb::text(rgb(colours::ink)).withWeight(600));
    return text;
}

using tool_column::note;

LabOptions fracOptions(const std::vector<Frac>& list) {
    LabOptions out;
    for (const Frac& f : list) out.emplace_back(f.toString(), showFrac(f));
    return out;
}

const Frac* fracWithText(const std::vector<Frac>& list, const QString& text) {
    for (const Frac& f : list)
        if (f.toString() == text || showFrac(f) == text) return &f;
    return nullptr;
}

QString coefficientLabel(int k) {
    return QStringLiteral("Coefficient of x") + sup(k) + QStringLiteral(" (the ") + nth(k + 1) + QStringLiteral(" term)");
}

} // namespace

SeriesTool::SeriesTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    PracticeLook look;
    look.texts.hint = QStringLiteral("A fraction like 63/4 is fine");
    // The assistant learns only whether the learner was right, never the answer.
    practice_ = new PracticeState(
        ownQuestionRules<SeriesQuestion>({.shortTheirAnswer = true, .questionAnswerReading = false}), seed, this);
    watch(practice_);
    auto drawing = [this](QPainter& p, const QRectF& r) { paintMode(p, r); };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Sequences and series"),
         .subtitle = QStringLiteral("Arithmetic and geometric progressions, their terms and sums, sums to infinity, and "
                                    "the binomial expansion"),
         .colour = rgb(kTool),
         .icon = QStringLiteral("stacked_bar_chart"),
         .modes = {{.name = kAp, .label = QStringLiteral("AP"), .left = [this] { return apLeft(); }, .paint = drawing},
                   {.name = kGp, .label = QStringLiteral("GP"), .left = [this] { return gpLeft(); }, .paint = drawing},
                   {.name = kBinomial, .label = QStringLiteral("Binomial"), .left = [this] { return binomialLeft(); },
                    .paint = drawing},
                   practiseMode(*practice_, look, look.texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

SeriesTool::~SeriesTool() { labDetach(); }

Ap SeriesTool::ap() const { return {Frac(std::int64_t(std::llround(apA_))), halves(apD_)}; }
Gp SeriesTool::gp() const { return {Frac(std::int64_t(std::llround(gpA_))), ratio_}; }
Binomial SeriesTool::binomial() const { return {p_, q_, n_}; }

void SeriesTool::setApA(double v) {
    apA_ = whole(v, -20, 20);
    changed();
}
void SeriesTool::setApD(double v) {
    apD_ = std::isfinite(v) ? std::clamp(std::round(2 * v) / 2, -5.0, 5.0) : 0;
    changed();
}
void SeriesTool::setApN(double v) {
    apN_ = whole(v, 1, 30);
    changed();
}
void SeriesTool::setGpA(double v) {
    gpA_ = whole(v, 1, 20);
    changed();
}
void SeriesTool::setGpN(double v) {
    gpN_ = whole(v, 1, 15);
    changed();
}
void SeriesTool::setRatio(const Frac& r) {
    if (std::find(ratios().begin(), ratios().end(), r) != ratios().end()) ratio_ = r;
    changed();
}
void SeriesTool::setP(const Frac& p) {
    if (std::find(ps().begin(), ps().end(), p) != ps().end()) p_ = p;
    changed();
}
void SeriesTool::setQ(const Frac& q) {
    if (std::find(qs().begin(), qs().end(), q) != qs().end()) q_ = q;
    changed();
}
void SeriesTool::setPower(double v) {
    n_ = whole(v, 1, 10);
    k_ = std::min(k_, n_);
    changed();
}
void SeriesTool::setK(double v) {
    k_ = std::min(whole(v, 0, 10), n_);
    changed();
}

QString SeriesTool::apTermsLine() const { return termsLine(ap(), apN_, 6, true); }
QString SeriesTool::gpTermsLine() const { return termsLine(gp(), gpN_, 5, true); }
QString SeriesTool::apTermsReading() const { return termsLine(ap(), apN_, 6, false); }
QString SeriesTool::gpTermsReading() const { return termsLine(gp(), gpN_, 6, false); }

QList<QWidget*> SeriesTool::apLeft() {
    const QColor tool = rgb(kTool);
    apARow_ = new SliderRow({.label = QStringLiteral("First term a"), .value = apA_, .min = -20, .max = 20, .divisions = 40,
                             .colour = tool, .onChanged = [this](double v) { setApA(v); }});
    apDRow_ = new SliderRow({.label = QStringLiteral("Common difference d"), .value = apD_, .min = -5, .max = 5,
                             .divisions = 20, .colour = tool, .onChanged = [this](double v) { setApD(v); }});
    apNRow_ = new SliderRow({.label = QStringLiteral("Number of terms n"), .value = double(apN_), .min = 1, .max = 30,
                             .divisions = 29, .colour = tool, .onChanged = [this](double v) { setApN(v); }});
    apTerms_ = termsText();
    apTermTile_ = new ResultTile({}, {}, std::nullopt, tool);
    apSumTile_ = new ResultTile({}, {}, std::nullopt, rgb(colours::ink));
    apTermLine_ = new WorkingLine(QStringLiteral("The nth term"), {});
    apSumLine_ = new WorkingLine(QStringLiteral("The sum, S_{n} = n/2 × (2a + (n − 1)d)"), {});
    apPairLine_ = new WorkingLine(QStringLiteral("Or S_{n} = n/2 × (first + last)"), {});
    auto* panel = new Panel(stackedColumn(
        {{0, new LabMark(kProgression, apTerms_)},
         {8, tilesRow({apTermTile_, apSumTile_})},
         {0, dividerBand()},
         {0, apTermLine_},
         {0, apSumLine_},
         {0, apPairLine_},
         {6, note(QStringLiteral("Each term is the one before plus d, so the terms rise (or fall) in a straight line. "
                                 "Written once forwards and once backwards, each pair adds to first + last: that is "
                                 "where n/2 × (first + last) comes from."))}}));
    fill();
    return {apARow_, apDRow_, apNRow_, stackedColumn({{10, panel}})};
}

QList<QWidget*> SeriesTool::gpLeft() {
    const QColor tool = rgb(kTool);
    gpARow_ = new SliderRow({.label = QStringLiteral("First term a"), .value = gpA_, .min = 1, .max = 20, .divisions = 19,
                             .colour = tool, .onChanged = [this](double v) { setGpA(v); }});
    QList<QWidget*> chips;
    for (const Frac& r : ratios()) chips << sectionChip(showFrac(r), r == ratio_, [this, r] { setRatio(r); });
    ratioChips_ = choiceSection(QStringLiteral("COMMON RATIO r"), chips);
    gpNRow_ = new SliderRow({.label = QStringLiteral("Number of terms n"), .value = double(gpN_), .min = 1, .max = 15,
                             .divisions = 14, .colour = tool, .onChanged = [this](double v) { setGpN(v); }});
    gpTerms_ = termsText();
    gpTermTile_ = new ResultTile({}, {}, std::nullopt, tool);
    gpSumTile_ = new ResultTile({}, {}, std::nullopt, rgb(colours::ink));
    gpInfinityTile_ = new ResultTile(QStringLiteral("Sum to infinity"), {}, std::nullopt, rgb(colours::green));
    gpTermLine_ = new WorkingLine(QStringLiteral("The nth term"), {});
    gpSumLine_ = new WorkingLine({}, {});
    gpInfinityLine_ = new WorkingLine(QStringLiteral("S∞ = a ÷ (1 − r)"), {});
    gpNote_ = note({});
    auto* panel = new Panel(stackedColumn({{0, new LabMark(kProgression, gpTerms_)},
                                           {8, tilesRow({gpTermTile_, gpSumTile_, gpInfinityTile_})},
                                           {0, dividerBand()},
                                           {0, gpTermLine_},
                                           {0, gpSumLine_},
                                           {0, gpInfinityLine_},
                                           {6, gpNote_}}));
    fill();
    return {gpARow_, ratioChips_, gpNRow_, stackedColumn({{10, panel}})};
}

QList<QWidget*> SeriesTool::binomialLeft() {
    const QColor tool = rgb(kTool);
    QList<QWidget*> pList, qList;
    for (const Frac& p : ps()) pList << sectionChip(showFrac(p), p == p_, [this, p] { setP(p); });
    for (const Frac& q : qs()) qList << sectionChip(showFrac(q), q == q_, [this, q] { setQ(q); });
    pChips_ = choiceSection(QStringLiteral("p"), pList);
    qChips_ = choiceSection(QStringLiteral("q"), qList);
    powerRow_ = new SliderRow({.label = QStringLiteral("Power n"), .value = double(n_), .min = 1, .max = 10, .divisions = 9,
                               .colour = tool, .onChanged = [this](double v) { setPower(v); }});
    kRow_ = new SliderRow({.label = QStringLiteral("The power of x in the term: k"), .value = double(k_), .min = 0,
                           .max = double(n_), .divisions = n_, .colour = tool,
                           .onChanged = [this](double v) { setK(v); }});
    expansion_ = termsText();
    coefficientTile_ = new ResultTile({}, {}, std::nullopt, tool);
    termLine_ = new WorkingLine(QStringLiteral("The term in x^{k} is ^{n}C_{k} p^{n−k} (qx)^{k}"), {});
    chooseLine_ = new WorkingLine(QStringLiteral("^{n}C_{k} = n! ÷ (k!(n − k)!)"), {});
    auto* small = new ScriptText;
    small->setStyle(Qb::small());
    small->setText(QStringLiteral("Each number in Pascal's triangle is the sum of the two above it. Row n gives the "
                                  "coefficients of (1 + x)^{n}; with p and q, each one is multiplied by the powers of p "
                                  "and q in its term."));
    auto* panel = new Panel(stackedColumn({{0, new LabMark(kExpansionLabel, expansion_)},
                                           {8, coefficientTile_},
                                           {0, dividerBand()},
                                           {0, termLine_},
                                           {0, chooseLine_},
                                           {6, small}}));
    fill();
    return {new StyledLabel(QStringLiteral("THE EXPANSION OF (p + qx) TO THE POWER n"), Qb::label()), pChips_, qChips_,
            powerRow_, kRow_, stackedColumn({{10, panel}})};
}

void SeriesTool::paintMode(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.translate(area.topLeft());
    const QString& mode = screen_->mode();
    const QSizeF size = area.size();
    const QRectF region(QPointF(0, 0), size);
    if (mode == kAp) {
        const Ap a = ap();
        drawing_.paint(painter, region,
                       layerKey({0, double(a.a.numerator()), double(a.d.numerator()), double(a.d.denominator()),
                                 double(apN_)}),
                       [&](QPainter& p) { paintAp(p, size, a, apN_); });
    } else if (mode == kGp) {
        const Gp g = gp();
        drawing_.paint(painter, region,
                       layerKey({1, double(g.a.numerator()), double(g.r.numerator()), double(g.r.denominator()),
                                 double(gpN_)}),
                       [&](QPainter& p) { paintGp(p, size, g, gpN_); });
    } else if (mode == kBinomial) {
        // Pascal's triangle follows n and k alone.
        drawing_.paint(painter, region, layerKey({2, double(n_), double(k_)}),
                       [&](QPainter& p) { paintPascal(p, size, n_, k_); });
    }
    painter.restore();
}

void SeriesTool::rebuild() {
    fill();
    screen_->refresh();
}

void SeriesTool::fill() {
    const Ap a = ap();
    if (apARow_) apARow_->setValue(apA_, showFrac(a.a));
    if (apDRow_) apDRow_->setValue(apD_, showFrac(a.d));
    if (apNRow_) apNRow_->setValue(apN_, QString::number(apN_));
    if (apTerms_) apTerms_->setText(apTermsLine());
    if (apTermTile_) {
        apTermTile_->setLabel(QStringLiteral("The ") + nth(apN_) + QStringLiteral(" term"));
        apTermTile_->setValue(showFrac(a.term(apN_)));
    }
    if (apSumTile_) {
        apSumTile_->setLabel(QStringLiteral("Sum of ") + QString::number(apN_) + QStringLiteral(" terms"));
        apSumTile_->setValue(showFrac(a.sum(apN_)));
    }
    if (apTermLine_) apTermLine_->setText(a.termWorking(apN_).substitution);
    if (apSumLine_) apSumLine_->setText(a.sumWorking(apN_).substitution);
    if (apPairLine_)
        apPairLine_->setText(QString::number(apN_) + QStringLiteral("/2 × (") + showFrac(a.a) + QStringLiteral(" + ") +
                             par(a.term(apN_)) + QStringLiteral(") = ") + showFrac(a.sum(apN_)));

    const Gp g = gp();
    const std::optional<Frac> infinity = g.toInfinity();
    if (gpARow_) gpARow_->setValue(gpA_, showFrac(g.a));
    if (ratioChips_) markChosen(ratioChips_, showFrac(ratio_));
    if (gpNRow_) gpNRow_->setValue(gpN_, QString::number(gpN_));
    if (gpTerms_) gpTerms_->setText(gpTermsLine());
    if (gpTermTile_) {
        gpTermTile_->setLabel(QStringLiteral("The ") + nth(gpN_) + QStringLiteral(" term"));
        gpTermTile_->setValue(showFrac(g.term(gpN_)));
    }
    if (gpSumTile_) {
        gpSumTile_->setLabel(QStringLiteral("Sum of ") + QString::number(gpN_) + QStringLiteral(" terms"));
        gpSumTile_->setValue(showFrac(g.sum(gpN_)));
    }
    if (gpInfinityTile_) {
        gpInfinityTile_->setVisible(infinity.has_value());
        if (infinity) gpInfinityTile_->setValue(showFrac(*infinity));
    }
    if (gpTermLine_) gpTermLine_->setText(g.termWorking(gpN_).substitution);
    if (gpSumLine_) {
        const Working w = g.sumWorking(gpN_);
        gpSumLine_->setLabel(w.formula);
        gpSumLine_->setText(w.substitution);
    }
    if (gpInfinityLine_) {
        gpInfinityLine_->setVisible(infinity.has_value());
        if (infinity)
            gpInfinityLine_->setText(showFrac(g.a) + QStringLiteral(" ÷ (1 − ") + par(g.r) + QStringLiteral(") = ") +
                                     showFrac(*infinity));
    }
    if (gpNote_)
        gpNote_->setText(!infinity ? QStringLiteral("With r beyond −1 and 1 the terms grow without end, so there is no "
                                                    "sum to infinity.")
                                   : QStringLiteral("With r between −1 and 1 each term is smaller than the last, so the "
                                                    "sum settles towards a ÷ (1 − r), however many terms you add. The "
                                                    "graph shows the sums creeping up to it") +
                                         (g.r.numerator() < 0
                                              ? QStringLiteral(", swinging above and below because r is negative")
                                              : QString()) +
                                         QStringLiteral("."));

    const Binomial b = binomial();
    if (pChips_) markChosen(pChips_, showFrac(p_));
    if (qChips_) markChosen(qChips_, showFrac(q_));
    if (powerRow_) powerRow_->setValue(n_, QString::number(n_));
    if (kRow_)
        kRow_->setSetup({.label = QStringLiteral("The power of x in the term: k"), .value = double(k_), .min = 0,
                         .max = double(n_), .divisions = std::max(1, n_), .colour = rgb(kTool),
                         .valueText = QString::number(k_), .onChanged = [this](double v) { setK(v); }});
    if (expansion_) expansion_->setText(b.name() + QStringLiteral(" = ") + b.expansion());
    if (coefficientTile_) {
        coefficientTile_->setLabel(coefficientLabel(k_));
        coefficientTile_->setValue(showFrac(b.coefficient(k_)));
    }
    const QString c = QString::number(choose(n_, k_));
    if (termLine_)
        termLine_->setText(QString::number(n_) + QStringLiteral("C") + QString::number(k_) + QStringLiteral(" × ") +
                           base(p_) + sup(n_ - k_) + QStringLiteral(" × ") + base(q_) + sup(k_) + QStringLiteral(" = ") +
                           c + QStringLiteral(" × ") + par(series::power(p_, n_ - k_)) + QStringLiteral(" × ") +
                           par(series::power(q_, k_)) + QStringLiteral(" = ") + showFrac(b.coefficient(k_)));
    if (chooseLine_)
        chooseLine_->setText(QString::number(n_) + QStringLiteral("! ÷ (") + QString::number(k_) +
                             QStringLiteral("! × ") + QString::number(n_ - k_) + QStringLiteral("!) = ") + c +
                             QStringLiteral(": row ") + QString::number(n_) + QStringLiteral(" of Pascal's triangle"));
}

std::vector<LabControl> SeriesTool::labControls() const {
    auto* self = const_cast<SeriesTool*>(this);
    const auto number = [](const char* id, const char* label, std::function<double()> get, double min, double max,
                           double step, std::function<void(double)> set, const QString& mode, const char* unit = "") {
        return LabControl::number({.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = std::move(get),
                                   .min = min, .max = max, .step = step, .set = std::move(set),
                                   .unit = QString::fromUtf8(unit), .mode = mode});
    };
    const auto choice = [](const char* id, const QString& label, std::function<QString()> get, LabOptions options,
                           std::function<void(const QString&)> set, const QString& mode, QObject* anchor) {
        return LabControl::choice({.id = QString::fromUtf8(id), .label = label, .value = std::move(get),
                                   .options = std::move(options), .set = std::move(set), .mode = mode,
                                   .anchor = anchor});
    };
    return {
        screen_->modeControl(),
        number("ap_a", "First term a", [self] { return self->apA_; }, -20, 20, 1, [self](double v) { self->setApA(v); }, kAp),
        number("ap_d", "Common difference d", [self] { return self->apD_; }, -5, 5, 0.5,
               [self](double v) { self->setApD(v); }, kAp),
        number("ap_n", "Number of terms n", [self] { return double(self->apN_); }, 1, 30, 1,
               [self](double v) { self->setApN(v); }, kAp),
        number("gp_a", "First term a", [self] { return self->gpA_; }, 1, 20, 1, [self](double v) { self->setGpA(v); }, kGp),
        choice("gp_r", QStringLiteral("Common ratio r"), [self] { return self->ratio_.toString(); }, fracOptions(ratios()),
               [self](const QString& v) {
                   if (const Frac* r = fracWithText(ratios(), v)) self->setRatio(*r);
               },
               kGp, nullptr),
        number("gp_n", "Number of terms n", [self] { return double(self->gpN_); }, 1, 15, 1,
               [self](double v) { self->setGpN(v); }, kGp),
        choice("p", QStringLiteral("p in (p + qx)ⁿ"), [self] { return self->p_.toString(); }, fracOptions(ps()),
               [self](const QString& v) {
                   if (const Frac* p = fracWithText(ps(), v)) self->setP(*p);
               },
               kBinomial, pChips_.data()),
        choice("q", QStringLiteral("q in (p + qx)ⁿ"), [self] { return self->q_.toString(); }, fracOptions(qs()),
               [self](const QString& v) {
                   if (const Frac* q = fracWithText(qs(), v)) self->setQ(*q);
               },
               kBinomial, qChips_.data()),
        number("n", "Power n", [self] { return double(self->n_); }, 1, 10, 1, [self](double v) { self->setPower(v); },
               kBinomial),
        number("k", "The power of x in the term: k", [self] { return double(self->k_); }, 0, 10, 1,
               [self](double v) { self->setK(v); }, kBinomial, "(at most n)"),
        practice_->newQuestionControl(),
    };
}

std::vector<LabReading> SeriesTool::labReadings() const {
    auto s = [](const QString& text) { return Json(text.toStdString()); };
    const Ap a = ap();
    const Gp g = gp();
    const Binomial b = binomial();
    const std::optional<Frac> infinity = g.toInfinity();
    std::vector<LabReading> readings{
        {.id = QStringLiteral("ap_terms"), .label = kProgression, .value = s(apTermsReading()), .mode = kAp},
        {.id = QStringLiteral("ap_term"), .label = QStringLiteral("The ") + nth(apN_) + QStringLiteral(" term"),
         .value = s(showFrac(a.term(apN_))), .mode = kAp},
        {.id = QStringLiteral("ap_sum"), .label = QStringLiteral("Sum of ") + QString::number(apN_) + QStringLiteral(" terms"),
         .value = s(showFrac(a.sum(apN_))), .mode = kAp},
        {.id = QStringLiteral("gp_terms"), .label = kProgression, .value = s(gpTermsReading()), .mode = kGp},
        {.id = QStringLiteral("gp_term"), .label = QStringLiteral("The ") + nth(gpN_) + QStringLiteral(" term"),
         .value = s(showFrac(g.term(gpN_))), .mode = kGp},
        {.id = QStringLiteral("gp_sum"), .label = QStringLiteral("Sum of ") + QString::number(gpN_) + QStringLiteral(" terms"),
         .value = s(showFrac(g.sum(gpN_))), .mode = kGp},
        {.id = QStringLiteral("gp_infinity"), .label = QStringLiteral("Sum to infinity"),
         .value = s(infinity ? showFrac(*infinity) : kNoInfinity), .mode = kGp},
        {.id = QStringLiteral("expansion"), .label = kExpansionLabel,
         .value = s(b.name() + QStringLiteral(" = ") + b.expansion()), .mode = kBinomial},
        {.id = QStringLiteral("coefficient"), .label = coefficientLabel(k_), .value = s(showFrac(b.coefficient(k_))),
         .mode = kBinomial},
    };
    for (auto& reading : practice_->labReadings()) readings.push_back(std::move(reading));
    return readings;
}

std::vector<LabDemo> SeriesTool::labDemos() const {
    return {
        {QStringLiteral("Arithmetic progressions"),
         {demoStep("An arithmetic progression: start at 2 and add 3 each time. 2, 5, 8, 11, ...",
                   {{"mode", "ap"}, {"ap_a", "2"}, {"ap_d", "3"}, {"ap_n", "10"}}, nullptr, "ap_terms"),
          demoStep("The 10th term: $T_n = a + (n-1)d = 2 + 9 \\times 3 = 29$.", {}, nullptr, "ap_term", "think"),
          demoStep("The sum of 10 terms: $S_n = \\frac{n}{2}(2a + (n-1)d) = 5 \\times (4 + 27) = 155$. Pair the first and "
                   "last, 2 + 29 = 31, five times over.",
                   {}, nullptr, "ap_sum"),
          demoStep("A negative common difference counts down: from 20 in steps of −2.5, 20, 17.5, 15, ...",
                   {{"ap_a", "20"}, {"ap_d", "-2.5"}}, nullptr, "ap_terms", "proud")}},
        {QStringLiteral("Geometric progressions and the sum to infinity"),
         {demoStep("A geometric progression: start at 8 and halve each time. 8, 4, 2, 1, ...",
                   {{"mode", "gp"}, {"gp_a", "8"}, {"gp_r", "1/2"}, {"gp_n", "6"}}, nullptr, "gp_terms"),
          demoStep("The 6th term: $ar^{n-1} = 8 \\times (\\frac{1}{2})^5 = \\frac{1}{4}$.", {}, nullptr, "gp_term", "think"),
          demoStep("Add more and more terms: the sum creeps up towards 16 and never passes it. As r is between −1 and 1, "
                   "$S_\\infty = \\frac{a}{1-r} = \\frac{8}{1/2} = 16$.",
                   {{"gp_n", "15"}}, nullptr, "gp_infinity"),
          demoStep("With r = 2 the terms double, 8, 16, 32, ..., and the sum grows without end: there is no sum to "
                   "infinity.",
                   {{"gp_r", "2"}}, nullptr, "gp_sum", "proud")}},
        {QStringLiteral("The binomial expansion"),
         {demoStep("$(1 + 2x)^5$: the coefficients start from row 5 of Pascal's triangle, 1, 5, 10, 10, 5, 1.",
                   {{"mode", "binomial"}, {"p", "1"}, {"q", "2"}, {"n", "5"}}, nullptr, "expansion"),
          demoStep("The term in $x^3$: $^5C_3 \\times 1^2 \\times 2^3 = 10 \\times 8 = 80$.", {{"k", "3"}}, nullptr,
                   "coefficient", "think"),
          demoStep("Make it $(1 - x)^5$ and the signs alternate: $1 - 5x + 10x^2 - 10x^3 + 5x^4 - x^5$.", {{"q", "-1"}},
                   nullptr, "expansion", "proud")}},
    };
}

void drawSeriesTile(ToolArtCanvas& c) {
    QPainter& p = c.p;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const double height = 14 + 11 * i;
        p.setBrush(i == 6 ? c.gold : c.solid);
        p.drawRoundedRect(QRectF(c.cx - 100 + 29 * i, c.h - 22 - height, 20, height), 3, 3);
    }
    p.restore();
}

} // namespace qb::series

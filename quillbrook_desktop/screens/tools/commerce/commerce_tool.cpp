#include "quillbrook_desktop/screens/tools/commerce/commerce_tool.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace qb::commerce {

namespace {

constexpr QRgb kTool = 0xFF9333EA;
constexpr QRgb kBlue = 0xFF1668FF;
constexpr QRgb kInk = 0xFF0E1233;

const QString kInvoice = QStringLiteral("invoice");
const QString kInsurance = QStringLiteral("insurance");
const QString kShares = QStringLiteral("shares");
const QString kHire = QStringLiteral("hire");

QColor argb(QRgb c) { return QColor::fromRgba(c); }
QString toolFigure(double x) { return fixedText(x, 2); }
Json jsonText(const QString& text) { return Json(text.toStdString()); }

QString shownValue(const CommerceNumber& number, double v) {
    switch (number.kind) {
    case NumberKind::Money: return naira(v);
    case NumberKind::Percent: return toolFigure(v) + u'%';
    case NumberKind::Months: return QString::number(int(v));
    case NumberKind::Plain: break;
    }
    return toolFigure(v);
}

// The tiles of a calculator mode: the first in the tool colour, the others
// in ink; each keeps its value (and note) current through `update`.
struct TileText {
    QString value;
    std::optional<QString> note{};
};

// A business document drawn as lines: the title in the heading style, a
// divider, the terms, and each line's label at the left and amount at the
// right; it lays itself out anew only when the document changes.
class DocumentView : public QWidget {
public:
    DocumentView() {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(0);
    }

    void setDocument(const CommerceDocument& doc) {
        QStringList flat{doc.title, doc.terms};
        for (const DocumentLine& line : doc.lines)
            flat << line.label << line.amount << QString::number(int(line.strong) + 2 * int(line.divider));
        if (flat == shown_) return;
        shown_ = flat;
        while (QLayoutItem* item = column_->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        column_->addWidget(new StyledLabel(doc.title, Qb::h2()));
        column_->addWidget(dividerBand());
        if (!doc.terms.isEmpty()) {
            auto* terms = new StyledLabel(doc.terms, Qb::small());
            terms->setWordWrap(true);
            column_->addWidget(terms);
            column_->addWidget(dividerBand());
        }
        for (const DocumentLine& line : doc.lines) {
            if (line.divider) {
                column_->addWidget(dividerBand());
                continue;
            }
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 5, 0, 5);
            layout->setSpacing(16);
            const TextStyle base = Qb::text(argb(kInk)).withSize(14.5);
            auto* label = new StyledLabel(line.label, base.withWeight(line.strong ? 700 : 500));
            label->setWordWrap(true);
            auto* amount = new StyledLabel(line.amount, base.withWeight(line.strong ? 800 : 600));
            amount->setEqualFigures(true);
            amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
            layout->addWidget(label, 1);
            layout->addWidget(amount, 0, Qt::AlignTop);
            column_->addWidget(row);
        }
        column_->addStretch(1);
    }

    const QStringList& shown() const { return shown_; }

private:
    QVBoxLayout* column_ = nullptr;
    QStringList shown_;
};

} // namespace

const std::array<CommerceNumber, 17>& commerceNumbers() {
    using K = NumberKind;
    static const std::array<CommerceNumber, 17> numbers{{
        {"qty", "Quantity", "invoice", K::Plain, 1, 200, 1, "", 40},
        {"price", "List price each", "invoice", K::Money, 100, 20000, 100, "₦", 2500},
        {"trade", "Trade discount", "invoice", K::Percent, 0, 40, 2.5, "%", 20},
        {"vat", "VAT", "invoice", K::Percent, 0, 15, 2.5, "%", 7.5},
        {"cash", "Cash discount", "invoice", K::Percent, 0, 10, 2.5, "%", 5},
        {"value", "Value of the property", "insurance", K::Money, 500000, 20000000, 500000, "₦", 5000000},
        {"sum", "Sum insured", "insurance", K::Money, 500000, 20000000, 500000, "₦", 4000000},
        {"loss", "The loss", "insurance", K::Money, 100000, 20000000, 100000, "₦", 1000000},
        {"rate", "Premium per ₦100", "insurance", K::Money, 0.25, 5, 0.25, "₦", 1},
        {"count", "Shares held", "shares", K::Plain, 100, 20000, 100, "", 2000},
        {"nominal", "Nominal value each", "shares", K::Money, 0.5, 10, 0.5, "₦", 1},
        {"dividend", "Dividend declared", "shares", K::Percent, 0, 50, 2.5, "%", 15},
        {"share_price", "Market price each", "shares", K::Money, 0.5, 20, 0.5, "₦", 2.5},
        {"hp_cash", "Cash price", "hire", K::Money, 20000, 2000000, 20000, "₦", 240000},
        {"deposit", "Deposit", "hire", K::Percent, 0, 50, 5, "%", 25},
        {"months", "Instalments (months)", "hire", K::Months, 3, 36, 3, "", 12},
        {"hp_rate", "Interest a year", "hire", K::Percent, 0, 40, 2.5, "%", 15},
    }};
    return numbers;
}

double snapNumber(const CommerceNumber& number, double v) {
    if (number.kind == NumberKind::Months) return snapMonths(v);
    const double base = number.kind == NumberKind::Money ? number.min : 0;
    return safeClamp(snapFrom(v, base, number.step), number.min, number.max);
}

CommerceTool::CommerceTool(std::uint64_t seed, QWidget* parent) : View(parent), ToolLab(this) {
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = commerceNumbers()[i].start;
    practice_ = new PracticeState(ownQuestionRules<CommerceQuestion>({.workingAfterWrong = false}), seed, this);
    watch(practice_);

    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    PracticeLook look{.texts = texts, .fieldAffixes = [](const PracticeQuestion&) {
                          return std::pair<QString, QString>(QStringLiteral("₦ "), QString());
                      }};
    auto calculator = [this](const QString& name, const char* label) {
        return ToolMode{.name = name,
                        .label = QString::fromUtf8(label),
                        .left = [this, name] { return modeLeft(name); },
                        .right = [this, name] { return modeRight(name); }};
    };
    screen_ = new ToolScreen(
        {.title = QStringLiteral("Commerce calculators"),
         .subtitle = QStringLiteral("Invoices with trade and cash discounts, insurance and the average clause, shares and "
                                    "dividends, and hire purchase"),
         .colour = argb(kTool),
         .icon = QStringLiteral("storefront"),
         .modes = {calculator(kInvoice, "Invoice"), calculator(kInsurance, "Insurance"), calculator(kShares, "Shares"),
                   calculator(kHire, "Hire purchase"), practiseMode(*practice_, look, texts)},
         .onModeChanged = [this](const QString&) { changed(); }},
        this);
    fillTool(this, screen_);
}

CommerceTool::~CommerceTool() { labDetach(); }

int CommerceTool::indexOf(const char* id) const {
    for (std::size_t i = 0; i < commerceNumbers().size(); ++i)
        if (std::strcmp(commerceNumbers()[i].id, id) == 0) return int(i);
    return -1;
}

double CommerceTool::value(const char* id) const {
    const int i = indexOf(id);
    return i < 0 ? 0 : values_[std::size_t(i)];
}

void CommerceTool::setValue(const char* id, double v) {
    const int i = indexOf(id);
    if (i < 0 || !std::isfinite(v)) return;
    values_[std::size_t(i)] = snapNumber(commerceNumbers()[std::size_t(i)], v);
    changed();
}

Invoice CommerceTool::invoice() const {
    return {value("qty"), value("price"), value("trade"), value("cash"), value("vat")};
}

Cover CommerceTool::cover() const { return {value("value"), value("sum"), value("loss"), value("rate")}; }

Holding CommerceTool::holding() const {
    return {value("count"), value("nominal"), value("dividend"), value("share_price")};
}

HirePurchase CommerceTool::hirePurchase() const {
    return {value("hp_cash"), value("deposit"), value("hp_rate"), int(value("months"))};
}

std::optional<CommerceDocument> CommerceTool::document() const { return documentFor(screen_->mode()); }

std::optional<CommerceDocument> CommerceTool::documentFor(const QString& mode) const {
    if (mode == kInvoice) return invoiceDocument(invoice());
    if (mode == kInsurance) return claimDocument(cover());
    if (mode == kShares) return holdingDocument(holding());
    if (mode == kHire) return agreementDocument(hirePurchase());
    return std::nullopt;
}

QList<QWidget*> CommerceTool::modeLeft(const QString& mode) {
    QList<QWidget*> items;
    for (const CommerceNumber& number : commerceNumbers()) {
        if (mode != QLatin1String(number.mode)) continue;
        const int steps = int(std::lround((number.max - number.min) / number.step));
        const QRgb colour = number.kind == NumberKind::Percent ? kBlue : kTool;
        const char* id = number.id;
        items << kept_.keep(new SliderRow({.label = QString::fromUtf8(number.label),
                                           .min = number.min,
                                           .max = number.max,
                                           .divisions = steps,
                                           .colour = argb(colour),
                                           .onChanged = [this, id](double v) { setValue(id, v); }}),
                            [this, &number](SliderRow* row) {
                                const double v = value(number.id);
                                row->setValue(v, shownValue(number, v));
                            });
    }

    // The three tiles and the note, each kept current from the state.
    using Texts = std::function<TileText()>;
    struct Tile {
        const char* label;
        Texts text;
    };
    std::array<Tile, 3> tiles;
    QString note;
    if (mode == kInvoice) {
        tiles = {{{"Net invoice price", [this] { return TileText{naira(invoice().net())}; }},
                  {"Invoice total with VAT", [this] { return TileText{naira(invoice().total())}; }},
                  {"Paid in time, less cash discount", [this] { return TileText{naira(invoice().paidEarly())}; }}}};
        note = QStringLiteral("Trade discount is off the list price, for traders buying to resell, and is shown on the "
                              "invoice. Cash discount is for paying promptly; it is taken when the bill is paid, not on "
                              "the invoice. VAT in Nigeria is 7.5%.");
    } else if (mode == kInsurance) {
        tiles = {{{"The insurer pays", [this] { return TileText{naira(cover().claim())}; }},
                  {"Premium", [this] { return TileText{naira(cover().premium())}; }},
                  {"Cover", [this] { return TileText{coverWord(cover()), coverNote(cover())}; }}}};
        note = QStringLiteral("Principles: utmost good faith, insurable interest, indemnity (no profit from a loss), "
                              "contribution, subrogation and proximate cause. The average clause stops people insuring "
                              "for less than the value to pay a smaller premium.");
    } else if (mode == kShares) {
        tiles = {{{"Dividend received", [this] { return TileText{naira(holding().income())}; }},
                  {"Yield", [this] { return TileText{toolFigure(holding().yieldPct()) + u'%'}; }},
                  {"Cost of the shares", [this] { return TileText{naira(holding().cost())}; }}}};
        note = QStringLiteral("A dividend is declared as a per cent of the nominal (face) value; the yield compares it "
                              "with the market price paid. Ordinary shares carry votes and a share of what is left; "
                              "preference shares get a fixed dividend first; debentures are loans earning fixed interest.");
    } else {
        tiles = {{{"Each instalment", [this] { return TileText{naira(hirePurchase().instalment())}; }},
                  {"Hire purchase price", [this] { return TileText{naira(hirePurchase().total())}; }},
                  {"Paid above the cash price", [this] { return TileText{naira(hirePurchase().extra())}; }}}};
        note = QStringLiteral("Under hire purchase the buyer has the goods at once but does not own them until the last "
                              "instalment is paid; under credit sale ownership passes at once. The extra paid is the "
                              "price of having the goods before paying for them.");
    }
    std::array<ResultTile*, 3> made{};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const bool hasNote = std::strcmp(tiles[i].label, "Cover") == 0;
        made[i] = kept_.keep(new ResultTile(QString::fromUtf8(tiles[i].label), {},
                                            hasNote ? std::optional<QString>(QString()) : std::nullopt,
                                            argb(i == 0 ? kTool : kInk)),
                             [text = tiles[i].text, hasNote](ResultTile* tile) {
                                 const TileText t = text();
                                 tile->setValue(t.value);
                                 if (hasNote) tile->setNote(t.note);
                             });
    }
    auto* noteLabel = new StyledLabel(note, Qb::small());
    noteLabel->setWordWrap(true);
    items << stackedColumn({{6, new Panel(stackedColumn({{0, tilesRow({made[0], made[1]})}, {8, made[2]}, {10, noteLabel}}))}});
    return items;
}

QWidget* CommerceTool::modeRight(const QString& mode) {
    return kept_.keep(new DocumentView, [this, mode](DocumentView* view) {
        if (const auto doc = documentFor(mode)) view->setDocument(*doc);
    });
}

void CommerceTool::rebuild() {
    kept_.refresh();
    screen_->refresh();
}

std::vector<LabControl> CommerceTool::labControls() const {
    auto* self = const_cast<CommerceTool*>(this);
    std::vector<LabControl> controls{screen_->modeControl()};
    for (const CommerceNumber& number : commerceNumbers()) {
        const char* id = number.id;
        controls.push_back(LabControl::number({.id = QString::fromUtf8(id),
                                               .label = QString::fromUtf8(number.label),
                                               .value = [self, id] { return self->value(id); },
                                               .min = number.min,
                                               .max = number.max,
                                               .step = number.step,
                                               .set = [self, id](double v) { self->setValue(id, v); },
                                               .unit = QString::fromUtf8(number.unit),
                                               .mode = QString::fromUtf8(number.mode)}));
    }
    controls.push_back(practice_->newQuestionControl());
    return controls;
}

std::vector<LabReading> CommerceTool::labReadings() const {
    const Invoice inv = invoice();
    const Cover c = cover();
    const Holding h = holding();
    const HirePurchase hp = hirePurchase();
    auto reading = [](const char* id, const char* label, const QString& value, const QString& mode) {
        return LabReading{.id = QString::fromUtf8(id), .label = QString::fromUtf8(label), .value = jsonText(value),
                          .mode = mode};
    };
    std::vector<LabReading> readings{
        reading("net", "Net invoice price", naira(inv.net()), kInvoice),
        reading("invoice_total", "Invoice total with VAT", naira(inv.total()), kInvoice),
        reading("paid_early", "Paid in time, less cash discount", naira(inv.paidEarly()), kInvoice),
        reading("premium", "Premium", naira(c.premium()), kInsurance),
        reading("claim", "The insurer pays", naira(c.claim()), kInsurance),
        reading("cover_note", "Cover", coverReading(c), kInsurance),
        reading("income", "Dividend received", naira(h.income()), kShares),
        reading("yield", "Yield", toolFigure(h.yieldPct()) + u'%', kShares),
        reading("cost", "Cost of the shares", naira(h.cost()), kShares),
        reading("instalment", "Each instalment", naira(hp.instalment()), kHire),
        reading("hp_total", "Hire purchase price", naira(hp.total()), kHire),
        reading("extra", "Paid above the cash price", naira(hp.extra()), kHire),
    };
    for (auto& r : practice_->labReadings()) readings.push_back(std::move(r));
    return readings;
}

std::vector<LabDemo> CommerceTool::labDemos() const {
    return {
        {QStringLiteral("Trade and cash discounts"),
         {demoStep("A retailer orders 40 cartons listed at ₦2,500 each: ₦100,000 gross.",
                   {{"mode", "invoice"}, {"qty", "40"}, {"price", "2500"}, {"trade", "20"}, {"vat", "0"}, {"cash", "5"}},
                   nullptr, "net"),
          demoStep("Trade discount is given to traders who buy to resell: 20% off the list price leaves ₦80,000, the net "
                   "invoice price.",
                   {}, nullptr, "net", "think"),
          demoStep("Cash discount rewards paying promptly: 5% off for payment within the time on the invoice, so ₦76,000.",
                   {}, nullptr, "paid_early"),
          demoStep("With VAT at 7.5% on the net price, the invoice comes to ₦86,000, and ₦81,700 if paid in time.",
                   {{"vat", "7.5"}}, nullptr, "invoice_total", "proud")}},
        {QStringLiteral("The average clause"),
         {demoStep("A shop worth ₦5,000,000 is insured for only ₦4,000,000: it is under-insured by a fifth.",
                   {{"mode", "insurance"}, {"value", "5000000"}, {"sum", "4000000"}, {"loss", "1000000"}, {"rate", "1"}},
                   nullptr, "cover_note"),
          demoStep("A fire does ₦1,000,000 of damage. The average clause pays the same share of the loss as the share "
                   "insured: 4/5 × ₦1,000,000 = ₦800,000.",
                   {}, nullptr, "claim", "think"),
          demoStep("Insured for its full value, the whole ₦1,000,000 is paid: indemnity puts the insured back where they "
                   "were, no better.",
                   {{"sum", "5000000"}}, nullptr, "claim"),
          demoStep("The premium is ₦1 for each ₦100 insured: ₦50,000 a year.", {}, nullptr, "premium", "proud")}},
        {QStringLiteral("Shares and dividends"),
         {demoStep("2,000 shares of ₦1 nominal value; the company declares a 15% dividend: 15 kobo a share, ₦300 in all.",
                   {{"mode", "shares"}, {"count", "2000"}, {"nominal", "1"}, {"dividend", "15"}, {"share_price", "2.5"}},
                   nullptr, "income"),
          demoStep("The dividend is on the nominal value, but the investor paid the market price, ₦2.50: the yield is "
                   "0.15 ÷ 2.50 = 6%.",
                   {}, nullptr, "yield", "think"),
          demoStep("If the market price falls to ₦1.50, the same dividend is a 10% yield for a new buyer.",
                   {{"share_price", "1.5"}}, nullptr, "yield", "proud")}},
        {QStringLiteral("Hire purchase"),
         {demoStep("A generator at ₦240,000 cash. On hire purchase: 25% down, the rest over 12 months at 15% a year.",
                   {{"mode", "hire"}, {"hp_cash", "240000"}, {"deposit", "25"}, {"months", "12"}, {"hp_rate", "15"}},
                   nullptr, "instalment"),
          demoStep("Deposit ₦60,000; balance ₦180,000; interest 15% of that for a year, ₦27,000. Twelve instalments of "
                   "₦17,250.",
                   {}, nullptr, "instalment", "think"),
          demoStep("In all ₦267,000: ₦27,000 more than the cash price, the cost of having it now. The seller owns it "
                   "until the last instalment.",
                   {}, nullptr, "extra", "proud")}},
    };
}

} // namespace qb::commerce

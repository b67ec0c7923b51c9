#include "quillbrook_desktop/screens/tools/commerce/commerce_document.h"

#include "quillbrook/core/number_text.h"

namespace qb::commerce {

namespace {

QString docFigure(double x) { return fixedText(x, 2); }

DocumentLine line(QString label, QString amount, bool strong = false) {
    return {std::move(label), std::move(amount), strong, false};
}

DocumentLine divider() { return {{}, {}, false, true}; }

} // namespace

CommerceDocument invoiceDocument(const Invoice& inv) {
    return {QStringLiteral("INVOICE"),
            "Terms: " + docFigure(inv.tradePct) + "% trade discount; " + docFigure(inv.cashPct)
                + "% cash discount within 30 days. E. & O.E.",
            {line(docFigure(inv.quantity) + " cartons @ " + naira(inv.priceEach), naira(inv.gross())),
             line("Less trade discount " + docFigure(inv.tradePct) + "%", "− " + naira(inv.tradeOff())),
             line(QStringLiteral("Net"), naira(inv.net()), true),
             line("Add VAT " + docFigure(inv.vatPct) + "%", "+ " + naira(inv.vatOn())),
             line(QStringLiteral("Invoice total"), naira(inv.total()), true), divider(),
             line("If paid within 30 days, less " + docFigure(inv.cashPct) + "% cash discount", "− " + naira(inv.cashOff())),
             line(QStringLiteral("Amount payable"), naira(inv.paidEarly()), true)}};
}

CommerceDocument claimDocument(const Cover& c) {
    const QString claimLabel = c.value <= c.sumInsured
                                   ? QStringLiteral("Claim: the loss in full")
                                   : "Claim = " + naira(c.loss) + " × " + naira(c.sumInsured) + " ÷ " + naira(c.value);
    return {QStringLiteral("THE CLAIM"),
            {},
            {line(QStringLiteral("Value of the property"), naira(c.value)),
             line(QStringLiteral("Sum insured"), naira(c.sumInsured)), line(QStringLiteral("Loss"), naira(c.loss)),
             line(claimLabel, naira(c.claim()), true), divider(),
             line("Premium = " + naira(c.sumInsured) + " ÷ 100 × " + naira(c.premiumPer100), naira(c.premium()), true)}};
}

CommerceDocument holdingDocument(const Holding& h) {
    return {QStringLiteral("THE HOLDING"),
            {},
            {line(docFigure(h.shares) + " shares bought at " + naira(h.marketPrice), naira(h.cost())),
             line("Dividend: " + docFigure(h.dividendPct) + "% of " + naira(h.nominal), naira(h.dividendEach()) + " a share"),
             line(QStringLiteral("Dividend received"), naira(h.income()), true),
             line("Yield = " + naira(h.dividendEach()) + " ÷ " + naira(h.marketPrice) + " × 100",
                  docFigure(h.yieldPct()) + "%", true)}};
}

CommerceDocument agreementDocument(const HirePurchase& hp) {
    const QString months = QString::number(hp.months);
    return {QStringLiteral("THE AGREEMENT"),
            {},
            {line(QStringLiteral("Cash price"), naira(hp.cashPrice)),
             line("Deposit " + docFigure(hp.depositPct) + "%", naira(hp.deposit())),
             line(QStringLiteral("Balance"), naira(hp.borrowed())),
             line("Interest: " + docFigure(hp.interestPct) + "% a year for " + months + " months", naira(hp.charge())),
             line(months + " instalments of", naira(hp.instalment()), true),
             line(QStringLiteral("Hire purchase price"), naira(hp.total()), true)}};
}

QString coverWord(const Cover& c) {
    return c.fullyInsured() ? QStringLiteral("fully insured") : QStringLiteral("under-insured");
}

QString coverNote(const Cover& c) {
    if (c.fullyInsured()) return QStringLiteral("The loss is paid in full, up to the sum insured.");
    return "The average clause pays " + fixedText(c.coverPct(), 1) + "% of the loss: loss × sum insured ÷ value.";
}

QString coverReading(const Cover& c) {
    if (c.fullyInsured()) return QStringLiteral("fully insured: the loss is paid in full, up to the sum insured");
    return "under-insured: the average clause cuts the claim to " + fixedText(c.coverPct(), 1) + "% of the loss";
}

} // namespace qb::commerce

#pragma once

#include "quillbrook_desktop/screens/tools/commerce/commerce_model.h"

#include <QList>
#include <QString>

namespace qb::commerce {

// One line of a business document: a label at the left and its amount at
// the right, or a divider across the page.
struct DocumentLine {
    QString label;
    QString amount;
    bool strong = false;
    bool divider = false;
};

// A filled-in document: its title, an optional line of terms in small
// type under it, and its lines.
struct CommerceDocument {
    QString title;
    QString terms;
    QList<DocumentLine> lines;
};

CommerceDocument invoiceDocument(const Invoice& invoice);
CommerceDocument claimDocument(const Cover& cover);
CommerceDocument holdingDocument(const Holding& holding);
CommerceDocument agreementDocument(const HirePurchase& hp);

// The "Cover" tile: "fully insured" or "under-insured", with its note, and
// the same in one sentence for the lab.
QString coverWord(const Cover& cover);
QString coverNote(const Cover& cover);
QString coverReading(const Cover& cover);

} // namespace qb::commerce

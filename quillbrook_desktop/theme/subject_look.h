#pragma once

#include <QRgb>
#include <QString>

namespace qb {

// A school subject's colour and icon (a Material Symbols name, drawn
// rounded).
struct SubjectLook {
    QRgb color;
    QString icon;

    // The look of a subject id (the packs' lower-case ids, matched exactly);
    // any other id, the empty one included, gets the default look.
    static SubjectLook of(const QString& subjectId);
    static SubjectLook fallback();

    friend bool operator==(const SubjectLook&, const SubjectLook&) = default;
};

} // namespace qb

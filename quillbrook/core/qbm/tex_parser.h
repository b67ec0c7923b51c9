// TeX mathematics and "\ce" chemistry, parsed into math nodes.
//
// The TeX subset: letters (italic), digits, Greek letters, ^ and _, \frac,
// \sqrt with an optional [index], \times \div \pm \cdot \le \ge \ne \approx
// \infty \to \rightarrow (and \leq \geq \neq), \left \right, \text, \mathrm,
// \overline, \vec, \degree, the matrix environments (matrix, pmatrix,
// bmatrix, Bmatrix, vmatrix, Vmatrix), \ce{...}, spacing commands and
// escaped specials. Anything else becomes a Raw node holding its source, so
// a formula never fails to show.
#pragma once

#include "quillbrook/core/qbm/qbm_document.h"

namespace qb {

MathList parseTex(const QString& source);

// The content of a \ce{...} group: formulas with digit subscripts, charges
// ("^2+", or "+"/"-" after a symbol), coefficients, the arrows "->", "<=>"
// and "<-", state symbols "(s)", "(l)", "(g)", "(aq)", "^" for a gas and "v"
// for a precipitate.
MathList parseChem(const QString& source);

// A one-line text form of a formula, for tests and logs.
QString dumpMath(const MathList& list);

}  // namespace qb

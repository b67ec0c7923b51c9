#pragma once

#include "quillbrook/core/qb_exception.h"

namespace qb {

// A UTME choice or a past paper that cannot be served; the message is one
// finished sentence for the student, shown unchanged.
class UtmeChoiceException : public QbException {
public:
    using QbException::QbException;
};

} // namespace qb

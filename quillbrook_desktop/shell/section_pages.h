#pragma once

#include "quillbrook_desktop/data/nav.h"

class QWidget;

namespace qb {

// The page the shell shows for a section, made anew each time the section
// is entered (it may take the Nav's argument in its constructor). Sections
// whose page is not built yet show the common "coming" panel.
QWidget* makeSectionPage(Section section);

} // namespace qb

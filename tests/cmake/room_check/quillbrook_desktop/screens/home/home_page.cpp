#include "quillbrook_desktop/screens/home/home_page.h"

#include "quillbrook_desktop/shell/nav.h"

void homePage() { (void)Section::home; }

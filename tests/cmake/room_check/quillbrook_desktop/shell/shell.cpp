#include "quillbrook_desktop/shell/shell.h"

#include "quillbrook_desktop/screens/home/home_page.h"

void shell() { homePage(); }

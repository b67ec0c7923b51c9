#include "quillbrook_desktop/teacher/shell/teacher_shell.h"

#include "quillbrook_desktop/shell/sidebar_views.h"

void teacherShell() { sidebarItem(); }

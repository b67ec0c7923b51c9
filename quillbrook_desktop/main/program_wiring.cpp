#include "quillbrook_desktop/main/program_wiring.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_web_view.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/library/video_window.h"

namespace qb {

void wireProgram() {
    installToastMessageSink();
    // Video lessons play in the program's own window where the web view runs.
    VideoWindow::install();
    // Lessons play in the same web view, and read natively where it cannot run.
    LessonWebView::install();
}

QList<WiredHook> programHooks() {
    QList<WiredHook> hooks = {
        {QStringLiteral("messages on screen"), hasMessageSink()},
        {QStringLiteral("video player"), bool(videoPlayer())},
        {QStringLiteral("lesson page: web view"), bool(LessonPage::views())},
    };
    hooks.append(screenHooks());
    return hooks;
}

} // namespace qb

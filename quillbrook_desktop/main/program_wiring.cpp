#include "quillbrook_desktop/main/program_wiring.h"

#include "quillbrook/core/folder_stores.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_web_view.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/theme/desk_theme.h"

namespace qb {

void wireProgram() {
    // The guard is in the core, which has no widgets: it shows a failure's
    // sentence through a sink, and the toasts of the view idioms take it.
    installToastMessageSink();
    // The library's video action is below the video window, which brings in
    // Qt WebEngine: video lessons play in the program's own window.
    VideoWindow::install();
    // The lesson page is below its web view (Qt WebEngine again); lessons play
    // there, and read natively where it cannot run.
    LessonWebView::install();
}

void wireApplication(QApplication& app) {
    // The view idioms (dialog frames, toasts) are below the theme that styles
    // them: the theme hands them its looks.
    installDeskTheme(app);
}

QList<WiredHook> programHooks() {
    QList<WiredHook> hooks = {
        {QStringLiteral("messages on screen"), hasMessageSink()},
        {QStringLiteral("video player"), bool(videoPlayer())},
        {QStringLiteral("video player: the student's web store"), hasFolderStoreForgetters()},
        {QStringLiteral("lesson page: web view"), bool(LessonPage::views())},
    };
    hooks.append(screenHooks());
    return hooks;
}

} // namespace qb

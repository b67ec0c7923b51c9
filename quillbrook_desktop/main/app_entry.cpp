#include "quillbrook/core/app_start.h"
#include "quillbrook/core/method_channel.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/main/desk_app.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QWidget* qb_app_start(int argc, char** argv, qb::ChannelRegistry* registry) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    qb::ChannelRegistry::setCurrent(registry);
    qb::installToastMessageSink();
    // Before any widget exists, so every view starts in the shipped fonts.
    // Without them the program still runs, in the system fonts.
    qb::loadFonts(qb::fontsDirBesideProgram());
    return new qb::DeskApp();
}

// Checked at compile time: the exported function has the type the host expects.
static_assert(std::is_same_v<decltype(&qb_app_start), QbAppStartFn>);

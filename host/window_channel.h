#pragma once

#include "quillbrook/core/method_channel.h"

#include <QPointer>

namespace qb::host {

class HostWindow;

inline constexpr const char* kWindowChannel = "quillbrook/window";

// A bool argument as the window channel reads it: the bool when the argument
// holds one; false for anything else (no argument, null, a number, a text).
bool boolArgument(const QVariant& argument);

// Answers one call of the window channel:
//   "setFullScreen" (bool)  -> success, no value
//   "setExamLock" (bool)    -> success, no value
//   "setProtected" (bool)   -> success, no value; error "unsupported" when
//                              protection is asked for where the platform
//                              cannot keep windows out of captures
//   "isForeground"          -> success with a bool
//   "captureScreen"         -> success with the JPEG bytes (QByteArray);
//                              error "capture" / "The screen could not be
//                              captured." when no picture was made
//   anything else (names compare exactly, case included) -> not implemented
// A window that no longer exists changes nothing: the setters succeed,
// "isForeground" is false and "captureScreen" fails.
MethodResult handleWindowCall(HostWindow* window, const MethodCall& call);

// Registers the handler for "quillbrook/window", bound to the window.
void installWindowChannel(ChannelRegistry& registry, HostWindow* window);

} // namespace qb::host

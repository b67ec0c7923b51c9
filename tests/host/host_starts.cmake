# The program must load its application library and keep running: it is
# stopped by the time-out below, and any earlier exit is a failure.
#
# It starts under the usual umask, over a data folder an earlier version
# left open to others: after the start the folder and all in it are the
# user's alone.
set(data "$ENV{XDG_DATA_HOME}/Quillbrook")
file(MAKE_DIRECTORY "${data}/accounts")
file(WRITE "${data}/accounts/old.txt" "kept")
file(CHMOD "${data}" "${data}/accounts" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
file(CHMOD "${data}/accounts/old.txt" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND sh -c "umask 022; exec \"$0\"" "${PROGRAM}"
  TIMEOUT 4
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "quillbrook exited early (${result}):\n${out}\n${err}")
endif()
if(err MATCHES "could not load|did not start|uncaught exception|ERROR: AddressSanitizer|runtime error:")
  message(FATAL_ERROR "quillbrook reported a failure:\n${err}")
endif()
# Painting one widget with two painters at once (an effect drawn inside
# another) is a fault of ours, not noise.
if(err MATCHES "QPainter::|Painter not active")
  message(FATAL_ERROR "quillbrook printed painter warnings:\n${err}")
endif()
execute_process(COMMAND find "${data}" ! -type l "(" -type d ! -perm 0700 -o -type f ! -perm 0600 ")"
  OUTPUT_VARIABLE open_to_others)
if(NOT open_to_others STREQUAL "")
  message(FATAL_ERROR "the data folder is not the user's alone after a start:\n${open_to_others}")
endif()
message(STATUS "quillbrook stayed up until stopped")

# The program must load its application library and keep running: it is
# stopped by the time-out below, and any earlier exit is a failure.
execute_process(COMMAND "${PROGRAM}"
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
message(STATUS "quillbrook stayed up until stopped")

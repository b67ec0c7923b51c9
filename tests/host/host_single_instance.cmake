# Two copies of the program started at once for the same user: one runs on
# and the other hands over to it and ends, saying so. The pipe starts both
# together; the one left running is stopped by the time-out.
execute_process(COMMAND "${PROGRAM}" COMMAND "${PROGRAM}"
  TIMEOUT 8
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "no copy of quillbrook stayed up (${result}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "Quillbrook is open already: its window was brought forward\\." handed "${err}")
list(LENGTH handed count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "one copy should have handed over to the other, ${count} did:\n${err}")
endif()
if(err MATCHES "could not load|did not start|uncaught exception|ERROR: AddressSanitizer|runtime error:")
  message(FATAL_ERROR "quillbrook reported a failure:\n${err}")
endif()
message(STATUS "the second copy handed over to the first")

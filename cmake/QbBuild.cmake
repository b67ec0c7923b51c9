# Build helpers shared by every folder.
#
#   qb_library(<target> [WIDGETS] SOURCES ... [LINK ...])
#     A static library of one source folder. Model libraries link QtCore and
#     QtNetwork only; WIDGETS marks a view library (QtWidgets and QtGui).
#   qb_test(<target> SOURCES ... LINK ...)
#     One GoogleTest executable, registered with CTest as one test.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  if(QB_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Precompiled headers: one for model code, one for view code, each compiled
# once and reused by every target (a precompiled header per target would be
# rebuilt dozens of times). Reuse needs the same code-generation flags
# everywhere, so executables are compiled as position-independent code too.
set(QB_PCH_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_core.h")
set(QB_PCH_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h")
add_compile_options(-fPIC)

function(qb_pch_owner name header)
  add_library(${name} STATIC "${CMAKE_SOURCE_DIR}/cmake/pch_owner.cpp")
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${ARGN})
  target_precompile_headers(${name} PRIVATE "${header}")
endfunction()

# Uses the shared precompiled header of the model or view flavour.
function(qb_use_pch target)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  if(ARG_WIDGETS)
    target_precompile_headers(${target} REUSE_FROM qb_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM qb_pch_core)
  endif()
endfunction()

function(qb_library target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${ARG_LINK})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PUBLIC Qt6::Gui Qt6::Widgets)
    qb_use_pch(${target} WIDGETS)
  else()
    qb_use_pch(${target})
  endif()
endfunction()

function(qb_test target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE qb_test_main GTest::gtest GTest::gmock Qt6::Test ${ARG_LINK})
  qb_use_pch(${target} WIDGETS)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QB_FONTS_DIR=${QB_FONTS_DIR};ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 300)
endfunction()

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

# Precompiled headers: one set for model code, one for view code.
set(QB_PCH_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_core.h")
set(QB_PCH_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h")

function(qb_library target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${ARG_LINK})
  if(ARG_WIDGETS)
    target_link_libraries(${target} PUBLIC Qt6::Gui Qt6::Widgets)
    target_precompile_headers(${target} PRIVATE "${QB_PCH_WIDGETS}")
  else()
    target_precompile_headers(${target} PRIVATE "${QB_PCH_CORE}")
  endif()
endfunction()

function(qb_test target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE qb_test_main GTest::gtest GTest::gmock Qt6::Test ${ARG_LINK})
  if(ARG_WIDGETS)
    target_precompile_headers(${target} PRIVATE "${QB_PCH_WIDGETS}")
  else()
    target_precompile_headers(${target} PRIVATE "${QB_PCH_CORE}")
  endif()
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QB_FONTS_DIR=${QB_FONTS_DIR};ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 300)
endfunction()

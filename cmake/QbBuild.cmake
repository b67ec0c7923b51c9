# Build helpers shared by every folder.
#
#   qb_library(<target> [WIDGETS] SOURCES ... [LINK ...])
#     A static library of one source folder. Model libraries link QtCore and
#     QtNetwork only; WIDGETS marks a view library (QtWidgets and QtGui).
#   qb_test(<target> SOURCES ... LINK ...)
#     One GoogleTest executable, registered with CTest as one test.

# Debug information: a developer's build keeps all of it; CI asks for line
# tables only (-g1), which still name file and line in sanitizer reports and
# make the objects and links much lighter.
set(QB_DEBUG_INFO "full" CACHE STRING "Debug information of a Debug build: full (-g), lines (-g1) or none")
set_property(CACHE QB_DEBUG_INFO PROPERTY STRINGS full lines none)
if(QB_DEBUG_INFO STREQUAL "lines")
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
elseif(QB_DEBUG_INFO STREQUAL "none")
  set(CMAKE_C_FLAGS_DEBUG "")
  set(CMAKE_CXX_FLAGS_DEBUG "")
elseif(NOT QB_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "QB_DEBUG_INFO is full, lines or none, not \"${QB_DEBUG_INFO}\".")
endif()

# The linker: the many test executables make linking a large share of a
# build, and mold or lld link a sanitized executable several times faster
# than the default one. "default" keeps the compiler's choice.
set(QB_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld, if installed), mold, lld or default")
set_property(CACHE QB_LINKER PROPERTY STRINGS auto mold lld default)
set(qb_linker "${QB_LINKER}")
if(qb_linker STREQUAL "auto")
  set(qb_linker "default")
  include(CheckLinkerFlag)
  foreach(candidate mold lld)
    check_linker_flag(CXX "-fuse-ld=${candidate}" QB_HAVE_LD_${candidate})
    if(QB_HAVE_LD_${candidate})
      set(qb_linker "${candidate}")
      break()
    endif()
  endforeach()
endif()
if(qb_linker STREQUAL "mold")
  # Without --no-fork mold leaves its work to a child nobody waits for, and
  # the link's CPU time would go missing from the build's account.
  add_link_options("-fuse-ld=mold" "LINKER:--no-fork")
elseif(NOT qb_linker STREQUAL "default")
  add_link_options("-fuse-ld=${qb_linker}")
endif()
message(STATUS "Linker: ${qb_linker}")

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # A precompiled header without its build time in it, so the compiler cache
  # can serve the units that use it to a clone in another folder.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(QB_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# Precompiled headers: one for model code, one for view code, one for tests,
# each compiled once and reused by every target (a precompiled header per target would be
# rebuilt dozens of times). Reuse needs the same code-generation flags
# everywhere, so executables are compiled as position-independent code too.
set(QB_PCH_CORE "${CMAKE_SOURCE_DIR}/cmake/pch_core.h")
set(QB_PCH_WIDGETS "${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h")
set(QB_PCH_TESTS "${CMAKE_SOURCE_DIR}/cmake/pch_tests.h")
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
  target_precompile_headers(${target} REUSE_FROM qb_pch_tests)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QB_FONTS_DIR=${QB_FONTS_DIR};ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 300)
endfunction()

# moc inside the unity batches. Qt's automatic moc compiles each target's moc
# output as one more translation unit, which parses the target's headers once
# again, and runs moc with every include folder. Instead, every header and
# source of a target is run through moc here (without include folders: moc
# needs none for these files, and a file without Q_OBJECT, Q_GADGET or
# Q_NAMESPACE gives an empty output), and each header's output joins the
# unity batch of the source beside it. A source with its own Q_OBJECT
# includes "<name>.moc" as usual. This runs over every target of the tree
# once the whole tree is read, so targets made with plain add_library or
# add_executable are covered too; a target can opt out with AUTOMOC on and
# QB_AUTOMOC set.
function(qb_moc_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(keep ${target} QB_AUTOMOC)
  if(NOT automoc OR keep)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY AUTOMOC OFF)

  get_target_property(sources ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  get_target_property(bin_dir ${target} BINARY_DIR)
  set(out_dir "${bin_dir}/${target}_moc")

  # Headers to run through moc: those listed, and the one beside each source.
  set(absolute "")
  set(headers "")
  set(compiled 0)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<")
      list(APPEND absolute "${src}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${src_dir}" NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND absolute "${path}")
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" ours)
    if(generated OR NOT ours)
      continue()
    endif()
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_AUTOMOC)
    if(skip)
      continue()
    endif()
    if(path MATCHES "\\.(h|hpp)$")
      list(APPEND headers "${path}")
    elseif(path MATCHES "\\.(cpp|cc|cxx)$")
      math(EXPR compiled "${compiled} + 1")
      string(REGEX REPLACE "\\.[^.]+$" ".h" beside "${path}")
      if(EXISTS "${beside}")
        list(APPEND headers "${beside}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)

  # Outputs are named after the file's stem, made unique within the target.
  set(outputs "")
  set(header_outputs "")
  set(moc_inputs "")
  set(names "")
  foreach(path IN LISTS absolute)
    if(path MATCHES "^\\$<" OR NOT path MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" ours)
    if(generated OR NOT ours)
      continue()
    endif()
    cmake_path(GET path STEM stem)
    list(APPEND outputs "${out_dir}/${stem}.moc")
    list(APPEND moc_inputs "${path}")
  endforeach()
  foreach(path IN LISTS headers)
    cmake_path(GET path STEM stem)
    set(name "moc_${stem}")
    set(n 1)
    while(name IN_LIST names)
      math(EXPR n "${n} + 1")
      set(name "moc_${stem}_${n}")
    endwhile()
    list(APPEND names "${name}")
    list(APPEND outputs "${out_dir}/${name}.cpp")
    list(APPEND header_outputs "${out_dir}/${name}.cpp")
    list(APPEND moc_inputs "${path}")
  endforeach()
  if(NOT outputs)
    return()
  endif()

  foreach(input output IN ZIP_LISTS moc_inputs outputs)
    cmake_path(RELATIVE_PATH input BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE shown)
    add_custom_command(OUTPUT "${output}"
      COMMAND Qt6::moc -nn "${input}" -o "${output}"
      DEPENDS "${input}" "$<TARGET_FILE:Qt6::moc>"
      COMMENT "moc ${shown}" VERBATIM)
  endforeach()
  add_custom_target(${target}_mocs DEPENDS ${outputs})
  add_dependencies(${target} ${target}_mocs)
  set_source_files_properties(${outputs} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON SKIP_AUTOMOC ON)
  target_include_directories(${target} PRIVATE "${out_dir}")

  # Each header's output follows the source beside the header, so both land
  # in one batch; the batch size grows so the number of batches stays that
  # of the sources alone.
  set(ordered "")
  set(placed "")
  foreach(path IN LISTS absolute)
    list(APPEND ordered "${path}")
    if(path MATCHES "^\\$<")
      continue()
    endif()
    string(REGEX REPLACE "\\.[^.]+$" ".h" header "${path}")
    list(FIND headers "${header}" index)
    list(FIND placed "${header}" done)
    if(index GREATER -1 AND done EQUAL -1)
      list(GET header_outputs ${index} output)
      list(APPEND ordered "${output}")
      list(APPEND placed "${header}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES "${ordered}")

  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  list(LENGTH header_outputs mocs)
  if(unity AND batch GREATER 0 AND compiled GREATER 0 AND mocs GREATER 0)
    math(EXPR batches "(${compiled} + ${batch} - 1) / ${batch}")
    math(EXPR size "(${compiled} + ${mocs} + ${batches} - 1) / ${batches}")
    set_property(TARGET ${target} PROPERTY UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()

function(qb_moc_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    qb_moc_target(${target})
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    qb_moc_directory("${sub}")
  endforeach()
endfunction()

function(qb_moc_everything)
  qb_moc_directory("${CMAKE_SOURCE_DIR}")
endfunction()
cmake_language(DEFER CALL qb_moc_everything)

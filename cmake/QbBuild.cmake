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
  # Aggregates are filled by naming only the fields that differ from their
  # defaults (`Reply{.dropConnection = true}`): -Wextra would warn at each.
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  # A precompiled header without its build time in it, so the compiler cache
  # can serve the units that use it to a clone in another folder.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 19)
      add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-designated-field-initializers>)
    endif()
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

# Code of the precompiled headers: with QB_PCH_CODEGEN each header's inline
# functions and the templates it instantiates are compiled to machine code
# once, into a shared library of their own (<owner>_code), and a unit built on
# the header calls that code instead of compiling its own copy of every one
# it uses: in the sanitized build that copy was about a tenth of each compile.
# Only under clang's own precompiled headers (QB_OWN_PCH) and with shared
# libraries: the library holds every inline function of the headers, some of
# which name symbols their libraries keep to themselves and nothing calls,
# which a shared library may leave unresolved and a program may not. The
# tests' library is not linked with GoogleTest, a static library that each
# test program must hold once: its calls into it are resolved in the program.
option(QB_PCH_CODEGEN "Compile the precompiled headers' code once, into a shared library every user links" OFF)
# (QB_SHARED_LIBS is declared further down; a build folder names it on the
# command line, as scripts/env.sh does.)
set(QB_PCH_CODE OFF)

# Under clang each header is compiled by a target of its own, as a header,
# and users name the result with -include-pch. A precompiled header records
# the absolute paths of the headers it was made from, and the compiler reads
# them again when it uses it; so that the compiler cache can serve one clone's
# precompiled header (and every unit built on it) to a clone in another
# folder, the headers are compiled from copies in a folder outside the clone,
# named after their content. (CMake's own precompiled headers would also pass
# a generated file by its absolute path in the build folder, behind -Xclang,
# where the cache does not rewrite it.) GCC keeps CMake's way.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(QB_OWN_PCH ON)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(qb_cache_home "$ENV{XDG_CACHE_HOME}")
  elseif(DEFINED ENV{HOME})
    set(qb_cache_home "$ENV{HOME}/.cache")
  else()
    set(qb_cache_home "${CMAKE_BINARY_DIR}")
  endif()
  set(QB_PCH_HOME "${qb_cache_home}/quillbrook-pch" CACHE PATH "Where the precompiled headers' sources are copied")
  set(qb_pch_sources "${QB_PCH_CORE}" "${QB_PCH_WIDGETS}" "${QB_PCH_TESTS}")
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qb_pch_sources})
  # Every option given to the headers' own compile and not to their users
  # goes into the folder's name as well: the compiler cache keys a user on its
  # command line and the headers it reads, never on the precompiled file, so
  # a header compiled another way must come from another path, or a unit built
  # on one would be served to a build of the other.
  set(QB_PCH_OPTIONS "-xc++-header;-fpch-instantiate-templates")
  if(QB_PCH_CODEGEN AND QB_SHARED_LIBS)
    set(QB_PCH_CODE ON)
    list(APPEND QB_PCH_OPTIONS "-fpch-codegen;-fpch-debuginfo")
  endif()
  set(qb_pch_key "${QB_PCH_OPTIONS}")
  foreach(header IN LISTS qb_pch_sources)
    file(SHA256 "${header}" hash)
    string(APPEND qb_pch_key "${hash}")
  endforeach()
  string(SHA256 qb_pch_key "${qb_pch_key}")
  string(SUBSTRING "${qb_pch_key}" 0 16 qb_pch_key)
  set(QB_PCH_STAGE "${QB_PCH_HOME}/${qb_pch_key}")
  include("${CMAKE_CURRENT_LIST_DIR}/QbPchStages.cmake")
  foreach(header IN LISTS qb_pch_sources)
    cmake_path(GET header FILENAME file)
    file(MAKE_DIRECTORY "${QB_PCH_STAGE}")
    file(COPY_FILE "${header}" "${QB_PCH_STAGE}/${file}" ONLY_IF_DIFFERENT)
  endforeach()
  qb_pch_stage_used("${CMAKE_BINARY_DIR}" "${QB_PCH_STAGE}")
else()
  set(QB_OWN_PCH OFF)
endif()

# <name>_code: the code of the precompiled header <pch> of target <name>,
# compiled from the precompiled header itself (-xast) into a shared library
# linked with the rest of the arguments, under a name that does not end in
# .o, which CMake would take for an object to link as it is.
function(qb_pch_code_library name pch)
  set(ast "${CMAKE_BINARY_DIR}/CMakeFiles/${name}_code.pch")
  add_custom_command(OUTPUT "${ast}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${pch}" "${ast}"
    DEPENDS "${pch}" VERBATIM)
  add_library(${name}_code SHARED "${ast}")
  set_property(TARGET ${name}_code PROPERTY AUTOMOC OFF)
  set_source_files_properties("${ast}" TARGET_DIRECTORY ${name}_code PROPERTIES
    LANGUAGE CXX GENERATED ON COMPILE_OPTIONS "-xast;-Wno-unused-command-line-argument")
  target_link_libraries(${name}_code PUBLIC ${ARGN})
  set_property(TARGET ${name} PROPERTY QB_PCH_CODE ${name}_code)
endfunction()

function(qb_pch_owner name header)
  set(links ${ARGN})
  if(QB_OWN_PCH)
    cmake_path(GET header FILENAME file)
    set(copy "${QB_PCH_STAGE}/${file}")
    add_library(${name} OBJECT "${copy}")
    set_property(TARGET ${name} PROPERTY AUTOMOC OFF)
    set_source_files_properties("${copy}" TARGET_DIRECTORY ${name} PROPERTIES
      LANGUAGE CXX COMPILE_OPTIONS "${QB_PCH_OPTIONS}")
    # The object of a source outside the source and build folders is named
    # after its absolute path.
    string(REGEX REPLACE "^/" "" rel "${copy}")
    set(pch "${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/${rel}.o")
    set_property(TARGET ${name} PROPERTY QB_PCH_FILE "${pch}")
    if(QB_PCH_CODE)
      set(code_links ${links})
      list(FILTER code_links EXCLUDE REGEX "^GTest::")
      qb_pch_code_library(${name} "${pch}" Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${code_links})
    endif()
  else()
    add_library(${name} STATIC "${CMAKE_SOURCE_DIR}/cmake/pch_owner.cpp")
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/cmake")
    cmake_path(GET header FILENAME file)
    target_precompile_headers(${name} PRIVATE "\"${file}\"")
  endif()
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${links})
endfunction()

# A part of the tree whose files nearly all include the same project headers
# (the study tools, the applications' models and views, and their tests) has
# precompiled headers of its own: each of the shared ones, with those on top,
# chained onto it (clang reads the shared one's result and adds to it), so a
# file there parses none of them and still calls the shared header's compiled
# code. A folder names its part with QB_PCH_AREA; its folders below inherit
# it, and a kind of header the part has none of falls back to the shared one.
# The headers hold project files, so an area's header is compiled here, never
# served by the compiler cache from a clone in another folder: it records
# where each file it read is, and a clone built on another's would read that
# one's files. Its users are cached as any file is, on the files they read.
# Under GCC the areas use the shared headers.
function(qb_pch_area area kind header)
  cmake_parse_arguments(ARG "" "" "FLAGS;CODE" ${ARGN})
  if(NOT QB_OWN_PCH)
    return()
  endif()
  set(base qb_pch_${kind})
  set(name qb_pch_${area}_${kind})
  get_target_property(base_pch ${base} QB_PCH_FILE)
  file(SHA256 "${header}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  cmake_path(GET header FILENAME file)
  set(copy "${QB_PCH_STAGE}-${hash}/${file}")
  file(MAKE_DIRECTORY "${QB_PCH_STAGE}-${hash}")
  file(COPY_FILE "${header}" "${copy}" ONLY_IF_DIFFERENT)
  qb_pch_stage_used("${CMAKE_BINARY_DIR}" "${QB_PCH_STAGE}-${hash}")
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  add_library(${name} OBJECT "${copy}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF CXX_COMPILER_LAUNCHER "")
  get_target_property(base_code ${base} QB_PCH_CODE)
  set(options "-xc++-header;-fpch-instantiate-templates;-include-pch;${base_pch}")
  if(base_code AND ARG_CODE)
    list(APPEND options "-fpch-codegen;-fpch-debuginfo")
  endif()
  set_source_files_properties("${copy}" TARGET_DIRECTORY ${name} PROPERTIES
    LANGUAGE CXX COMPILE_OPTIONS "${options}" OBJECT_DEPENDS "${base_pch}")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${ARG_FLAGS})
  string(REGEX REPLACE "^/" "" rel "${copy}")
  set(pch "${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/${rel}.o")
  set_property(TARGET ${name} PROPERTY QB_PCH_FILE "${pch}")
  if(NOT base_code)
    return()
  endif()
  if(NOT ARG_CODE)
    set_property(TARGET ${name} PROPERTY QB_PCH_CODE ${base_code})
    return()
  endif()
  # The area's own code, compiled once like the shared headers' and linked
  # with the libraries its headers' inline functions call. Only a tests'
  # area has it: a view area's libraries are among those its code calls, and
  # shared libraries may not link each other both ways.
  qb_pch_code_library(${name} "${pch}" ${base_code} ${ARG_CODE})
  set_property(TARGET ${name}_code PROPERTY CXX_COMPILER_LAUNCHER "")
endfunction()

# Uses one of the shared precompiled headers: the model one, the view one
# (WIDGETS) or the tests' one (TESTS).
function(qb_use_pch target)
  cmake_parse_arguments(ARG "WIDGETS;TESTS" "" "" ${ARGN})
  if(ARG_TESTS)
    set(kind tests)
  elseif(ARG_WIDGETS)
    set(kind widgets)
  else()
    set(kind core)
  endif()
  set(owner qb_pch_${kind})
  if(QB_PCH_AREA AND TARGET qb_pch_${QB_PCH_AREA}_${kind})
    set(owner qb_pch_${QB_PCH_AREA}_${kind})
  endif()
  if(QB_OWN_PCH)
    get_target_property(pch ${owner} QB_PCH_FILE)
    # Set on each C++ source once the tree is read (qb_pch_dependencies),
    # with the dependency that orders the compile after the header's.
    set_property(TARGET ${target} PROPERTY QB_PCH_USED "${pch}")
    get_target_property(code ${owner} QB_PCH_CODE)
    if(code)
      set_property(TARGET ${target} PROPERTY QB_PCH_CODE_USED ${code})
    endif()
  else()
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake")
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

# Every C++ source of a target that uses a precompiled header is compiled
# with it and depends on its build, so it is compiled after it and again when
# it changes. Both go on the sources rather than the target: a target-level
# dependency would not order the compiles, and targets made from this one
# (Qt's resource objects) would take a target's options without the order.
function(qb_pch_dependencies target)
  get_target_property(pch ${target} QB_PCH_USED)
  if(NOT pch)
    return()
  endif()
  # The header's code, linked here rather than in qb_use_pch so that a target
  # linked with CMake's plain signature stays valid; a static library passes
  # it on to whatever links it.
  get_target_property(code ${target} QB_PCH_CODE_USED)
  if(code)
    set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES ${code})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:${code}>")
    endif()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${src_dir}" NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(options "${path}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options AND "-include-pch" IN_LIST options)
      continue()
    endif()
    set_property(SOURCE "${path}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -include-pch "${pch}")
    set_property(SOURCE "${path}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS "${pch}")
  endforeach()
endfunction()

# Shared libraries: with static ones every test executable carries a copy of
# all it reaches (a tool's test reaches the whole catalogue), and a sanitized
# build came to 30 GB, most of it those copies, and much of its time linking
# them. The test build (scripts/env.sh) makes each library a shared one, so
# the code is linked once; a release build stays static.
option(QB_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(QB_SHARED_LIBS)
  set(QB_LIBRARY_KIND SHARED)
else()
  set(QB_LIBRARY_KIND STATIC)
endif()

# Libraries that use each other (screens that open one another). Static
# libraries may; shared ones may not, so in a shared build the members are
# joined into one shared library, <group>: each member's code becomes a
# static part, <member>_part, taken whole into the group, and the member's
# name is an interface that links the group. Declare a group before its
# members.
function(qb_library_group group)
  if(NOT QB_SHARED_LIBS)
    return()
  endif()
  add_library(${group} SHARED "${CMAKE_SOURCE_DIR}/cmake/pch_owner.cpp")
  set_target_properties(${group} PROPERTIES DEFINE_SYMBOL "")
  foreach(member IN LISTS ARGN)
    set_property(GLOBAL PROPERTY QB_GROUP_OF_${member} ${group})
  endforeach()
endfunction()

# A member of a group that uses another member; in a shared build the group
# holds both, so there is nothing to link.
function(qb_library_uses target)
  get_property(group GLOBAL PROPERTY QB_GROUP_OF_${target})
  if(NOT group)
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

function(qb_library target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  get_property(group GLOBAL PROPERTY QB_GROUP_OF_${target})
  set(links ${ARG_LINK})
  if(group)
    set(real ${target}_part)
    add_library(${real} STATIC ${ARG_SOURCES})
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${group})
    # Fellow members are in the group already.
    set(links "")
    foreach(link IN LISTS ARG_LINK)
      get_property(other GLOBAL PROPERTY QB_GROUP_OF_${link})
      if(NOT other STREQUAL group)
        list(APPEND links ${link})
      endif()
    endforeach()
    target_link_libraries(${group} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${real}>")
    target_link_libraries(${group} PUBLIC ${links})
    if(ARG_WIDGETS)
      target_link_libraries(${group} PUBLIC Qt6::Gui Qt6::Widgets)
    endif()
  else()
    set(real ${target})
    add_library(${real} ${QB_LIBRARY_KIND} ${ARG_SOURCES})
  endif()
  # Default visibility exports everything; without the per-library export
  # define a source compiles the same in either kind, so the compiler cache
  # serves one to the other.
  set_target_properties(${real} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${real} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${real} PUBLIC Qt6::Core Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json ${links})
  if(ARG_WIDGETS)
    target_link_libraries(${real} PUBLIC Qt6::Gui Qt6::Widgets)
    qb_use_pch(${real} WIDGETS)
  else()
    qb_use_pch(${real})
  endif()
endfunction()

function(qb_test target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LINK" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE qb_test_main GTest::gtest GTest::gmock Qt6::Test ${ARG_LINK})
  qb_use_pch(${target} TESTS)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QB_FONTS_DIR=${QB_FONTS_DIR};ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 300)
  qb_test_cost(${target})
endfunction()

# A test's cost from QB_TEST_COSTS (tests/CMakeLists.txt), if listed.
function(qb_test_cost test)
  list(FIND QB_TEST_COSTS ${test} at)
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET QB_TEST_COSTS ${at} seconds)
    set_tests_properties(${test} PROPERTIES COST ${seconds})
  endif()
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

# Unity batches written here rather than by CMake, whose batches include each
# source by its absolute path: that path is part of what the compiler cache
# hashes, so a clone in another folder would miss for every batch. These
# batches name a source by its path under the source folder (or, when
# generated, under the build folder), found through an include folder that
# the cache rewrites to a relative one; __FILE__ stays the real path. C and
# C++ sources are batched apart, in the target's order; anything else (an
# expression, a header, a resource) stays as it was.
function(qb_unity_target target)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT unity OR NOT batch GREATER 0)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(src_dir ${target} SOURCE_DIR)
  get_target_property(bin_dir ${target} BINARY_DIR)
  set(unity_dir "${bin_dir}/${target}_unity")

  set(kept "")
  set(lang_cxx "")
  set(lang_c "")
  set(path_cxx "")
  set(path_c "")
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<")
      list(APPEND kept "${src}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${src_dir}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" generated)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" ours)
    get_source_file_property(generated_file "${path}" TARGET_DIRECTORY ${target} GENERATED)
    # A generated source joins a batch only when it comes from the moc step,
    # which is ordered before the target's compiles; other generated sources
    # keep their own rule and are compiled alone.
    if(generated_file AND NOT path MATCHES "/${target}_moc/")
      list(APPEND kept "${src}")
      continue()
    endif()
    if(generated)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_BINARY_DIR}" OUTPUT_VARIABLE spelled)
    elseif(ours)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE spelled)
    else()
      set(spelled "${path}")
    endif()
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND lang_cxx "${spelled}")
      list(APPEND path_cxx "${path}")
    elseif(path MATCHES "\\.c$")
      list(APPEND lang_c "${spelled}")
      list(APPEND path_c "${path}")
    else()
      list(APPEND kept "${src}")
    endif()
  endforeach()

  set(batches "")
  foreach(lang cxx c)
    set(files ${lang_${lang}})
    list(LENGTH files count)
    if(count LESS 2)
      # One source gains nothing from a batch of its own.
      list(APPEND kept ${path_${lang}})
      continue()
    endif()
    if(lang STREQUAL "c")
      set(ext "c")
    else()
      set(ext "cxx")
    endif()
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(spelled IN LISTS files)
      string(APPEND content "#include \"${spelled}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL batch)
        file(CONFIGURE OUTPUT "${unity_dir}/unity_${index}_${lang}.${ext}" CONTENT "/* generated */\n${content}" @ONLY)
        list(APPEND batches "${unity_dir}/unity_${index}_${lang}.${ext}")
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      file(CONFIGURE OUTPUT "${unity_dir}/unity_${index}_${lang}.${ext}" CONTENT "/* generated */\n${content}" @ONLY)
      list(APPEND batches "${unity_dir}/unity_${index}_${lang}.${ext}")
    endif()
  endforeach()
  # What the batches replaced stays readable for the checks of the sources.
  set_property(TARGET ${target} PROPERTY QB_UNITY_SOURCES ${sources})
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
endfunction()

function(qb_moc_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    qb_moc_target(${target})
    qb_unity_target(${target})
    qb_pch_dependencies(${target})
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

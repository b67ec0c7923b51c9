cmake_minimum_required(VERSION 3.25)
# The shared folders of precompiled headers' sources: every configure of a
# build folder keeps what some build folder uses and removes the rest, so the
# cache holds one set per content in use, however often a header changes.
# Run with -DQB_TREE=<source tree> -DWORK=<an empty folder of the test's>.
include("${QB_TREE}/cmake/QbPchStages.cmake")

file(REMOVE_RECURSE "${WORK}")
set(home "${WORK}/home")
set(a "${WORK}/build-a")
set(b "${WORK}/build-b")
set(c "${WORK}/build-c")
file(MAKE_DIRECTORY "${home}" "${a}" "${b}" "${c}")

# One configure of `build` that sets up `stages` (folder names under home).
function(configure build)
  set_property(GLOBAL PROPERTY QB_PCH_STAGES_USED "")
  foreach(stage IN LISTS ARGN)
    file(MAKE_DIRECTORY "${home}/${stage}")
    file(WRITE "${home}/${stage}/pch_core.h" "// ${stage}\n")
    qb_pch_stage_used("${build}" "${home}/${stage}")
  endforeach()
  qb_pch_stages_done("${build}" "${home}")
endfunction()

function(expect what)
  file(GLOB left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
  list(SORT left)
  set(want ${ARGN})
  list(SORT want)
  if(NOT left STREQUAL want)
    message(FATAL_ERROR "${what}: the cache holds [${left}], not [${want}]")
  endif()
endfunction()

# A folder left by a configure that kept no account of its users: nothing
# says it is unused.
file(MAKE_DIRECTORY "${home}/old")
configure("${a}" k1 k1-app)
configure("${b}" k1)
expect("two build folders on one content" k1 k1-app old)

# A header changed in one build folder: its old set goes, but for what the
# other still uses.
configure("${a}" k2 k2-app)
expect("a header changed in one" k1 k2 k2-app old)
configure("${a}" k3 k3-app)
expect("changed again" k1 k3 k3-app old)

# A build folder removed: nothing of its stays past the next configure.
file(REMOVE_RECURSE "${b}")
# Another still in its first configure: what it has set up so far stays.
set_property(GLOBAL PROPERTY QB_PCH_STAGES_USED "")
file(MAKE_DIRECTORY "${home}/k4")
qb_pch_stage_used("${c}" "${home}/k4")
configure("${a}" k3 k3-app)
expect("a build folder gone, another configuring" k3 k3-app k4 old)
message(STATUS "the cache keeps one set per content in use")

# The composition root stands on top of the house.
#
# quillbrook_desktop/main/ wires the program: the root view, the start-up
# steps and the hooks that lower libraries leave open. Nothing below it may
# depend on it, or the root becomes something the pages need and the house's
# arrows run back up. Once the whole tree is read, every library outside
# quillbrook_desktop/main/ and host/ is checked twice, and configuration
# fails naming what is wrong:
#   - none of its links, followed through the project's own libraries,
#     reaches a library of the root;
#   - none of its sources, in its own folder or below, nor a header or
#     source beside one of them, includes a header of the root.
# The same files are held to the rooms above them: nothing of the house
# (quillbrook/, quillbrook_desktop/, testkit/) outside the student shell
# (quillbrook_desktop/shell/) includes a header of it, neither a page
# (quillbrook_desktop/screens/), which the shell shows, nor the teacher's
# shell and pages beside it; and the assistant (quillbrook_desktop/tessel/)
# includes no page, which holds its buttons. What both sides need stands
# below them: the navigation model in quillbrook_desktop/data/, the lab
# protocol in quillbrook_desktop/lab/, the sidebar's views of both shells in
# quillbrook_desktop/widgets/. The tests' own libraries may drive the shell.
# Executables (the root's own tests, the screens tool) stand on top anyway
# and are not checked.

include("${CMAKE_CURRENT_LIST_DIR}/QbTargetWalk.cmake")

set(QB_ROOT_DIR "${CMAKE_SOURCE_DIR}/quillbrook_desktop/main")

# Whether `dir` is the root's folder, the host's, or inside one of them.
function(qb_on_top dir out)
  foreach(top IN ITEMS "${QB_ROOT_DIR}" "${CMAKE_SOURCE_DIR}/host")
    if(dir STREQUAL top OR dir MATCHES "^${top}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(qb_check_root)
  qb_core_libraries("${QB_ROOT_DIR}" roots)
  qb_core_libraries("${CMAKE_SOURCE_DIR}" libraries)
  set(wrong "")
  set(checked "")
  foreach(target IN LISTS libraries)
    get_target_property(dir ${target} SOURCE_DIR)
    qb_on_top("${dir}" top)
    if(top)
      continue()
    endif()
    list(APPEND checked ${target})
    qb_link_path(${target} "${roots}" path)
    if(path)
      string(APPEND wrong "\n  links the root: ${path}")
    endif()
  endforeach()
  # Every source of every such library, wherever it stands (the unity
  # batches name the sources they replaced, QB_UNITY_SOURCES), and the other
  # headers and sources beside them, which a listed file may include.
  set(files "")
  foreach(target IN LISTS checked)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} QB_UNITY_SOURCES)
    if(NOT sources)
      get_target_property(sources ${target} SOURCES)
    endif()
    if(NOT sources)
      set(sources "")
    endif()
    set(beside "${dir}")
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
      list(APPEND files "${path}")
      cmake_path(GET path PARENT_PATH parent)
      list(APPEND beside "${parent}")
    endforeach()
    list(REMOVE_DUPLICATES beside)
    foreach(folder IN LISTS beside)
      file(GLOB near "${folder}/*.h" "${folder}/*.cpp")
      list(APPEND files ${near})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(rooms "")
  foreach(file IN LISTS files)
    # Generated files (not there yet, or written by the build) and the
    # root's and the host's own files are not a library's to check.
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${file}" generated)
    cmake_path(GET file PARENT_PATH parent)
    qb_on_top("${parent}" top)
    if(generated OR top OR NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
      continue()
    endif()
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE shown)
    # The folders above this file's room, besides the root.
    set(above "main")
    if(shown MATCHES "^(quillbrook|quillbrook_desktop|testkit)/" AND NOT shown MATCHES "^quillbrook_desktop/shell/")
      set(above "main|shell")
    endif()
    if(shown MATCHES "^quillbrook_desktop/tessel/")
      set(above "${above}|screens")
    endif()
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]quillbrook_desktop/(${above})/")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      if(line MATCHES "[\"<]quillbrook_desktop/main/")
        string(APPEND wrong "\n  includes the root: ${shown}: ${line}")
      elseif(line MATCHES "[\"<]quillbrook_desktop/shell/" AND shown MATCHES "^quillbrook_desktop/screens/")
        string(APPEND rooms "\n  a page includes the shell: ${shown}: ${line}")
      elseif(line MATCHES "[\"<]quillbrook_desktop/shell/")
        string(APPEND rooms "\n  includes the shell from outside it: ${shown}: ${line}")
      else()
        string(APPEND rooms "\n  the assistant includes a page: ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
  if(wrong)
    message(FATAL_ERROR "Libraries below the composition root depend on it (quillbrook_desktop/main/ only "
      "wires the program; what a page needs belongs beside the page or in quillbrook_desktop/data/):${wrong}${rooms}")
  endif()
  if(rooms)
    message(FATAL_ERROR "Rooms reach up into a room above them (the pages stand below the shell and the assistant "
      "below the pages; nothing outside the shell includes it; what both sides need belongs below both, as the "
      "navigation model in quillbrook_desktop/data/, the lab protocol in quillbrook_desktop/lab/ and the sidebar's "
      "views in quillbrook_desktop/widgets/):${rooms}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qb_check_root)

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
#   - none of its sources includes a header of the root.
# Executables (the root's own tests, the screens tool) stand on top anyway
# and are not checked.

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
  set(folders "")
  foreach(target IN LISTS libraries)
    get_target_property(dir ${target} SOURCE_DIR)
    qb_on_top("${dir}" top)
    if(top)
      continue()
    endif()
    list(APPEND folders "${dir}")
    qb_link_path(${target} "${roots}" path)
    if(path)
      string(APPEND wrong "\n  links the root: ${path}")
    endif()
  endforeach()
  # The libraries' own files: a unity build lists its batches in place of
  # the sources by now, so each library's folder is read instead.
  list(REMOVE_DUPLICATES folders)
  foreach(dir IN LISTS folders)
    file(GLOB files "${dir}/*.h" "${dir}/*.cpp")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]quillbrook_desktop/main/")
      foreach(line IN LISTS includes)
        string(STRIP "${line}" line)
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE shown)
        string(APPEND wrong "\n  includes the root: ${shown}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  if(wrong)
    message(FATAL_ERROR "Libraries below the composition root depend on it (quillbrook_desktop/main/ only "
      "wires the program; what a page needs belongs beside the page or in quillbrook_desktop/data/):${wrong}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qb_check_root)

# The core's model libraries link no Qt Widgets.
#
# Every library under quillbrook/ is model code (QtCore and QtNetwork), so a
# session, a store or a rule can be used and tested without a window, except
# the core's few view libraries named in QB_CORE_VIEW_LIBRARIES: the view
# idioms (ui/), the qbm view and the assistant's face view. Once the whole
# tree is read, each model library's links are walked, through the project's
# own libraries, and configuration fails when one reaches Qt6::Widgets,
# naming the way it got there.

set(QB_CORE_VIEW_LIBRARIES qb_ui qb_qbm_view qb_tessel_face)

include("${CMAKE_CURRENT_LIST_DIR}/QbTargetWalk.cmake")

function(qb_check_core_links)
  qb_core_libraries("${CMAKE_SOURCE_DIR}/quillbrook" libraries)
  foreach(view IN LISTS QB_CORE_VIEW_LIBRARIES)
    if(NOT view IN_LIST libraries)
      message(FATAL_ERROR "QB_CORE_VIEW_LIBRARIES names ${view}, which is no library under quillbrook/")
    endif()
  endforeach()
  set(wrong "")
  foreach(target IN LISTS libraries)
    if(target IN_LIST QB_CORE_VIEW_LIBRARIES)
      continue()
    endif()
    qb_link_path(${target} "Qt6::Widgets;Qt::Widgets" path)
    if(path)
      string(APPEND wrong "\n  ${path}")
    endif()
  endforeach()
  if(wrong)
    message(FATAL_ERROR "Core libraries under quillbrook/ link Qt Widgets (a view belongs in "
      "quillbrook_desktop/, or among QB_CORE_VIEW_LIBRARIES in cmake/QbCoreCheck.cmake):${wrong}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qb_check_core_links)

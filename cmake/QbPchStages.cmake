# The folders the precompiled headers' sources are copied into (under
# QB_PCH_HOME, outside every clone, named after their content) are shared by
# every build folder whose headers have that content. So that a developer's
# cache does not grow by a set at every change of a header, each build folder
# says which it uses, and what no build folder uses any more is removed:
#
# - each folder used holds a marker per build folder that uses it
#   ("used-by-<key>", the build folder's path inside), written when the
#   folder is set up;
# - the build folder lists every folder it uses ("qb-pch-stages.txt"),
#   written once its configure has set them all up;
# - a marker goes when its build folder is gone, or when that build folder's
#   list, written after the marker, no longer names the folder (a list older
#   than the marker is a configure still running, which is left alone); a
#   folder left with no marker goes with it.
#
# Folders set up before build folders kept this account have no marker, and
# are left alone: nothing says which build folder still uses them.

# Marks `stage` as used by the build folder `build`.
function(qb_pch_stage_used build stage)
  string(SHA256 key "${build}")
  string(SUBSTRING "${key}" 0 16 key)
  file(WRITE "${stage}/used-by-${key}" "${build}\n")
  set_property(GLOBAL APPEND PROPERTY QB_PCH_STAGES_USED "${stage}")
endfunction()

# Lists the folders marked since the configure began as those `build` uses,
# then removes from `home` what no build folder uses.
function(qb_pch_stages_done build home)
  get_property(stages GLOBAL PROPERTY QB_PCH_STAGES_USED)
  list(REMOVE_DUPLICATES stages)
  list(JOIN stages "\n" text)
  file(WRITE "${build}/qb-pch-stages.txt" "${text}\n")
  qb_pch_prune_stages("${home}")
endfunction()

function(qb_pch_prune_stages home)
  file(GLOB folders LIST_DIRECTORIES true "${home}/*")
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${folder}")
      continue()
    endif()
    file(GLOB markers "${folder}/used-by-*")
    # A folder without markers was set up before build folders kept account
    # of what they use: nothing says it is unused, so it stays.
    if(NOT markers)
      continue()
    endif()
    set(users 0)
    foreach(marker IN LISTS markers)
      file(STRINGS "${marker}" build LIMIT_COUNT 1)
      set(list "${build}/qb-pch-stages.txt")
      set(used ON)
      if(build STREQUAL "" OR NOT IS_DIRECTORY "${build}")
        set(used OFF)
      elseif(EXISTS "${list}" AND "${list}" IS_NEWER_THAN "${marker}")
        file(STRINGS "${list}" listed)
        if(NOT folder IN_LIST listed)
          set(used OFF)
        endif()
      endif()
      if(used)
        math(EXPR users "${users} + 1")
      else()
        file(REMOVE "${marker}")
      endif()
    endforeach()
    if(users EQUAL 0)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endforeach()
endfunction()

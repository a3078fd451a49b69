# Run last by `cmake --install` (the top folder's last install rule).
#
# Without DESTDIR, the install keeps its own list of what it put in the prefix,
# share/tulko/installed-files (paths relative to the prefix, one a line, joined with the list
# of an earlier install there), and the command that removes it, share/tulko/uninstall. So
# the install can be removed by whoever made it, whether or not the build folder's
# install_manifest.txt could be written. A staged install (a package) gets neither: its package
# manager removes it.
#
# A build folder the installing user may not write (root built it, a teacher installs from it)
# cannot take install_manifest.txt: tulko_skip_build_manifest is then set, and the rule that
# includes this script ends the install before CMake would fail writing it.

set(tulko_skip_build_manifest FALSE)
if("$ENV{DESTDIR}" STREQUAL "")
  set(tulko_share "${CMAKE_INSTALL_PREFIX}/share/tulko")
  file(INSTALL "${tulko_install_sources}/uninstall.sh" DESTINATION "${tulko_share}"
       RENAME uninstall
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${tulko_share}/installed-files")
  set(tulko_listed "")
  if(EXISTS "${tulko_share}/installed-files")
    file(STRINGS "${tulko_share}/installed-files" tulko_listed)
  endif()
  string(LENGTH "${CMAKE_INSTALL_PREFIX}/" tulko_prefix_length)
  foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(FIND "${installed}" "${CMAKE_INSTALL_PREFIX}/" at)
    if(at EQUAL 0)
      string(SUBSTRING "${installed}" ${tulko_prefix_length} -1 relative)
      list(APPEND tulko_listed "${relative}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES tulko_listed)
  list(SORT tulko_listed)
  list(JOIN tulko_listed "\n" tulko_listed)
  file(WRITE "${tulko_share}/installed-files.new" "${tulko_listed}\n")
  file(RENAME "${tulko_share}/installed-files.new" "${tulko_share}/installed-files")
  message(STATUS "Installing: ${tulko_share}/installed-files")
endif()

set(tulko_manifest "install_manifest.txt")
if(CMAKE_INSTALL_COMPONENT)
  set(tulko_manifest "install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
endif()
set(tulko_manifest "${tulko_build_folder}/${tulko_manifest}")
if(EXISTS "${tulko_manifest}")
  execute_process(COMMAND test -w "${tulko_manifest}" RESULT_VARIABLE tulko_unwritable)
else()
  execute_process(COMMAND test -w "${tulko_build_folder}" RESULT_VARIABLE tulko_unwritable)
endif()
if(tulko_unwritable)
  set(tulko_skip_build_manifest TRUE)
  message(STATUS "${tulko_manifest} is not yours to write and is left as it is; "
                 "${CMAKE_INSTALL_PREFIX}/share/tulko/uninstall removes this install")
endif()

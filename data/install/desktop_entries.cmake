# Run by `cmake --install`: writes the desktop entries (tulko_desktop_sources) into the prefix's
# share/applications with their Exec lines naming the installed launcher by its full path, so
# they work for a prefix that is not on the PATH. The path is the final prefix (also under
# DESTDIR); the rest of each entry is copied as it is.

# One Exec argument as desktop entries take it (launchers split the line at blanks and read
# field codes and escapes): quoted when it holds a
# reserved character ("\", "`", "$" and '"' escaped inside the quotes), "%" doubled, and then
# the escapes of a string value ("\\", "\n", "\t", "\r").
function(tulko_desktop_exec_argument text out)
  # Walked by index: a CMake list cannot hold ";" or a "\" before its separator.
  set(reserved " \t\n\"'\\><~|&;$*?#()`")
  string(LENGTH "${reserved}" count)
  math(EXPR last "${count} - 1")
  set(quote FALSE)
  foreach(i RANGE ${last})
    string(SUBSTRING "${reserved}" ${i} 1 c)
    string(FIND "${text}" "${c}" at)
    if(NOT at EQUAL -1)
      set(quote TRUE)
    endif()
  endforeach()
  if(quote)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "`" "\\`" text "${text}")
    string(REPLACE "$" "\\$" text "${text}")
    set(text "\"${text}\"")
  endif()
  string(REPLACE "%" "%%" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(tulko_applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
file(MAKE_DIRECTORY "${tulko_applications}")
foreach(source IN LISTS tulko_desktop_sources)
  get_filename_component(entry_name "${source}" NAME)
  set(target "${tulko_applications}/${entry_name}")
  file(READ "${source}" entry)
  # "Exec=NAME ARGUMENTS": NAME, the launcher, becomes the prefix's bin/NAME.
  string(REGEX MATCH "\nExec=([^ \n]+)" exec_line "\n${entry}")
  set(program "${CMAKE_MATCH_1}")
  tulko_desktop_exec_argument("${CMAKE_INSTALL_PREFIX}/bin/${program}" full)
  string(REGEX REPLACE "\nExec=[^ \n]+" "\nExec=@TULKO_EXEC@" entry "\n${entry}")
  string(SUBSTRING "${entry}" 1 -1 entry)
  string(REPLACE "@TULKO_EXEC@" "${full}" with_path "${entry}")
  file(WRITE "${target}.new" "${with_path}")
  # A desktop entry is UTF-8: a prefix that is not (a Latin-1 folder name) cannot be written
  # in it, and the entry names the launcher alone, found on the PATH.
  execute_process(COMMAND iconv -f UTF-8 -t UTF-8 INPUT_FILE "${target}.new" OUTPUT_QUIET
                  ERROR_QUIET RESULT_VARIABLE not_utf8)
  if(not_utf8)
    message(WARNING "${CMAKE_INSTALL_PREFIX} is not UTF-8: ${entry_name} starts ${program} "
                    "from the PATH")
    string(REPLACE "@TULKO_EXEC@" "${program}" with_path "${entry}")
    file(WRITE "${target}.new" "${with_path}")
  endif()
  file(CHMOD "${target}.new" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(RENAME "${target}.new" "${target}")
  message(STATUS "Installing: ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/applications/${entry_name}")
endforeach()

# Run by "cmake --install" before any other install rule. The install's copying reads a backslash
# in its destination as a folder separator: into a folder such as "a\b" it made folders under
# "a/b" and then stopped half-way. Such a folder is refused before anything is made or copied.
# (A ";" or a line break in the folder's name is carried; see softwareupdate/install.)
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(FIND "${root}" "\\" backslash)
if(NOT backslash EQUAL -1)
  message(FATAL_ERROR "Not installed: the install folder \"${root}\" holds a backslash, which the install "
                      "would read as a folder separator and write elsewhere; install into a folder whose "
                      "path holds none.")
endif()

# The installed tree names itself in text: the desktop entry's program and icon (launchers refuse
# an entry that is not UTF-8) and the paths the program takes from its own location, decoded as
# UTF-8 (its picture reader's path would not survive the round trip). A folder whose path is not
# valid UTF-8, the prefix itself or a folder above a relative one, is refused as a backslash is.
function(is_utf8 out text)
  string(HEX "${text}" hex)
  # One byte per token, then every well-formed sequence taken away (no overlong forms, no
  # surrogates, nothing past U+10FFFF): what is left is not UTF-8.
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  set(next "[89ab][0-9a-f] ")
  string(REGEX REPLACE "([0-7][0-9a-f] |(c[2-9a-f]|d[0-9a-f]) ${next}|e0 [ab][0-9a-f] ${next}|e[1-9a-cef] ${next}${next}|ed [89][0-9a-f] ${next}|f0 (9[0-9a-f]|[ab][0-9a-f]) ${next}${next}|f[1-3] ${next}${next}${next}|f4 8[0-9a-f] ${next}${next})"
                       "" rest "${bytes}")
  if(rest STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
is_utf8(readable "${prefix}")
if(NOT readable)
  message(FATAL_ERROR "Not installed: the install folder \"${prefix}\" has a name that is not valid UTF-8, "
                      "which the desktop entry and the program could not name; install into a folder whose "
                      "path is valid UTF-8.")
endif()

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

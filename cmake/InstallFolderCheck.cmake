# Run by "cmake --install" before any other install rule: the install folder as the system will
# write into it, checked before anything is made or copied, and given to the rules that follow.
# (A ";" or a line break in the folder's name is carried; see softwareupdate/install.)

# The install's copying reads a backslash in its destination as a folder separator: into a folder
# such as "a\b" it made folders under "a/b" and then stopped half-way.
function(refuse_backslash folder)
  string(FIND "${folder}" "\\" backslash)
  if(NOT backslash EQUAL -1)
    message(FATAL_ERROR "Not installed: the install folder \"${folder}\" holds a backslash, which the install "
                        "would read as a folder separator and write elsewhere; install into a folder whose "
                        "path holds none.")
  endif()
endfunction()
refuse_backslash("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The absolute path `path` as the system resolves it when the install makes folders and writes
# files below it: each link followed where it stands, so that a ".." after a link leaves the folder
# the link leads to, not the link's own folder ("link/../tree" lies beside the link's target).
# CMake's own REAL_PATH cleans the path by its text first, which takes "link/.." away unseen.
# What does not exist yet is made as plain folders: from there on the text alone decides.
function(resolved_path out path)
  set(done "")  # resolved, without links, "." or ".."; empty for the root
  set(rest "${path}")
  set(links 0)
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "/" slash)
    if(slash EQUAL -1)
      set(name "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${slash} name)
      math(EXPR slash "${slash} + 1")
      string(SUBSTRING "${rest}" ${slash} -1 rest)
    endif()
    if(name STREQUAL "" OR name STREQUAL ".")
      continue()
    endif()
    if(name STREQUAL "..")
      # `done` holds no link: its parent is the folder above by its text.
      string(FIND "${done}" "/" last REVERSE)
      if(last GREATER 0)
        string(SUBSTRING "${done}" 0 ${last} done)
      else()
        set(done "")
      endif()
      continue()
    endif()
    if(IS_SYMLINK "${done}/${name}")
      math(EXPR links "${links} + 1")
      if(links GREATER 40)
        message(FATAL_ERROR "Not installed: the install folder \"${path}\" leads through more than 40 links "
                            "(links that lead to each other?); install into a folder that can be reached.")
      endif()
      file(READ_SYMLINK "${done}/${name}" target)
      if(target MATCHES "^/")
        set(done "")
      endif()
      set(rest "${target}/${rest}")
    else()
      set(done "${done}/${name}")
    endif()
  endwhile()
  if(done STREQUAL "")
    set(done "/")
  endif()
  set(${out} "${done}" PARENT_SCOPE)
endfunction()

# The installed tree names itself in text: the desktop entry's program and icon (launchers refuse
# an entry that is not UTF-8) and the paths the program takes from its own location, which the
# system gives resolved, decoded as UTF-8 (its picture reader's path would not survive the round
# trip). A folder whose resolved path is not valid UTF-8 (its own name, a folder above a relative
# one, or the folder a link in it leads to) is refused as a backslash is.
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

if(IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  set(typed "${CMAKE_INSTALL_PREFIX}")
else()
  # In an install script this is the folder the install runs in.
  set(typed "${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_INSTALL_PREFIX}")
endif()
if("$ENV{DESTDIR}" STREQUAL "")
  resolved_path(prefix "${typed}")
  refuse_backslash("${prefix}")
else()
  # Staged for another machine: the prefix names a folder there, whose links are not these.
  cmake_path(SET prefix NORMALIZE "${typed}")
  string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")
endif()
set(named "\"${prefix}\"")
if(NOT prefix STREQUAL typed)
  set(named "\"${CMAKE_INSTALL_PREFIX}\", that is \"${prefix}\",")
endif()
is_utf8(readable "${prefix}")
if(NOT readable)
  message(FATAL_ERROR "Not installed: the install folder ${named} has a name that is not valid UTF-8, "
                      "which the desktop entry and the program could not name; install into a folder whose "
                      "path is valid UTF-8.")
endif()
# Every rule after this one copies into the resolved folder, and the tree is named by it: with the
# prefix as typed the files went where the system took "link/.." to lead, while the desktop entry,
# the marker and the list of files went where its text led.
set(CMAKE_INSTALL_PREFIX "${prefix}")

# The include order of src/: each folder includes only itself and the folders
# below it, and only platform/ includes the system's POSIX and terminal
# headers. Run as a script (cmake -DSRC=<src> -DSTAMP=<file> -P CheckLayers.cmake);
# a broken order stops the build with the file and the include named.
#
# Bottom to top; folders on one line are siblings and do not include each
# other.
set(layers
  "platform"
  "text"
  "screen"
  "input"
  "editor"
  "commands;blocks;files"
  "app"
  "installer")

set(rank 0)
foreach(layer IN LISTS layers)
  foreach(folder IN LISTS layer)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# Headers of the system (beyond the C and C++ standard libraries), of the
# terminal library and of the regular-expression library.
set(system_headers
  unistd.h fcntl.h termios.h poll.h pwd.h grp.h dirent.h signal.h execinfo.h dlfcn.h
  pthread.h sched.h spawn.h glob.h fnmatch.h utime.h curses.h ncurses.h ncursesw/curses.h
  term.h termcap.h pcre2.h)

file(GLOB_RECURSE sources "${SRC}/*.h" "${SRC}/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${SRC}" "${source}")
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  if(NOT DEFINED rank_${folder})
    string(APPEND problems "  ${relative}: the folder ${folder}/ has no place in the layers\n")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "\"([^/\"]+)/[^\"]+\"")
      set(target "${CMAKE_MATCH_1}")
      if(NOT DEFINED rank_${target})
        string(APPEND problems "  ${relative}: includes ${target}/, which has no place in the layers\n")
      elseif(NOT target STREQUAL folder AND NOT rank_${target} LESS rank_${folder})
        string(APPEND problems "  ${relative}: ${folder}/ may not include ${target}/\n")
      endif()
    elseif(line MATCHES "<([^>]+)>" AND NOT folder STREQUAL "platform")
      set(header "${CMAKE_MATCH_1}")
      list(FIND system_headers "${header}" known)
      if(NOT known EQUAL -1 OR header MATCHES "^(sys|arpa|netinet|linux)/")
        string(APPEND problems "  ${relative}: only platform/ includes <${header}>\n")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The include order of src/ is broken:\n${problems}")
endif()
file(WRITE "${STAMP}" "")

include(CheckCXXSourceCompiles)

# include() it for satz_link_program(<target>): links a program as the drill is linked,
# so that a benchmark's floor is linked like the program it is compared with.
#
# By default the shared libraries of the system, so that a security fix of glibc or ncurses
# reaches the program without a rebuild; only the parts of the program it calls are kept.
# With SATZ_STATIC the program is one file with no shared objects: a position-independent
# executable with the C and C++ libraries and curses from their archives (NCURSESW from
# pkg_check_modules). The sanitizers' builds link their shared run-time libraries.
function(satz_link_program target)
    if(SATZ_SANITIZE)
        return()
    endif()
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
    if(SATZ_STATIC)
        satz_link_static(${target})
    endif()
endfunction()

# The link with no shared objects, whatever SATZ_STATIC says (the benchmarks build the
# static variant beside the default one where the archives are there).
function(satz_link_static target)
    target_link_options(${target} PRIVATE -static-pie -Wl,--gc-sections)
    target_link_libraries(${target} PRIVATE ${NCURSESW_STATIC_LIBRARIES})
endfunction()

# SATZ_STATIC_LINK_WORKS: whether this system has the archives a link with no shared
# objects needs (the start files of a static PIE, glibc's, the C++ library's, curses').
# Where it has not, SATZ_STATIC_MISSING names the missing archives.
function(satz_check_static_link)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    set(CMAKE_REQUIRED_LIBRARIES ${NCURSESW_STATIC_LIBRARIES})
    set(CMAKE_REQUIRED_INCLUDES ${NCURSESW_INCLUDE_DIRS})
    set(CMAKE_REQUIRED_DEFINITIONS ${NCURSESW_CFLAGS_OTHER})
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles(
        "#include <curses.h>\n#include <string>\nint main() { std::string s(\"x\"); return initscr() == nullptr ? 1 : static_cast<int>(s.size()); }"
        SATZ_STATIC_LINK_WORKS)
    set(SATZ_STATIC_LINK_WORKS ${SATZ_STATIC_LINK_WORKS} PARENT_SCOPE)
    set(missing)
    if(SATZ_USES_LIBCXX)
        set(cxx_archives libc++.a libc++abi.a)
    else()
        set(cxx_archives libstdc++.a)
    endif()
    foreach(file rcrt1.o libc.a ${cxx_archives})
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}")
            list(APPEND missing ${file})
        endif()
    endforeach()
    foreach(lib IN LISTS NCURSESW_STATIC_LIBRARIES)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${lib}.a
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(in_pkg_dirs OFF)
        foreach(dir IN LISTS NCURSESW_STATIC_LIBRARY_DIRS)
            if(EXISTS ${dir}/lib${lib}.a)
                set(in_pkg_dirs ON)
            endif()
        endforeach()
        if(NOT IS_ABSOLUTE "${found}" AND NOT in_pkg_dirs)
            list(APPEND missing lib${lib}.a)
        endif()
    endforeach()
    list(JOIN missing ", " missing)
    set(SATZ_STATIC_MISSING "${missing}" PARENT_SCOPE)
endfunction()

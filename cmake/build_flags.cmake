# The compiler and linker flags of every build: warnings, the hardening a distribution
# builds its packages with, and the choice of C++ library. Included once, at the top.
include(CheckCXXSourceCompiles)

add_compile_options(-Wall -Wextra)
# A switch over one of the program's enums names every value and has no default, so a
# value added to the enum stops every build at each switch that must learn it.
add_compile_options(-Werror=switch)
# Every other warning stops only the developers' builds (`make test`, CI): a newer
# compiler's new warnings must not stop a learner's `make run` or a package build.
if(SATZ_WERROR)
    add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # g++ 12 reports false -Wrestrict overlaps inside std::string appends (GCC PR 105329).
    add_compile_options(-Wno-restrict)
endif()

# Hardening as Debian's dpkg-buildflags gives it, in every build and not only the
# package's: checked buffer calls, stack canaries, format strings that cannot be data,
# and relocations made read-only before main. The checked calls need the optimiser, and
# the sanitizers check the same calls themselves, so their builds go without.
# SATZ_UNHARDENED_FOR_BENCH is set by the benchmarks alone, for the program as it was
# built before, to compare the cost per key.
if(NOT SATZ_UNHARDENED_FOR_BENCH)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    if(NOT SATZ_SANITIZE)
        # -U first: some compilers define their own level, and a second definition warns.
        add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
    add_link_options(-Wl,-z,relro,-z,now)
endif()
# An optimised build at -O2, as distributions build their packages, where CMake's default
# for Release is -O3: what -O3 adds (loops unrolled and vectorised, more inlined) makes the
# code a quarter larger, and every page of it a run touches is resident memory, for no time a
# learner could notice in a program that waits for keys. Flags of one's own are kept.
if(CMAKE_CXX_FLAGS_RELEASE STREQUAL "-O3 -DNDEBUG" AND NOT SATZ_UNHARDENED_FOR_BENCH)
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()
# Only the libraries a program calls are recorded as needed, and so loaded at its start.
add_link_options(-Wl,--as-needed)

# clang's own C++ library where it is installed (libc++-dev, libc++abi-dev), else the one
# clang finds by default, libstdc++.
set(SATZ_USES_LIBCXX OFF)
if(SATZ_LIBCXX)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "SATZ_LIBCXX=ON needs clang++ as the compiler (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(CMAKE_REQUIRED_FLAGS -stdlib=libc++)
    set(CMAKE_REQUIRED_LINK_OPTIONS -stdlib=libc++)
    check_cxx_source_compiles("#include <string>\nint main() { return static_cast<int>(std::string(\"x\").size()) - 1; }"
        SATZ_LIBCXX_WORKS)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(SATZ_LIBCXX_WORKS)
        set(SATZ_USES_LIBCXX ON)
        add_compile_options(-stdlib=libc++)
        add_link_options(-stdlib=libc++)
        message(STATUS "C++ library: libc++")
    else()
        message(STATUS "C++ library: libstdc++ (libc++ is not installed: libc++-dev, libc++abi-dev)")
    endif()
endif()

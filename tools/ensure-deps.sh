#!/bin/sh
# Installs the Debian packages that a make target needs, if any is missing; as a user
# other than root, names them instead.
#   ensure-deps.sh program   the program alone (make run, make install)
#   ensure-deps.sh package   also the Debian package (make package)
#   ensure-deps.sh test      also the tests and benchmarks (make test, make bench)
set -eu

target=${1:-test}
case $target in
    program | package | test) ;;
    *)
        echo "usage: $0 [program | package | test]" >&2
        exit 2
        ;;
esac

missing=""
need() { # need <package> <test command...>
    pkg=$1
    shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}
need cmake command -v cmake
need g++ command -v g++
need make command -v make
need pkg-config command -v pkg-config
# pkg-config is needed to look for ncursesw; without it the package is named as well.
need libncurses-dev pkg-config --exists ncursesw
if [ "$target" != program ]; then
    # CPack finds the program among the package's files with file(1) and computes the
    # package's dependencies from its shared libraries with dpkg-shlibdeps.
    need file command -v file
    need dpkg-dev command -v dpkg-shlibdeps
fi
if [ "$target" = test ]; then
    # The package is checked as Debian checks a package.
    need lintian command -v lintian
    # The program and unit tests are also built with clang and its own C++ library.
    need "libc++-dev libc++abi-dev" sh -c 'echo "#include <string>
int main() { return static_cast<int>(std::string().size()); }" |
        clang++ -stdlib=libc++ -x c++ - -o /dev/null'
    need libgtest-dev test -e /usr/include/gtest/gtest.h
    need libvterm-dev pkg-config --exists vterm
    need groff-base command -v groff
    need man-db command -v man
    # The fuzz targets: clang with libFuzzer and the sanitizers' run-time libraries.
    need clang command -v clang++
    need libclang-rt-dev sh -c 'echo "extern \"C\" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }" |
        clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null'
fi

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing" >&2
    echo "Install them (as root: apt-get install$missing) and run make again." >&2
    exit 1
fi
echo "Installing missing packages:$missing"
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! apt-get install -y --no-install-recommends $missing; then
    apt-get update
    apt-get install -y --no-install-recommends $missing
fi

#!/bin/sh
# Installs the Debian packages the build and the tests need, if any is missing.
set -eu

missing=""
need() { # need <package> <test command...>
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}
need cmake command -v cmake
need g++ command -v g++
need make command -v make
need pkg-config command -v pkg-config
need libncurses-dev pkg-config --exists ncursesw
need libgtest-dev test -e /usr/include/gtest/gtest.h
need libvterm-dev pkg-config --exists vterm
# The fuzz targets: clang with libFuzzer and the sanitizers' run-time libraries.
need clang command -v clang++
need libclang-rt-dev sh -c 'echo "extern \"C\" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }" |
    clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null'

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

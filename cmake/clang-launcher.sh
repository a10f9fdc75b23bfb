#!/bin/sh
# Compiles or links with clang++ what CMake would give to the project's C++
# compiler: the sanitized editor and the fuzz targets are built with clang,
# whose libFuzzer they use, while the rest of the build stays on g++. The
# first argument (the project's compiler) is dropped; the options are common
# to both compilers.
shift
exec "${PELLOMAR_CLANG:-clang++}" "$@"

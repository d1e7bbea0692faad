#!/bin/sh
# Installs what is missing, builds the game in Release (its resources are
# generated as part of the build) and starts it. CMake configures the build
# folder only when it has no build files yet; after that the build step
# re-runs CMake itself whenever a CMakeLists.txt changes.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ] || [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --target dunehop
exec build/bin/dunehop "$@"

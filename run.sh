#!/bin/sh
# Installs what is missing, builds the game in Release (its resources are
# generated as part of the build) and starts it.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target dunehop
exec build/bin/dunehop "$@"

#!/bin/sh
# Installs what is missing, builds the sanitizer test build and runs every test headless.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS=-Werror -DCMAKE_C_FLAGS=-Werror
cmake --build build-test
exec ctest --test-dir build-test --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Builds the two programs for release in build-release and makes the Debian package
# build-release/ondrel_1.0-1_amd64.deb of them. usage: package.sh [cmake options...]
# Install it with: sudo apt-get install ./build-release/ondrel_1.0-1_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's build flags: -O2, hardening (fortified functions, stack protector, read-only
# relocations) and source paths made relative. CMake reads CXXFLAGS and LDFLAGS when it first
# configures; the release type adds only NDEBUG, not its own -O3.
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"

# Only what the package holds is built; the install step that cpack runs builds nothing more.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DONDREL_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "$@" >/dev/null
cmake --build build-release -j"$(nproc)" --target ondrel ondrel-cli ondrel-data
(cd build-release && cpack -G DEB >/dev/null)
echo "package: build-release/ondrel_1.0-1_amd64.deb"

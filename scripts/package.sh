#!/usr/bin/env bash
# Makes the Debian package: installs the packaging set, builds in Release mode with Debian's build
# flags in build-package/, makes the .deb with cpack, puts it into build/ and checks it with lintian
# (fails on any error or warning; informational tags are shown).
#   scripts/package.sh
#   apt install ./build/vantorel_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"

"$root/scripts/bootstrap.sh" --packaging

# Debian's flags: optimisation, fortified functions, stack protector, read-only relocations bound at
# start, position-independent programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Stripping as Debian strips: no symbols, and no compiler notes (.comment, .note).
mkdir -p "$build"
cat >"$build/strip" <<'STRIP'
#!/bin/sh
exec strip --remove-section=.comment --remove-section=.note "$@"
STRIP
chmod +x "$build/strip"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_STRIP="$build/strip" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j2 -- --quiet | { grep -v "^ninja: no work to do" || true; }

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package" >/dev/null
deb=$(ls "$build"/package/vantorel_*.deb)
mkdir -p "$root/build"
rm -f "$root"/build/vantorel_*.deb
cp "$deb" "$root/build/"
deb="$root/build/$(basename "$deb")"
echo "package: $deb"

echo "lintian:"
lintian --display-info --fail-on error,warning "$deb"
echo "lintian: no error, no warning"

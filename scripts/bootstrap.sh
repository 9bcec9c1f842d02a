#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need (only those missing), then
# configures and builds. Quiet when everything is already there.
#   scripts/bootstrap.sh                 plain build in build/
#   scripts/bootstrap.sh --sanitize      engine and batch layers with ASan+UBSan in build-asan/
#   scripts/bootstrap.sh --packages-only
#   scripts/bootstrap.sh --packaging     also the packaging set and debian/control's build
#                                        dependencies (for scripts/package.sh); builds nothing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}

packages=(
  # build (scdoc: the manual pages; lrelease of qt6-l10n-tools and gettext's msgfmt: the translations)
  cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libdeflate-dev libzopfli-dev libglib2.0-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev scdoc qt6-l10n-tools gettext
  # the toolkit's own texts in the shipped languages
  qt6-translations-l10n
  # tests (xvfb and xauth: a real X server for the window; a CJK font: the windows in Japanese and Chinese;
  # openssl: the certificate of the HTTPS server that serves the window's dropped addresses; libxcb:
  # the X server's view of the window; nlohmann-json: a reader of the headless tool's reports)
  libgtest-dev libgmock-dev pngcheck libgif-dev dbus dbus-bin desktop-file-utils appstream man-db
  clang libclang-rt-14-dev bash-completion xvfb xauth fonts-wqy-microhei openssl libxcb1-dev nlohmann-json3-dev
  # the browsers that judge the animated PNG files and the whole frames (test_apng_browser)
  chromium firefox-esr
)
if [ "$mode" = "--packaging" ]; then
  # dpkg-buildpackage with debhelper, and the packages' checks
  packages+=(dpkg-dev debhelper build-essential lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$mode" = "--packaging" ] && ! dpkg-checkbuilddeps "$root/debian/control" 2>/dev/null; then
  echo "bootstrap: installing the build dependencies of debian/control"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get build-dep -y -qq "$root" >/dev/null
fi
[ "$mode" = "--packages-only" ] || [ "$mode" = "--packaging" ] && exit 0

if [ "$mode" = "--sanitize" ]; then
  build="$root/build-asan"
  flags=(-DVANTOREL_SANITIZE=ON -DVANTOREL_ENGINE_ONLY=ON -DCMAKE_BUILD_TYPE=Debug)
else
  build="$root/build"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

if [ ! -f "$build/build.ninja" ]; then
  echo "bootstrap: configuring ${build#"$root"/}/"
  cmake -S "$root" -B "$build" -G Ninja "${flags[@]}" >/dev/null
fi
# Silent when there is nothing to build; otherwise Ninja's progress, a line per step, each as it
# comes (read by the shell: an awk may wait for a full buffer of a pipe before it sees a line).
cmake --build "$build" -j "$(nproc)" | {
  started=0
  while IFS= read -r line; do
    case $line in "ninja: no work to do"* | *"Re-checking globbed directories"*) continue ;; esac
    [ $started -eq 1 ] || { echo "bootstrap: building in ${build#"$root"/}/"; started=1; }
    printf '%s\n' "$line"
  done
}


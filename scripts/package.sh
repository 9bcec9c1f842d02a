#!/usr/bin/env bash
# Makes the Debian packages as Debian builds them, from the files git tracks (as they are in the
# working tree, uncommitted changes included; untracked files are left out):
#   build-package/vantorel_VERSION.orig.tar.xz        the upstream source (no debian/)
#   build-package/vantorel_VERSION-REV.dsc, .debian.tar.xz, _source.changes   the source package
#   build-package/vantorel_VERSION-REV_ARCH.deb         the window program
#   build-package/vantorel-cli_VERSION-REV_ARCH.deb     the headless tool (no Qt)
# The binary packages are built with dpkg-buildpackage -b (the tests run in the build on Qt's
# offscreen platform unless DEB_BUILD_OPTIONS holds nocheck), the source package with -S; lintian
# then checks both .changes files and fails on any error or warning (informational tags are shown).
#   scripts/package.sh
#   sudo apt install ./build-package/vantorel-cli_*.deb ./build-package/vantorel_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-package"

"$root/scripts/bootstrap.sh" --packaging

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
tree="$out/vantorel-$upstream"
git -C "$root" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "package: $root is not a git checkout; the upstream tarball is made with git archive" >&2; exit 1; }

# The working tree's tracked files as a commit of their own (HEAD when nothing is changed).
snapshot=$(git -C "$root" stash create)
snapshot=${snapshot:-HEAD}
rm -rf "$out"
mkdir -p "$out"
echo "package: vantorel_$upstream.orig.tar.xz from $(git -C "$root" rev-parse --short HEAD)$([ "$snapshot" = HEAD ] || echo ' with the uncommitted changes')"
git -C "$root" archive --format=tar --prefix="vantorel-$upstream/" "$snapshot" -- . ':(exclude)debian' |
  xz -6 >"$out/vantorel_$upstream.orig.tar.xz"
tar -C "$out" -xJf "$out/vantorel_$upstream.orig.tar.xz"
git -C "$root" archive --format=tar "$snapshot" -- debian | tar -C "$tree" -x

cd "$tree"
jobs=$(nproc)
echo "package: source package (dpkg-buildpackage -S)"
dpkg-buildpackage -us -uc -S -d >"$out/build-source.log" 2>&1 || { tail -n 40 "$out/build-source.log"; exit 1; }
echo "package: binary packages (dpkg-buildpackage -b, $jobs jobs; the build's log is $out/build-binary.log)"
# The build's steps are shown as they come (debhelper's commands, Ninja's progress with the file
# each step makes, the tests); the whole of it goes to the log.
set +e
dpkg-buildpackage -us -uc -b -J"$jobs" 2>&1 | tee "$out/build-binary.log" | awk '
  /^\[[0-9]+\/[0-9]+\] / {
    made = ""
    for (i = 2; i < NF; i++) if ($i == "-o") { made = $(i + 1); break }
    print $1, (made != "" ? made : substr($0, length($1) + 2, 100)); fflush(); next
  }
  /^   (dh_|debian\/rules)|^ *[0-9]+\/[0-9]+ Test |^[0-9]+% tests passed|^dpkg-buildpackage: info/ { print; fflush() }'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { echo "package: the binary build failed; the end of its log:"; tail -n 60 "$out/build-binary.log"; exit 1; }

cd "$out"
ls -1 "$out"/*.deb "$out"/*.dsc | sed 's/^/package: /'
echo "lintian:"
lintian --display-info --fail-on error,warning "$out"/vantorel_"${version#*:}"_source.changes \
  "$out"/vantorel_"${version#*:}"_"$(dpkg-architecture -q DEB_HOST_ARCH)".changes
echo "lintian: no error, no warning"

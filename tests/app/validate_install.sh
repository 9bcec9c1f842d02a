#!/bin/sh
# Installs the build into a scratch prefix and checks the desktop integration files there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/org.vantorel.Vantorel.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.vantorel.Vantorel.metainfo.xml"

service="$prefix/share/dbus-1/services/org.vantorel.Vantorel.service"
grep -qx "Exec=$prefix/bin/vantorel" "$service" || { echo "bad Exec in $service:"; cat "$service"; exit 1; }
test -x "$prefix/bin/vantorel"
test -f "$prefix/bin/Vantorel.html"
test -f "$prefix/share/icons/hicolor/256x256/apps/org.vantorel.Vantorel.png"
test -f "$prefix/share/icons/hicolor/48x48/apps/org.vantorel.Vantorel.png"
echo "installed files valid"

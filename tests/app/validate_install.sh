#!/bin/sh
# Installs the build into a scratch prefix and checks the desktop integration files, the help page,
# the manual pages and the shell completion there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/org.vantorel.Vantorel.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.vantorel.Vantorel.metainfo.xml"
grep -q '<url type="bugtracker">https://' "$prefix/share/metainfo/org.vantorel.Vantorel.metainfo.xml"

service="$prefix/share/dbus-1/services/org.vantorel.Vantorel.service"
grep -qx "Exec=$prefix/bin/vantorel" "$service" || { echo "bad Exec in $service:"; cat "$service"; exit 1; }
test -x "$prefix/bin/vantorel"
# Nothing but programs in bin/; the help page where the installed program looks for it.
[ "$(ls "$prefix/bin" | tr '\n' ' ')" = "vantorel vantorel-cli " ] || { echo "not only programs in bin/:"; ls "$prefix/bin"; exit 1; }
test -f "$prefix/share/vantorel/Vantorel.html"
for page in vantorel vantorel-cli; do
  man -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null | { ! grep .; } || { echo "$page.1: man reports the above"; exit 1; }
done
test -f "$prefix/share/bash-completion/completions/vantorel-cli"
test -f "$prefix/share/zsh/vendor-completions/_vantorel-cli"
test -f "$prefix/share/icons/hicolor/256x256/apps/org.vantorel.Vantorel.png"
test -f "$prefix/share/icons/hicolor/48x48/apps/org.vantorel.Vantorel.png"
echo "installed files valid"

#!/bin/sh
# Installs the build into a scratch prefix and checks the desktop integration files, the help page,
# the manual pages and the shell completion there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop="$prefix/share/applications/org.vantorel.Vantorel.desktop"
metainfo="$prefix/share/metainfo/org.vantorel.Vantorel.metainfo.xml"
desktop-file-validate "$desktop"
# No warning and no error, only notes.
report=$(appstreamcli validate --no-net --pedantic "$metainfo") || { echo "$report"; exit 1; }
if echo "$report" | grep -q '^[WE]:'; then echo "$report"; exit 1; fi
grep -q '<url type="bugtracker">https://' "$metainfo"

# Both in every shipped language; the metadata shows the screenshots and every way of writing an
# animated GIF.
for lang in de es fr it ja pt_BR zh_CN; do
  grep -q "^Comment\[$lang\]=" "$desktop" || { echo "the desktop entry has no Comment[$lang]"; exit 1; }
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || { echo "the metadata has no summary in $lang"; exit 1; }
done
[ "$(grep -c '<image type="source">https://.*\.png</image>' "$metainfo")" -ge 3 ] || { echo "fewer than 3 screenshots"; exit 1; }
grep -q 'one animated PNG file' "$metainfo" && grep -q 'one PNG file per image' "$metainfo"
for lang in en de es fr it ja pt_BR zh_CN; do
  test -f "$prefix/share/vantorel/translations/vantorel_$lang.qm" || { echo "no translation $lang"; exit 1; }
done
test -f "$prefix/share/vantorel/screenshots/main_window_converting.png"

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

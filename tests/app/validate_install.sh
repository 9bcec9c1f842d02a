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
# The file managers' right-click action on GIF files and folders: Dolphin's service menu, a desktop
# entry with one action, where KIO looks for service menus; Nemo's action, a key file of its own
# (Nemo has no validator: its keys are checked here). Both run vantorel on the selection.
service_menu="$prefix/share/kio/servicemenus/org.vantorel.Vantorel.convert.desktop"
nemo_action="$prefix/share/nemo/actions/vantorel-convert.nemo_action"
desktop-file-validate "$service_menu"
grep -qx 'MimeType=image/gif;inode/directory;' "$service_menu"
grep -qx 'Actions=convertToPng;' "$service_menu"
[ "$(grep -c '^Exec=vantorel -- %F$' "$service_menu")" -eq 2 ] || { echo "$service_menu: no Exec of its action"; exit 1; }
[ "$(sed -n 1p "$nemo_action")" = "[Nemo Action]" ] || { echo "$nemo_action: not a Nemo action"; exit 1; }
for key in 'Name=Convert to PNG with Vantorel' 'Exec=vantorel -- %F' 'Selection=notnone' \
           'Mimetypes=image/gif;inode/directory;' 'Quote=double' 'Dependencies=vantorel;' \
           'Icon-Name=org.vantorel.Vantorel'; do
  grep -qxF "$key" "$nemo_action" || { echo "$nemo_action lacks $key"; exit 1; }
done
# No warning and no error, only notes.
report=$(appstreamcli validate --no-net --pedantic "$metainfo") || { echo "$report"; exit 1; }
if echo "$report" | grep -q '^[WE]:'; then echo "$report"; exit 1; fi
grep -q '<url type="bugtracker">https://' "$metainfo"

# Both in every shipped language; the metadata shows the screenshots and every way of writing an
# animated GIF.
for lang in de es fr it ja pt_BR zh_CN; do
  grep -q "^Comment\[$lang\]=" "$desktop" || { echo "the desktop entry has no Comment[$lang]"; exit 1; }
  for action in "$service_menu" "$nemo_action"; do
    grep -q "^Name\[$lang\]=" "$action" || { echo "$action has no Name[$lang]"; exit 1; }
  done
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
# The help page, and in every language of the window the page that has its first sections.
for page in Vantorel Vantorel.de Vantorel.es Vantorel.fr Vantorel.it Vantorel.ja Vantorel.pt_BR Vantorel.zh_CN; do
  test -f "$prefix/share/vantorel/$page.html" || { echo "no help page $page.html"; exit 1; }
done
for page in vantorel vantorel-cli; do
  man -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null | { ! grep .; } || { echo "$page.1: man reports the above"; exit 1; }
done
test -f "$prefix/share/bash-completion/completions/vantorel-cli"
test -f "$prefix/share/zsh/vendor-completions/_vantorel-cli"
test -f "$prefix/share/icons/hicolor/256x256/apps/org.vantorel.Vantorel.png"
test -f "$prefix/share/icons/hicolor/48x48/apps/org.vantorel.Vantorel.png"
echo "installed files valid"

#!/bin/sh
# The desktop entry, the AppStream metadata and the file managers' actions in every language of
# po/LINGUAS: each text of the files as they are now has a translation there (none missing, none
# fuzzy), so a new text fails here until it is translated.
#   check_desktop_translations.sh SOURCE_DIR
set -eu
source=$1
command -v xgettext >/dev/null 2>&1 && command -v msgcmp >/dev/null 2>&1 ||
  { echo "skipped: xgettext and msgcmp (package gettext) are not installed"; exit 77; }
its=/usr/share/gettext/its/metainfo.its
[ -f "$its" ] || { echo "skipped: $its (package appstream) is missing"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$source"
xgettext --no-location --from-code=UTF-8 -L Desktop -k -kGenericName -kComment -kKeywords \
  -o "$scratch/now.pot" resources/desktop/org.vantorel.Vantorel.desktop.in
xgettext --no-location --from-code=UTF-8 --its="$its" -j -o "$scratch/now.pot" \
  resources/desktop/org.vantorel.Vantorel.metainfo.xml.in
xgettext --no-location --from-code=UTF-8 -L Desktop -k -kName -kComment -j -o "$scratch/now.pot" \
  resources/desktop/org.vantorel.Vantorel.convert.desktop.in resources/desktop/vantorel-convert.nemo_action.in
status=0
for lang in $(cat po/LINGUAS); do
  msgcmp po/"$lang".po "$scratch/now.pot" || { echo "po/$lang.po lacks the texts above"; status=1; }
  report=$(msgfmt --check --statistics -o /dev/null po/"$lang".po 2>&1)
  case "$report" in
    *untranslated*|*fuzzy*) echo "po/$lang.po: $report"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "every text translated in: $(cat po/LINGUAS | tr '\n' ' ')"
exit $status

#!/usr/bin/env bash
# Prints the SHA-256 of every file vantorel-cli writes for the GIF files of a tree, one line a file,
# named below the tree, so that the outputs of two builds can be compared line by line:
#   scripts/output_digests.sh [--cli PROGRAM] TREE [vantorel-cli options...] > digests.txt
# or, with --modes, the digests of every way of writing at once, one file per mode in FOLDER
# (digests-1.txt ... digests-8.txt, and MODES.txt saying which mode each file holds):
#   scripts/output_digests.sh [--cli PROGRAM] --modes FOLDER TREE
#   diff -r BEFORE AFTER          # the two builds' folders: no output means no byte changed
# The outputs go to a scratch folder (removed on every exit); the tree is only read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/build/vantorel-cli"
if [ "${1:-}" = "--cli" ]; then cli=$2; shift 2; fi
modes_folder=""
if [ "${1:-}" = "--modes" ]; then modes_folder=$2; shift 2; fi
usage="usage: $0 [--cli PROGRAM] TREE [options...]
       $0 [--cli PROGRAM] --modes FOLDER TREE"
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
[ -z "$modes_folder" ] || [ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
tree=$(cd "$1" && pwd); shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

digests() {  # vantorel-cli options...
  rm -rf "$scratch/out"
  mkdir "$scratch/out"
  # Failed files are part of what is compared (their outputs are missing), so the status is ignored.
  (cd "$(dirname "$tree")" && "$cli" -q -r -o "$scratch/out" "$@" "$(basename "$tree")") 2>/dev/null || true
  (cd "$scratch/out" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

if [ -z "$modes_folder" ]; then
  digests "$@"
  exit 0
fi

# Every way of writing: the images as stored, with the switches off and damage refused, the animated
# PNG, the whole frames, each of the three in the smallest mode, and interlaced.
modes=("" "-i --no-histogram --no-software --strict" "-a" "-F" "-O" "-a -O" "-F -O" "-i")
mkdir -p "$modes_folder"
echo "digests of $("$cli" --version | head -n 1), scripts/output_digests.sh over $tree" >"$modes_folder/MODES.txt"
for k in "${!modes[@]}"; do
  mode=${modes[k]}
  echo "$((k + 1)): ${mode:-default}" >>"$modes_folder/MODES.txt"
  # shellcheck disable=SC2086  # a mode is a list of options
  digests $mode >"$modes_folder/digests-$((k + 1)).txt"
done

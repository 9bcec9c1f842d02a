#!/usr/bin/env bash
# Prints the SHA-256 of every file vantorel-cli writes for the GIF files of a tree, one line a file,
# named below the tree, so that the outputs of two builds can be compared line by line:
#   scripts/output_digests.sh [--cli PROGRAM] TREE [vantorel-cli options...] > digests.txt
# The outputs go to a scratch folder (removed on every exit); the tree is only read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/build/vantorel-cli"
if [ "${1:-}" = "--cli" ]; then cli=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [--cli PROGRAM] TREE [options...]" >&2; exit 2; }
tree=$(cd "$1" && pwd); shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Failed files are part of what is compared (their outputs are missing), so the status is ignored.
(cd "$(dirname "$tree")" && "$cli" -q -r -o "$scratch" "$@" "$(basename "$tree")") 2>/dev/null || true
(cd "$scratch" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)

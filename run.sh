#!/usr/bin/env bash
# Runs Vantorel: ./run.sh [GIF files]. Installs what the build needs and builds first.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/bootstrap.sh"
exec "$root/build/vantorel" "$@"

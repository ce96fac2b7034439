#!/usr/bin/env bash
# Set up, build and start the program. Extra arguments go to the program (a picture to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/vexlane "$@"

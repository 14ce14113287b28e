#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds and runs every test. GL and
# window tests need a display, so the whole run happens under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir build --output-on-failure -j2 --timeout 900

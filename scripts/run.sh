#!/usr/bin/env bash
# Sets up, builds and runs the tool on the bundled demo project (or on the
# project or package named as the first argument). Without a display the
# tool runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh >/dev/null
if [ $# -eq 0 ]; then set -- demo; fi
# A machine without a sound card still runs the tool, silently.
if [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] && [ -z "${SDL_AUDIODRIVER:-}" ]; then
  export SDL_AUDIODRIVER=dummy
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/tool "$@"
fi
exec build/tool "$@"

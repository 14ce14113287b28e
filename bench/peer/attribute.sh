#!/bin/sh
# Where does our frame time go? Runs the sprite scene with one cost after
# another taken away, each variant alternating with LOVE as the control.
# MSAA and the depth buffer are dropped from the outside (probe/peer_probe.c,
# preloaded); the overlay needs a patched copy of the tool:
#   cp -r <repo> /tmp/peer-exp && cd /tmp/peer-exp && patch -p1 < bench/peer/probe/experiment.patch
#   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVRIX_TESTS=OFF -DTAVRIX_BENCH=OFF
#   cmake --build build -j2 --target tool
# Usage: attribute.sh <patched tool> [count] [runs] [out dir] [variant...]
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
TOOL=$1
COUNT=${2:-10000}
RUNS=${3:-2}
OUT=${4:-/tmp/peer-attribute}
shift $(($# < 4 ? $# : 4))
ONLY="$*"
mkdir -p "$OUT"
make -s -C "$HERE/probe"
PROBE="LD_PRELOAD=$HERE/probe/libpeerprobe.so"
variant() {
    name=$1
    shift
    case " ${ONLY:-$name} " in *" $name "*) ;; *) return 0 ;; esac
    echo "== $name"
    python3 "$HERE/run.py" --tool "$TOOL" --runs "$RUNS" --counts "$COUNT" --skip-reload \
        --json "$OUT/$name.json" "$@" | grep '^|'
}
variant as-is
variant love-msaa4 --msaa 4
variant no-msaa --ours-env "$PROBE" --ours-env PEER_PROBE_NO_MSAA=1
variant no-msaa-depth --ours-env "$PROBE" --ours-env PEER_PROBE_NO_MSAA=1 --ours-env PEER_PROBE_NO_DEPTH=1
variant no-msaa-depth-overlay --ours-env "$PROBE" --ours-env PEER_PROBE_NO_MSAA=1 \
    --ours-env PEER_PROBE_NO_DEPTH=1 --ours-env PEER_EXP_NO_OVERLAY=1

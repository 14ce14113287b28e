#!/usr/bin/env python3
"""Where the tool's CPU goes while it runs the sprite scene, by perf sampling.

Starts the tool on the sprite scene (N sprites) on a private Xvfb, waits for
the first frame and a warm-up, samples the running process with
`perf record --call-graph dwarf` for a while, and sorts the samples: by
thread (main thread, llvmpipe rasterizer threads, others) and, for the main
thread, by what it was doing (game update, game render, GL draw, overlay,
buffer swap, ...), as milliseconds of CPU per frame.

Usage: profile.py [--tool PATH] [--count 10000] [--seconds 8] [--ours-env NAME=VALUE]...
"""
import argparse
import collections
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run as bench  # noqa: E402

SAMPLE_HZ = 1000

# First match wins, so more specific frames come first.
MAIN_THREAD_KINDS = [
    ("buffer swap (SDL_GL_SwapWindow)", ("SDL_GL_SwapWindow",)),
    ("overlay (ImGui)", ("COverlay", "ImGui", "startOverlayFrame", "renderOverlay")),
    ("GL draw of the game's lists (CRendererGL::draw)", ("CRendererGL::draw",)),
    ("game render: Lua + canvas (CLuaGame::render)", ("CLuaGame::render",)),
    ("game update: Lua (CLuaGame::update)", ("CLuaGame::update",)),
    ("clear (CRendererGL::clear)", ("CRendererGL::clear",)),
    ("event polling", ("pollEvents", "SDL_PumpEvents", "SDL_PollEvent")),
    ("sleep", ("sleepMilliseconds", "nanosleep")),
]


def classify_main(stack):
    for kind, needles in MAIN_THREAD_KINDS:
        if any(needle in frame for frame in stack for needle in needles):
            return kind
    return "other"


def read_samples(script_text):
    """Yields (thread name, tid, [frames innermost first]) per sample."""
    for block in script_text.split("\n\n"):
        lines = [line.strip() for line in block.strip().split("\n") if line.strip()]
        if not lines:
            continue
        head = lines[0].split()
        yield head[0], int(head[1]), [" ".join(line.split()[1:]) for line in lines[1:]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", default=os.path.join(bench.SOURCE_DIR, "build-peer", "tool"))
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seconds", type=float, default=8.0)
    parser.add_argument("--ours-env", action="append", default=[], metavar="NAME=VALUE")
    options = parser.parse_args()
    options.tool = os.path.abspath(options.tool)
    options.ours_env = dict(item.split("=", 1) for item in options.ours_env)

    display = bench.Display()
    work = tempfile.mkdtemp(prefix="peer-profile-")
    data = os.path.join(work, "perf.data")
    try:
        run = bench.start_sprites("ours", options.count, work, options, display.name, display.process.pid)
        try:
            run.wait_for("FIRST_RENDER", 1)
            time.sleep(bench.WARM_UP_SECONDS)
            marks_before = len(run.marks)
            perf = subprocess.Popen(["perf", "record", "-q", "-F", str(SAMPLE_HZ), "--call-graph", "dwarf,32768",
                                     "-p", str(run.process.pid), "-o", data],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(options.seconds)
            perf.send_signal(signal.SIGINT)
            perf.wait()
            window = run.marks[marks_before:]
        finally:
            run.stop()
        frames = window[-1][2] - window[0][2] if len(window) >= 2 else 0
        ticks = window[-1][3] - window[0][3] if len(window) >= 2 else 0
        script = subprocess.run(["perf", "script", "-i", data, "-F", "comm,tid,ip,sym"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True).stdout
        threads, main_kinds = collections.Counter(), collections.Counter()
        for name, tid, stack in read_samples(script):
            if tid == run.process.pid:
                threads["main thread"] += 1
                main_kinds[classify_main(stack)] += 1
            elif name.startswith("llvmpipe"):
                threads["llvmpipe rasterizer threads"] += 1
            else:
                threads["other threads (" + name + ")"] += 1
        # Frames are counted over the sampled window's marks; the window is
        # a little shorter than the sampling, so per-frame figures are a
        # slight overestimate, the same for every row.
        per_frame = 1000.0 / SAMPLE_HZ / frames if frames else float("nan")
        print("%d sprites, %d frames and %d ticks in the sampled window (%.1f ticks per frame)" %
              (options.count, frames, ticks, ticks / frames if frames else float("nan")))
        print("\n| thread | CPU ms per frame | share |\n|---|---|---|")
        total = sum(threads.values())
        for kind, count in threads.most_common():
            print("| %s | %.2f | %.0f%% |" % (kind, count * per_frame, 100.0 * count / total))
        print("\n| main thread doing | CPU ms per frame | share of main |\n|---|---|---|")
        main_total = sum(main_kinds.values())
        for kind, count in main_kinds.most_common():
            print("| %s | %.2f | %.0f%% |" % (kind, count * per_frame, 100.0 * count / main_total))
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

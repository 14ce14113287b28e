#!/usr/bin/env python3
"""Long run: records a short session on the demo project, then replays it with
F1 held (three times real speed) for a long simulated time, reading the tool's
memory (RSS) and the game's tick count as it goes.

    xvfb-run -a -s "-screen 0 1280x800x24" bench/longrun/longrun.py [minutes of real time]

The demo project gets a probe appended to its main.lua that logs the game's
tick count and the simulated time every simulated minute, and flags any tick
whose time is not exactly its number of ticks / 60.
"""
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from tooltest import ToolRun, find_tool_window, xdotool  # noqa: E402

PROBE = r"""
local probedUpdate = update
local firstTime
function update(time, dt)
    if probedUpdate then probedUpdate(time, dt) end
    local ticks = tavrix.ticks()
    firstTime = firstTime or time - 1 / 60
    -- Simulated time must stay exactly on the tick grid however long the run.
    local expected = firstTime + ticks / 60
    if math.abs(time - expected) > 1e-3 * math.max(1, expected / 3600) then
        print(string.format("probe: tick %d has time %.6f, expected %.6f", ticks, time, expected))
    end
    if ticks % 3600 == 0 then
        print(string.format("probe: tick %d time %.3f lua %d KB", ticks, time, collectgarbage("count")))
    end
end
"""


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 20.0
    work = tempfile.mkdtemp(prefix="tavrix-longrun-")
    shutil.copytree(os.path.join(HERE, "..", "..", "projects", "demo"), os.path.join(work, "projects", "demo"))
    with open(os.path.join(work, "projects", "demo", "main.lua"), "a") as script:
        script.write(PROBE)

    record = ToolRun(["demo", "-record"], work)
    window = find_tool_window()
    record.wait_for_line(lambda line: "demo started" in line, timeout=120)
    xdotool("windowfocus", "--sync", window)
    for key in ["Right", "space", "Left", "Up", "space"]:
        xdotool("keydown", key)
        time.sleep(0.4)
        xdotool("keyup", key)
    xdotool("mousemove", "--window", window, 200, 150)
    xdotool("mousedown", 1)
    time.sleep(0.3)
    xdotool("mouseup", 1)
    record.stop()

    play = ToolRun(["demo", "-play"], work)
    window = find_tool_window()
    play.wait_for_line(lambda line: "demo started" in line, timeout=120)
    xdotool("windowfocus", "--sync", window)
    xdotool("keydown", "F1")
    start = time.time()
    samples = [(0.0, rss_kb(play.process.pid))]
    while time.time() - start < minutes * 60:
        time.sleep(30)
        samples.append((time.time() - start, rss_kb(play.process.pid)))
    xdotool("keyup", "F1")
    elapsed = time.time() - start
    play.stop()

    probes = [line for line in play.output() if "probe:" in line]
    off_grid = [line for line in probes if "expected" in line]
    print("real time with F1 held: %.0f s" % elapsed)
    print("RSS at start %d KB, after 1 min %d KB, at end %d KB, peak sample %d KB" %
          (samples[0][1], samples[min(2, len(samples) - 1)][1], samples[-1][1], max(s[1] for s in samples)))
    print("last probe:", probes[-1] if probes else "none")
    print("ticks off the grid:", len(off_grid))
    for line in off_grid[:5]:
        print("  ", line)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

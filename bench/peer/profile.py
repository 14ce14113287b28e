#!/usr/bin/env python3
"""Where the tool's CPU goes while it runs the sprite scene: /proc and perf.

Starts the tool on the sprite scene (N sprites) on a private Xvfb, waits for
the first frame and a warm-up, samples the running process with
`perf record --call-graph dwarf` for a while, and sorts the samples: by
thread (main thread, llvmpipe rasterizer threads, others) and, for the main
thread, by the step of the frame loop it was in (what CMainLoop::runFrame
called: game ticks, game render, overlay, buffer swap, ...), as
milliseconds of CPU per frame.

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

def classify_main(stack):
    """The step of the frame loop a main-thread sample fell in: the function
    that CMainLoop::runFrame called, or how it was reached otherwise."""
    for index, frame in enumerate(stack):
        if "CMainLoop::runFrame" in frame:
            if index == 0:
                return "CMainLoop::runFrame itself"
            callee = stack[index - 1].split("+")[0]
            # Ticks and the game's render: one level deeper says more.
            if any(name in callee for name in ("runTicks", "renderGame")) and index >= 2:
                callee += " > " + stack[index - 2].split("+")[0]
            if "CLuaGame::render" in callee:
                drawing = any("CRendererGL::draw" in f for f in stack[:index])
                callee += " > " + ("CRendererGL::draw (GL upload and draw)" if drawing else "Lua and canvas")
            return callee
    if any("runTool" in frame for frame in stack):
        return "runTool, outside the frame loop"
    return "stack not unwound to the frame loop"


def thread_cpu(pid):
    """CPU seconds per thread name, main thread apart, from /proc."""
    found = collections.Counter()
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as handle:
                name = handle.read().strip()
            seconds = bench.cpu_seconds("/proc/%d/task/%s/stat" % (pid, tid))
        except OSError:
            continue
        found[thread_kind(int(tid), name, pid)] += seconds
    return found


def thread_kind(tid, name, pid):
    if tid == pid:
        return "main thread"
    if name.startswith("llvmpipe"):
        return "llvmpipe rasterizer threads"
    return "other threads (" + name + ")"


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
            cpu_before = thread_cpu(run.process.pid)
            perf = subprocess.Popen(["perf", "record", "-q", "-F", str(SAMPLE_HZ), "--call-graph", "dwarf,32768",
                                     "-p", str(run.process.pid), "-o", data],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(options.seconds)
            cpu_after = thread_cpu(run.process.pid)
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
            threads[thread_kind(tid, name, run.process.pid)] += 1
            if tid == run.process.pid:
                main_kinds[classify_main(stack)] += 1
        # CPU per thread comes from /proc (perf loses samples when its
        # buffers fill with stacks); the samples only split the main thread's
        # time between what it was doing.
        seconds = window[-1][0] - window[0][0] if len(window) >= 2 else float("nan")
        print("%d sprites: %d frames and %d ticks in %.1f s (%.1f fps, %.1f ticks per frame), %d samples" %
              (options.count, frames, ticks, seconds, frames / seconds, ticks / frames if frames else float("nan"),
               sum(threads.values())))
        cpu = {kind: cpu_after[kind] - cpu_before.get(kind, 0.0) for kind in cpu_after}
        per_frame = lambda value: 1000.0 * value / frames if frames else float("nan")  # noqa: E731
        total = sum(cpu.values())
        print("\n| thread (CPU from /proc) | CPU ms per frame | share |\n|---|---|---|")
        for kind, value in sorted(cpu.items(), key=lambda item: -item[1]):
            print("| %s | %.2f | %.0f%% |" % (kind, per_frame(value), 100.0 * value / total if total else 0))
        print("\n| main thread doing (perf samples) | CPU ms per frame | share of main |\n|---|---|---|")
        main_total = sum(main_kinds.values())
        main_cpu = cpu.get("main thread", 0.0)
        for kind, count in main_kinds.most_common():
            print("| %s | %.2f | %.0f%% |" % (kind, per_frame(main_cpu * count / main_total), 100.0 * count / main_total))
    finally:
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Side by side: the Tavrix tool (A, "ours") against LOVE 11.4 (B, "love").

Both run the same scenes on one Xvfb started here, alternately (A B, then
B A, so drifting machine load falls on both alike), and are stopped with
SIGTERM. What is measured, from the outside:

- start-up: from spawning the process to the arrival of the line the
  scene prints in its first render call (the swap that presents that
  frame follows the call);
- frames per second and CPU time per frame: the scenes print
  "MARK <frames> <ticks>" every 30 ticks; when a mark arrives, the
  process's CPU time (utime + stime of all its threads, /proc/<pid>/stat),
  its main thread's and the X server's are read. Over the marks of the
  `--seconds` that follow a warm-up after the first frame,
  fps = frames / seconds and CPU per frame = CPU seconds / frames;
- peak memory: VmHWM from /proc/<pid>/status just before SIGTERM;
- reload: the demo game; from just before `xdotool key r` is spawned to
  the arrival of the next first-render line (ours: R reloads the game;
  LOVE: the key calls love.event.quit("restart")).

Usage: run.py [--tool PATH] [--runs 5] [--seconds 10] [--counts 1000,10000,50000]
              [--reloads 5] [--reload-runs 2] [--msaa 0] [--ours-env NAME=VALUE]...
              [--skip-sprites] [--skip-reload] [--json FILE]
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.dirname(os.path.dirname(HERE))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
WARM_UP_SECONDS = 2.0
WAIT_SECONDS = 120.0

RELOAD_HOOK = """
-- Added by bench/peer/run.py: say when the first frame has been drawn.
do
    local gameRender, first = render, true
    function render(...)
        gameRender(...)
        if first then
            first = false
            print("FIRST_RENDER")
        end
    end
end
"""


def cpu_seconds(stat_path):
    """utime + stime from a /proc stat file, in seconds."""
    with open(stat_path) as handle:
        fields = handle.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def process_and_main_thread_cpu(pid):
    """CPU seconds of the whole process (all threads) and of its main thread."""
    return cpu_seconds("/proc/%d/stat" % pid), cpu_seconds("/proc/%d/task/%d/stat" % (pid, pid))


def peak_rss_megabytes(pid):
    with open("/proc/%d/status" % pid) as handle:
        for line in handle:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Run:
    """A started program; its output lines are timestamped on arrival."""

    def __init__(self, command, cwd, env, server_pid=None):
        self.server_pid = server_pid
        self.lines = []  # (time, text)
        self.marks = []  # (time, (process cpu s, main thread cpu s, X server cpu s), frames, ticks)
        self._changed = threading.Condition()
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace", bufsize=1)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for raw in self.process.stdout:
            now = time.monotonic()
            text = raw.rstrip("\n")
            # Ours prefixes script output with "[MESSAGE]: ".
            text = text[len("[MESSAGE]: "):] if text.startswith("[MESSAGE]: ") else text
            mark = None
            if text.startswith("MARK "):
                try:
                    frames, ticks = (int(v) for v in text.split()[1:3])
                    cpu = process_and_main_thread_cpu(self.process.pid)
                    server = cpu_seconds("/proc/%d/stat" % self.server_pid) if self.server_pid else 0.0
                    mark = (now, cpu + (server,), frames, ticks)
                except (ValueError, OSError):
                    mark = None
            with self._changed:
                self.lines.append((now, text))
                if mark:
                    self.marks.append(mark)
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def count(self, text):
        with self._changed:
            return sum(1 for _, line in self.lines if line == text)

    def wait_for(self, text, occurrence, timeout=WAIT_SECONDS):
        """Arrival time of the occurrence-th line equal to text (1-based)."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                hits = [t for t, line in self.lines if line == text]
                if len(hits) >= occurrence:
                    return hits[occurrence - 1]
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    tail = "\n".join(line for _, line in self.lines[-15:])
                    raise RuntimeError("no line %r #%d; last output:\n%s" % (text, occurrence, tail))
                self._changed.wait(min(left, 0.5))

    def stop(self):
        peak = peak_rss_megabytes(self.process.pid) if self.process.poll() is None else float("nan")
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        self._reader.join(timeout=5)
        return peak, code


class Display:
    """A private Xvfb the size the brief asks for."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                         "-nolisten", "tcp"], pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as handle:
            self.name = ":" + handle.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def environment(display, extra=None):
    env = dict(os.environ)
    env.update({"DISPLAY": display, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": os.devnull,
                # LOVE plays through OpenAL; its null back end stands in for a sound card.
                "ALSOFT_DRIVERS": "null"})
    env.update(extra or {})
    return env


def write_json(path, data):
    with open(path, "w") as handle:
        json.dump(data, handle, indent=2)


# --- sprite scene -------------------------------------------------------------

def start_sprites(kind, count, work, options, display, server_pid):
    """Copies the scene into `work`, with the one sprite both scenes draw, and starts it."""
    if kind == "ours":
        scene = os.path.join(work, "projects", "sprites")
        shutil.copytree(os.path.join(HERE, "ours", "projects", "sprites"), scene)
        shutil.copy(os.path.join(HERE, "sprite.png"), scene)
        manifest_path = os.path.join(scene, "sprites.mproject")
        with open(manifest_path) as handle:
            manifest = json.load(handle)
        manifest["meta"]["count"] = count
        write_json(manifest_path, manifest)
        return Run([options.tool, "sprites"], work, environment(display, options.ours_env), server_pid)
    scene = os.path.join(work, "sprites")
    shutil.copytree(os.path.join(HERE, "love", "sprites"), scene)
    shutil.copy(os.path.join(HERE, "sprite.png"), scene)
    extra = {"BENCH_COUNT": str(count), "BENCH_MSAA": str(options.msaa)}
    return Run(["love", scene], work, environment(display, extra), server_pid)


def measure_sprites(kind, count, options, display, server_pid):
    work = tempfile.mkdtemp(prefix="peer-%s-" % kind)
    try:
        run = start_sprites(kind, count, work, options, display, server_pid)
        try:
            first = run.wait_for("FIRST_RENDER", 1)
            time.sleep(max(0.0, first + WARM_UP_SECONDS + options.seconds - time.monotonic()))
        finally:
            peak, code = run.stop()
        marks = [m for m in run.marks if m[0] >= first + WARM_UP_SECONDS]
        result = {"kind": kind, "count": count, "startup_s": first - run.started, "peak_mb": peak,
                  "exit": code}
        if len(marks) >= 2:
            (t0, c0, f0, k0), (t1, c1, f1, k1) = marks[0], marks[-1]
            frames = f1 - f0
            cpu, main_cpu, server_cpu = (c1[i] - c0[i] for i in range(3))
            per_frame = (lambda seconds: 1000.0 * seconds / frames) if frames else (lambda seconds: float("nan"))
            result.update({"seconds": t1 - t0, "frames": frames, "fps": frames / (t1 - t0),
                           "cpu_per_frame_ms": per_frame(cpu), "main_thread_cpu_per_frame_ms": per_frame(main_cpu),
                           "other_threads_cpu_per_frame_ms": per_frame(cpu - main_cpu),
                           "xserver_cpu_per_frame_ms": per_frame(server_cpu),
                           "cpu_share": cpu / (t1 - t0), "tick_rate": (k1 - k0) / (t1 - t0),
                           "ticks_per_frame": (k1 - k0) / frames if frames else float("nan")})
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- reload -------------------------------------------------------------------

def lua_value(value):
    if isinstance(value, str):
        return '"%s"' % value.replace("\\", "\\\\").replace('"', '\\"')
    return repr(value)


def lua_table(entries):
    return "{ " + ", ".join("[%s] = %s" % (lua_value(k), lua_value(v)) for k, v in entries.items()) + " }"


def prepare_demo(kind, work):
    demo = os.path.join(SOURCE_DIR, "projects", "demo")
    if kind == "ours":
        project = os.path.join(work, "projects", "demo")
        shutil.copytree(demo, project)
        with open(os.path.join(project, "main.lua"), "a") as handle:
            handle.write(RELOAD_HOOK)
        return None
    game = os.path.join(work, "lovedemo")
    os.makedirs(game)
    for name in ("main.lua", "conf.lua"):
        shutil.copy(os.path.join(HERE, "love", "demo", name), game)
    shutil.copy(os.path.join(demo, "main.lua"), os.path.join(game, "game.lua"))
    with open(os.path.join(demo, "demo.mproject")) as handle:
        manifest = json.load(handle)
    for name, path in manifest["scripts"].items():
        if name != "main":
            shutil.copy(os.path.join(demo, path), os.path.join(game, name + ".lua"))
    for section in ("textures", "sounds"):
        for path in manifest[section].values():
            os.makedirs(os.path.dirname(os.path.join(game, path)), exist_ok=True)
            shutil.copy(os.path.join(demo, path), os.path.join(game, path))
    with open(os.path.join(game, "assets.lua"), "w") as handle:
        handle.write("return { textures = %s, sounds = %s, meta = %s }\n" % (
            lua_table(manifest["textures"]), lua_table(manifest["sounds"]), lua_table(manifest["meta"])))
    return game


def find_window(title, env, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True, env=env).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("no window titled " + title)


def measure_reloads(kind, options, display):
    work = tempfile.mkdtemp(prefix="peer-reload-%s-" % kind)
    env = environment(display, {"BENCH_MSAA": str(options.msaa)})
    try:
        game = prepare_demo(kind, work)
        if kind == "ours":
            env.update(options.ours_env)
        command = [options.tool, "demo"] if kind == "ours" else ["love", game]
        title = "Tavrix" if kind == "ours" else "LOVE demo"
        run = Run(command, work, env)
        times = []
        try:
            first = run.wait_for("FIRST_RENDER", 1)
            startup = first - run.started
            time.sleep(WARM_UP_SECONDS)
            for _ in range(options.reloads):
                # LOVE may make a new window on restart: look it up each time.
                window = find_window(title, env)
                subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, env=env)
                seen = run.count("FIRST_RENDER")
                pressed = time.monotonic()
                subprocess.run(["xdotool", "key", "r"], check=True, env=env)
                times.append(run.wait_for("FIRST_RENDER", seen + 1) - pressed)
                time.sleep(1.0)
        finally:
            peak, code = run.stop()
        return {"kind": kind, "startup_s": startup, "reload_s": times, "peak_mb": peak, "exit": code}
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- report -------------------------------------------------------------------

def median_of(results, key):
    values = [r[key] for r in results if key in r and r[key] == r[key]]
    return statistics.median(values) if values else float("nan")


def ratio(a, b):
    return a / b if b else float("nan")


SPRITE_METRICS = [("cpu_per_frame_ms", "CPU per frame (ms)"),
                  ("main_thread_cpu_per_frame_ms", "- of it main thread (ms)"),
                  ("other_threads_cpu_per_frame_ms", "- of it other threads, mostly llvmpipe (ms)"),
                  ("xserver_cpu_per_frame_ms", "Xvfb's CPU per frame, not counted above (ms)"),
                  ("fps", "frames per second"),
                  ("ticks_per_frame", "ticks run per frame"),
                  ("startup_s", "start to first frame (s)"), ("peak_mb", "peak memory (MB)"),
                  ("cpu_share", "CPU s per wall s")]


def report(sprites, reloads, out):
    if sprites:
        out.write("| sprites | metric | ours (median) | LOVE (median) | ours/LOVE | runs |\n")
        out.write("|---|---|---|---|---|---|\n")
        for count in sorted({r["count"] for r in sprites}):
            ours = [r for r in sprites if r["count"] == count and r["kind"] == "ours"]
            love = [r for r in sprites if r["count"] == count and r["kind"] == "love"]
            for key, label in SPRITE_METRICS:
                a, b = median_of(ours, key), median_of(love, key)
                out.write("| %d | %s | %.3f | %.3f | %.2f | %d+%d |\n" % (count, label, a, b, ratio(a, b),
                                                                       len(ours), len(love)))
    if reloads:
        out.write("\n| demo game | ours (median) | LOVE (median) | ours/LOVE | samples |\n|---|---|---|---|---|\n")
        for key, label in (("reload_s", "R to new game's first frame (s)"), ("startup_s", "start to first frame (s)"),
                           ("peak_mb", "peak memory (MB)")):
            def values(kind):
                found = []
                for r in reloads:
                    if r["kind"] == kind:
                        found += r[key] if isinstance(r[key], list) else [r[key]]
                return found
            a, b = values("ours"), values("love")
            ma = statistics.median(a) if a else float("nan")
            mb = statistics.median(b) if b else float("nan")
            out.write("| %s | %.3f | %.3f | %.2f | %d+%d |\n" % (label, ma, mb, ratio(ma, mb), len(a), len(b)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", default=os.path.join(SOURCE_DIR, "build-peer", "tool"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=8.0, help="measured seconds after the warm-up")
    parser.add_argument("--counts", default="1000,10000,50000")
    parser.add_argument("--reloads", type=int, default=5)
    parser.add_argument("--reload-runs", type=int, default=2)
    parser.add_argument("--msaa", type=int, default=0, help="LOVE's MSAA samples (ours asks for 4)")
    parser.add_argument("--ours-env", action="append", default=[], metavar="NAME=VALUE",
                        help="extra environment for ours only, e.g. LD_PRELOAD=probe/libpeerprobe.so")
    parser.add_argument("--skip-sprites", action="store_true")
    parser.add_argument("--skip-reload", action="store_true")
    parser.add_argument("--json", help="write every single result here")
    parser.add_argument("--report", metavar="FILE", help="only print the tables of a --json file")
    options = parser.parse_args()
    if options.report:
        with open(options.report) as handle:
            saved = json.load(handle)
        report(saved["sprites"], saved["reloads"], sys.stdout)
        return
    options.tool = os.path.abspath(options.tool)
    options.ours_env = dict(item.split("=", 1) for item in options.ours_env)

    display = Display()
    sprites, reloads = [], []
    try:
        if not options.skip_sprites:
            for count in [int(c) for c in options.counts.split(",")]:
                for index in range(options.runs):
                    for kind in (("ours", "love") if index % 2 == 0 else ("love", "ours")):
                        result = measure_sprites(kind, count, options, display.name, display.process.pid)
                        print(json.dumps(result), flush=True)
                        sprites.append(result)
        if not options.skip_reload:
            for index in range(options.reload_runs):
                for kind in (("ours", "love") if index % 2 == 0 else ("love", "ours")):
                    result = measure_reloads(kind, options, display.name)
                    print(json.dumps(result), flush=True)
                    reloads.append(result)
    finally:
        display.close()
        if options.json:
            write_json(options.json, {"sprites": sprites, "reloads": reloads, "msaa_love": options.msaa,
                                      "ours_env": options.ours_env})
    report(sprites, reloads, sys.stdout)


if __name__ == "__main__":
    main()

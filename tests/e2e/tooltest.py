"""Runs the built tool in scratch folders and reads what it prints."""
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

TOOL = os.environ.get("TAVRIX_TOOL", "")
SOURCE_DIR = os.environ.get("TAVRIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def tool_env(extra=None):
    env = dict(os.environ)
    # No sound card on test machines: SDL's disk driver stands in for one.
    env.setdefault("SDL_AUDIODRIVER", "disk")
    env.setdefault("SDL_DISKAUDIOFILE", os.devnull)
    env.setdefault("SDL_DISKAUDIODELAY", "11")
    # Under AddressSanitizer the GL driver and X libraries leave allocations at
    # exit whose stacks can't be unwound (or suppressed by library); the unit
    # tests check our own code for leaks, these runs check everything else.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    if extra:
        env.update(extra)
    return env


class ToolRun:
    """The tool started in the background; its output is collected line by line."""

    def __init__(self, args, cwd, env=None):
        self.lines = []
        self._lock = threading.Lock()
        self.process = subprocess.Popen([TOOL] + list(args), cwd=cwd, env=tool_env(env),
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, errors="replace")
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self.lines.append(line.rstrip("\n"))

    def output(self):
        with self._lock:
            return list(self.lines)

    def wait_for_line(self, predicate, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for line in self.output():
                if predicate(line):
                    return line
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError("no expected line; output was:\n" + "\n".join(self.output()))

    def stop(self, timeout=30):
        """Ends the tool as a window close would (SIGTERM becomes SDL_QUIT)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise
        self._reader.join(timeout=5)
        self.process.stdout.close()
        return code


def run_to_end(args, cwd, env=None, timeout=60):
    """Runs the tool to its own end; returns (exit code, lines)."""
    result = subprocess.run([TOOL] + list(args), cwd=cwd, env=tool_env(env), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace", timeout=timeout)
    return result.returncode, result.stdout.splitlines()


class ScratchTestCase(unittest.TestCase):
    """Each test gets an empty working folder."""

    def setUp(self):
        self.assertTrue(TOOL and os.path.exists(TOOL), "TAVRIX_TOOL must name the built tool")
        self.work = tempfile.mkdtemp(prefix="tavrix-e2e-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.work, *parts)

    def write(self, relative, data):
        full = self.path(relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(full, mode) as handle:
            handle.write(data)
        return full

    def copy_demo_project(self):
        shutil.copytree(os.path.join(SOURCE_DIR, "projects", "demo"), self.path("projects", "demo"))


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.strip()


def find_tool_window(timeout=30):
    """The id of the window titled exactly "Tavrix"."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Tavrix$"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise AssertionError("no window titled Tavrix")


def window_geometry(window):
    """(x, y, width, height) of a window on the screen."""
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def window_pixel(window, x, y):
    """The (r, g, b) the window shows at (x, y), read off a screenshot."""
    shot = subprocess.run("xwd -silent -id %s | convert xwd:- -crop 1x1+%d+%d -depth 8 rgb:-" % (window, x, y),
                          shell=True, check=True, stdout=subprocess.PIPE).stdout
    return tuple(shot[:3])

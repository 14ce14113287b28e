"""Recording a session driven by xdotool, then replaying it: the game must see the same input at the same ticks."""
import struct
import time

from assets import INPUT_LOG_SCRIPT
from tooltest import ScratchTestCase, ToolRun, find_tool_window, xdotool


def describe_demo(path):
    """The frame numbers and event counts of a demo file, for failure messages."""
    with open(path, "rb") as handle:
        data = handle.read()
    records, offset = [], 0
    while offset + 5 <= len(data):
        frame, count = struct.unpack_from("<IB", data, offset)
        records.append((frame, count))
        offset += 5 + 32 * count
    return "demo file records (frame, events): %s; %d bytes" % (records, len(data))


def input_lines(lines):
    return [line for line in lines if line.startswith("[MESSAGE]: tick ")]


class DemoReplayTest(ScratchTestCase):
    def setUp(self):
        super().setUp()
        self.write("projects/log/log.mproject", '{"meta": {"name": "log"}, "scripts": {"main": "main.lua"}}')
        self.write("projects/log/main.lua", INPUT_LOG_SCRIPT)

    def drive_session(self, window):
        xdotool("windowfocus", "--sync", window)
        for x, y in [(100, 120), (150, 170), (390, 310), (200, 200)]:
            xdotool("mousemove", "--window", window, x, y)
            time.sleep(0.05)
        # Buttons are read from the mouse state when events are polled, so a
        # press must last past a frame to be seen at all.
        for button in (1, 3):
            xdotool("mousedown", button)
            time.sleep(0.5)
            xdotool("mouseup", button)
            time.sleep(0.5)
        xdotool("windowfocus", "--sync", window)
        for key in ["a", "b", "Left", "space"]:
            xdotool("key", "--delay", 30, key)
            time.sleep(0.05)
        # A live R reloads; played back, the same R reaches the game but never reloads.
        xdotool("keydown", "r")
        time.sleep(0.3)
        xdotool("keyup", "r")
        time.sleep(0.3)
        xdotool("keydown", "d")
        time.sleep(0.6)  # long enough for auto-repeat
        xdotool("keyup", "d")
        time.sleep(0.3)

    def test_replay_delivers_recorded_input_at_the_same_ticks(self):
        record = ToolRun(["log", "-record"], self.work)
        window = find_tool_window()
        record.wait_for_line(lambda line: line == "[MESSAGE]: input log started")
        self.drive_session(window)
        self.assertEqual(0, record.stop())
        recorded = input_lines(record.output())
        self.assertTrue(any("keydown 4" in line for line in recorded), recorded)  # a
        self.assertTrue(any("mousedown 0" in line for line in recorded), recorded)
        self.assertTrue(any("mousedown 1" in line for line in recorded), recorded)  # right button
        self.assertTrue(any("move " in line for line in recorded), recorded)
        self.assertTrue(any("keyup 21" in line for line in recorded), recorded)  # r, seen by the new game
        started = [line for line in record.output() if line == "[MESSAGE]: input log started"]
        self.assertGreaterEqual(len(started), 2)

        play = ToolRun(["log", "-play"], self.work)
        play.wait_for_line(lambda line: line.startswith("SAMPLES AVAILABLE: "))
        window = find_tool_window()
        deadline = time.time() + 90
        while len(input_lines(play.output())) < len(recorded) and time.time() < deadline:
            time.sleep(0.1)
        xdotool("windowfocus", "--sync", window)
        xdotool("keydown", "z")
        time.sleep(0.3)
        xdotool("keyup", "z")
        deadline = time.time() + 30
        while "keyup 29" not in " ".join(play.output()) and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual(0, play.stop())
        played = play.output()
        self.assertEqual(recorded, input_lines(played)[:len(recorded)], describe_demo(self.path("demo.dat")))
        self.assertEqual(1, played.count("[MESSAGE]: input log started"))
        # After the last record, live input reaches the game again.
        self.assertIn("keydown 29", " ".join(input_lines(played)[len(recorded):]))

"""The window, the frame loop and a clean shutdown on a window close."""
import os

from assets import INPUT_LOG_SCRIPT
from tooltest import ScratchTestCase, ToolRun, find_tool_window, window_geometry, window_pixel


class WindowTest(ScratchTestCase):
    def test_window_clears_runs_ticks_and_shuts_down_cleanly(self):
        self.write("projects/log/log.mproject", '{"meta": {"name": "log"}, "scripts": {"main": "main.lua"}}')
        self.write("projects/log/main.lua", INPUT_LOG_SCRIPT)
        run = ToolRun(["log", "-record"], self.work)
        window = find_tool_window()
        run.wait_for_line(lambda line: line == "[MESSAGE]: reached tick 30")

        x, y, width, height = window_geometry(window)
        self.assertEqual((1280, 720), (width, height))
        # Centred on the 1280 x 800 test screen.
        self.assertEqual((0, 40), (x, y))
        # Below the 400 x 300 game view and left of the status window: the clear colour (0.1, 0.1, 0.2).
        red, green, blue = window_pixel(window, 200, 600)
        self.assertLessEqual(abs(red - 26), 1)
        self.assertLessEqual(abs(green - 26), 1)
        self.assertLessEqual(abs(blue - 51), 1)
        # The game's 10 x 10 red square sits at game (0, 0): window (0, 20) under the menu bar.
        self.assertEqual((200, 40, 40), window_pixel(window, 5, 25))

        self.assertEqual(0, run.stop())
        lines = run.output()
        # The demo file is closed at shutdown; no texture or game outlives it.
        self.assertEqual("CLOSE: demo.dat", lines[-1])
        self.assertFalse(any("LINGERING" in line for line in lines))
        self.assertTrue(os.path.exists(self.path("demo.dat")))

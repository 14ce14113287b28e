"""The overlay driven with the mouse and keyboard while a game runs."""
import time

from assets import INPUT_LOG_SCRIPT
from tooltest import ScratchTestCase, ToolRun, find_tool_window, window_pixel, xdotool

CLEAR_COLOUR = (26, 26, 51)
BACKGROUND_SPOT = (200, 600)  # below the game view, left of the status window


def click(window, x, y):
    # Held across a frame or two so the binding sees the press on a slow machine.
    xdotool("mousemove", "--window", window, x, y)
    time.sleep(0.3)
    xdotool("mousedown", 1)
    time.sleep(0.3)
    xdotool("mouseup", 1)
    time.sleep(0.5)


def near(colour, expected):
    return all(abs(a - b) <= 2 for a, b in zip(colour, expected))


class OverlayUiTest(ScratchTestCase):
    def test_new_package_popup_leaves_tool_and_game_running(self):
        self.write("projects/log/log.mproject", '{"meta": {"name": "log"}, "scripts": {"main": "main.lua"}}')
        self.write("projects/log/main.lua", INPUT_LOG_SCRIPT)
        run = ToolRun(["log"], self.work)
        window = find_tool_window()
        run.wait_for_line(lambda line: line == "[MESSAGE]: reached tick 30")
        xdotool("windowfocus", "--sync", window)
        self.assertTrue(near(window_pixel(window, *BACKGROUND_SPOT), CLEAR_COLOUR))

        click(window, 20, 10)  # File
        click(window, 60, 32)  # New Package
        # The modal popup dims everything behind it.
        self.assertFalse(near(window_pixel(window, *BACKGROUND_SPOT), CLEAR_COLOUR))
        click(window, 640, 367)  # the name field, centred in the window
        xdotool("type", "--delay", 50, "mygame")
        # This binding reads keys as held state each frame: hold Return past one.
        xdotool("keydown", "Return")
        time.sleep(0.4)
        xdotool("keyup", "Return")
        time.sleep(0.8)
        self.assertTrue(near(window_pixel(window, *BACKGROUND_SPOT), CLEAR_COLOUR))

        # The game still gets the keyboard after the popup closed.
        xdotool("keydown", "q")
        time.sleep(0.3)
        xdotool("keyup", "q")
        run.wait_for_line(lambda line: "keyup 20" in line)
        self.assertIsNone(run.process.poll())
        self.assertEqual(0, run.stop())
        lines = run.output()
        # Typing into the field reached the game too: the overlay hides no event.
        self.assertTrue(any("keydown 16" in line for line in lines))  # m
        self.assertFalse(any("LINGERING" in line or "ERROR" in line for line in lines), lines)

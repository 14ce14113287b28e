"""From folders under projects/ to a saved package, and running that package by name."""
import os
import shutil

from assets import INPUT_LOG_SCRIPT, png_bytes, write_wav
from tooltest import ScratchTestCase, ToolRun


def block_for(lines, project_file):
    """The lines the scan printed for one project file, from its PROJECT FILE line to its CLOSE line."""
    start = lines.index("PROJECT FILE: " + project_file)
    for end in range(start, len(lines)):
        if lines[end] in ("CLOSE: " + project_file, " -failed to open"):
            return lines[start:end + 1]
    raise AssertionError("no end for " + project_file)


class ProjectsTest(ScratchTestCase):
    def make_projects(self):
        self.write("projects/good/gfx/player.png", png_bytes(4, 4))
        self.write("projects/good/gfx/tiles.png", png_bytes(8, 2, (0, 255, 0, 255)))
        os.makedirs(self.path("projects/good/sfx"), exist_ok=True)
        write_wav(self.path("projects/good/sfx/jump.wav"), channels=1, sample_width=1)
        self.write("projects/good/main.lua", INPUT_LOG_SCRIPT)
        self.write("projects/good/broken.png", b"not an image")
        self.write("projects/good/good.mproject", """{
            "meta": {"version": 2, "name": "good"},
            "textures": {"tiles": "gfx/tiles.png", "player": "gfx/player.png", "broken": "broken.png"},
            "sounds": {"jump": "sfx/jump.wav"},
            "scripts": {"main": "main.lua"}
        }""")
        self.write("projects/bad/syntax.mproject", "{ \"meta\": ")
        self.write("projects/bad/array.mproject", "[1, 2]")
        self.write("projects/bad/metadata.mproject", '{"meta": {"flag": true}}')
        self.write("projects/loose.mproject", "{}")  # directly in the root: never a project

    def test_compile_named_project_then_run_its_package(self):
        self.make_projects()
        run = ToolRun(["good"], self.work)
        run.wait_for_line(lambda line: line.startswith("SAMPLES AVAILABLE: "))
        run.wait_for_line(lambda line: line == "[MESSAGE]: input log started")
        self.assertEqual(0, run.stop())
        lines = run.output()

        self.assertEqual(["Initialized", "Loading Packages...", "SEARCH: ./*"], lines[:3])
        self.assertNotIn("PROJECT FILE: projects/loose.mproject", lines)
        self.assertEqual(["PROJECT FILE: projects/good/good.mproject", "OPEN: projects/good/good.mproject",
                          " -> name = good", " -> version = 2", " -loaded", "CLOSE: projects/good/good.mproject"],
                         block_for(lines, "projects/good/good.mproject"))
        self.assertEqual(" -failed to load", block_for(lines, "projects/bad/array.mproject")[-2])
        metadata = block_for(lines, "projects/bad/metadata.mproject")
        self.assertEqual(["FAILED TO READ METADATA: flag", " -failed to load"], metadata[2:4])
        syntax = block_for(lines, "projects/bad/syntax.mproject")
        self.assertEqual(5, len(syntax), syntax)  # the JSON library's own message, then the verdict
        self.assertEqual(" -failed to load", syntax[3])

        compile_lines = [line for line in lines if line.startswith(("COMPILE: ", "ERROR: ", "Performing"))]
        self.assertEqual(["COMPILE: projects/good/broken.png", "ERROR: Failed to compile asset: broken.png",
                          "COMPILE: projects/good/gfx/player.png", "COMPILE: projects/good/gfx/tiles.png",
                          "COMPILE: projects/good/sfx/jump.wav", "Performing sign conversion...",
                          "COMPILE: projects/good/main.lua"], compile_lines)
        self.assertTrue(os.path.exists(self.path("good.mpkg")))
        self.assertFalse(any("LINGERING" in line for line in lines))

        # The package runs by name without the projects folder.
        shutil.rmtree(self.path("projects"))
        run = ToolRun(["good.mpkg"], self.work)
        run.wait_for_line(lambda line: line == "[MESSAGE]: reached tick 30")
        self.assertEqual(0, run.stop())
        lines = run.output()
        self.assertFalse(any(line.startswith(("PROJECT FILE", "COMPILE")) for line in lines), lines)
        self.assertEqual(["Initialized", "Loading Packages...", "SEARCH: ./*"], lines[:3])

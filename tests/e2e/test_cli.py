"""Command line, package selection and the runs that end before a window opens."""
import os

from tooltest import ScratchTestCase, run_to_end


class CommandLineTest(ScratchTestCase):
    def test_no_argument_prints_usage(self):
        code, lines = run_to_end([], self.work)
        self.assertEqual(0, code)
        self.assertEqual(["Usage: tool <project name>"], lines)

    def test_runs_that_end_at_package_selection(self):
        cases = [
            # (arguments, files, expected lines after start-up)
            (["nothing.mpkg"], {}, ["Unable to load package nothing.mpkg"]),
            (["nothing"], {}, ["No project"]),
            (["demo.mpkg"], {"projects/demo/demo.mproject": '{"meta": {"name": "demo"}}'},
             ["Unable to load package demo.mpkg"]),
            (["other"], {"projects/demo/demo.mproject": '{"meta": {"name": "demo"}}'},
             ["PROJECT FILE: projects/demo/demo.mproject", "OPEN: projects/demo/demo.mproject",
              " -> name = demo", " -loaded", "CLOSE: projects/demo/demo.mproject", "No project"]),
            (["nothing", "-misspelt", "-record"], {}, ["No project"]),
        ]
        for index, (args, files, expected) in enumerate(cases):
            with self.subTest(args=args):
                folder = "case%d" % index
                for relative, text in files.items():
                    self.write(os.path.join(folder, relative), text)
                os.makedirs(self.path(folder), exist_ok=True)
                code, lines = run_to_end(args, self.path(folder))
                self.assertEqual(0, code, lines)
                self.assertEqual(["Initialized", "Loading Packages...", "SEARCH: ./*"] + expected, lines)
                self.assertFalse(os.path.exists(self.path(folder, "demo.dat")))

    def test_missing_demo_file_for_play_is_reported_and_ignored(self):
        code, lines = run_to_end(["nothing", "-play"], self.work)
        self.assertEqual(0, code)
        self.assertEqual("No project", lines[-1])
        self.assertIn("demo.dat", lines[0])
        self.assertEqual(["Initialized", "Loading Packages...", "SEARCH: ./*", "No project"], lines[1:])

    def test_record_opens_demo_file_before_start_up(self):
        code, lines = run_to_end(["nothing", "-record"], self.work)
        self.assertEqual(0, code)
        self.assertEqual(["OPEN: demo.dat", "Initialized", "Loading Packages...", "SEARCH: ./*", "No project",
                          "CLOSE: demo.dat"], lines)
        self.assertEqual(0, os.path.getsize(self.path("demo.dat")))

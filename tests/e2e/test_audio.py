"""What the audio device plays, captured with SDL's disk driver."""
import os
import struct

from assets import write_wav
from tooltest import ScratchTestCase, ToolRun

HUM_SCRIPT = r"""
local hum = tavrix.sound("hum")
function start() tavrix.play(hum, 1, 0, true) print("playing") end
function update(time, dt) if tavrix.ticks() == 60 then print("one second") end end
"""


class AudioTest(ScratchTestCase):
    def test_device_plays_silence_then_the_games_mixer(self):
        self.write("projects/hum/hum.mproject",
                   '{"meta": {"name": "hum"}, "sounds": {"hum": "hum.wav"}, "scripts": {"main": "main.lua"}}')
        self.write("projects/hum/main.lua", HUM_SCRIPT)
        write_wav(self.path("projects/hum/hum.wav"), channels=1, sample_width=2, rate=44100, frames=4410,
                  value=8000)
        capture = self.path("audio.raw")
        run = ToolRun(["hum"], self.work, env={"SDL_DISKAUDIOFILE": capture})
        self.assertEqual("SAMPLES AVAILABLE: 512 --> 512",
                         run.wait_for_line(lambda line: line.startswith("SAMPLES AVAILABLE")))
        run.wait_for_line(lambda line: line == "[MESSAGE]: one second")
        self.assertEqual(0, run.stop())

        with open(capture, "rb") as handle:
            data = handle.read()
        # Whole 2048-byte buffers of 512 signed 16-bit stereo frames.
        self.assertEqual(0, len(data) % 2048)
        samples = struct.unpack("<%dh" % (len(data) // 2), data)
        playing = [index for index, value in enumerate(samples) if value != 0]
        self.assertTrue(playing, "the device played only silence")
        # A looping constant hum at full volume, centred: exactly its value on both channels,
        # with nothing but silence around it (before the game and after it stopped).
        self.assertEqual({8000}, {samples[i] for i in playing})
        self.assertEqual(len(playing), playing[-1] - playing[0] + 1)
        self.assertGreater(len(playing), 44100)  # about a second of stereo, at least

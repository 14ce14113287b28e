"""Small asset files made on the spot for end-to-end projects."""
import struct
import wave
import zlib


def png_bytes(width, height, rgba=(255, 0, 0, 255)):
    raw = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write_wav(path, channels=1, sample_width=2, rate=22050, frames=2205, value=1000):
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(sample_width)
        out.setframerate(rate)
        if sample_width == 1:
            sample = bytes([(128 + value // 256) & 0xFF])
        else:
            sample = struct.pack("<h", value)
        out.writeframes(sample * channels * frames)


# A script that logs, at each tick, every input the game received, so two runs
# can be compared line by line.
INPUT_LOG_SCRIPT = r"""
local events = {}
local function note(text) events[#events + 1] = text end
function keydown(key, name) note("keydown " .. key) end
function keyup(key, name) note("keyup " .. key) end
function mousemoved(ox, oy, x, y) note(string.format("move %g %g %g %g", ox, oy, x, y)) end
function mousedown(button) note("mousedown " .. button) end
function mouseup(button) note("mouseup " .. button) end
function focus(element, focused) note("focus " .. element .. " " .. tostring(focused)) end
function update(time, dt)
    -- The simulated time counts on across reloads; a game's own tick count doesn't.
    local tick = math.floor(time * 60 + 0.5)
    if #events > 0 then
        print("tick " .. tick .. ": " .. table.concat(events, ", "))
        events = {}
    end
    if tavrix.ticks() == 30 then print("reached tick 30") end
end
function render()
    tavrix.setcolor(200, 40, 40)
    tavrix.rect("fill", 0, 0, 10, 10)
end
print("input log started")
"""

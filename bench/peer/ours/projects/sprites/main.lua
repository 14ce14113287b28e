-- Benchmark scene: `count` sprites bouncing in the 400 x 300 view, moved
-- every tick, all drawn every frame. The same scene for LOVE is
-- bench/peer/love/sprites/main.lua; keep the two alike.
-- Log lines (read by bench/peer/run.py): "FIRST_RENDER" on the first frame,
-- then "MARK <frames> <ticks>" every 30 ticks (half a second), so marks come
-- at the same pace however slow the frames are.
local W, H = 400, 300
local COUNT = tonumber(tavrix.meta("count")) or 10000
local image = tavrix.image("sprite")
local SIZE = image:width()

local xs, ys, vxs, vys = {}, {}, {}, {}
local frames, ticks = 0, 0

function start()
    for i = 1, COUNT do
        xs[i] = math.random() * (W - SIZE)
        ys[i] = math.random() * (H - SIZE)
        vxs[i] = (math.random() - 0.5) * 200
        vys[i] = (math.random() - 0.5) * 200
    end
    print("START " .. COUNT)
end

function update()
    ticks = ticks + 1
    if ticks % 30 == 0 then print("MARK " .. frames .. " " .. ticks) end
    local dt = 1 / 60
    for i = 1, COUNT do
        local x, y = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt
        if x < 0 or x > W - SIZE then vxs[i] = -vxs[i] end
        if y < 0 or y > H - SIZE then vys[i] = -vys[i] end
        xs[i], ys[i] = x, y
    end
end

function render()
    local draw = tavrix.draw
    for i = 1, COUNT do draw(image, xs[i], ys[i]) end
    frames = frames + 1
    if frames == 1 then print("FIRST_RENDER") end
end

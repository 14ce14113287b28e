-- Benchmark scene: the same as bench/peer/ours/projects/sprites/main.lua,
-- written for LOVE. Fixed ticks of 1/60 s like the Tavrix tool's, with an
-- accumulator; the sprite count comes from BENCH_COUNT.
io.stdout:setvbuf("line")
local W, H = 400, 300
local TICK = 1 / 60
local COUNT = tonumber(os.getenv("BENCH_COUNT") or "10000") or 10000
local image
local SIZE

local xs, ys, vxs, vys = {}, {}, {}, {}
local frames, ticks, pending = 0, 0, 0

function love.load()
    image = love.graphics.newImage("sprite.png")
    SIZE = image:getWidth()
    for i = 1, COUNT do
        xs[i] = math.random() * (W - SIZE)
        ys[i] = math.random() * (H - SIZE)
        vxs[i] = (math.random() - 0.5) * 200
        vys[i] = (math.random() - 0.5) * 200
    end
    print("START " .. COUNT)
end

local function tick()
    ticks = ticks + 1
    if ticks % 30 == 0 then print("MARK " .. frames .. " " .. ticks) end
    local dt = TICK
    for i = 1, COUNT do
        local x, y = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt
        if x < 0 or x > W - SIZE then vxs[i] = -vxs[i] end
        if y < 0 or y > H - SIZE then vys[i] = -vys[i] end
        xs[i], ys[i] = x, y
    end
end

function love.update(dt)
    pending = pending + dt
    while pending >= TICK do
        tick()
        pending = pending - TICK
    end
end

function love.draw()
    local draw = love.graphics.draw
    for i = 1, COUNT do draw(image, xs[i], ys[i]) end
    frames = frames + 1
    if frames == 1 then print("FIRST_RENDER") end
end

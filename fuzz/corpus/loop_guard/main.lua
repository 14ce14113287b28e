-- Coin run: the demo game of the Tavrix tool.
-- Arrows or WASD move the ship, space fires, a click pings, the orb follows
-- the mouse. Everything moves by ticks, so a recorded demo replays exactly.
local font = require("font")

local W, H = 400, 300
local SPEED = 120      -- ship speed, pixels per second
local SHOT_SPEED = 260

local images = {
    player = tavrix.image("player"),
    orb = tavrix.image("orb"),
    coin = tavrix.image("coin"),
}
local sounds = {
    blip = tavrix.sound("blip"),
    ping = tavrix.sound("ping"),
    coin = tavrix.sound("coin"),
}

local title = tavrix.meta("title") or "?"
local version = tavrix.meta("version") or 0
local author = tavrix.meta("author") or ""

local ship = { x = W / 2, y = H - 60, tilt = 0 }
local orb = { x = W / 2, y = H / 2 }
local stars, coins, shots, ripples = {}, {}, {}, {}
local score, time = 0, 0

local function placeCoin(coin)
    coin.x = math.random(20, W - 20)
    coin.y = math.random(40, H - 80)
    coin.phase = math.random() * math.pi * 2
end

function start()
    for i = 1, 70 do
        stars[i] = { x = math.random() * W, y = math.random() * H, speed = 5 + math.random() * 25,
                     phase = math.random() * 6.28 }
    end
    for i = 1, 3 do
        coins[i] = {}
        placeCoin(coins[i])
    end
    tavrix.log("demo started: " .. title .. " v" .. version)
end

local function held(...)
    for _, key in ipairs({ ... }) do
        if tavrix.keydown(key) then return true end
    end
    return false
end

local function collect(coin)
    score = score + 1
    tavrix.log(string.format("coin at tick %d: score %d", tavrix.ticks(), score))
    tavrix.play(sounds.coin, 0.8, (coin.x / W) * 2 - 1)
    placeCoin(coin)
end

function update(t, dt)
    time = t
    local dx, dy = 0, 0
    if held("left", "a") then dx = dx - 1 end
    if held("right", "d") then dx = dx + 1 end
    if held("up", "w") then dy = dy - 1 end
    if held("down", "s") then dy = dy + 1 end
    ship.x = math.max(8, math.min(W - 8, ship.x + dx * SPEED * dt))
    ship.y = math.max(24, math.min(H - 8, ship.y + dy * SPEED * dt))
    ship.tilt = ship.tilt + (dx * 0.35 - ship.tilt) * 0.2

    -- The orb eases toward the mouse while it is over the view.
    if tavrix.focused("mouse") then
        local mx, my = tavrix.mouse()
        orb.x = orb.x + (mx - orb.x) * 0.15
        orb.y = orb.y + (my - orb.y) * 0.15
    end

    for _, star in ipairs(stars) do
        star.y = star.y + star.speed * dt
        if star.y > H then star.y = star.y - H end
    end

    for i = #shots, 1, -1 do
        local shot = shots[i]
        shot.y = shot.y - SHOT_SPEED * dt
        local hit = false
        for _, coin in ipairs(coins) do
            if math.abs(shot.x - coin.x) < 10 and math.abs(shot.y - coin.y) < 10 then
                collect(coin)
                hit = true
            end
        end
        if hit or shot.y < -8 then table.remove(shots, i) end
    end

    for _, coin in ipairs(coins) do
        if math.abs(ship.x - coin.x) < 12 and math.abs(ship.y - coin.y) < 12 then collect(coin) end
    end

    for i = #ripples, 1, -1 do
        local ripple = ripples[i]
        ripple.age = ripple.age + dt
        if ripple.age > 0.6 then table.remove(ripples, i) end
    end
end

function keydown(key, name)
    if name == "space" then
        shots[#shots + 1] = { x = ship.x, y = ship.y - 10 }
        tavrix.play(sounds.blip, 0.6, (ship.x / W) * 2 - 1)
    end
end

function mousedown(button, name)
    local x, y = tavrix.mouse()
    ripples[#ripples + 1] = { x = x, y = y, age = 0 }
    tavrix.log(string.format("ping at tick %d: %s button at %.1f, %.1f", tavrix.ticks(), name, x, y))
    tavrix.play(sounds.ping, name == "left" and 0.7 or 0.4, (x / W) * 2 - 1)
end

local function drawStars()
    tavrix.setblend("additive")
    for _, star in ipairs(stars) do
        local glow = 120 + 100 * math.sin(time * 3 + star.phase)
        tavrix.setcolor(glow, glow, 255)
        tavrix.rect("fill", star.x, star.y, 1 + star.speed / 20, 1 + star.speed / 20)
    end
    tavrix.setblend("alpha")
end

local function drawCoins()
    local frame = math.floor(tavrix.ticks() / 5) % 8
    tavrix.setcolor(255, 255, 255)
    for _, coin in ipairs(coins) do
        local bob = math.sin(time * 4 + coin.phase) * 3
        tavrix.drawpart(images.coin, frame * 12, 0, 12, 12, coin.x, coin.y + bob, 0, 1.5, 1.5, 6, 6)
    end
end

local function drawMouseThings()
    for _, ripple in ipairs(ripples) do
        local size = 6 + ripple.age * 80
        tavrix.setcolor(255, 200, 120, 255 * (1 - ripple.age / 0.6))
        tavrix.rect("line", ripple.x - size / 2, ripple.y - size / 2, size, size)
    end
    if tavrix.focused("mouse") then
        tavrix.setcolor(255, 160, 80, 90)
        tavrix.line(ship.x, ship.y, orb.x, orb.y)
    end
    tavrix.setblend("additive")
    tavrix.setcolor(255, 255, 255)
    local pulse = 1.5 + 0.25 * math.sin(time * 6)
    tavrix.draw(images.orb, orb.x, orb.y, time, pulse, pulse, 8, 8)
    tavrix.setblend("alpha")
end

local function drawHud()
    tavrix.setcolor(0, 0, 0, 160)
    tavrix.rect("fill", 0, 0, W, 14)
    tavrix.setcolor(255, 230, 120)
    font.print(title .. " v" .. version, 4, 3)
    tavrix.setcolor(255, 255, 255)
    local right = "SCORE " .. score .. "  TICK " .. tavrix.ticks()
    font.print(right, W - 4 - font.width(right), 3)
    tavrix.setcolor(160, 170, 200)
    font.print("ARROWS/WASD MOVE - SPACE FIRE - CLICK PING", 4, H - 20)
    font.print("BY " .. author, 4, H - 10)
    tavrix.setcolor(90, 100, 140)
    tavrix.rect("line", 0.5, 0.5, W - 1, H - 1)
end

function render()
    tavrix.setcolor(12, 14, 30)
    tavrix.rect("fill", 0, 0, W, H)
    drawStars()
    drawCoins()
    tavrix.setcolor(255, 240, 150)
    for _, shot in ipairs(shots) do tavrix.rect("fill", shot.x - 1, shot.y - 4, 2, 8) end
    tavrix.setcolor(255, 255, 255)
    tavrix.draw(images.player, ship.x, ship.y, ship.tilt, 1.5, 1.5, 8, 8)
    drawMouseThings()
    drawHud()
end

-- Runs the Tavrix demo game (projects/demo) unchanged under LOVE, for the
-- reload-versus-restart benchmark. run.py copies the demo's scripts and
-- assets beside this file: its main.lua as game.lua, and assets.lua, a table
-- of the project's textures, sounds and meta entries.
-- R restarts the game with love.event.quit("restart"), as R reloads it in
-- the Tavrix tool. "FIRST_RENDER" is logged on the first frame of each run.
io.stdout:setvbuf("line")

local TICK = 1 / 60
local VIEW_W, VIEW_H = 400, 300
local assets = love.filesystem.load("assets.lua")()
local ticks, pending, clock, frames = 0, 0, 0, 0
local quads = {}

local function load(kind, name, make)
    local path = assets[kind][name]
    return path and make(path) or nil
end

local function quad(image, qx, qy, qw, qh)
    local byImage = quads[image]
    if not byImage then
        byImage = {}
        quads[image] = byImage
    end
    local key = qx .. ":" .. qy .. ":" .. qw .. ":" .. qh
    local q = byImage[key]
    if not q then
        q = love.graphics.newQuad(qx, qy, qw, qh, image:getDimensions())
        byImage[key] = q
    end
    return q
end

local function inView(x, y)
    return x >= 0 and y >= 0 and x < VIEW_W and y < VIEW_H
end

tavrix = {
    image = function(name) return load("textures", name, love.graphics.newImage) end,
    sound = function(name)
        return load("sounds", name, function(path) return love.audio.newSource(path, "static") end)
    end,
    play = function(sound, volume, pan, loop)
        local source = sound:clone()
        source:setVolume(volume or 1)
        if source:getChannelCount() == 1 then source:setPosition(pan or 0, 0, 0) end
        source:setLooping(loop and true or false)
        source:play()
        return source
    end,
    stop = function(source) source:stop() end,
    stopall = function() love.audio.stop() end,
    meta = function(key)
        if key == nil then return assets.meta end
        return assets.meta[key]
    end,
    log = print,
    ticks = function() return ticks end,
    viewsize = function() return VIEW_W, VIEW_H end,
    keydown = function(key) return type(key) == "string" and love.keyboard.isDown(key) end,
    mouse = function() return love.mouse.getPosition() end,
    mousedown = function(button)
        local index = ({ left = 1, right = 2, middle = 3, x1 = 4, x2 = 5 })[button] or (tonumber(button) or 0) + 1
        return love.mouse.isDown(index)
    end,
    focused = function(element)
        if element == "mouse" then return love.window.hasMouseFocus() and inView(love.mouse.getPosition()) end
        return love.window.hasFocus()
    end,
    setcolor = function(r, g, b, a)
        love.graphics.setColor(r / 255, g / 255, b / 255, (a or 255) / 255)
    end,
    setblend = function(mode) love.graphics.setBlendMode(mode == "additive" and "add" or "alpha") end,
    rect = function(mode, x, y, w, h) love.graphics.rectangle(mode, x, y, w, h) end,
    line = function(x1, y1, x2, y2) love.graphics.line(x1, y1, x2, y2) end,
    draw = function(image, x, y, r, sx, sy, ox, oy) love.graphics.draw(image, x, y, r, sx, sy, ox, oy) end,
    drawpart = function(image, qx, qy, qw, qh, x, y, r, sx, sy, ox, oy)
        love.graphics.draw(image, quad(image, qx, qy, qw, qh), x, y, r, sx, sy, ox, oy)
    end,
}

love.filesystem.load("game.lua")()

function love.load()
    if start then start() end
end

function love.update(dt)
    pending = pending + dt
    while pending >= TICK do
        pending = pending - TICK
        ticks = ticks + 1
        clock = clock + TICK
        if update then update(clock, TICK) end
    end
end

function love.draw()
    love.graphics.setColor(1, 1, 1, 1)
    love.graphics.setBlendMode("alpha")
    if render then render(VIEW_W, VIEW_H) end
    frames = frames + 1
    if frames == 1 then print("FIRST_RENDER") end
end

function love.keypressed(key)
    if key == "r" then
        love.event.quit("restart")
        return
    end
    if keydown then keydown(0, key) end
end

function love.keyreleased(key)
    if keyup then keyup(0, key) end
end

local BUTTON_NAMES = { "left", "right", "middle", "x1", "x2" }

function love.mousepressed(_, _, button)
    if mousedown then mousedown(button - 1, BUTTON_NAMES[button] or "") end
end

function love.mousereleased(_, _, button)
    if mouseup then mouseup(button - 1, BUTTON_NAMES[button] or "") end
end

-- The Tavrix demo game under LOVE, window like the Tavrix tool's.
function love.conf(t)
    t.identity = "tavrix-bench-demo"
    t.window.title = "LOVE demo"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 1
    t.window.msaa = tonumber(os.getenv("BENCH_MSAA") or "0") or 0
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
end

-- Window like the Tavrix tool's: 1280 x 720, swap interval 1. MSAA comes from
-- BENCH_MSAA (the runner sets it; 0 is LOVE's default).
function love.conf(t)
    t.identity = "tavrix-bench-sprites"
    t.window.title = "LOVE sprites"
    t.window.width = 1280
    t.window.height = 720
    t.window.vsync = 1
    t.window.msaa = tonumber(os.getenv("BENCH_MSAA") or "0") or 0
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
end

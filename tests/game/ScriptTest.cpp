/*
 * Tests the game's Lua sandbox and script lifecycle through the harness. They cover which globals
 * are present, require over package scripts, and random numbers seeded the same at each start.
 * They check that any script failure gives exactly one error line with a fixed prefix and that no
 * callback runs afterwards. Endless loops, including hot loops LuaJIT compiles, must be stopped by
 * a budget counted per call. Other tests cover how input, metadata and time reach callbacks, that
 * equal input gives byte-identical render lists, and the loader's host notifications and the
 * isolation between games.
 */
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tavrix;
using namespace GameTest;

namespace {

// Small enough to keep the endless-loop cases quick.
constexpr int kTestBudget = 2000000;

// Vertices and batches are compared byte for byte with memcmp rather than with ==, so floats must
// match bit for bit.
bool listsEqual(const std::vector<DrawnList>& a, const std::vector<DrawnList>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].vertices.size() != b[i].vertices.size() || a[i].indices != b[i].indices ||
            a[i].batches.size() != b[i].batches.size())
            return false;
        if (std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                        a[i].vertices.size() * sizeof(CRenderVertex)))
            return false;
        if (std::memcmp(a[i].batches.data(), b[i].batches.data(), a[i].batches.size() * sizeof(CRenderBatch)))
            return false;
    }
    return true;
}

} // namespace

// Each check becomes the whole main script, wrapped in assert, in a fresh harness, so a false
// check stops the game at start and logs an error. pic.tex lets the metatable check load an image.
TEST(GameSandboxTest, DangerousGlobalsAreAbsentOrRefused) {
    const char* checks[] = {
        "io == nil",
        "os == nil",
        "ffi == nil",
        "jit == nil",
        "debug == nil",
        "package == nil",
        "module == nil",
        "loadfile == nil",
        "dofile == nil",
        "newproxy == nil",
        "string.dump == nil",
        "select('#', load(string.char(27) .. 'LJ\\2\\0')) == 2 and load(string.char(27) .. 'LJ') == nil",
        "loadstring(string.char(27) .. 'LJ') == nil",
        "load('return 1 + 1')() == 2",
        "load(coroutine.wrap(function() coroutine.yield('return 7') end))() == 7",
        "pcall(require, 'nonexistent') == false",
        "select(2, pcall(require, 'nonexistent')):find(\"module 'nonexistent' not found\", 1, true) ~= nil",
        "pcall(require, '../etc/passwd') == false",
        "getmetatable(tavrix.image('pic')) == 'tavrix.image'",
        "string.format('%d', 5) == '5' and table.concat({1, 2}) == '12' and bit.band(6, 3) == 2",
    };
    for (const char* check : checks) {
        SCOPED_TRACE(check);
        GameHarness harness(std::string("assert(") + check + ")");
        harness.package.addImage("pic.tex", 1, 1);
        harness.start();
        EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
        EXPECT_TRUE(harness.errors().empty());
    }
}

TEST(GameSandboxTest, RequireLoadsPackageModulesOnce) {
    GameHarness harness(R"(
        local a = require("util")
        local b = require("util")
        assert(a == b and a.twice(4) == 8)
        assert(loads == 1))");
    harness.package.addScript("util.lua",
                              "loads = (loads or 0) + 1\nreturn { twice = function(x) return 2 * x end }");
    harness.start();
    EXPECT_TRUE(harness.game->isRunning()) << harness.game->getLastError();
}

// Two fresh games print five lines each; the lines must match across the runs but differ between
// the first two ticks.
TEST(GameSandboxTest, RandomIsSeededTheSameAtEveryStart) {
    const char* script = "function update() print(math.random(), math.random(6), math.random(10, 20)) end";
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        GameHarness harness(script);
        harness.start();
        for (int tick = 0; tick < 5; ++tick)
            harness.tick();
        run = harness.messages();
    }
    ASSERT_EQ(runs[0].size(), 5u);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]);
}

// Each script gets a mouseup callback appended. Three ticks with a key-44 press and a render
// follow, then a mouse-up tick; a "still called" message would show a callback ran after the
// failure. Errors while loading main.lua are reported under start, and key 44 reaches keydown as
// "space".
TEST(GameScriptErrorTest, OneErrorLineAndTheScriptIsNoLongerCalled) {
    struct Case {
        const char* name;
        const char* script;
        const char* where; // expected start of the error line
    } cases[] = {
        {"error at load", "local x = nil\nx.field = 1", "script error in start: main.lua:2:"},
        {"syntax error", "function update(\n", "script error in start: main.lua:"},
        {"error in start", "function start()\n error('no start') end",
         "script error in start: main.lua:2: no start"},
        {"error in update", "function update()\n\n local t = {} ; t.x.y = 1 end",
         "script error in update: main.lua:3:"},
        {"error object", "function update()\n error({}) end",
         "script error in update: main.lua:2: (error object"},
        {"error in render", "function render()\n tavrix.rect('bad', 0, 0, 1, 1) end",
         "script error in render: main.lua:2:"},
        {"draw outside render", "function update()\n tavrix.line(0, 0, 1, 1) end",
         "script error in update: main.lua:2: tavrix.line can only be called during render"},
        {"endless loop", "function update()\n while true do end end",
         "script error in update: main.lua:2: script ran too long"},
        {"endless loop at load", "local n = 0\nwhile true do n = n + 1 end",
         "script error in start: main.lua:2: script ran too long"},
        {"loop swallowing the stop",
         "function update()\n while true do pcall(function() while true do end end) end end",
         "script error in update: main.lua:2: script ran too long"},
        {"endless loop in a coroutine",
         "function update()\n coroutine.wrap(function() while true do end end)() end",
         "script error in update: main.lua:2: script ran too long"},
        {"memory hog",
         "local t = {}\nfunction update()\n for i = 1, 1e6 do t[i] = string.rep('x', 1e6) .. i end end",
         "script error in update: not enough memory"},
        {"metatable on the globals",
         "setmetatable(_G, {__index = function(_, k) error('trap ' .. k) end})\n"
         "function update()\n error('real') end",
         "script error in update: main.lua:3: real"},
        {"error in keydown", "function keydown(k, name)\n error('key ' .. name) end",
         "script error in keydown: main.lua:2: key space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop budget is set low so that the endless-loop cases stop quickly.
        GameHarness harness(std::string(c.script) + "\nfunction mouseup() print('still called') end");
        harness.start(kTestBudget);
        for (int tick = 0; tick < 3; ++tick) {
            harness.tick({CInputEvent::generateKeyEvent(44, true)});
            harness.render();
        }
        harness.tick({CInputEvent::generateMouseButtonEvent(eMouseButton_Left, false)});

        const std::vector<std::string> errors = harness.errors();
        ASSERT_EQ(errors.size(), 1u);
        // rfind(prefix, 0) == 0 tests that the line starts with the prefix.
        EXPECT_EQ(errors[0].rfind(c.where, 0), 0u) << errors[0];
        EXPECT_FALSE(harness.game->isRunning());
        EXPECT_NE(std::string(harness.game->getLastError()), "");
        EXPECT_TRUE(harness.messages().empty()); // mouseup never ran
        // No list at all, including in the render case, where the failing frame is dropped.
        EXPECT_TRUE(harness.renderer.lists.empty());
    }
}

// LuaJIT compiles a hot loop into machine code that never runs the
// instruction hook; these run long enough to be compiled first, and must be
// stopped by the loop-pass count.
TEST(GameScriptErrorTest, CompiledEndlessLoopsAreStopped) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"while", "function update()\n local n = 0 while true do n = n + 1 end end"},
        {"numeric for", "function update()\n local n = 0 for i = 1, math.huge do n = n + i end end"},
        {"repeat", "function update()\n local n = 0 repeat n = n + 1 until n < 0 end"},
        {"goto", "function update()\n local n = 0 ::top:: n = n + 1 goto top end"},
        {"tail call", "local function spin(n) return spin(n + 1) end\nfunction update()\n spin(0) end"},
        {"ipairs over a growing table",
         "function update()\n local t = {1} for i, v in ipairs(t) do t[i + 1] = v end end"},
        {"inside pcall", "function update()\n while true do pcall(function() local n = 0 while true do n = n "
                         "+ 1 end end) end end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness harness(c.script);
        harness.start(kTestBudget);
        harness.tick();
        const std::vector<std::string> errors = harness.errors();
        ASSERT_EQ(errors.size(), 1u);
        // The message carries kTestBudget, which shows the stop came from the count set by start.
        EXPECT_NE(errors[0].find("script ran too long (over 2000000 loop passes and calls in one call)"),
                  std::string::npos)
            << errors[0];
        EXPECT_FALSE(harness.game->isRunning());
    }
}

// 1500000 passes per update stay under the 2000000 budget; five ticks make 7500000, so the count
// must restart at each call.
TEST(GameScriptErrorTest, TheBudgetIsPerCall) {
    // Each update stays under the budget; together they are far over it.
    GameHarness harness("function update()\n local n = 0 for i = 1, 1500000 do n = n + 1 end end");
    harness.start(kTestBudget);
    for (int tick = 0; tick < 5; ++tick)
        harness.tick();
    EXPECT_TRUE(harness.errors().empty());
    EXPECT_TRUE(harness.game->isRunning());
}

TEST(GameScriptErrorTest, DefaultBudgetStopsAnEndlessLoop) {
    GameHarness harness("function update() while true do end end");
    // No budget is given, so the game's own default must still end the loop within one tick.
    harness.start();
    harness.tick();
    EXPECT_EQ(harness.errors().size(), 1u);
    EXPECT_FALSE(harness.game->isRunning());
}

// A package without main.lua: createGame still succeeds, but start fails and logs one error naming
// the file.
TEST(GameScriptErrorTest, MissingMainScriptIsOneErrorLine) {
    RecordingHost host;
    FakePackage empty;
    CGameLoader loader(host, &empty);
    IGame* game = nullptr;
    ASSERT_TRUE(loader.createGame(&game));
    game->start();
    EXPECT_FALSE(game->isRunning());
    const std::vector<std::string> errors = host.linesOf(eLogLevel_Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("main.lua"), std::string::npos);
    loader.destroyGame(game);
}

// All events are handled before update within the same tick, so the expected lines follow event
// order and end with "tick 1". Key 80 arrives as "left", and tavrix.keydown accepts the name or
// the code. The left button arrives as 0, so mousedown(1) is false.
TEST(GameScriptTest, InputReachesCallbacksAndState) {
    GameHarness harness(R"(
        function keydown(key, name) print('down', key, name, tavrix.keydown(name), tavrix.keydown(key)) end
        function keyup(key, name) print('up', key, name, tavrix.keydown('left')) end
        function mousemoved(ox, oy, x, y) print('moved', ox, oy, x, y, tavrix.mouse()) end
        function mousedown(b, name) print('press', b, name, tavrix.mousedown(name), tavrix.mousedown(1)) end
        function focus(element, on) print('focus', element, on, tavrix.focused('mouse')) end
        function update(time, dt) print('tick', tavrix.ticks()) end)");
    harness.start();
    harness.tick({CInputEvent::generateKeyEvent(80, true), CInputEvent::generateKeyEvent(80, false),
                  CInputEvent::generateMouseMovementEvent(1, 2, 3.5f, 4),
                  CInputEvent::generateMouseButtonEvent(eMouseButton_Left, true),
                  CInputEvent::generateFocusEvent(eFocusElement_Mouse, true)});
    const std::vector<std::string> expected = {"down 80 left true true", "up 80 left false",
                                               "moved 1 2 3.5 4 3.5 4",  "press 0 left true false",
                                               "focus mouse true true",  "tick 1"};
    EXPECT_EQ(harness.messages(), expected);
}

// Event type 7, key code 255, button 9 and focus element 200 must reach no callback and must not
// stop the game.
TEST(GameScriptTest, MalformedEventsAreIgnored) {
    GameHarness harness(R"(
        function keydown() print('key') end
        function mousedown() print('button') end
        function focus() print('focus') end)");
    harness.start();
    struct Raw {
        uint8_t type, code, down;
    } raws[] = {
        {7, 0, 1}, {eInputEvent_Key, 255, 1}, {eInputEvent_MouseButton, 9, 1}, {eInputEvent_Focus, 200, 1}};
    for (const Raw& raw : raws) {
        // 32 bytes are written over the event: the first three come from Raw and the rest are
        // zero.
        unsigned char bytes[32] = {raw.type, raw.code, raw.down};
        CInputEvent event;
        std::memcpy(static_cast<void*>(&event), bytes, sizeof(bytes));
        harness.game->handleInputEvent(event);
    }
    EXPECT_TRUE(harness.messages().empty());
    EXPECT_TRUE(harness.game->isRunning());
}

// A missing key gives nil, meta() with no argument returns the whole table, and the integer
// version prints as 2. Time grows by 1/60 per tick and dt stays at 0.0167.
TEST(GameScriptTest, MetadataAndTimeReachTheScript) {
    GameHarness harness(R"(
        function start()
            local all = tavrix.meta()
            print(tavrix.meta('name'), tavrix.meta('version'), tavrix.meta('missing'), all.name, all.scale)
        end
        function update(time, dt) print(string.format('%.4f %.4f', time, dt)) end)");
    harness.package.meta().setValue("name", CVariant(CString("demo")));
    harness.package.meta().setValue("version", CVariant(2LL));
    harness.package.meta().setValue("scale", CVariant(1.5f));
    harness.start();
    harness.tick();
    harness.tick();
    const std::vector<std::string> expected = {"demo 2 nil demo 1.5", "0.0167 0.0167", "0.0333 0.0167"};
    EXPECT_EQ(harness.messages(), expected);
}

// The right key (79) is held from tick 3 to tick 20 and the left button pressed at tick 9; with
// the same input at the same ticks and the same random seed, both 30-frame runs must match byte
// for byte.
TEST(GameScriptTest, SameEventsAtSameTicksGiveSameLists) {
    const char* script = R"(
        local x, y, sparks = 100, 100, {}
        function update(time, dt)
            if tavrix.keydown('right') then x = x + 60 * dt end
            sparks[#sparks + 1] = { math.random() * 400, math.random() * 300 }
        end
        function mousedown() y = y + math.random(1, 10) end
        function render()
            tavrix.rect('fill', x, y, 4, 4)
            for _, s in ipairs(sparks) do tavrix.line(s[1], s[2], x, y) end
        end)";
    std::vector<DrawnList> runs[2];
    for (auto& run : runs) {
        GameHarness harness(script);
        harness.start();
        for (int tick = 0; tick < 30; ++tick) {
            std::vector<CInputEvent> events;
            if (tick == 3)
                events.push_back(CInputEvent::generateKeyEvent(79, true));
            if (tick == 9)
                events.push_back(CInputEvent::generateMouseButtonEvent(eMouseButton_Left, true));
            if (tick == 20)
                events.push_back(CInputEvent::generateKeyEvent(79, false));
            harness.tick(events);
            harness.render();
        }
        run = harness.renderer.lists;
    }
    ASSERT_EQ(runs[0].size(), 30u);
    EXPECT_TRUE(listsEqual(runs[0], runs[1]));
}

// createGame with a null out pointer fails. destroyGame on a loader that did not make the game, or
// with null, does nothing and does not notify the host.
TEST(GameLoaderTest, NotifiesTheHostAndIgnoresForeignGames) {
    GameHarness harness("");
    IGame* first = nullptr;
    IGame* second = nullptr;
    ASSERT_TRUE(harness.loader.createGame(&first));
    ASSERT_TRUE(harness.loader.createGame(&second));
    EXPECT_EQ(harness.host.created, 2);
    EXPECT_FALSE(harness.loader.createGame(nullptr));

    CGameLoader other(harness.host, &harness.package);
    other.destroyGame(first); // not its game
    other.destroyGame(nullptr);
    EXPECT_EQ(harness.host.destroyed, 0);
    harness.loader.destroyGame(first);
    harness.loader.destroyGame(second);
    EXPECT_EQ(harness.host.destroyed, 2);
}

// destroy then start makes a new game from the same package; the global counter starts over, so
// both updates print 1.
TEST(GameLoaderTest, GamesOfOnePackageDoNotShareState) {
    GameHarness harness("counter = (counter or 0) + 1\nfunction update() print(counter) end");
    harness.start();
    harness.tick();
    harness.destroy();
    harness.start();
    harness.tick();
    const std::vector<std::string> expected = {"1", "1"};
    EXPECT_EQ(harness.messages(), expected);
}

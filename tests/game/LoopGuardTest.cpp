/*
 * Checks CLoopGuard::guard, which rewrites Lua source so that every loop pass, call and goto calls
 * a step function. The rewritten chunk loads as a function that takes the step and returns the
 * real chunk. run() loads a source either plainly or guarded, runs it with one argument and
 * records whether it compiled and ran, its result or error, and how many steps it took. The first
 * test demands that plain and guarded runs agree, including the line named in errors; the second
 * pins the exact step counts.
 */
#include "game/CLoopGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <lua.hpp>
#include <string>

using Tavrix::CLoopGuard;

namespace {

// Loaded stays false when compilation fails, and then ran is false and value holds the compile
// error. Steps only grows in guarded runs.
struct Outcome {
    bool loaded = false;
    bool ran = false;
    std::string value; // the chunk's result, or the error message
    int steps = 0;
};

// Upvalue 1 is a light userdata pointing at the Outcome's steps counter.
int countStep(lua_State* state) {
    ++*static_cast<int*>(lua_touserdata(state, lua_upvalueindex(1)));
    return 0;
}

// Runs `source` as LuaJIT would, or guarded with a step that counts.
Outcome run(const std::string& source, bool guarded) {
    Outcome outcome;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string text = guarded ? CLoopGuard::guard(source.data(), source.size()) : source;
    // With a name that starts with '=', Lua uses the rest as the source name, so messages read
    // like "chunk:3: ...".
    if (luaL_loadbuffer(L, text.data(), text.size(), "=chunk") != 0) {
        outcome.value = lua_tostring(L, -1);
        lua_close(L);
        return outcome;
    }
    outcome.loaded = true;
    if (guarded) {
        lua_pushlightuserdata(L, &outcome.steps);
        lua_pushcclosure(L, countStep, 1);
        // Calls the guarded outer function with the counting step; its one result, the real chunk,
        // takes its place on the stack.
        lua_call(L, 1, 1);
    }
    lua_pushstring(L, "argument");
    // The single argument lets the varargs case see "argument" through `...`, which is the same in
    // both runs.
    outcome.ran = lua_pcall(L, 1, 1, 0) == 0;
    const char* value = lua_tostring(L, -1);
    // Numbers become their string form, and values that are not strings, such as nil or a table,
    // are recorded by type name.
    outcome.value = value ? value : luaL_typename(L, -1);
    lua_close(L);
    return outcome;
}

} // namespace

// The guarded chunk must mean exactly what the source meant: same result,
// same error and the same line in it.
TEST(LoopGuardTest, GuardedChunksBehaveAsTheSource) {
    const struct {
        const char* name;
        const char* source;
        // The test only checks whether some step happened, not how many.
        bool steps; // whether the chunk runs a loop, call or goto
    } cases[] = {
        {"loops of every kind",
         "local s = 0\nfor i = 1, 3 do s = s + i end\nwhile s < 10 do s = s + 1 end\n"
         "repeat s = s + 1 until s > 12\nfor _, v in ipairs({1, 2}) do s = s + v end\nreturn s",
         true},
        {"keywords inside strings and comments",
         "-- do repeat function goto\nlocal a = 'do' .. \"repeat\" .. [[function]] .. [==[ goto x ]] ]==]\n"
         "--[[ do\nend ]] --[=[ repeat ]] ]=]\nreturn a",
         false},
        {"escaped quotes", "local a = 'it\\'s do' .. \"say \\\"repeat\\\"\"\nreturn a", false},
        {"continue idiom with a local after the goto",
         "local s = 0\nfor i = 1, 6 do\n if i % 2 == 0 then goto continue end\n local x = i\n s = s + x\n"
         " ::continue::\nend\nreturn s",
         true},
        {"goto as a name", "local goto = 5\nlocal t = {goto = 1}\ngoto = goto + t.goto\nreturn goto", false},
        {"backward goto", "local n = 0\n::top:: n = n + 1\nif n < 5 then goto top end\nreturn n", true},
        {"parenthesised statement after do", "local r\ndo (function() r = 'called' end)() end\nreturn r",
         true},
        {"functions of every form",
         "local t = {}\nfunction t.a(x) return x end\nfunction t:b(...) return select('#', ...) end\n"
         "local function c() return 3 end\nlocal d = function(x, y) return x + y end\n"
         "return t.a(1) + t:b(1, 2) + c() + d(1, 1)",
         true},
        {"varargs of the chunk", "local a = ...\nreturn a .. select('#', ...)", false},
        {"ends in a line comment", "return 'last' -- no newline after this", false},
        {"bare end before a final comment", "return 1\nend -- stray", false},
        {"the step's own name is taken",
         "local __tavrix_step = 'mine'\nlocal __tavrix_step1 = 'also mine'\nfor i = 1, 2 do end\n"
         "return __tavrix_step .. __tavrix_step1",
         true},
        {"names with bytes over 0x7f",
         "local \xc3\xa9"
         "do = 4\nreturn \xc3\xa9"
         "do",
         false},
        {"numbers with exponents", "local x = 1e-2 + 0x1p4 + 3E+1 + .5\nreturn x", false},
        {"runtime error keeps its line", "local t\nfor i = 1, 2 do\n t.x = i\nend", true},
        {"syntax error keeps its line", "local x = 1\nwhile x do\n x = = 2\nend", false},
        {"unfinished long string", "return [[never closed", false},
        {"unfinished string", "return 'never closed\nreturn 1", false},
        {"bare end", "return 1\nend", false},
        {"first line skipped as a header", "#!/usr/bin/env luajit do\nfor i = 1, 2 do end\nreturn 'ran'",
         true},
        {"header line ending in CR LF", "# header\r\nreturn 1 +", false},
        {"header line alone", "#", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome plain = run(c.source, false);
        const Outcome guarded = run(c.source, true);
        EXPECT_EQ(guarded.loaded, plain.loaded) << guarded.value;
        EXPECT_EQ(guarded.ran, plain.ran);
        // For compile errors, the text up to the second colon is compared: find(':', 6) skips the
        // colon after "chunk" at index 5, so "chunk:3: unexpected symbol near '='" is cut to
        // "chunk:3".
        if (plain.loaded)
            EXPECT_EQ(guarded.value, plain.value);
        else // the message may name a different token, never a different line
            EXPECT_EQ(guarded.value.substr(0, guarded.value.find(':', 6)),
                      plain.value.substr(0, plain.value.find(':', 6)))
                << guarded.value << " / " << plain.value;
        EXPECT_EQ(guarded.steps > 0, c.steps) << guarded.steps;
    }
}

// Counts show what takes a step: for 1 to 5 makes 5 passes, and the while and repeat loops each
// take one step per pass. Two calls of f give 2, so running the chunk itself takes none. The
// backward goto is taken at i = 1 and i = 2 only, which gives 2, and a bare do block counts once.
TEST(LoopGuardTest, EveryPassCallAndGotoSteps) {
    const struct {
        const char* source;
        int steps;
    } cases[] = {
        {"for i = 1, 5 do end", 5},
        {"local i = 0 while i < 4 do i = i + 1 end", 4},
        {"local i = 0 repeat i = i + 1 until i == 3", 3},
        {"local function f() end f() f()", 2},
        {"local i = 0 ::a:: i = i + 1 if i < 3 then goto a end", 2},
        {"do end", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(run(c.source, true).steps, c.steps);
    }
}

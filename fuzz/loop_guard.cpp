// Feeds arbitrary text to the loop guard that rewrites every script before
// LuaJIT loads it. The rewrite must never change whether a chunk compiles:
// text that loads must still load once guarded (bar LuaJIT's nesting and
// upvalue limits, which the wrapper brings one step closer), and text that
// doesn't must not be made to.
#include "game/CLoopGuard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>

namespace {

bool compiles(lua_State* state, const char* text, size_t size, std::string& message) {
    const int status = luaL_loadbufferx(state, text, size, "=chunk", "t");
    message = status ? lua_tostring(state, -1) : "";
    lua_settop(state, 0);
    return status == 0;
}

bool isLimit(const std::string& message) {
    return message.find("too many") != std::string::npos || message.find("overflow") != std::string::npos ||
           message.find("complex") != std::string::npos ||
           message.find("not enough memory") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // Bytecode never reaches the guard.
    if (size > 0 && text[0] == LUA_SIGNATURE[0])
        return 0;
    const std::string guarded = Tavrix::CLoopGuard::guard(text, size);
    lua_State* state = luaL_newstate();
    if (!state)
        return 0;
    std::string plainMessage, guardedMessage;
    const bool plain = compiles(state, text, size, plainMessage);
    const bool wrapped = compiles(state, guarded.data(), guarded.size(), guardedMessage);
    lua_close(state);
    if (plain != wrapped && !(plain && isLimit(guardedMessage)))
        std::abort();
    return 0;
}

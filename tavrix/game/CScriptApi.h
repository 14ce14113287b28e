#pragma once

#include "runtime/CVariant.h"

struct lua_State;

namespace Tavrix {

class CLuaGame;

// The `tavrix` table a game script calls: images, sounds, drawing, input,
// metadata and logging. docs/scripting.md describes every call.
class CScriptApi {
public:
    // Adds the table, the image and sound types and `print` to the state.
    static void install(lua_State* state, CLuaGame& game);

private:
    static CLuaGame& game(lua_State* state);
    static int checkImage(lua_State* state, int index);
    static int checkSound(lua_State* state, int index);
    static void checkDrawing(lua_State* state, const char* call);
    static void pushVariant(lua_State* state, const CVariant& variant);
    static void registerTypes(lua_State* state, CLuaGame& game);

    static int image(lua_State* state);
    static int sound(lua_State* state);
    static int imageWidth(lua_State* state);
    static int imageHeight(lua_State* state);
    static int imageName(lua_State* state);
    static int soundName(lua_State* state);
    static int soundDuration(lua_State* state);
    static int draw(lua_State* state);
    static int drawPart(lua_State* state);
    static int setColor(lua_State* state);
    static int setBlend(lua_State* state);
    static int rect(lua_State* state);
    static int line(lua_State* state);
    static int play(lua_State* state);
    static int stop(lua_State* state);
    static int stopAll(lua_State* state);
    static int meta(lua_State* state);
    static int keyDown(lua_State* state);
    static int mouse(lua_State* state);
    static int mouseDown(lua_State* state);
    static int focused(lua_State* state);
    static int log(lua_State* state);
    static int ticks(lua_State* state);
    static int viewSize(lua_State* state);
};

} // namespace Tavrix

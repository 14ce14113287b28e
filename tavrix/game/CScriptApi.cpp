/*
 * Exposes the game's resources, canvas, mixer, input state, package metadata and log to Lua as the
 * global `tavrix` table, and replaces `print`. install first registers two userdata types whose
 * metatables offer read-only accessors, then fills the table with C closures. Every closure
 * carries the CLuaGame as its single light-userdata upvalue, and game() reads it back on each
 * call. Images and sounds reach scripts only as small userdata holding a resource slot index,
 * which is checked against the registered metatable name before use. Drawing calls validate their
 * arguments and also require the canvas to be in its drawing phase.
 */
#include "game/CScriptApi.h"

#include "game/CInputNames.h"
#include "game/CLuaGame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <lua.hpp>
#include <string>

namespace Tavrix {

namespace {

// Registry names of the two metatables. luaL_checkudata compares a userdata's metatable with the
// one stored under these names, so an image handle passed where a sound is expected is rejected
// with a type error.
constexpr const char* kImageType = "tavrix.image";
constexpr const char* kSoundType = "tavrix.sound";

// Userdata payload for both handle types: only the resource slot index, which every accessor
// passes back to the game's resource store.
struct Handle {
    int slot;
};

// Option lists for luaL_checkoption end in nullptr, and the index returned is the position in the
// list. rect therefore treats 0 as "fill", and setBlend treats 1 as "additive".
constexpr const char* kRectModes[] = {"fill", "line", nullptr};
constexpr const char* kBlendModes[] = {"alpha", "additive", nullptr};

float optFloat(lua_State* state, int index, float fallback) {
    return static_cast<float>(luaL_optnumber(state, index, fallback));
}

float checkFloat(lua_State* state, int index) {
    return static_cast<float>(luaL_checknumber(state, index));
}

// Reads an optional colour channel, rounds it and clamps it into 0..255: 127.6 gives 128 and 300
// gives 255. The negated comparison also catches NaN, which fails every comparison, so NaN and
// negatives both give 0 before any cast happens.
uint8_t checkChannel(lua_State* state, int index, double fallback) {
    const double value = luaL_optnumber(state, index, fallback);
    if (!(value >= 0.0))
        return 0;
    return static_cast<uint8_t>(std::lround(std::min(value, 255.0)));
}

// A number in [0, count) or one of `names`.
int checkNumberOrName(lua_State* state, int index, int count, const char* const* names, const char* what) {
    if (lua_type(state, index) == LUA_TNUMBER) {
        const lua_Number number = lua_tonumber(state, index);
        // Fractional numbers such as 1.5 are rejected rather than truncated. A number out of range
        // raises an argument error that names `what`, for example "no such button". luaL_argerror
        // raises a Lua error, so the return statement is never reached.
        if (number >= 0 && number < count && number == std::floor(number))
            return static_cast<int>(number);
        return luaL_argerror(state, index, (std::string("no such ") + what).c_str());
    }
    // Any value that is not a number goes through the name list. With no default given,
    // luaL_checkoption raises an error for unknown names and for values that are not strings.
    return luaL_checkoption(state, index, nullptr, names);
}

// Where and how a sprite is drawn: x, y [, rotation [, sx [, sy [, ox [, oy]]]]]
// from argument `first` on.
CSpritePlacement checkPlacement(lua_State* state, int first) {
    CSpritePlacement placement;
    placement.x = checkFloat(state, first);
    placement.y = checkFloat(state, first + 1);
    placement.rotation = optFloat(state, first + 2, 0.0f);
    placement.scaleX = optFloat(state, first + 3, 1.0f);
    // scaleY defaults to scaleX, so a single scale is uniform: draw(img, 10, 20, 0, 2) doubles the
    // size on both axes.
    placement.scaleY = optFloat(state, first + 4, placement.scaleX);
    placement.originX = optFloat(state, first + 5, 0.0f);
    placement.originY = optFloat(state, first + 6, 0.0f);
    return placement;
}

void pushHandle(lua_State* state, int slot, const char* type) {
    // The finished userdata stays on the stack as the caller's result. luaL_getmetatable pushes
    // the table that registerTypes stored under `type`, and lua_setmetatable pops it again.
    Handle* handle = static_cast<Handle*>(lua_newuserdata(state, sizeof(Handle)));
    handle->slot = slot;
    luaL_getmetatable(state, type);
    lua_setmetatable(state, -2);
}

void addFunction(lua_State* state, const char* name, lua_CFunction function, CLuaGame& game) {
    // Upvalue 1 of each closure is the game pointer, and game() reads it back. The table being
    // filled must be at the top of the stack when this runs.
    lua_pushlightuserdata(state, &game);
    lua_pushcclosure(state, function, 1);
    lua_setfield(state, -2, name);
}

} // namespace

CLuaGame& CScriptApi::game(lua_State* state) {
    // Valid only inside closures built here, where upvalue 1 is the CLuaGame's light userdata. The
    // pointer is not owned, so the game must stay alive for as long as scripts can call these
    // functions.
    return *static_cast<CLuaGame*>(lua_touserdata(state, lua_upvalueindex(1)));
}

void CScriptApi::install(lua_State* state, CLuaGame& gameRef) {
    // Metatables must exist before any handle is made, because pushHandle looks them up by name.
    registerTypes(state, gameRef);
    const luaL_Reg functions[] = {
        {"image", image},       {"sound", sound},       {"draw", draw},           {"drawpart", drawPart},
        {"setcolor", setColor}, {"setblend", setBlend}, {"rect", rect},           {"line", line},
        {"play", play},         {"stop", stop},         {"stopall", stopAll},     {"meta", meta},
        {"keydown", keyDown},   {"mouse", mouse},       {"mousedown", mouseDown}, {"focused", focused},
        {"log", log},           {"ticks", ticks},       {"viewsize", viewSize}};
    lua_newtable(state);
    for (const luaL_Reg& function : functions)
        addFunction(state, function.name, function.func, gameRef);
    // Pops the filled table from the stack and stores it as the global.
    lua_setglobal(state, "tavrix");
    // The same log function also replaces `print`, so plain print output goes to the game log with
    // the formatting of tavrix.log.
    lua_pushlightuserdata(state, &gameRef);
    lua_pushcclosure(state, log, 1);
    lua_setglobal(state, "print");
}

void CScriptApi::registerTypes(lua_State* state, CLuaGame& gameRef) {
    struct Type {
        const char* name;
        // Four slots: up to three methods plus the nullptr terminator at which the registration
        // loop stops. The sound type pads its unused slot with a second terminator.
        luaL_Reg methods[4];
    };
    const Type types[] = {
        {kImageType,
         {{"width", imageWidth}, {"height", imageHeight}, {"name", imageName}, {nullptr, nullptr}}},
        {kSoundType,
         {{"name", soundName}, {"duration", soundDuration}, {nullptr, nullptr}, {nullptr, nullptr}}}};
    for (const Type& type : types) {
        // luaL_newmetatable leaves the metatable on the stack. The methods table placed under
        // __index is where a call such as img:width() finds its function.
        luaL_newmetatable(state, type.name);
        lua_newtable(state);
        for (const luaL_Reg* method = type.methods; method->name; ++method) {
            lua_pushlightuserdata(state, &gameRef);
            lua_pushcclosure(state, method->func, 1);
            lua_setfield(state, -2, method->name);
        }
        lua_setfield(state, -2, "__index");
        // getmetatable() gives this text, so scripts cannot add a finaliser.
        lua_pushstring(state, type.name);
        lua_setfield(state, -2, "__metatable");
        // Pops the metatable, which returns the stack to its state before the loop pass.
        lua_pop(state, 1);
    }
}

// Raises a Lua type error unless the argument is userdata with the image metatable. That means the
// slot returned always came from pushHandle.
int CScriptApi::checkImage(lua_State* state, int index) {
    return static_cast<Handle*>(luaL_checkudata(state, index, kImageType))->slot;
}

int CScriptApi::checkSound(lua_State* state, int index) {
    return static_cast<Handle*>(luaL_checkudata(state, index, kSoundType))->slot;
}

// Raises a Lua error, which does not return, unless the canvas reports that it is drawing. `call`
// only names the function in the message, for example "tavrix.rect can only be called during
// render".
void CScriptApi::checkDrawing(lua_State* state, const char* call) {
    if (!game(state).getCanvas().isDrawing())
        luaL_error(state, "tavrix.%s can only be called during render", call);
}

int CScriptApi::image(lua_State* state) {
    // findImage gives a negative slot for an unknown name, and the script then gets nil instead of
    // an error, which it can test for.
    const int slot = game(state).getResources().findImage(luaL_checkstring(state, 1));
    if (slot < 0)
        lua_pushnil(state);
    else
        pushHandle(state, slot, kImageType);
    return 1;
}

int CScriptApi::sound(lua_State* state) {
    const int slot = game(state).getResources().findSound(luaL_checkstring(state, 1));
    if (slot < 0)
        lua_pushnil(state);
    else
        pushHandle(state, slot, kSoundType);
    return 1;
}

int CScriptApi::imageWidth(lua_State* state) {
    CLuaGame& owner = game(state);
    lua_pushinteger(state, owner.getResources().getImage(checkImage(state, 1)).getWidth());
    return 1;
}

int CScriptApi::imageHeight(lua_State* state) {
    CLuaGame& owner = game(state);
    lua_pushinteger(state, owner.getResources().getImage(checkImage(state, 1)).getHeight());
    return 1;
}

int CScriptApi::imageName(lua_State* state) {
    CLuaGame& owner = game(state);
    lua_pushstring(state, owner.getResources().getImage(checkImage(state, 1)).getName().get());
    return 1;
}

int CScriptApi::soundName(lua_State* state) {
    CLuaGame& owner = game(state);
    lua_pushstring(state, owner.getResources().getSoundName(checkSound(state, 1)).get());
    return 1;
}

int CScriptApi::soundDuration(lua_State* state) {
    CLuaGame& owner = game(state);
    const CSoundSource& source = owner.getResources().getSound(checkSound(state, 1));
    // Duration in seconds is frames divided by sample rate: 88200 frames at 44100 Hz gives 2.0.
    lua_pushnumber(state, static_cast<double>(source.frames) / source.sampleRate);
    return 1;
}

int CScriptApi::draw(lua_State* state) {
    CLuaGame& owner = game(state);
    const int slot = checkImage(state, 1);
    checkDrawing(state, "draw");
    const CImageAsset& imageAsset = owner.getResources().getImage(slot);
    // The source rectangle's size is set to the whole image; x and y are not set here.
    CSpriteSource source;
    source.imageWidth = static_cast<float>(imageAsset.getWidth());
    source.imageHeight = static_cast<float>(imageAsset.getHeight());
    source.width = source.imageWidth;
    source.height = source.imageHeight;
    // The texture is requested for the current render target only after the drawing check has
    // passed.
    source.textureId = owner.getResources().useTexture(slot, owner.getRenderTarget());
    owner.getCanvas().drawSprite(source, checkPlacement(state, 2));
    return 0;
}

int CScriptApi::drawPart(lua_State* state) {
    CLuaGame& owner = game(state);
    const int slot = checkImage(state, 1);
    checkDrawing(state, "drawpart");
    const CImageAsset& imageAsset = owner.getResources().getImage(slot);
    CSpriteSource source;
    source.imageWidth = static_cast<float>(imageAsset.getWidth());
    source.imageHeight = static_cast<float>(imageAsset.getHeight());
    // Source rectangle in image pixels, from arguments 2 to 5. Placement then starts at argument
    // 6, so drawpart(img, 0, 0, 16, 16, x, y) draws the top-left 16 by 16 cell at x, y.
    source.x = checkFloat(state, 2);
    source.y = checkFloat(state, 3);
    source.width = checkFloat(state, 4);
    source.height = checkFloat(state, 5);
    source.textureId = owner.getResources().useTexture(slot, owner.getRenderTarget());
    owner.getCanvas().drawSprite(source, checkPlacement(state, 6));
    return 0;
}

int CScriptApi::setColor(lua_State* state) {
    // Red, green and blue are required here, because checkChannel's fallback would otherwise turn
    // missing arguments into 0. Only alpha is optional and defaults to 255. This call does not
    // need the drawing phase.
    luaL_checknumber(state, 1);
    luaL_checknumber(state, 2);
    luaL_checknumber(state, 3);
    game(state).getCanvas().setColor(checkChannel(state, 1, 0), checkChannel(state, 2, 0),
                                     checkChannel(state, 3, 0), checkChannel(state, 4, 255));
    return 0;
}

int CScriptApi::setBlend(lua_State* state) {
    const int mode = luaL_checkoption(state, 1, nullptr, kBlendModes);
    // Index 1 in kBlendModes is "additive"; the only other accepted option maps to alpha.
    game(state).getCanvas().setBlendMode(mode == 1 ? eBlendMode_Additive : eBlendMode_Alpha);
    return 0;
}

int CScriptApi::rect(lua_State* state) {
    const int mode = luaL_checkoption(state, 1, nullptr, kRectModes);
    const float x = checkFloat(state, 2), y = checkFloat(state, 3);
    const float width = checkFloat(state, 4), height = checkFloat(state, 5);
    checkDrawing(state, "rect");
    // Index 0 of kRectModes is "fill"; "line" strokes the outline instead. The drawing check runs
    // only after all five arguments are read.
    if (mode == 0)
        game(state).getCanvas().fillRect(x, y, width, height);
    else
        game(state).getCanvas().strokeRect(x, y, width, height);
    return 0;
}

int CScriptApi::line(lua_State* state) {
    const float x1 = checkFloat(state, 1), y1 = checkFloat(state, 2);
    const float x2 = checkFloat(state, 3), y2 = checkFloat(state, 4);
    checkDrawing(state, "line");
    game(state).getCanvas().drawLine(x1, y1, x2, y2);
    return 0;
}

int CScriptApi::play(lua_State* state) {
    CLuaGame& owner = game(state);
    const int slot = checkSound(state, 1);
    // Volume defaults to 1 and pan to 0. Loop is any truthy fourth argument, so nil or a missing
    // argument plays the sound once.
    const float volume = optFloat(state, 2, 1.0f);
    const float pan = optFloat(state, 3, 0.0f);
    const bool loop = lua_toboolean(state, 4) != 0;
    const uint32_t handle = owner.getMixer().play(owner.getResources().getSound(slot), volume, pan, loop);
    // The mixer returns 0 when it started no voice, and the script then gets nil. Otherwise the
    // number returned is what a script passes to stop.
    if (handle == 0)
        lua_pushnil(state);
    else
        lua_pushnumber(state, handle);
    return 1;
}

int CScriptApi::stop(lua_State* state) {
    const lua_Number handle = luaL_checknumber(state, 1);
    // Only values from 1 up to the largest uint32_t reach the mixer. 0, negatives and larger
    // values are ignored without an error, and the cast truncates fractions, so 3.7 stops voice 3.
    if (handle >= 1 && handle <= 4294967295.0)
        game(state).getMixer().stop(static_cast<uint32_t>(handle));
    return 0;
}

int CScriptApi::stopAll(lua_State* state) {
    game(state).getMixer().stopAll();
    return 0;
}

void CScriptApi::pushVariant(lua_State* state, const CVariant& variant) {
    // Strings are pushed with their length, so embedded zero bytes survive. Integers become Lua
    // numbers, so values above 2^53 lose precision. Every other variant type gives nil.
    switch (variant.type()) {
    case eVariantType_String:
        lua_pushlstring(state, variant.getString().get(), variant.getString().length());
        return;
    case eVariantType_Integer:
        lua_pushnumber(state, static_cast<lua_Number>(variant.getInteger()));
        return;
    case eVariantType_Float:
        lua_pushnumber(state, variant.getFloat());
        return;
    default:
        lua_pushnil(state);
        return;
    }
}

int CScriptApi::meta(lua_State* state) {
    IPackage* package = game(state).getPackage();
    IMetaData* metaData = package ? package->getMetaData() : nullptr;
    // With a key argument, the call returns that one value, or nil when there is no package or no
    // metadata. With no argument, or nil, it returns a table of every pair.
    if (!lua_isnoneornil(state, 1)) {
        const char* key = luaL_checkstring(state, 1);
        if (!metaData) {
            lua_pushnil(state);
            return 1;
        }
        const CVariant value = metaData->getValueByKey(CString(key));
        pushVariant(state, value);
        return 1;
    }
    lua_newtable(state);
    const uint32_t count = metaData ? metaData->getCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CString key = metaData->getKey(i);
        const CVariant value = metaData->getValue(i);
        lua_pushlstring(state, key.get(), key.length());
        pushVariant(state, value);
        // lua_rawset stores the key and value into the table at -3 without metamethods. If a key
        // repeats, the later value wins.
        lua_rawset(state, -3);
    }
    return 1;
}

int CScriptApi::keyDown(lua_State* state) {
    int key = -1;
    // A number is taken as a key index; anything else must be a string name that CInputNames
    // resolves.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const lua_Number number = lua_tonumber(state, 1);
        // Numbers are truncated, so 3.9 checks key 3. Out-of-range numbers leave key at -1, and so
        // does a name keyFromName does not know, so both fail the check below.
        if (number >= 0 && number < kInputKeyCount)
            key = static_cast<int>(number);
    } else {
        key = CInputNames::keyFromName(luaL_checkstring(state, 1));
    }
    if (key < 0 || key >= kInputKeyCount)
        return luaL_argerror(state, 1, "no such key");
    lua_pushboolean(state, game(state).getInputState()->isKeyDown(static_cast<uint8_t>(key)));
    return 1;
}

int CScriptApi::mouse(lua_State* state) {
    const CInputState* input = game(state).getInputState();
    // Two results: mouse x, then mouse y, as the input state holds them at the time of the call.
    lua_pushnumber(state, input->mouseX);
    lua_pushnumber(state, input->mouseY);
    return 2;
}

int CScriptApi::mouseDown(lua_State* state) {
    // The mouse button can be given as an index below eMouseButton_Count or as one of
    // CInputNames::kButtonNames.
    const int button = checkNumberOrName(state, 1, eMouseButton_Count, CInputNames::kButtonNames, "button");
    lua_pushboolean(state, game(state).getInputState()->isMouseButtonDown(static_cast<EMouseButton>(button)));
    return 1;
}

int CScriptApi::focused(lua_State* state) {
    const int element =
        checkNumberOrName(state, 1, eFocusElement_Count, CInputNames::kFocusNames, "focus element");
    lua_pushboolean(state, game(state).getInputState()->isFocused(static_cast<EFocusElement>(element)));
    return 1;
}

// Values are written without addresses, so a replayed run logs the same.
int CScriptApi::log(lua_State* state) {
    std::string text;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            text += ' ';
        // Strings and numbers use Lua's own conversion, and booleans are spelled out. nil, tables,
        // functions and userdata give only their type name, so print(1, nil, {}) logs "1 nil
        // table".
        switch (lua_type(state, i)) {
        case LUA_TSTRING:
        case LUA_TNUMBER:
            text += lua_tostring(state, i);
            break;
        case LUA_TBOOLEAN:
            text += lua_toboolean(state, i) ? "true" : "false";
            break;
        default:
            text += luaL_typename(state, i);
            break;
        }
    }
    // Each call writes one entry at message level, and a call with no arguments logs empty text.
    game(state).log(text.c_str(), eLogLevel_Message);
    return 0;
}

int CScriptApi::ticks(lua_State* state) {
    lua_pushnumber(state, static_cast<lua_Number>(game(state).getTickCount()));
    return 1;
}

int CScriptApi::viewSize(lua_State* state) {
    // Two results: width, then height.
    const CVec2& size = game(state).getViewSize();
    lua_pushnumber(state, size.x);
    lua_pushnumber(state, size.y);
    return 2;
}

} // namespace Tavrix

/*
 * Owns one LuaJIT state for a package's scripts and runs their code under a memory limit and a
 * time limit. open creates the state with a counting allocator. Then, inside a protected call, it
 * opens a reduced set of libraries, stores registry entries, replaces the loaders and the random
 * functions with closures bound to this object, and builds a step function. Every chunk loaded
 * through loadGuarded is rewritten by CLoopGuard to call that step function. Before each call,
 * protectedCall refills the step counter and arms an instruction-count hook, so either limit stops
 * a runaway script with a message that names its location. require loads further package modules
 * the same way and caches what they return.
 */
#include "game/CScriptState.h"

#include "game/CLoopGuard.h"
#include "runtime/CCodeAsset.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace Tavrix {

namespace {

// Registry keys: the addresses are unique, the values never change.
const char kSelfKey = 0;
const char kLoadedKey = 0;
const char kLoadingMarker = 0;
const char kStepKey = 0;

// Globals of the base library a package script must not reach: file
// loaders, the module system, bytecode and finalisers on fresh userdata.
constexpr const char* kRemovedGlobals[] = {"dofile", "loadfile", "load",    "loadstring", "require",
                                           "module", "newproxy", "package", "gcinfo",     "jit"};

// The step every guarded chunk calls on each loop pass, function entry and
// goto. It counts down from the budget, which each protected call resets.
constexpr const char kStepSource[] = "local stop = ...\n"
                                     "local left = 0\n"
                                     "return function() left = left - 1 if left < 0 then stop() end end\n";

// Looks for a "name:number:" position by trying each colon in turn: digits must follow the colon
// and another colon must end them. "main.lua:12: boom" counts as having a position; "a: b" and
// "x:: y" do not.
bool hasPosition(const char* message) {
    // "<chunk>:<line>: ..." as Lua writes it.
    for (const char* colon = std::strchr(message, ':'); colon; colon = std::strchr(colon + 1, ':')) {
        const char* digit = colon + 1;
        while (*digit >= '0' && *digit <= '9')
            ++digit;
        if (digit > colon + 1 && *digit == ':')
            return true;
    }
    return false;
}

void openLibraries(lua_State* state) {
    // Each library is opened by calling its luaopen function through lua_call, with its name as
    // the single argument; the base library takes the empty name.
    const luaL_Reg libraries[] = {{"", luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_BITLIBNAME, luaopen_bit},
                                  // Switches the compiler on; the `jit` table itself is removed.
                                  {LUA_JITLIBNAME, luaopen_jit}};
    for (const luaL_Reg& library : libraries) {
        lua_pushcfunction(state, library.func);
        lua_pushstring(state, library.name);
        lua_call(state, 1, 0);
    }
}

void setFunction(lua_State* state, int table, const char* name, lua_CFunction function, void* upvalue) {
    lua_pushlightuserdata(state, upvalue);
    lua_pushcclosure(state, function, 1);
    lua_setfield(state, table, name);
}

// Loads source text (never bytecode) as a function whose loops and calls
// step the budget. Returns LuaJIT's status; on success the function is on
// the stack, else the message.
int loadGuarded(lua_State* state, const char* text, size_t size, const char* chunkName) {
    // Bytecode is refused by the loader itself, with its own message.
    if (size > 0 && text[0] == LUA_SIGNATURE[0])
        return luaL_loadbufferx(state, text, size, chunkName, "t");
    // The source is rewritten by CLoopGuard and loaded. The loaded chunk is then run once, with
    // the step function as its only argument, and its one result is the script's chunk, which
    // stays on the stack. This first run uses no message handler, so a failure leaves the bare
    // message.
    const std::string guarded = CLoopGuard::guard(text, size);
    const int status = luaL_loadbufferx(state, guarded.data(), guarded.size(), chunkName, "t");
    if (status != 0)
        return status;
    // The step function is found in the registry under the address of kStepKey, so
    // createStepFunction must already have stored it.
    lua_pushlightuserdata(state, const_cast<char*>(&kStepKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    return lua_pcall(state, 1, 1, 0);
}

} // namespace

// Every byte the script state holds passes here, so a script that hoards
// memory gets "not enough memory" instead of exhausting the machine.
void* CScriptState::allocate(void* self, void* memory, size_t oldSize, size_t newSize) {
    // `self` is the userdata given to lua_newstate, which is this object. oldSize describes a held
    // block only when memory is non-null, so new blocks count as holding 0.
    CScriptState* state = static_cast<CScriptState*>(self);
    const size_t held = memory ? oldSize : 0;
    if (newSize == 0) {
        std::free(memory);
        state->m_allocatedBytes -= held;
        return nullptr;
    }
    // Only growth is checked against the limit, so shrinking and freeing always succeed even at
    // the limit. For example, with a 64 MB limit and 63.9 MB held, growing a 1 KB block to 200 KB
    // is refused. Returning nullptr makes Lua raise its memory error.
    if (newSize > held && state->m_allocatedBytes + (newSize - held) > state->m_memoryLimit)
        return nullptr;
    void* resized = std::realloc(memory, newSize);
    if (!resized)
        return nullptr;
    // The count changes only after realloc succeeds; after a failed realloc the old block and the
    // count are both unchanged.
    state->m_allocatedBytes = state->m_allocatedBytes - held + newSize;
    return resized;
}

CScriptState* CScriptState::from(lua_State* state) {
    // Valid only in closures made by setFunction or createStepFunction, where upvalue 1 is this
    // object.
    return static_cast<CScriptState*>(lua_touserdata(state, lua_upvalueindex(1)));
}

bool CScriptState::open(IPackage* package) {
    // Opening again discards any earlier state first; the count then starts from zero for the new
    // state.
    close();
    m_allocatedBytes = 0;
    m_state = lua_newstate(allocate, this);
    if (!m_state)
        return false;
    m_package = package;
    // The generator is reseeded on every open, so the same package yields the same math.random
    // sequence on each run unless the script reseeds it.
    m_random.reseed(CRandom::kDefaultSeed);
    // setUp runs protected, with this object as light-userdata argument 1. On any error, including
    // running out of memory, the half-built state is closed and open returns false.
    if (lua_cpcall(m_state, setUp, this) != 0) {
        close();
        return false;
    }
    return true;
}

// Runs protected: running out of memory here fails open() instead of
// aborting the process.
int CScriptState::setUp(lua_State* state) {
    CScriptState* self = static_cast<CScriptState*>(lua_touserdata(state, 1));
    // Order matters: string and math must exist before restrictGlobals edits them, and the
    // registry must be in place before any chunk is loaded.
    openLibraries(state);
    self->setUpRegistry();
    self->restrictGlobals();
    self->createStepFunction();
    return 0;
}

void CScriptState::createStepFunction() {
    lua_State* L = m_state;
    // The step source goes through the plain loader, not loadGuarded, so the step function itself
    // never steps. A load error is raised into the protected setUp.
    if (luaL_loadbuffer(L, kStepSource, sizeof(kStepSource) - 1, "=step") != 0)
        lua_error(L);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, stopRunawayScript, 1);
    // Running the chunk with stopRunawayScript as `stop` returns the step closure, whose upvalues
    // are `stop` and `left`.
    lua_call(L, 1, 1);
    // Upvalues are matched by name rather than assumed position. The index of the one named "left"
    // is kept for resetStepBudget, and each name lua_getupvalue pushes is popped again.
    for (int index = 1;; ++index) {
        const char* name = lua_getupvalue(L, -1, index);
        if (!name)
            break;
        lua_pop(L, 1);
        if (std::strcmp(name, "left") == 0)
            m_stepCounterUpvalue = index;
    }
    // The key is pushed and then moved under the closure, so rawset stores registry[&kStepKey] =
    // step function and pops both.
    lua_pushlightuserdata(L, const_cast<char*>(&kStepKey));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void CScriptState::setUpRegistry() {
    // Hooks receive no upvalues, so onInstructionBudgetSpent finds this object through this
    // registry entry.
    lua_pushlightuserdata(m_state, const_cast<char*>(&kSelfKey));
    lua_pushlightuserdata(m_state, this);
    lua_rawset(m_state, LUA_REGISTRYINDEX);

    // The table require caches results in. "main" is set to true in advance, so require("main")
    // returns true instead of running the entry script a second time.
    lua_pushlightuserdata(m_state, const_cast<char*>(&kLoadedKey));
    lua_newtable(m_state);
    lua_pushboolean(m_state, 1);
    lua_setfield(m_state, -2, "main"); // the entry script is running already
    lua_rawset(m_state, LUA_REGISTRYINDEX);
}

void CScriptState::restrictGlobals() {
    lua_State* L = m_state;
    // The removed names are then partly put back: load, loadstring and require return as closures
    // bound to this object, which load only guarded text or package modules.
    for (const char* name : kRemovedGlobals) {
        lua_pushnil(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
    setFunction(L, LUA_GLOBALSINDEX, "load", loadText, this);
    setFunction(L, LUA_GLOBALSINDEX, "loadstring", loadText, this);
    setFunction(L, LUA_GLOBALSINDEX, "require", require, this);

    // string.dump is removed, so a script cannot turn a function into bytecode.
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);

    lua_getglobal(L, LUA_MATHLIBNAME);
    const int math = lua_gettop(L);
    // math.random and math.randomseed are replaced by this object's own generator, which open
    // seeds.
    setFunction(L, math, "random", random, this);
    setFunction(L, math, "randomseed", randomSeed, this);
    lua_pop(L, 1);
}

void CScriptState::close() {
    // Closing a state that was never opened, or was already closed, does nothing. lua_close
    // returns every block through allocate.
    if (!m_state)
        return;
    lua_close(m_state);
    m_state = nullptr;
    m_package = nullptr;
}

bool CScriptState::runScript(const CString& name, std::string& error) {
    // The entry script must be a code asset with exactly this name. It is compiled by loadModule
    // and run with no arguments and no results, under both limits.
    IAsset* asset = m_package ? m_package->findAsset(name) : nullptr;
    if (!asset || asset->getType() != eAssetType_Code) {
        error = name.str() + ": no such script in the package";
        return false;
    }
    if (!loadModule(name, error))
        return false;
    return protectedCall(0, 0, error);
}

bool CScriptState::loadModule(const CString& assetName, std::string& error) {
    IAsset* asset = m_package ? m_package->findAsset(assetName) : nullptr;
    if (!asset || asset->getType() != eAssetType_Code) {
        // require appends ".lua" to the module name, and chopRight(4) is applied here so the
        // message names the module the way it was passed to require.
        error = "module '" + assetName.chopRight(4).str() + "' not found in the package";
        return false;
    }
    const CCodeAsset* code = static_cast<const CCodeAsset*>(asset);
    // An empty asset is given "" so the loader never receives a null text.
    const char* text = code->getCodeSize() ? code->getCode() : "";
    // The leading "=" makes Lua use the rest verbatim as the chunk name, so an error shows as
    // "ui.lua:3: ..." and not in a [string "..."] form.
    const std::string chunkName = "=" + assetName.str();
    if (loadGuarded(m_state, text, code->getCodeSize(), chunkName.c_str()) != 0) {
        const char* message = lua_tostring(m_state, -1);
        error = message ? message : "cannot load " + assetName.str();
        lua_pop(m_state, 1);
        return false;
    }
    return true;
}

bool CScriptState::pushCallback(const char* name) {
    // Raw: a metatable the script gave _G must not run outside a protected call.
    lua_pushstring(m_state, name);
    lua_rawget(m_state, LUA_GLOBALSINDEX);
    // The function stays pushed only when true is returned; the caller then pushes its arguments
    // and calls callPushed.
    if (lua_isfunction(m_state, -1))
        return true;
    lua_pop(m_state, 1);
    return false;
}

bool CScriptState::callPushed(int argumentCount, std::string& error) {
    return protectedCall(argumentCount, 0, error);
}

bool CScriptState::protectedCall(int argumentCount, int resultCount, std::string& error) {
    lua_State* L = m_state;
    // The handler goes below the function: with 2 arguments and a stack top of 5, the function is
    // at 3. The handler is inserted at 3 and the function moves up to 4.
    const int handler = lua_gettop(L) - argumentCount;
    lua_pushcfunction(L, describeError);
    lua_insert(L, handler);
    // Each protected call starts with a full step budget and a fresh count hook that fires after
    // m_budget instructions.
    m_budgetSpent = false;
    resetStepBudget();
    lua_sethook(L, onInstructionBudgetSpent, LUA_MASKCOUNT, m_budget);
    const int status = lua_pcall(L, argumentCount, resultCount, handler);
    // The handler is removed on both paths, so only the results or the error value remain.
    lua_remove(L, handler);
    if (status == 0)
        return true;
    // The stored budget message is preferred, because the error object may have passed through a
    // pcall or handler in the script. It records where the limit was first hit.
    if (m_budgetSpent) {
        error = m_budgetMessage;
    } else if (status == LUA_ERRMEM) {
        // Raised without a message handler: no position to give.
        error = "not enough memory: the script holds over " + std::to_string(m_memoryLimit >> 20) + " MB";
    } else {
        const char* message = lua_tostring(L, -1);
        error = message ? message : "unknown error";
    }
    // Pops the error value so the stack is as it was before the function was pushed.
    lua_pop(L, 1);
    return false;
}

void CScriptState::resetStepBudget() {
    lua_pushlightuserdata(m_state, const_cast<char*>(&kStepKey));
    lua_rawget(m_state, LUA_REGISTRYINDEX);
    lua_pushinteger(m_state, m_budget);
    // lua_setupvalue pops the value only on success, so on failure it is popped here. The closure
    // is popped after that.
    if (!lua_setupvalue(m_state, -2, m_stepCounterUpvalue))
        lua_pop(m_state, 1);
    lua_pop(m_state, 1);
}

// Called by the step function once the budget is spent: the script is in
// an endless loop or recursion, possibly inside compiled code.
int CScriptState::stopRunawayScript(lua_State* state) {
    CScriptState* self = from(state);
    if (!self->m_budgetSpent) {
        self->m_budgetSpent = true;
        // Level 1 is the step function, level 2 the script that stepped.
        lua_Debug debug;
        std::string where = "?:0";
        if (lua_getstack(state, 2, &debug) && lua_getinfo(state, "Sl", &debug))
            where = std::string(debug.short_src) + ":" + std::to_string(debug.currentline);
        self->m_budgetMessage = where + ": script ran too long (over " + std::to_string(self->m_budget) +
                                " loop passes and calls in one call)";
        // From now on the hook fires on every instruction, so a pcall in the script cannot catch
        // the stop and carry on.
        lua_sethook(state, onInstructionBudgetSpent, LUA_MASKCOUNT, 1);
    }
    // The first hit and every later step raise the same stored message.
    lua_pushstring(state, self->m_budgetMessage.c_str());
    return lua_error(state);
}

void CScriptState::onInstructionBudgetSpent(lua_State* state, lua_Debug* debug) {
    // Hooks get no upvalues, so this object is looked up through the registry entry written by
    // setUpRegistry.
    lua_pushlightuserdata(state, const_cast<char*>(&kSelfKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    CScriptState* self = static_cast<CScriptState*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    if (self && !self->m_budgetSpent) {
        self->m_budgetSpent = true;
        lua_getinfo(state, "Sl", debug);
        self->m_budgetMessage = std::string(debug->short_src) + ":" + std::to_string(debug->currentline) +
                                ": script ran too long (over " + std::to_string(self->m_budget) +
                                " instructions in one call)";
        // From now on every instruction fails, so a pcall in the script
        // cannot swallow the stop and carry on.
        lua_sethook(state, onInstructionBudgetSpent, LUA_MASKCOUNT, 1);
    }
    // lua_error does not return. Without a registered object, a message with no location is
    // raised.
    lua_pushstring(state, self ? self->m_budgetMessage.c_str() : "script ran too long");
    lua_error(state);
}

int CScriptState::describeError(lua_State* state) {
    // Error objects that are not strings or numbers, such as tables or nil, are described only by
    // their type.
    const char* message = lua_tostring(state, 1);
    if (!message) {
        lua_pushfstring(state, "(error object is a %s value)", luaL_typename(state, 1));
        message = lua_tostring(state, -1);
    }
    if (hasPosition(message)) {
        lua_pushstring(state, message);
        return 1;
    }
    // Name the innermost script line for errors raised without a position.
    lua_Debug debug;
    // Walks outward from level 1. C functions report no current line, so the first frame with a
    // line is used. An error raised by a C function is therefore placed at the script line that
    // called it.
    for (int level = 1; lua_getstack(state, level, &debug); ++level) {
        lua_getinfo(state, "Sl", &debug);
        if (debug.currentline > 0) {
            lua_pushfstring(state, "%s:%d: %s", debug.short_src, debug.currentline, message);
            return 1;
        }
    }
    lua_pushstring(state, message);
    return 1;
}

int CScriptState::require(lua_State* state) {
    CScriptState* self = from(state);
    const char* name = luaL_checkstring(state, 1);
    // Truncating to one argument puts the loaded table at index 2, which `loaded` names.
    lua_settop(state, 1);
    lua_pushlightuserdata(state, const_cast<char*>(&kLoadedKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const int loaded = 2;
    lua_getfield(state, loaded, name);
    // The marker means this module is still loading, or an earlier load raised an error before
    // storing its result. Either way, requiring it again raises this error.
    if (lua_touserdata(state, -1) == &kLoadingMarker)
        return luaL_error(state, "loop or previous error loading module '%s'", name);
    // A cached result is returned without running the module again.
    if (!lua_isnil(state, -1))
        return 1;
    lua_pop(state, 1);

    std::string error;
    // The asset name is the module name plus ".lua", with no path translation: require("ui") loads
    // the asset "ui.lua".
    if (!self->loadModule(CString(name) + ".lua", error)) {
        lua_pushstring(state, error.c_str());
        return lua_error(state);
    }
    // The marker is set only after the module compiled, and before it runs, so a circular require
    // is caught.
    lua_pushlightuserdata(state, const_cast<char*>(&kLoadingMarker));
    lua_setfield(state, loaded, name);
    lua_pushstring(state, name);
    // Unprotected call: an error in the module propagates to the caller's protected call and
    // leaves the marker in place. The chunk gets the module name as its argument.
    lua_call(state, 1, 1);
    // A nil result is cached as true, so the entry is non-nil and the module does not run again.
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, 1);
    }
    lua_pushvalue(state, -1);
    lua_setfield(state, loaded, name);
    return 1;
}

int CScriptState::loadText(lua_State* state) {
    size_t size = 0;
    const char* text = nullptr;
    if (lua_type(state, 1) == LUA_TFUNCTION) {
        // A reader function: gather its pieces, then load them as one text.
        luaL_Buffer buffer;
        luaL_buffinit(state, &buffer);
        for (;;) {
            lua_pushvalue(state, 1);
            lua_call(state, 0, 1);
            // A nil or empty-string piece ends the reading, as with the standard load.
            if (lua_isnil(state, -1) || (lua_isstring(state, -1) && lua_objlen(state, -1) == 0)) {
                lua_pop(state, 1);
                break;
            }
            if (!lua_isstring(state, -1))
                return luaL_error(state, "reader function must return a string");
            luaL_addvalue(&buffer);
        }
        luaL_pushresult(&buffer);
        lua_replace(state, 1);
    }
    text = luaL_checklstring(state, 1, &size);
    // The chunk name defaults to the text itself, as the stock loadstring does.
    const char* chunkName = luaL_optstring(state, 2, text);
    // Text mode only: precompiled bytecode is refused.
    if (loadGuarded(state, text, size, chunkName) != 0) {
        // On failure this returns nil and the message, as the standard load does, rather than
        // raising.
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    // A table as the fourth argument becomes the chunk's environment; the third argument is not
    // read.
    if (lua_istable(state, 4)) {
        lua_pushvalue(state, 4);
        lua_setfenv(state, -2);
    }
    return 1;
}

int CScriptState::random(lua_State* state) {
    CScriptState* self = from(state);
    // A value is drawn before any argument is checked, so even a call that raises an error uses
    // one from the sequence.
    const double unit = self->m_random.nextUnit();
    switch (lua_gettop(state)) {
    case 0:
        lua_pushnumber(state, unit);
        return 1;
    case 1: {
        const double upper = std::floor(luaL_checknumber(state, 1));
        luaL_argcheck(state, upper >= 1.0, 1, "interval is empty");
        // Bounds are floored first, so random(6.9) acts as random(6). When unit is below 1,
        // floor(unit * 6) + 1 gives 1 to 6.
        lua_pushnumber(state, std::floor(unit * upper) + 1.0);
        return 1;
    }
    default: {
        const double lower = std::floor(luaL_checknumber(state, 1));
        const double upper = std::floor(luaL_checknumber(state, 2));
        luaL_argcheck(state, lower <= upper, 2, "interval is empty");
        // random(3, 5) gives floor(unit * 3) + 3, which is 3, 4 or 5 when unit is below 1.
        lua_pushnumber(state, std::floor(unit * (upper - lower + 1.0)) + lower);
        return 1;
    }
    }
}

int CScriptState::randomSeed(lua_State* state) {
    const double seed = luaL_checknumber(state, 1);
    uint64_t bits = 0;
    // The seed is the double's 64-bit pattern, so 1 and 1.0 seed the same, and distinct doubles
    // give distinct seeds.
    std::memcpy(&bits, &seed, sizeof(bits));
    from(state)->m_random.reseed(bits);
    return 0;
}

} // namespace Tavrix

/*
 * Runs a package's game through its Lua scripts: start() opens a script state, installs the
 * scripting API, runs main.lua and then its optional start callback. After that, update, render
 * and input events reach named script callbacks through callScript. A failing callback goes to
 * halt(), which keeps the message, logs it and silences the mixer; from then on isRunning() is
 * false and no callback runs until stop() and start() again. stop() drops an unfinished frame,
 * stops sound, closes the script state and forgets every resource slot.
 */
#include "game/CLuaGame.h"

#include "game/CInputNames.h"
#include "game/CScriptApi.h"

#include <lua.hpp>

namespace Tavrix {

namespace {

constexpr const char* kMainScript = "main.lua";
constexpr float kTickLength = 1.0f / 60.0f;

} // namespace

// `this` is the owner the resources acquire textures for.
CLuaGame::CLuaGame(IGameHost& host, IPackage* package)
    : m_host(host), m_package(package), m_resources(this, package, host.getLogger()) {}

CLuaGame::~CLuaGame() {
    stop(nullptr);
}

void CLuaGame::log(const char* text, ELogLevel level) const {
    if (ILogger* logger = m_host.getLogger())
        logger->log(text, level);
}

void CLuaGame::setRenderer(IRenderer* renderer) {
    // Textures belong to the provider they came from; a new renderer gets its own.
    if (renderer != m_renderer)
        m_resources.releaseTextures();
    m_renderer = renderer;
}

void CLuaGame::setAudioConfig(const CAudioConfig* config) {
    if (!config)
        return;
    if (!m_mixer.configure(*config))
        log("audio configuration refused: the game keeps its previous sound output", eLogLevel_Warning);
}

// A second start() without stop() in between does nothing; a real start clears the halt, the last
// error and the tick count, so a restarted game counts from zero again.
void CLuaGame::start() {
    if (m_started)
        return;
    m_started = true;
    m_halted = false;
    m_lastError.clear();
    m_tickCount = 0;
    std::string error;
    if (!startScript(error))
        halt("start", error);
}

// The API is installed before main.lua runs so the script can use it while loading; a package
// without a "start" callback still starts successfully.
bool CLuaGame::startScript(std::string& error) {
    if (!m_script.open(m_package)) {
        error = "cannot create a script state";
        return false;
    }
    CScriptApi::install(m_script.get(), *this);
    if (!m_script.runScript(CString(kMainScript), error))
        return false;
    if (!m_script.pushCallback("start"))
        return true;
    return m_script.callPushed(0, error);
}

void CLuaGame::stop(IRenderer*) {
    if (m_canvas.isDrawing())
        m_canvas.discard();
    m_mixer.stopAll();
    m_script.close();
    m_resources.clear();
    m_started = false;
}

// The script state stays open while halted; only stop() closes it.
void CLuaGame::halt(const char* where, const std::string& message) {
    m_halted = true;
    m_lastError = message;
    const std::string line = "script error in " + std::string(where) + ": " + message;
    log(line.c_str(), eLogLevel_Error);
    m_mixer.stopAll();
}

// False means either nothing was called (not running, or no such callback) or the call faulted and
// halted the game; callers tell the two apart with isRunning().
template <class PushArguments> bool CLuaGame::callScript(const char* name, PushArguments pushArguments) {
    if (!isRunning() || !m_script.pushCallback(name))
        return false;
    const int count = pushArguments(m_script.get());
    std::string error;
    if (m_script.callPushed(count, error))
        return true;
    halt(name, error);
    return false;
}

// With ticks at times 2.00 and 2.05, the second gets dt 0.05; the first tick after start() always
// gets 1/60, whatever the time.
void CLuaGame::update(float time) {
    if (!m_started)
        return;
    // The first tick of a game has no previous one; ticks are 1/60 s apart.
    const float dt = m_tickCount == 0 ? kTickLength : time - m_lastTime;
    m_lastTime = time;
    ++m_tickCount; // counted while halted too: it is the game's age
    callScript("update", [&](lua_State* L) {
        lua_pushnumber(L, time);
        lua_pushnumber(L, dt);
        return 2;
    });
}

// The view size is kept even when not running, and m_frameRenderer is set only while the render
// callback runs, so getRenderTarget() is null outside it.
void CLuaGame::render(IRenderer* renderer, const CVec2& viewSize, int) {
    m_viewSize = viewSize;
    if (!isRunning())
        return;
    m_frameRenderer = renderer;
    m_canvas.begin(renderer);
    const bool drawn = callScript("render", [&](lua_State* L) {
        lua_pushnumber(L, viewSize.x);
        lua_pushnumber(L, viewSize.y);
        return 2;
    });
    // A frame the script broke off is not shown half drawn.
    if (drawn || isRunning())
        m_canvas.end();
    else
        m_canvas.discard();
    m_frameRenderer = nullptr;
}

// The input state follows every event, even when the game is not started or is halted; only the
// script callbacks are skipped.
void CLuaGame::handleInputEvent(const CInputEvent& event) {
    m_input.applyEvent(event);
    if (isRunning())
        dispatchInput(event);
}

// Demo files come from outside: unknown types and codes are ignored.
void CLuaGame::dispatchInput(const CInputEvent& event) {
    const uint8_t code = event.getCode();
    switch (event.getType()) {
    case eInputEvent_Key:
        if (code >= kInputKeyCount)
            return;
        callScript(event.isDown() ? "keydown" : "keyup", [&](lua_State* L) {
            lua_pushinteger(L, code);
            lua_pushstring(L, CInputNames::keyName(code));
            return 2;
        });
        return;
    case eInputEvent_MouseButton:
        // These range checks keep the code a valid index into kButtonNames and kFocusNames.
        if (code >= eMouseButton_Count)
            return;
        callScript(event.isDown() ? "mousedown" : "mouseup", [&](lua_State* L) {
            lua_pushinteger(L, code);
            lua_pushstring(L, CInputNames::kButtonNames[code]);
            return 2;
        });
        return;
    case eInputEvent_MouseMovement:
        // The old position comes first, then the new one.
        callScript("mousemoved", [&](lua_State* L) {
            lua_pushnumber(L, event.getOldX());
            lua_pushnumber(L, event.getOldY());
            lua_pushnumber(L, event.getNewX());
            lua_pushnumber(L, event.getNewY());
            return 4;
        });
        return;
    case eInputEvent_Focus:
        if (code >= eFocusElement_Count)
            return;
        callScript("focus", [&](lua_State* L) {
            lua_pushstring(L, CInputNames::kFocusNames[code]);
            lua_pushboolean(L, event.isDown());
            return 2;
        });
        return;
    default:
        return;
    }
}

} // namespace Tavrix

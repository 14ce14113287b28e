#pragma once

#include "IGameHost.h"
#include "game/CCanvas.h"
#include "game/CGameResources.h"
#include "game/CScriptState.h"
#include "game/CSoundMixer.h"
#include "runtime/IGame.h"

#include <cstdint>
#include <string>

namespace Tavrix {

// A package's game run by its Lua scripts. The script state lives from
// start() to stop(); the first script fault logs one error line and halts
// the script until the game is made anew.
class CLuaGame final : public IGame {
public:
    CLuaGame(IGameHost& host, IPackage* package);
    ~CLuaGame();
    CLuaGame(const CLuaGame&) = delete;
    CLuaGame& operator=(const CLuaGame&) = delete;

    IPackage* getPackage() const override { return m_package; }
    void handleInputEvent(const CInputEvent& event) override;
    bool isRunning() const override { return m_started && !m_halted; }
    void start() override;
    void update(float time) override;
    void render(IRenderer* renderer, const CVec2& viewSize, int flags) override;
    void setRenderer(IRenderer* renderer) override;
    void stop(IRenderer* renderer) override;
    uint64_t getTickCount() const override { return m_tickCount; }
    const char* getLastError() const override { return m_lastError.c_str(); }
    const CInputState* getInputState() const override { return &m_input; }
    void setAudioConfig(const CAudioConfig* config) override;
    ISoundMixer* getSoundMixer() override { return &m_mixer; }

    // What the scripting API works with.
    CGameResources& getResources() { return m_resources; }
    CCanvas& getCanvas() { return m_canvas; }
    CSoundMixer& getMixer() { return m_mixer; }
    IRenderer* getRenderTarget() const { return m_frameRenderer; }
    const CVec2& getViewSize() const { return m_viewSize; }
    ILogger* getLogger() const { return m_host.getLogger(); }
    void log(const char* text, ELogLevel level) const;

    // Instructions one script call may run (tests lower it).
    void setInstructionBudget(int budget) { m_script.setInstructionBudget(budget); }
    void setMemoryLimit(size_t bytes) { m_script.setMemoryLimit(bytes); }

private:
    bool startScript(std::string& error);
    void dispatchInput(const CInputEvent& event);
    // Calls the script's callback `name` with the arguments pushed by
    // `pushArguments` (which returns their count); halts on a fault.
    template <class PushArguments> bool callScript(const char* name, PushArguments pushArguments);
    void halt(const char* where, const std::string& message);

    IGameHost& m_host;
    IPackage* m_package;
    CScriptState m_script;
    CGameResources m_resources;
    CCanvas m_canvas;
    CSoundMixer m_mixer;
    CInputState m_input;
    IRenderer* m_renderer = nullptr;
    IRenderer* m_frameRenderer = nullptr;
    CVec2 m_viewSize{400.0f, 300.0f};
    uint64_t m_tickCount = 0;
    float m_lastTime = 0.0f;
    bool m_started = false;
    bool m_halted = false;
    std::string m_lastError;
};

} // namespace Tavrix

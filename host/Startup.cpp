/*
 * Runs the tool from the command line to exit. The order is: parse, create the environment and
 * project manager, open the demo file, create the runtime, scan packages in the working directory
 * and select one. Only then come the window, the audio device, the renderer, the game session and
 * the main loop. Failures before the loop return through endEarly, which closes the demo and
 * destroys the runtime. After the loop, shutDown closes audio first so the callback has stopped
 * before the game is destroyed.
 */
#include "host/Startup.h"

#include "env/NativeEnv.h"
#include "host/AudioOutput.h"
#include "host/CommandLine.h"
#include "host/ConsoleOutput.h"
#include "host/Demo.h"
#include "host/GameSession.h"
#include "host/HostState.h"
#include "host/MainLoop.h"
#include "host/Overlay.h"
#include "host/SdlMainLoopServices.h"
#include "host/Window.h"
#include "project/CProject.h"
#include "project/CProjectManager.h"
#include "render/CRendererGL.h"
#include "runtime/Tavrix.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace {

constexpr int kInitialWidth = 1280;
constexpr int kInitialHeight = 720;

void showErrorBox(const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
}

// Every project whose name matches replaces the previous match, so with
// several equal names the last one listed wins.
std::shared_ptr<CProject> findProject(CProjectManager& manager, const Tavrix::CString& name) {
    // The match is copied into a shared_ptr so it outlives this local vector.
    std::vector<CProject> projects;
    manager.scanProjects(projects);
    std::shared_ptr<CProject> selected;
    for (const CProject& project : projects) {
        if (project.getName() == name)
            selected = std::make_shared<CProject>(project);
    }
    return selected;
}

// Chooses the package to run: compiled from the named project, or loaded by
// name. False when there is nothing to run; the line saying why is printed.
bool selectPackage(HostState& state, CProjectManager& manager, const CommandLine& line) {
    // With no package argument, the command line's name is taken as a project name.
    if (line.packageArgument.empty()) {
        state.project = findProject(manager, line.name);
        if (!state.project) {
            printLine("No project");
            return false;
        }
        state.currentPackage = state.project->compile(state.runtime);
        return true;
    }
    Tavrix::IPackageManager* packages = state.runtime->getPackageManager();
    state.currentPackage = packages->loadPackage(line.packageArgument.chopRight(5));
    if (!state.currentPackage) {
        printLine("Unable to load package ", *line.packageArgument);
        return false;
    }
    return true;
}

// The runtime is stored before init, so destroyRuntime still frees it when init fails.
bool createRuntime(HostState& state) {
    Tavrix::IRuntime* runtime = nullptr;
    if (!Tavrix::create(&runtime))
        return false;
    state.runtime = runtime;
    return runtime->init(state.environment.get());
}

// The package, loader and game pointers are cleared along with the runtime, so none is left set in
// the state after it.
void destroyRuntime(HostState& state) {
    if (state.runtime)
        Tavrix::destroy(state.runtime);
    state.runtime = nullptr;
    state.currentPackage = nullptr;
    state.currentLoader = nullptr;
    state.currentGame = nullptr;
}

// Releases what an early return leaves behind: the demo file (so a recording
// is flushed) and the runtime.
int endEarly(HostState& state, CDemo& demo, int exitCode) {
    demo.close(*state.environment->getFileSystem());
    destroyRuntime(state);
    return exitCode;
}

// Order: the audio device is closed before the game stops, because stopGame relies on the callback
// no longer running. The renderer is released between the two window halves, because both the
// binding and the renderer need the GL context.
void shutDown(HostState& state, CDemo& demo, CGameSession& session) {
    closeAudioDevice(state);
    session.stopGame();
    demo.close(*state.environment->getFileSystem());
    destroyRuntime(state);
    shutdownImGuiBinding();
    state.renderer.reset();
    shutdownWindow(state);
}

// Reload compiles again only when the tool was started with a project.
CGameSession::Recompile makeRecompile(HostState& state) {
    if (!state.project)
        return {};
    // The lambda holds a reference to `state`, which lives in runTool past the session's last use.
    return [&state]() { return state.project->compile(state.runtime); };
}

} // namespace

int runTool(int argc, char** argv) {
    const CommandLine line = CommandLine::parse(argc, argv);
    if (!line.valid) {
        printLine("Usage: tool <project name>");
        // An invalid command line prints the usage line and exits with 0.
        return 0;
    }

    HostState state;
    state.demo.record = line.record;
    state.demo.play = line.play;
    state.environment = std::make_shared<NativeEnv>();
    CProjectManager manager(state.environment, "projects");

    CDemo demo(state.demo);
    demo.open(*state.environment->getFileSystem());

    if (!createRuntime(state)) {
        showErrorBox("Failed to init tavrix runtime");
        SDL_Quit();
        return endEarly(state, demo, 1);
    }
    printLine("Initialized");
    printLine("Loading Packages...");
    Tavrix::IPackageManager* packages = state.runtime->getPackageManager();
    packages->addSearchPath(".");
    packages->scanPackages();

    if (!selectPackage(state, manager, line))
        return endEarly(state, demo, 0);

    if (initWindow(state) != 0)
        return endEarly(state, demo, 1);
    if (openAudioDevice(state) != 0) {
        // openAudioDevice has already shown its box and shut SDL down.
        state.window = nullptr;
        state.glContext = nullptr;
        return endEarly(state, demo, 1);
    }

    state.renderer = std::make_shared<CRendererGL>();
    state.renderer->resize(kInitialWidth, kInitialHeight);
    state.audioConfig = Tavrix::CAudioConfig{1, 44100, 512, 64};
    // The session starts a game before the loop exists, so the first frame already ticks it.
    CGameSession session(state, state.renderer.get(), makeRecompile(state));
    session.startGame();

    {
        // This scope ends before shutDown, so the loop, the services and the overlay, which hold
        // references to the session and the state, are gone first.
        COverlay overlay;
        CSdlMainLoopServices services(state, *state.renderer, demo, overlay, session);
        CMainLoop loop(state, services, state.renderer.get());
        loop.run();
    }

    shutDown(state, demo, session);
    return 0;
}

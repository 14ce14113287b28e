#pragma once

#include "game/CRandom.h"
#include "runtime/IPackage.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;
struct lua_Debug;

namespace Tavrix {

// One sandboxed LuaJIT state: only base (less the file loaders), string,
// table, math and bit; `load`/`loadstring` take source text only; `require`
// finds the package's other code assets; math.random draws from a generator
// seeded the same at every open. Every call into the script is protected
// and runs under a budget of instructions (counted while interpreted) and of
// loop passes and calls (counted in compiled code too), so an endless loop
// ends in an error.
class CScriptState {
public:
    static constexpr int kDefaultInstructionBudget = 100000000;
    static constexpr size_t kDefaultMemoryLimit = size_t(256) << 20;

    CScriptState() = default;
    ~CScriptState() { close(); }
    CScriptState(const CScriptState&) = delete;
    CScriptState& operator=(const CScriptState&) = delete;

    // A fresh state whose `require` resolves in `package`. False when LuaJIT
    // cannot make one.
    bool open(IPackage* package);
    void close();
    bool isOpen() const { return m_state != nullptr; }
    lua_State* get() const { return m_state; }

    // Instructions, and loop passes and calls, one protected call may run
    // before it is stopped.
    void setInstructionBudget(int budget) { m_budget = budget > 0 ? budget : kDefaultInstructionBudget; }

    // Bytes the script state may hold; beyond it allocations fail with
    // Lua's "not enough memory" error.
    void setMemoryLimit(size_t bytes) { m_memoryLimit = bytes; }
    size_t getAllocatedBytes() const { return m_allocatedBytes; }

    // Runs the code asset named `name` (e.g. "main.lua"). On failure,
    // `error` reads "<script>:<line>: <message>".
    bool runScript(const CString& name, std::string& error);

    // Pushes the global function `name` for a call; false (nothing pushed)
    // when the script does not define it. Push the arguments, then callPushed.
    bool pushCallback(const char* name);
    bool callPushed(int argumentCount, std::string& error);

private:
    static void* allocate(void* self, void* memory, size_t oldSize, size_t newSize);
    static int require(lua_State* state);
    static int loadText(lua_State* state);
    static int random(lua_State* state);
    static int randomSeed(lua_State* state);
    static int describeError(lua_State* state);
    static void onInstructionBudgetSpent(lua_State* state, lua_Debug* debug);
    static int stopRunawayScript(lua_State* state);
    static CScriptState* from(lua_State* state);

    static int setUp(lua_State* state);
    void setUpRegistry();
    void restrictGlobals();
    void createStepFunction();
    void resetStepBudget();
    bool loadModule(const CString& assetName, std::string& error);
    bool protectedCall(int argumentCount, int resultCount, std::string& error);

    lua_State* m_state = nullptr;
    IPackage* m_package = nullptr;
    CRandom m_random;
    int m_budget = kDefaultInstructionBudget;
    size_t m_memoryLimit = kDefaultMemoryLimit;
    size_t m_allocatedBytes = 0;
    int m_stepCounterUpvalue = 0;
    bool m_budgetSpent = false;
    std::string m_budgetMessage;
};

} // namespace Tavrix

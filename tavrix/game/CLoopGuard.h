#pragma once

#include <cstddef>
#include <string>

namespace Tavrix {

// LuaJIT never runs debug hooks inside compiled traces, so once a loop is
// compiled an instruction count can no longer stop it. This rewrites a
// chunk so that every loop pass, function entry and goto calls a step
// function the chunk receives as its one argument:
//
//   local <step> = ... return function(...) <source> end
//
// The call is inserted on the same line, so error positions stay as they
// were, and LuaJIT inlines it into traces. The step's name is chosen unlike
// every identifier of the source, so the script can neither call nor shadow
// it.
class CLoopGuard {
public:
    static std::string guard(const char* text, size_t size);
};

} // namespace Tavrix

/*
 * Keeps a code asset's Lua source as raw bytes. load takes every byte between the file's position
 * and its reported size, and save writes them back unchanged. validate compiles them in a
 * throwaway LuaJIT state and logs any syntax error in a reworded form.
 */
#include "runtime/CCodeAsset.h"

#include "CFileReader.h"
#include "CFileWriter.h"
#include "CLogText.h"
#include "runtime/ILogger.h"

#include <cctype>
#include <lua.hpp>
#include <string>

namespace Tavrix {

namespace {

// LuaJIT reports "<chunk>:<line>: <message>"; turn that into
// "Script <name>: line <line>: <message>".
std::string describeSyntaxError(const std::string& assetName, const std::string& chunk, const char* raw) {
    std::string text = raw ? raw : "unknown error";
    const std::string prefix = chunk + ":";
    if (text.compare(0, prefix.size(), prefix) == 0) {
        size_t end = prefix.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > prefix.size() && end < text.size() && text[end] == ':') {
            std::string line = text.substr(prefix.size(), end - prefix.size());
            size_t rest = end + 1;
            if (rest < text.size() && text[rest] == ' ')
                ++rest;
            return "Script " + assetName + ": line " + line + ": " + text.substr(rest);
        }
    }
    return "Script " + assetName + ": " + text;
}

void logError(ILogger* logger, const std::string& line) {
    if (logger)
        logger->log(CLogText::printable(line).c_str(), eLogLevel_Error);
}

} // namespace

void CCodeAsset::setCodeBuffer(const char* data, unsigned int size) {
    // A null pointer counts as an empty buffer, so assign never reads through it.
    if (!data)
        size = 0;
    m_code.assign(data, data + size);
}

bool CCodeAsset::validate() {
    lua_State* L = luaL_newstate();
    if (!L) {
        logError(getLogger(), "Script " + getName().str() + ": out of memory");
        return false;
    }
    // A short fixed chunk name keeps the asset's own name (any text) out of
    // LuaJIT's message, which would truncate it.
    static const char kChunk[] = "script";
    const char* code = m_code.empty() ? "" : m_code.data();
    // Mode "t" accepts source text only and rejects precompiled bytecode. The leading "=" makes
    // LuaJIT report the chunk name as plain "script", which is the prefix kChunk must match.
    const int status = luaL_loadbufferx(L, code, m_code.size(), "=script", "t");
    if (status != 0)
        logError(getLogger(), describeSyntaxError(getName().str(), kChunk, lua_tostring(L, -1)));
    // The error message is taken from the stack before the state is closed. The state is closed on
    // both outcomes.
    lua_close(L);
    return status == 0;
}

bool CCodeAsset::load(IFileObject* file) {
    CFileReader reader(file);
    // The bytes are read into a temporary first, so a short file leaves the previous code
    // untouched.
    CPayloadVector<char> code(static_cast<size_t>(reader.remaining()));
    if (!reader.readBytes(code.data(), code.size()))
        return false;
    m_code = std::move(code);
    return true;
}

bool CCodeAsset::save(IFileObject* file) {
    CFileWriter writer(file);
    writer.writeBytes(m_code.data(), m_code.size());
    return writer.ok();
}

} // namespace Tavrix

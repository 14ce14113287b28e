/*
 * Records the overlay's Dear ImGui calls so tests can check what each window drew. The linker
 * routes Text, TextColored, Button, Separator, SameLine and InputText to the __wrap_ functions
 * below. Each of them appends a RecordedCall, tagged with the current window, to one shared list
 * and then forwards to Dear ImGui. recordedLines later filters that list by window name and
 * renders it as text lines. Nothing here clears the list; the tests clear it before each frame.
 */
#include "ImGuiRecorder.h"

#include <imgui_internal.h>

#include <cstdarg>
#include <cstdio>

// One list for the whole process, created on first use; the wrappers and recordedLines all reach
// it through this function.
std::vector<RecordedCall>& recordedCalls() {
    static std::vector<RecordedCall> calls;
    return calls;
}

namespace {

std::string currentWindow() {
    // Outside any window CurrentWindow is null, and the call is then recorded under the empty
    // name.
    return GImGui->CurrentWindow ? GImGui->CurrentWindow->Name : "";
}

std::string formatted(const char* format, va_list args) {
    char text[1024];
    // Output longer than 1023 characters is cut off, and vsnprintf consumes the va_list, so
    // callers pass a copy.
    std::vsnprintf(text, sizeof(text), format, args);
    return text;
}

// Used for calls with no format to keep: format stays empty and coloured stays false.
void record(RecordedCall::Kind kind, std::string text = "") {
    RecordedCall call{kind, currentWindow(), "", std::move(text)};
    recordedCalls().push_back(call);
}

std::string colourText(const ImVec4& c) {
    char text[64];
    // %g drops trailing zeros, so opaque green reads "(0,1,0,1) ", with the trailing space set
    // before the text.
    std::snprintf(text, sizeof(text), "(%g,%g,%g,%g) ", c.x, c.y, c.z, c.w);
    return text;
}

} // namespace

std::vector<std::string> recordedLines(const std::string& window) {
    std::vector<std::string> lines;
    // Set by a SameLine and cleared by the next item, so only the item right after it is joined.
    bool joinNext = false;
    for (const RecordedCall& call : recordedCalls()) {
        // Calls from other windows are skipped without touching joinNext.
        if (call.window != window)
            continue;
        std::string item;
        switch (call.kind) {
        case RecordedCall::SameLine:
            joinNext = true;
            continue;
        case RecordedCall::Text:
            item = (call.coloured ? colourText(call.colour) : "") + call.text;
            break;
        case RecordedCall::Button:
            item = "[" + call.text + "]";
            break;
        case RecordedCall::Separator:
            item = "---";
            break;
        case RecordedCall::InputText:
            item = "{" + call.text + "}";
            break;
        }
        // A SameLine before the first line has nothing to join, so the item starts a new line. For
        // example, Button Create, SameLine, Button Cancel gives the single line "[Create]
        // [Cancel]".
        if (joinNext && !lines.empty())
            lines.back() += " " + item;
        else
            lines.push_back(item);
        joinNext = false;
    }
    return lines;
}

// The linker sends the overlay's calls here (--wrap); each is recorded, then
// Dear ImGui's own function runs.
extern "C" {
bool __real__ZN5ImGui6ButtonEPKcRK6ImVec2(const char* label, const ImVec2& size);
void __real__ZN5ImGui9SeparatorEv();
void __real__ZN5ImGui8SameLineEff(float offset, float spacing);
bool __real__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(const char* label, char* buffer,
                                                                           size_t size,
                                                                           ImGuiInputTextFlags flags,
                                                                           ImGuiInputTextCallback callback,
                                                                           void* userData);

void __wrap__ZN5ImGui4TextEPKcz(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The copy is spent on the recorded text, so args stays untouched for TextV.
    va_copy(copy, args);
    RecordedCall call{RecordedCall::Text, currentWindow(), format, formatted(format, copy)};
    va_end(copy);
    recordedCalls().push_back(call);
    ImGui::TextV(format, args);
    va_end(args);
}

void __wrap__ZN5ImGui11TextColoredERK6ImVec4PKcz(const ImVec4& colour, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    RecordedCall call{RecordedCall::Text, currentWindow(), format, formatted(format, copy), true, colour};
    va_end(copy);
    recordedCalls().push_back(call);
    ImGui::TextColoredV(colour, format, args);
    va_end(args);
}

bool __wrap__ZN5ImGui6ButtonEPKcRK6ImVec2(const char* label, const ImVec2& size) {
    record(RecordedCall::Button, label);
    return __real__ZN5ImGui6ButtonEPKcRK6ImVec2(label, size);
}

void __wrap__ZN5ImGui9SeparatorEv() {
    record(RecordedCall::Separator);
    __real__ZN5ImGui9SeparatorEv();
}

void __wrap__ZN5ImGui8SameLineEff(float offset, float spacing) {
    record(RecordedCall::SameLine);
    __real__ZN5ImGui8SameLineEff(offset, spacing);
}

bool __wrap__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(const char* label, char* buffer,
                                                                           size_t size,
                                                                           ImGuiInputTextFlags flags,
                                                                           ImGuiInputTextCallback callback,
                                                                           void* userData) {
    // Dear ImGui runs first, so the recorded buffer holds whatever this frame's typing left in it.
    const bool entered = __real__ZN5ImGui9InputTextEPKcPcmiPFiP26ImGuiInputTextCallbackDataEPv(
        label, buffer, size, flags, callback, userData);
    RecordedCall call{RecordedCall::InputText, currentWindow(), label, buffer};
    call.bufferSize = size;
    call.flags = flags;
    recordedCalls().push_back(call);
    return entered;
}
}

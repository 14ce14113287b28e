#pragma once

#include <imgui.h>

#include <string>
#include <vector>

// What the overlay asked Dear ImGui to draw, in call order.
struct RecordedCall {
    enum Kind { Text, Button, Separator, SameLine, InputText };
    Kind kind;
    std::string window; // the window being built
    std::string format; // Text: the format string as passed
    std::string text;   // Text: formatted; Button: label; InputText: buffer
    bool coloured{false};
    ImVec4 colour{};
    size_t bufferSize = 0; // InputText
    int flags = 0;         // InputText
};

std::vector<RecordedCall>& recordedCalls();

// The calls made while building one window, as lines: a SameLine joins the
// next item to the line before with a space; buttons show as "[label]",
// separators as "---", coloured text as "(r,g,b,a) text".
std::vector<std::string> recordedLines(const std::string& window);

/*
 * Maps key numbers to the names scripts use and back: letters and digits are computed from their
 * ranges, every other named key is found in kNamedKeys, and keyFromName searches through keyName
 * itself, so both directions share one set of names. Mouse button and focus names are plain
 * null-terminated arrays.
 */
#include "game/CInputNames.h"

#include <cstring>

namespace Tavrix {

namespace {

struct KeyName {
    uint8_t key;
    const char* name;
};

// Keys 4-29 are the letters and 30-39 the digits; these are the rest.
constexpr KeyName kNamedKeys[] = {
    {40, "return"}, {41, "escape"}, {42, "backspace"}, {43, "tab"},    {44, "space"},    {45, "-"},
    {46, "="},      {47, "["},      {48, "]"},         {49, "\\"},     {51, ";"},        {52, "'"},
    {53, "`"},      {54, ","},      {55, "."},         {56, "/"},      {57, "capslock"}, {58, "f1"},
    {59, "f2"},     {60, "f3"},     {61, "f4"},        {62, "f5"},     {63, "f6"},       {64, "f7"},
    {65, "f8"},     {66, "f9"},     {67, "f10"},       {68, "f11"},    {69, "f12"},      {73, "insert"},
    {74, "home"},   {75, "pageup"}, {76, "delete"},    {77, "end"},    {78, "pagedown"}, {79, "right"},
    {80, "left"},   {81, "down"},   {82, "up"},        {224, "lctrl"}, {225, "lshift"},  {226, "lalt"},
    {227, "lgui"},  {228, "rctrl"}, {229, "rshift"},   {230, "ralt"},  {231, "rgui"},
};

constexpr const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

constexpr uint8_t kFirstLetter = 4;
constexpr uint8_t kFirstDigit = 30;

} // namespace

const char* const CInputNames::kButtonNames[] = {"left", "right", "middle", "x1", "x2", nullptr};
const char* const CInputNames::kFocusNames[] = {"mouse", "keyboard", nullptr};

// Letters and digits are found by offset, e.g. key 6 gives kLetters[2] = "c" and key 39 gives
// kDigits[9] = "0".
const char* CInputNames::keyName(uint8_t key) {
    if (key >= kFirstLetter && key < kFirstLetter + 26)
        return kLetters[key - kFirstLetter];
    if (key >= kFirstDigit && key < kFirstDigit + 10)
        return kDigits[key - kFirstDigit];
    for (const KeyName& named : kNamedKeys)
        if (named.key == key)
            return named.name;
    // Numbers outside the ranges and the table, such as 50 or 70, get "", which keyFromName can
    // never match because it refuses empty names first.
    return "";
}

int CInputNames::keyFromName(const char* name) {
    if (!name || !*name)
        return -1;
    // A linear scan over all 256 numbers that returns the lowest key with the name, e.g. "space"
    // gives 44.
    for (int key = 0; key < 256; ++key)
        if (std::strcmp(keyName(static_cast<uint8_t>(key)), name) == 0)
            return key;
    return -1;
}

} // namespace Tavrix

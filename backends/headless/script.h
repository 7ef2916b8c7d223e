// Scripts for the headless backend: parsed whole before the program starts,
// so a bad line is refused before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace headless {

struct ScriptStep {
    enum class Kind { Wait, Key, Type, Move, Click, Shot };
    Kind kind = Kind::Wait;
    int line = 0;                  // in the script file, from 1
    std::uint32_t ms = 0;          // Wait
    std::vector<int> modifiers;    // Key: VK_ codes held while key goes down and up
    int key = 0;                   // Key: VK_ code
    std::string text;              // Type: the text; Shot: the file
    int x = 0, y = 0, button = 0;  // Move, Click (0 left, 1 right, 2 middle)
};

// The steps of a script, or nothing with error set to one line naming the
// first bad line as "FILE:LINE" and its text.
std::optional<std::vector<ScriptStep>> parseScript(std::string_view text,
                                                   const std::string& fileName, std::string& error);
std::optional<std::vector<ScriptStep>> loadScript(const std::string& fileName, std::string& error);

// What a Key, Type, Move or Click step delivers, in order.
std::vector<platform::InputEvent> inputEventsOf(const ScriptStep& step);

}  // namespace headless

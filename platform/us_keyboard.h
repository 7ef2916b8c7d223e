// The character keys of a US keyboard: what TranslateMessage makes of their
// presses, and what the script driver presses to type a character.
#pragma once

#include "platform/virtual_keys.h"

namespace platform {

// The characters Shift gives on the digit keys 0 to 9.
inline constexpr char shiftedDigits[] = ")!@#$%^&*(";

struct CharacterKey {
    int key;
    char plain;
    char shifted;
};

// Main keys first, so a character both they and the keypad type is looked up
// as the main key's.
inline constexpr CharacterKey punctuationKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

}  // namespace platform

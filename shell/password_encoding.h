// The form earlier versions stored the saver password in: upper-cased, then
// scrambled in place into bytes that a profile value can hold. It can be
// undone and lets passwords collide, so nothing is stored in it any more; a
// stored value in it is still checked by encoding the typed password and
// comparing the two encoded forms (shell/password_hash.h).
#pragma once

#include "platform/win.h"

// The old stored form depends on it: changing it makes every such stored
// password unmatchable.
// With its top three bits set, it turns upper-case letters and digits into
// storable bytes from 0xA0 up, so the first and last bytes do change; a value
// such as 0x5A turns them into control bytes, and those steps are skipped.
constexpr BYTE passwordEndConstant = 0xED;

// Printable ANSI bytes that can stand in a profile value: 0x21 to 0x7E but
// "[", "]" and "=", 0x91, 0x92, and 0xA0 to 0xFF.
bool isStorable(BYTE byte);
// byte ^= the low 8 bits of operand, only when the result is storable;
// 1 when it was, else 0.
int xorIfStorable(BYTE& byte, unsigned operand);
// A forward pass, then a backward pass for two or more bytes; the length stays.
void scramblePassword(LPSTR text);
void encodePassword(LPSTR text);

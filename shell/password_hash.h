// How the saver password is stored: a salted yescrypt hash of the upper-cased
// password, made and checked as the system's own passwords are. A value in
// the old scrambled form (shell/password_encoding.h) is still accepted, so an
// existing profile file keeps working until the password is next changed.
#pragma once

#include "platform/win.h"

// As typed: at most 20 characters.
constexpr int maxPasswordLength = 20;
constexpr int passwordBufferSize = maxPasswordLength + 1;
// Room for a stored value: a yescrypt hash is 73 characters; one cut short
// by a smaller buffer would never match.
constexpr int storedPasswordSize = 128;

// The value to store for typed: empty for an empty password (none set), else
// the hash under a fresh salt. False, with stored emptied, when no salt or
// hash could be made.
bool hashPassword(LPCSTR typed, char (&stored)[storedPasswordSize]);
// Whether typed, in any letter case, is the password stored stands for.
bool passwordMatches(LPCSTR typed, LPCSTR stored);

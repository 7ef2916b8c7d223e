// The program's dialog templates, as data, and their resource ids.
#pragma once

#include "platform/win.h"

// resourceTable wraps these numbers in MAKEINTRESOURCE, so each must be unique among the RT_DIALOG
// entries.
constexpr WORD dialogNewCollection = 110;
constexpr WORD dialogChangePassword = 2000;
constexpr WORD dialogPasswordPrompt = 2001;
constexpr WORD dialogInvalidPassword = 2002;
constexpr WORD dialogConfiguration = 2003;
constexpr WORD dialogCredits = 2004;

// A namespace-level const is private to its source file by default; extern here gives the
// definitions external linkage.
extern const DialogTemplate newCollectionTemplate;
extern const DialogTemplate changePasswordTemplate;
extern const DialogTemplate passwordPromptTemplate;
extern const DialogTemplate invalidPasswordTemplate;
extern const DialogTemplate configurationTemplate;
extern const DialogTemplate creditsTemplate;

// The stack walk and the symbols of a code address through the compiler's
// libbacktrace and unwinder, the same on every system that has them. Each
// system's Pile.cpp gives the image's bounds and the state of the debug
// information (which file, at what offset), then calls this.
#pragma once
#include <cstdint>

#include "platform/Pile.h"

struct backtrace_state;

// For backtrace_create_state: errors reading the debug information leave the
// symbols unknown, nothing more.
void PF_RETROTRACE_SANS_ERREUR(void*, const char*, int);

// The symbols of PC, an address as the debug information of E counts it:
// the innermost (inlined) routine's name, its line and its source path
// relative to the project root. Valid until the next call; all unknown when
// the debug information says nothing of PC.
PF_SYMBOLE PF_RETROTRACE_SYMBOLES(backtrace_state* E, uintptr_t PC);

// The top of each program: start-up, the dialogue, and the end.
#pragma once
#include "platform/Plateforme.h"

// What a program says of itself, for its two options.
struct TPresentation {
  // Usage text, CR LF line ends. The words that depend on the system are
  // marked: "{separateur}", where the file's decimal separator comes from, and
  // "{renvoi}", where to read more (the platform's words for them).
  const char* AIDE;
  const char* VERSION;  // "name version" and CR LF
  const char* PAGE;     // the manual page, "name(1)"
};

// Start-up on the platform PF (its own preparation, the floating-point
// settings, the run-time state with the console's streams, the memory
// failure, the regional separators), then the dialogue. A failure that
// reaches the top, or anything else thrown, is reported on standard error and
// gives 217; a normal end gives 0. Standard output is flushed in both cases.
//
// With exactly one argument, "--help" or "--version", the program writes its
// usage text or its name and version to standard output instead, as one write
// statement, and ends the same way. Any other arguments are ignored.
int EXECUTER_PROGRAMME(const TPlateforme& PF, void (*DIALOGUE)(), int ARGC = 0,
                       const char* const* ARGV = nullptr, const TPresentation* PRESENTATION = nullptr);

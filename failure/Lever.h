// Raising a failure: by its code, as a conversion failure, or for what
// reaches the top without being a failure kind. The location of each is the
// point right after the call in the routine that raises, unless given.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Codes.h"
#include "platform/Plateforme.h"

class Exception;

// Made once at start-up, in static storage. Raising it throws a copy: its
// message fits the string's own buffer, so the copy needs no heap, and the
// thrown object's storage comes from the reserve that every raise gives back
// first (failure/Reserve.h). The report is built in fixed buffers. False when
// that reserve cannot be had: memory has run out before the dialogue.
bool PREPARER_ECHEC_MEMOIRE();

// Raise the failure for a code: 1 and 203 the memory failure, the failure code
// table, else EInOutError with the code's message. LIEU 0 means "the point
// right after the call".
[[noreturn]] void LEVER_CODE(int32_t CODE, uintptr_t LIEU = 0);

// Raise a failure of kind EConvertError with a message (the only kind raised
// by kind and message in these programs).
[[noreturn]] void LEVER_CONVERSION(std::string MESSAGE, uintptr_t LIEU = 0);

// Raise a failure of the base kind with a message: a fault of the program
// itself, which no input and no system can bring about (a console or file
// operation before the run-time state was made).
[[noreturn]] void LEVER_DEFAUT(const char* MESSAGE, uintptr_t LIEU = 0);

// For what reaches the top of the program without being a failure kind: the
// memory failure (std::bad_alloc), or a failure of the base kind with the
// thrown object's text (the memory failure when even that text cannot be
// had). Located at the caller; static storage, valid until the next call.
const Exception& ECHEC_MEMOIRE_ICI();
const Exception& ECHEC_ETRANGER(const char* MESSAGE);

// Location of the statement that follows the call of the routine that uses it.
#define VEC_ICI() (PF_ADRESSE_CODE(__builtin_return_address(0)))

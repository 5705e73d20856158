// The memory that raising a failure needs, set aside at start-up. The C++
// runtime takes a thrown object's storage from the heap, or else from an
// emergency reserve of its own that it makes before the program starts; under
// an address-space limit so tight that this reserve could not be made either,
// a throw would end the process without a report. Every raise gives this
// memory back to the heap just before it throws, and so does a refused
// allocation just before the runtime throws its std::bad_alloc.
#pragma once

// Takes the reserve, unless held, and has refused allocations give it back.
// False when even this memory cannot be had.
bool RESERVE_PRENDRE();
// Gives the reserve back to the heap, if it is held.
void RESERVE_RENDRE();
// Whether the reserve is held now.
bool RESERVE_TENUE();

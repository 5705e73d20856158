#include "failure/Reserve.h"

#include <cstdlib>
#include <new>

namespace {

// Far more than a thrown failure and a std::bad_alloc take together, with the
// texts a report may still ask for.
constexpr size_t TAILLE_RESERVE = 16 * 1024;
void* RESERVE = nullptr;

// operator new found no memory: the request stays refused, and the
// std::bad_alloc thrown for it finds its storage in what the reserve gave back.
void ALLOCATION_REFUSEE() {
  RESERVE_RENDRE();
  throw std::bad_alloc();
}

}  // namespace

bool RESERVE_PRENDRE() {
  if (RESERVE == nullptr) RESERVE = std::malloc(TAILLE_RESERVE);
  if (RESERVE == nullptr) return false;
  std::set_new_handler(ALLOCATION_REFUSEE);
  return true;
}

void RESERVE_RENDRE() {
  std::free(RESERVE);
  RESERVE = nullptr;
}

bool RESERVE_TENUE() { return RESERVE != nullptr; }

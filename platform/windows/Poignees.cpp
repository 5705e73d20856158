// Descriptors to handles.
#include "platform/windows/Poignees.h"

namespace {

// The programs hold one file at a time; tests a few more.
constexpr int PREMIER = 3;
constexpr int CAPACITE = 64;
HANDLE TABLE[CAPACITE];  // nullptr: a free entry

}  // namespace

HANDLE PF_POIGNEE(int FD) {
  switch (FD) {
    case 0: return GetStdHandle(STD_INPUT_HANDLE);
    case 1: return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2: return GetStdHandle(STD_ERROR_HANDLE);
    default:
      if (FD < PREMIER || FD >= CAPACITE || TABLE[FD] == nullptr) return INVALID_HANDLE_VALUE;
      return TABLE[FD];
  }
}

int PF_ENREGISTRER(HANDLE H) {
  for (int I = PREMIER; I < CAPACITE; ++I)
    if (TABLE[I] == nullptr) {
      TABLE[I] = H;
      return I;
    }
  return -1;
}

void PF_OUBLIER(int FD) {
  if (FD >= PREMIER && FD < CAPACITE) TABLE[FD] = nullptr;
}

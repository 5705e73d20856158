// What the file system holds along a path, for the codes of a refused create
// or open.
#include "platform/linux/Repertoires.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>

// Does the directory that would hold CHEMIN exist? Tells a missing file (2)
// from a missing directory on its path (3). In a buffer of the kernel's
// longest path: no memory asked for inside the platform.
bool PF_REPERTOIRE_EXISTE(const char* CHEMIN) {
  if (CHEMIN == nullptr) return true;
  const char* BARRE = std::strrchr(CHEMIN, '/');
  char REP[PATH_MAX];
  if (BARRE == nullptr) {
    std::strcpy(REP, ".");
  } else if (BARRE == CHEMIN) {
    std::strcpy(REP, "/");
  } else {
    const size_t L = static_cast<size_t>(BARRE - CHEMIN);
    if (L >= sizeof REP) return false;  // no such directory: the kernel could not name it
    std::memcpy(REP, CHEMIN, L);
    REP[L] = '\0';
  }
  struct stat ST;
  return ::stat(REP, &ST) == 0 && S_ISDIR(ST.st_mode);
}

// Is CHEMIN itself a directory? The kernel refuses to create through a name
// that ends with "/" whatever is there.
bool PF_EST_REPERTOIRE(const char* CHEMIN) {
  if (CHEMIN == nullptr) return true;
  struct stat ST;
  return ::stat(CHEMIN, &ST) == 0 && S_ISDIR(ST.st_mode);
}

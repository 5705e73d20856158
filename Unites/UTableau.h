// The vector unit: the vector type, its sizing, and the console routines on
// whole vectors.
#pragma once
#include <cstdint>

namespace UTableau {

// A vector of doubles indexed from 0. An empty vector holds no storage.
struct TTableau {
  double* D = nullptr;
  int32_t LONGUEUR = 0;
  int32_t CAPACITE = 0;

  TTableau() = default;
  TTableau(const TTableau&) = delete;
  TTableau& operator=(const TTableau&) = delete;
  ~TTableau();

  double& operator[](int32_t I) { return D[I]; }
  const double& operator[](int32_t I) const { return D[I]; }
};

// Sizes T to N elements: the first min(old, N) keep their values, the others
// are +0.0. N below 0 or above 2^31-1: ERangeError 201, T unchanged. Storage
// refused: EOutOfMemory 203. N = 0 frees the storage.
void DIMENSIONNER(TTableau& T, int64_t N);
// As DIMENSIONNER, for a vector grown one element at a time: the storage grows
// geometrically, so n growths cost O(n).
void AGRANDIR(TTableau& T, int32_t N);
// AGRANDIR with its usual case inline: one element more, within the storage
// held, is one store; any other case is AGRANDIR itself.
inline void AGRANDIR_VITE(TTableau& T, int32_t N) {
  if (static_cast<int64_t>(N) == static_cast<int64_t>(T.LONGUEUR) + 1 && N <= T.CAPACITE) {
    T.D[T.LONGUEUR] = +0.0;
    T.LONGUEUR = N;
    return;
  }
  AGRANDIR(T, N);
}
// Frees the storage and leaves T empty.
void LIBERER(TTableau& T);

// Console entry of every element, index 0 first: "case I = ", a real read and
// an end-of-line skip per element.
void SAISIE(TTableau& T);
// Framed listing on standard output.
void AFFICHER(const TTableau& T);
// Mean product: sum over i of T1[i]*T2[i], in index order, divided by the
// element count of T1. Invalid operation and overflow are failures. The
// caller's contract: T2 holds at least as many elements as T1 (its further
// ones are ignored); not tested here, asserted in a debug build.
double PRODCROISE(const TTableau& T1, const TTableau& T2);

// Declared by the unit; no program calls them. Ascending sort; median (the mean
// of the two middle elements for an even count; NaN for an empty vector).
void TRI_BULLES(TTableau& T);
double MEDIANE(const TTableau& T);

}  // namespace UTableau

// Which doubles, if any, have a scaled significand F at a digit row's
// threshold T = 10^N0 * 2^s - 1 or next to it: the proof behind one entry of
// equivalents.txt (a threshold one lower changes the digit count only at
// F = T). Run by hand, not built by the project:
//
//   g++ -std=c++20 -O2 -I. tests/mutation/seuils_des_rangees.cpp build/nombres/libvec_nombres.a -o /tmp/seuils
//   /tmp/seuils
//
// For each binary exponent e that the digit generation scales, F = T exactly
// when f * c lies in [T * 2^64 - 2^63, T * 2^64 + 2^63) (the product's high
// half rounded half up), at most two integers f; a double's f has bit 63 set
// and its low 11 bits 0 (more for a subnormal). Each one found is scaled by
// the cores themselves and printed with its F.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "nombres/Decimal.h"

using namespace Nombres;
using u128 = unsigned __int128;

template <int P>
void CHERCHER(const std::array<TRangee, 62>& RANGEES) {
  long lignes = 0, sur_le_seuil = 0;
  for (int e = E_MIN; e <= E_MAX; ++e) {
    if (e >= -61 && e <= 0) continue;  // not scaled
    const TEchelle c = PUISSANCES_GRILLE[INDEX_GRILLE[e - E_MIN]];
    const int s = -(e + c.E + 64);
    if (s < S_MIN<P> || s > 61) continue;
    const TRangee& r = RANGEES[size_t(61 - s)];
    if (r.SEUIL == ~0ull) continue;
    ++lignes;
    const int zeros = e >= -1085 ? 11 : -e - 1074;
    for (int d = -1; d <= 1; ++d) {
      const u128 T = u128(r.SEUIL + uint64_t(int64_t(d)));
      const u128 bas = (T << 64) - (u128(1) << 63), haut = (T << 64) + (u128(1) << 63);
      for (u128 f = (bas + c.F - 1) / c.F; f * c.F < haut; ++f) {
        const uint64_t ff = uint64_t(f);
        if ((f >> 64) || !(ff >> 63) || (ff & ((1ull << zeros) - 1))) continue;
        const uint64_t bits = e >= -1085 ? (uint64_t(e + 1086) << 52) | ((ff << 1) >> 12) : ff >> zeros;
        const TEchelonne x = ECHELONNER(std::bit_cast<double>(bits));
        std::printf("P=%d e=%d s=%d: %.17g has F = T%+d (F %016llx, s %d)\n", P, e, s, std::bit_cast<double>(bits),
                    d, (unsigned long long)x.F, x.S);
        sur_le_seuil += d == 0;
      }
    }
  }
  std::printf("P=%d: %ld scaled exponents with a threshold, %ld doubles with F = T\n", P, lignes, sur_le_seuil);
}

int main() {
  CHERCHER<17>(RANGEES_17);
  CHERCHER<15>(RANGEES_15);
}

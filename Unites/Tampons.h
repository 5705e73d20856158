// The 256-byte input and output buffers under the console and the text files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace UTableau {

constexpr int TAILLE_TAMPON = 256;
constexpr uint8_t OCTET_FIN = 26;  // Ctrl-Z: the end of the data, never consumed

struct TTamponEntree {
  int FD = 0;
  int32_t POS = 0;  // read position, 0 <= POS <= FIN
  int32_t FIN = 0;  // bytes in the buffer, 0 <= FIN <= 256
  bool TERMINE = false;  // the last refill gave no byte (end of input)
  uint8_t OCTETS[TAILLE_TAMPON];
};

// One read of at most 256 bytes into an empty buffer. Returns true when bytes
// arrived; false at the end of input or on a refused read (then the pending
// input/output code is set).
bool REMPLIR(TTamponEntree& T);

// The line rules that the console and the text files share. Each refills the
// buffer when it is used up and stops at the end of input.
// Appends to LIGNE the bytes up to, not including, the first CR, LF or byte 26.
void LIRE_LIGNE_TAMPON(TTamponEntree& T, std::string& LIGNE);
// Consumes bytes up to and including the next line end (LF, CR, or CR LF);
// stops before a byte 26.
void SAUTER_LIGNE_TAMPON(TTamponEntree& T);
// True at the end of input or when the next byte is 26.
bool FIN_TAMPON(TTamponEntree& T);

struct TTamponSortie {
  int FD = 1;
  int32_t N = 0;  // bytes waiting, 0 <= N <= 256
  uint8_t OCTETS[TAILLE_TAMPON];
};

// Appends bytes, handing over each full buffer. On a refused write the pending
// code becomes 101 and the rest is dropped.
void AJOUTER(TTamponSortie& T, const void* OCTETS, size_t N);
// Hands over what is waiting.
void VIDER(TTamponSortie& T);

}  // namespace UTableau

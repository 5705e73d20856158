// The 256-byte buffered stream under the console and the text files: one type
// for both directions, and the line rules they share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nombres/Cible.h"
#include "platform/Plateforme.h"

namespace Flux {

constexpr int TAILLE_TAMPON = 256;
constexpr uint8_t OCTET_FIN = 26;  // Ctrl-Z: the end of the data, never consumed
// Bytes past the 256 that no read fills: the line scan loads sixteen bytes
// at a time from any position before the fill's end, and masks what lies
// past it.
constexpr int MARGE_TAMPON = 16;
// Room past the buffer's end, writing only: a line formatted in place may run
// into it (FLUX_POSER).
constexpr int TAILLE_DEBORD = 64;
// The most bytes of a line, on either side of the fill's end, that a line
// cut by it may have and still be taken without a copy into a string.
constexpr int TAILLE_COUPE = 64;

struct TFlux {
  PF_FLUX H = 0;                    // the system's stream
  const TPlateforme* PF = nullptr;  // the platform that H belongs to: its reads and writes go there
  int32_t POS = 0;  // reading: the next byte, 0 <= POS <= FIN
  int32_t FIN = 0;  // the bytes held, 0 <= FIN <= 256: unread, or waiting to be written
  // the first 256 the buffer; past them the read margin or the write room,
  // whichever is larger (a stream only reads or only writes)
  uint8_t OCTETS[TAILLE_TAMPON + (MARGE_TAMPON > TAILLE_DEBORD ? MARGE_TAMPON : TAILLE_DEBORD)] = {};
  // Reading, the console's input only: the end of input that the value's read
  // of a read statement met, held for the line skip that ends the statement,
  // which then asks the system no more. A terminal gives one end per key
  // press and reads on after it: one end ends one statement. The buffer is
  // empty while it is held; a refill ends it.
  bool FIN_TENUE = false;
  // Reading: a short line cut by the fill's end, kept across the refill
  // (FLUX_PRENDRE_LIGNE with a separator): its bytes before the cut end at
  // RESERVE + TAILLE_COUPE, those after it follow.
  uint8_t RESERVE[2 * TAILLE_COUPE] = {};
};

// A stream on H, of the platform PF, with an empty buffer.
void FLUX_OUVRIR(TFlux& F, const TPlateforme& PF, PF_FLUX H);

// Reading. One read of at most 256 bytes into an empty buffer: true when bytes
// arrived; false at the end of input or on a refused read (then the pending
// input/output code is set).
bool FLUX_REMPLIR(TFlux& F);
// The line rules. Each refills the buffer when it is used up and stops at the
// end of input. Appends to LIGNE the bytes up to, not including, the first
// CR, LF or byte 26.
void FLUX_LIRE_LIGNE(TFlux& F, std::string& LIGNE);
// Consumes bytes up to and including the next line end (LF, CR, or CR LF);
// stops before a byte 26. A held end is taken as the end of input, without a
// refill.
void FLUX_SAUTER_LIGNE(TFlux& F);
// FLUX_LIRE_LIGNE into an empty text, then FLUX_SAUTER_LIGNE: the same reads
// and the same position after. The line is given where it lies in the buffer
// when it ends there, else collected into STOCKAGE; the view lasts until the
// stream is read again.
std::string_view FLUX_PRENDRE_LIGNE(TFlux& F, std::string& STOCKAGE);
// FLUX_PRENDRE_LIGNE, and in the same scan where the line's first byte SEP
// is (npos when it holds none). A line cut by the fill's end with at most
// TAILLE_COUPE bytes on either side of the cut is given in RESERVE.
std::string_view FLUX_PRENDRE_LIGNE(TFlux& F, std::string& STOCKAGE, uint8_t SEP, size_t& OU_SEP);
// True at the end of input or when the next byte is 26.
bool FLUX_FIN(TFlux& F);

// Writing. Appends bytes, handing over each full buffer; on a refused write
// the pending code becomes 101 and the rest is dropped.
void FLUX_AJOUTER(TFlux& F, const void* OCTETS, size_t N);
// Hands over what is waiting.
void FLUX_VIDER(TFlux& F);
// Writing in place: the next N bytes, N <= TAILLE_DEBORD, written at
// OCTETS + FIN (always room: FIN < 256 between writes), then appended as by
// FLUX_AJOUTER, a full buffer handed over and what ran past it moved to the
// front. No pending-code test: the caller has made it before writing there.
void FLUX_BLOC_DEBORDE(TFlux& F);
VEC_EN_LIGNE inline void FLUX_POSER(TFlux& F, size_t N) {
  F.FIN += static_cast<int32_t>(N);
  if (VEC_IMPROBABLE(F.FIN >= TAILLE_TAMPON)) FLUX_BLOC_DEBORDE(F);
}
// A write statement of one piece without the copy: flux/Piece.h.

}  // namespace Flux

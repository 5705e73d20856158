// The twin-vector file: "first;second" per index, CR LF line ends, numbers in
// the general real form with the regional decimal separator.
#include "Unites/UFichierTexte.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>

#include "nombres/AnalyseChamp.h"
#include "nombres/FormeGenerale.h"
#include "platform/Codes.h"
#include "failure/Lever.h"
#include "flux/Verif.h"
#include "flux/Fichier.h"
#include "nombres/Cible.h"

namespace UFichierTexte {

using namespace Flux;
using Nombres::DANS_UN_NOMBRE;
using Nombres::FORME_GENERALE;
using Nombres::MAX_FORME_GENERALE;
using Nombres::MESSAGE_CHAMP;
using UTableau::AGRANDIR_VITE;

namespace {

// The byte between a line's two fields.
constexpr char SEPARATEUR_CHAMPS = ';';

// The run's separators: one pair for the whole process, as its regional
// settings are.
constinit TSeparateurs SEPARATEURS_DU_PROGRAMME;
// Whether they let a field go straight to the conversion (the test of
// ANALYSE_CHAMP_BITS, made once when they are set): then a field's usual
// value keeps nothing but its text across the conversion's call.
constinit bool CONVERSION_DIRECTE = true;

void METTRE_SEPARATEURS(TSeparateurs S) {
  SEPARATEURS_DU_PROGRAMME = S;
  CONVERSION_DIRECTE = S.DECIMAL == '.' && Nombres::MILLIERS_USUELS.V[static_cast<unsigned char>(S.MILLIERS)];
}

// The decimal symbol stands in the file's numbers, where the reader must find
// it again, and only there: a byte that ends a line or the data, the field
// separator, the byte 0 that ends a field, or a byte that can stand inside a
// number would write files that read back as other numbers, or not at all.
// (The point is such a byte too; it is the default.) So would any byte up to
// the blank, which the reader trims from a field, but only after the symbol
// has become the point: under a blank symbol the hand-written line "3; 4"
// would hold 0.4. Those bytes take in CR, LF, the byte 26 and the byte 0.
bool DECIMAL_LISIBLE(char C) {
  static_assert(OCTET_FIN <= ' ');
  if (uint8_t(C) <= ' ' || C == SEPARATEUR_CHAMPS) return false;
  return !DANS_UN_NOMBRE(C);
}

// A field that holds the thousands symbol is refused: a byte that can stand
// inside a number would refuse the file's own numbers, or numbers that the
// reader takes otherwise. The point aside: it is either the decimal symbol
// too, and then not looked for, or a byte that a field may not hold anyway.
bool MILLIERS_LISIBLE(char C) { return C == '.' || !DANS_UN_NOMBRE(C); }

// The conversion failure with the field's own text, located where
// VALEUR_CHAMP calls this: out of line, so that the field's usual value takes
// no frame with a text in it.
[[noreturn]] VEC_HORS_LIGNE VEC_FROID void REFUSER_CHAMP(std::string_view CHAMP) {
  const uintptr_t LIEU = VEC_ICI();
  std::string MESSAGE;
  try {
    MESSAGE = MESSAGE_CHAMP(CHAMP);
  } catch (const std::bad_alloc&) {
    LEVER_CODE(CODE_MEMOIRE, LIEU);
  }
  LEVER_CONVERSION(std::move(MESSAGE), LIEU);
}

// The field's value, or the conversion failure with the field's own text. A
// routine of its own, which the failure report names.
// ANALYSE_CHAMP_BITS with its test of the separators made beforehand.
VEC_HORS_LIGNE double VALEUR_CHAMP(std::string_view CHAMP) {
  uint64_t B = Nombres::BITS_REJET;
  if (VEC_PROBABLE(CONVERSION_DIRECTE && CHAMP.size() <= size_t(Nombres::TEXTE_MAX))) B = Nombres::CONV_REEL_BITS(CHAMP);
  if (VEC_PROBABLE(B != Nombres::BITS_REJET)) return std::bit_cast<double>(B);
  B = Nombres::ANALYSE_COMPLETE(CHAMP, SEPARATEURS_DU_PROGRAMME.DECIMAL, SEPARATEURS_DU_PROGRAMME.MILLIERS);
  if (VEC_PROBABLE(B != Nombres::BITS_REJET)) return std::bit_cast<double>(B);
  REFUSER_CHAMP(CHAMP);
}

// One more line: beyond 2^31-1 elements a vector cannot count.
int32_t LIGNE_SUIVANTE(int32_t NUMLIGNE) {
  if (NUMLIGNE == std::numeric_limits<int32_t>::max()) LEVER_CODE(CODE_INTERVALLE);
  return NUMLIGNE + 1;
}

}  // namespace

void LIRE_SEPARATEURS(const TPlateforme& PF) {
  const PF_SEPARATEURS S = PF.SEPARATEURS();
  METTRE_SEPARATEURS({DECIMAL_LISIBLE(S.DECIMAL) ? S.DECIMAL : '.', MILLIERS_LISIBLE(S.MILLIERS) ? S.MILLIERS : ','});
}

const TSeparateurs& SEPARATEURS() { return SEPARATEURS_DU_PROGRAMME; }

void FIXER_SEPARATEURS(TSeparateurs S) { METTRE_SEPARATEURS(S); }

// The writer and the reader of both kinds of file: two vectors, "first;second"
// per index, when T2 is given; one, a number per line, when it is not. They
// hold every check of the unit's four file routines (below), each at its own
// line. Not in the unit's interface, nor in a namespace without a name: the
// failure report names them as the unit's own routines.
void SAUVER_VECTEURS(const TTableau& T1, const TTableau* T2, const std::string& NOMFICHIER);
void CHARGER_VECTEURS(const std::string& NOMFICHIER, TTableau& T1, TTableau* T2);

VEC_HORS_LIGNE void SAUVER_VECTEURS(const TTableau& T1, const TTableau* T2, const std::string& NOMFICHIER) {
  TFichier F;
  FICHIER_ASSIGNER(F, NOMFICHIER);
  FICHIER_CREER(F);
  IOCHECK();
  constexpr int MAX_LIGNE = 2 * MAX_FORME_GENERALE + 3;
  static_assert(MAX_LIGNE <= TAILLE_DEBORD);
  char COPIE[MAX_LIGNE];  // the line when it cannot be made in the file's buffer
  const char DS = SEPARATEURS_DU_PROGRAMME.DECIMAL;
  // Read once: nothing the loop calls changes the vectors.
  const double* const A = T1.D;
  const double* const B = T2 != nullptr ? T2->D : nullptr;
  const int32_t LONGUEUR = T1.LONGUEUR;
  for (int32_t I = 0; I < LONGUEUR; ++I) {
    char* const PLACE = FICHIER_PLACE_LIGNE(F);
    char* const LIGNE = PLACE != nullptr ? PLACE : COPIE;
    int N = FORME_GENERALE(A[I], DS, LIGNE);
    if (B != nullptr) {
      LIGNE[N++] = SEPARATEUR_CHAMPS;
      N += FORME_GENERALE(B[I], DS, LIGNE + N);
    }
    LIGNE[N++] = '\r';
    LIGNE[N++] = '\n';
    if (PLACE != nullptr) FICHIER_LIGNE_POSEE(F, static_cast<size_t>(N));
    else FICHIER_ECRIRE_LIGNE(F, std::string_view(LIGNE, static_cast<size_t>(N)));
    IOCHECK();
  }
  // A failure above leaves F open and its buffer unwritten: only the blocks
  // already handed over reach the file.
  FICHIER_FERMER(F);
  IOCHECK();
}

VEC_HORS_LIGNE void CHARGER_VECTEURS(const std::string& NOMFICHIER, TTableau& T1, TTableau* T2) {
  TFichier F;
  FICHIER_ASSIGNER(F, NOMFICHIER);
  FICHIER_OUVRIR(F);
  IOCHECK();
  int32_t NUMLIGNE = 0;
  std::string STOCKAGE;  // a line that does not lie whole in the file's buffer
  for (;;) {
    bool FIN = FICHIER_FIN(F);
    IOCHECK();
    if (FIN) break;
    // The line, then its line end, and where its first ";" is; it lasts
    // until F is read again.
    size_t P = std::string_view::npos;
    std::string_view LIGNE;
    if (T2 == nullptr) LIGNE = FICHIER_PRENDRE_LIGNE(F, STOCKAGE);
    else if (!FICHIER_LIGNE_EN_PLACE(F, SEPARATEUR_CHAMPS, LIGNE, P)) LIGNE = FICHIER_PRENDRE_LIGNE(F, STOCKAGE, SEPARATEUR_CHAMPS, P);
    IOCHECK();
    const int32_t LONGUEUR = LIGNE_SUIVANTE(NUMLIGNE);
    AGRANDIR_VITE(T1, LONGUEUR);
    if (T2 == nullptr) {
      T1[NUMLIGNE] = VALEUR_CHAMP(LIGNE);  // one vector: the whole line is the field
    } else {
      AGRANDIR_VITE(*T2, LONGUEUR);
      // No ";": the first field is empty and fails; the second is not looked
      // at. Cut by hand: P lies within the line, so substr's test of its
      // bounds has nothing to find.
      const std::string_view CHAMP1(LIGNE.data(), P == std::string_view::npos ? 0 : P);
      T1[NUMLIGNE] = VALEUR_CHAMP(CHAMP1);
      // Only a line with a ";" at P comes here: the field parser refuses
      // every empty field, whatever the separators (the text trimmed to
      // nothing is no number), so a line without one has raised on its first
      // field above.
      assert(P != std::string_view::npos);
      const std::string_view CHAMP2(LIGNE.data() + P + 1, LIGNE.size() - P - 1);
      (*T2)[NUMLIGNE] = VALEUR_CHAMP(CHAMP2);
    }
    NUMLIGNE = LONGUEUR;
  }
  FICHIER_FERMER(F);
  IOCHECK();
}

// Each of the four calls one of the two above and keeps a frame of its own,
// so that a report names it right under the check that failed: hence no tail
// call.
VEC_HORS_LIGNE void SAUVER_TWIN(const TTableau& T1, const TTableau& T2, const std::string& NOMFICHIER) {
  assert(T2.LONGUEUR >= T1.LONGUEUR);  // the caller's contract (UFichierTexte.h)
  SAUVER_VECTEURS(T1, &T2, NOMFICHIER);
  asm volatile("");
}

VEC_HORS_LIGNE void CHARGER_TWIN(const std::string& NOMFICHIER, TTableau& T1, TTableau& T2) {
  CHARGER_VECTEURS(NOMFICHIER, T1, &T2);
  asm volatile("");
}

VEC_HORS_LIGNE void SAUVER(const TTableau& T, const std::string& NOMFICHIER) {
  SAUVER_VECTEURS(T, nullptr, NOMFICHIER);
  asm volatile("");
}

VEC_HORS_LIGNE void CHARGER(const std::string& NOMFICHIER, TTableau& T) {
  CHARGER_VECTEURS(NOMFICHIER, T, nullptr);
  asm volatile("");
}

}  // namespace UFichierTexte

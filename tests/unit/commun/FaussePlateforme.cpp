// The test double of the platform interface.
#include "tests/unit/commun/FaussePlateforme.h"

#include "platform/Codes.h"

namespace {

// The platform's entries are plain functions that get no object, so each reaches its fake through
// COURANTE, which the constructor sets to the newest one. Console handles are served from the
// fake's memory; other handles go on to PF_SYSTEME() once the chosen faults have been tried. Each
// entry also leaves its trace in the fake's counters and lists, which the tests read afterwards.
TFaussePlateforme* COURANTE = nullptr;

void DEMARRER() {}

// Records an operation; true when it is the one to refuse.
bool REFUSEE(TFaussePlateforme& P, const char* OPERATION) {
  P.OPERATIONS.push_back(OPERATION);
  // The name is pushed first, so size minus one is this operation's own index: with
  // OPERATION_REFUSEE_A at 0 the very first is refused, and at -1 none is.
  return static_cast<int>(P.OPERATIONS.size()) - 1 == P.OPERATION_REFUSEE_A;
}

PF_ISSUE LIRE(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS) {
  TFaussePlateforme& P = *COURANTE;
  *LUS = 0;
  if (F != TFaussePlateforme::ENTREE) {
    if (REFUSEE(P, "lire fichier")) return PF_ECHEC(P.CODE_OPERATION);
    // The count moves only for files opened through this fake, and not for a read already refused
    // by REFUSEE.
    if (P.OUVERTS.count(F) && P.LECTURES_FICHIER++ == P.LECTURE_FICHIER_REFUSEE_A) return PF_ECHEC(P.CODE_LECTURE_FICHIER);
    return PF_SYSTEME().LIRE(F, TAMPON, N, LUS);
  }
  // Counted before any refusal, so a refused read uses up an index but no piece.
  const int INDICE = P.LECTURES++;
  P.DEMANDES.push_back(N);
  P.JOURNAL.push_back("R");
  if (REFUSEE(P, "lire entree")) return PF_ECHEC(P.CODE_OPERATION);
  if (INDICE == P.LECTURE_REFUSEE_A) return PF_ECHEC(P.CODE_LECTURE);
  if (P.SUIVANT >= P.MORCEAUX.size()) return PF_SUCCES;
  // SUIVANT moves on even if the piece is cut: 300 bytes against a read of 256 hand out 256, and
  // the other 44 are dropped.
  const std::string& M = P.MORCEAUX[P.SUIVANT++];
  *LUS = M.copy(static_cast<char*>(TAMPON), N);
  P.LIVRES += *LUS;
  return PF_SUCCES;
}

PF_ISSUE ECRIRE(PF_FLUX F, const void* TAMPON, size_t N) {
  TFaussePlateforme& P = *COURANTE;
  const std::string T(static_cast<const char*>(TAMPON), N);
  if (F == TFaussePlateforme::ERREUR) {
    // Journalled before the refusal is tested, unlike standard output, where a refused write
    // leaves no entry.
    P.JOURNAL.push_back("E");
    if (P.ERREUR_REFUSEE) return PF_ECHEC(CODE_DISQUE_PLEIN);
    P.ERREUR_ECRITE += T;
    P.ECRITURES_ERREUR.push_back(T);
    return PF_SUCCES;
  }
  if (F == TFaussePlateforme::SORTIE) {
    if (REFUSEE(P, "ecrire sortie")) return PF_ECHEC(CODE_DISQUE_PLEIN);
    if (P.ECRITURE_REFUSEE) return PF_ECHEC(P.CODE_ECRITURE);
    P.ECRITS.push_back(T);
    P.JOURNAL.push_back("W:" + T);
    return PF_SUCCES;
  }
  if (REFUSEE(P, "ecrire fichier")) return PF_ECHEC(CODE_DISQUE_PLEIN);
  if (P.OUVERTS.count(F)) {
    // The blocks accepted so far give the index of this one. A refused block is not added, so with
    // BLOC_REFUSE_A at 2 two blocks pass and every later one is refused.
    if (static_cast<int>(P.BLOCS.size()) == P.BLOC_REFUSE_A) return PF_ECHEC(P.CODE_BLOC);
    P.BLOCS.push_back(N);
  }
  return PF_SYSTEME().ECRIRE(F, TAMPON, N);
}

PF_ISSUE SUIVRE(PF_ISSUE R, PF_FLUX* F) {
  if (!R.ECHEC) {
    COURANTE->OUVERTS.insert(*F);
    ++COURANTE->OUVERTURES;
  }
  return R;
}

PF_ISSUE CREER(const char* NOM, size_t L, PF_FLUX* F) {
  if (REFUSEE(*COURANTE, "creer")) return PF_ECHEC(COURANTE->CODE_OPERATION);
  if (COURANTE->CREATION_REFUSEE) return PF_ECHEC(COURANTE->CODE_CREATION);
  return SUIVRE(PF_SYSTEME().CREER(NOM, L, F), F);
}
PF_ISSUE OUVRIR(const char* NOM, size_t L, PF_FLUX* F) {
  if (REFUSEE(*COURANTE, "ouvrir")) return PF_ECHEC(COURANTE->CODE_OPERATION);
  if (COURANTE->OUVERTURE_REFUSEE) return PF_ECHEC(COURANTE->CODE_OUVERTURE);
  return SUIVRE(PF_SYSTEME().OUVRIR(NOM, L, F), F);
}

PF_ISSUE FERMER(PF_FLUX F) {
  TFaussePlateforme& P = *COURANTE;
  P.OUVERTS.erase(F);
  ++P.FERMETURES;
  // The real close comes before any refusal, so that an injected fault leaks no descriptor.
  const PF_ISSUE R = PF_SYSTEME().FERMER(F);
  if (REFUSEE(P, "fermer")) return PF_ECHEC(P.CODE_OPERATION);
  return P.FERMETURE_REFUSEE ? PF_ECHEC(P.CODE_FERMETURE) : R;
}

PF_SEPARATEURS SEPARATEURS_FAUX() { return COURANTE->SEPARATEURS; }

void FPU_INIT_FAUX() {
  TFaussePlateforme& P = *COURANTE;
  if (P.FPU_INIT_REFUSE) {
    P.FPU_JOURNAL += 'R';
    return;
  }
  P.FPU_JOURNAL += 'I';
  P.FPU_RESTES = 0;
  PF_SYSTEME().FPU_INIT();
}

void FPU_EFFACER_FAUX() {
  TFaussePlateforme& P = *COURANTE;
  P.FPU_JOURNAL += 'E';
  P.FPU_RESTES = 0;
  PF_SYSTEME().FPU_EFFACER();
}

int FPU_ETAT_FAUX() {
  TFaussePlateforme& P = *COURANTE;
  P.FPU_JOURNAL += 'L';
  return PF_SYSTEME().FPU_ETAT() | P.FPU_RESTES;
}

// The walk that the raise asks for. The system's walk, asked from here, sees
// this routine's frame first: it is left out, so that the first address is
// the caller's, as the entry says.
constexpr int CADRES_MAX = 128;

int PILE_FAUSSE(uintptr_t* ADRESSES, int MAX) {
  TFaussePlateforme& P = *COURANTE;
  ++P.PILES;
  // Keeps the MAX + 1 frames asked for below within CADRES.
  if (MAX > CADRES_MAX) MAX = CADRES_MAX;
  if (MAX <= 0) return 0;
  if (P.PILE_DONNEE) {
    const int N = P.PILE.size() < static_cast<size_t>(MAX) ? static_cast<int>(P.PILE.size()) : MAX;
    for (int I = 0; I < N; ++I) ADRESSES[I] = P.PILE[static_cast<size_t>(I)];
    return N;
  }
  uintptr_t CADRES[CADRES_MAX + 1];
  // One frame more than asked, to make up for the one dropped: for MAX 3, four are walked and
  // CADRES[1] to CADRES[3] are returned.
  const int N = PF_SYSTEME().PILE(CADRES, MAX + 1);
  for (int I = 1; I < N; ++I) ADRESSES[I - 1] = CADRES[I];
  return N > 0 ? N - 1 : 0;
}

PF_SYMBOLE SYMBOLISER_FAUX(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR) {
  const auto S = COURANTE->SYMBOLES.find(ADRESSE);
  if (S != COURANTE->SYMBOLES.end()) return S->second;
  return PF_SYSTEME().SYMBOLISER(ADRESSE, ADRESSE_DE_RETOUR);
}

const char* ORIGINE_SEPARATEUR_FAUSSE() { return COURANTE->ORIGINE_SEPARATEUR.c_str(); }

const char* RENVOI_FAUX(const char* PAGE) {
  TFaussePlateforme& P = *COURANTE;
  P.PAGES.push_back(PAGE);
  // Kept in the fake because the caller gets a pointer into it, good until the next call changes
  // the string.
  P.RENVOI = P.RENVOI_AVANT + PAGE;
  return P.RENVOI.c_str();
}

}  // namespace

// The entries are matched by position, so their order must follow that of TPlateforme.
TFaussePlateforme::TFaussePlateforme()
    : TABLE{DEMARRER, ENTREE, SORTIE, ERREUR, LIRE, ECRIRE, CREER, OUVRIR, FERMER, SEPARATEURS_FAUX,
            FPU_INIT_FAUX, FPU_EFFACER_FAUX, FPU_ETAT_FAUX, PILE_FAUSSE, SYMBOLISER_FAUX,
            ORIGINE_SEPARATEUR_FAUSSE, RENVOI_FAUX} {
  COURANTE = this;
}

TFaussePlateforme::~TFaussePlateforme() {
  // When a newer fake has already taken over, destroying the older one must not unhook it.
  if (COURANTE == this) COURANTE = nullptr;
}

// 600 bytes become pieces of 256, 256 and 88; an empty text leaves no piece, so the first read
// meets the end of input. SUIVANT is not rewound: call this before the first read.
void TFaussePlateforme::ENTREE_TEXTE(const std::string& TEXTE) {
  MORCEAUX.clear();
  for (size_t I = 0; I < TEXTE.size(); I += 256) MORCEAUX.push_back(TEXTE.substr(I, 256));
}

std::string TFaussePlateforme::TOUT_ECRIT() const {
  std::string T;
  for (const std::string& E : ECRITS) T += E;
  return T;
}

// The one test double of the platform interface: the console's streams in
// memory, files real (through the system's own table) with faults injected
// at chosen blocks and reads, the floating-point control, the stack walk and
// the symbols the system's unless a test says otherwise, the help's words its
// own, and every operation recorded. A test makes a fresh one with a fresh
// run-time state on it, its failures' platform (TAvecFaussePlateforme).
#pragma once
#include <cstdint>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/Plateforme.h"

struct TFaussePlateforme {
  // The console's streams: handles of their own, never real descriptors.
  static constexpr PF_FLUX ENTREE = -100, SORTIE = -101, ERREUR = -102;

  // Standard input, one piece per read (a piece longer than the read is cut),
  // then the end of input. An empty piece is an end that passes, as a
  // terminal's end-of-file key gives it: the read after it gets the next
  // piece. The read of index LECTURE_REFUSEE_A (from 0, every read counted)
  // is refused with CODE_LECTURE and takes no piece.
  std::vector<std::string> MORCEAUX;
  size_t SUIVANT = 0;  // the next piece
  size_t LIVRES = 0;   // the bytes handed out so far
  int LECTURE_REFUSEE_A = -1;
  int32_t CODE_LECTURE = 0;
  int LECTURES = 0;
  std::vector<size_t> DEMANDES;  // the size of each read of standard input

  // Standard output: one entry per write; every write refused with
  // CODE_ECRITURE when ECRITURE_REFUSEE is set. Standard error: the bytes, or
  // refused.
  std::vector<std::string> ECRITS;
  bool ECRITURE_REFUSEE = false;
  int32_t CODE_ECRITURE = 101;
  std::string ERREUR_ECRITE;
  std::vector<std::string> ECRITURES_ERREUR;  // one entry per write to standard error
  bool ERREUR_REFUSEE = false;
  // Every console operation in order: "R" a read, "W:" and the bytes of a
  // write to standard output, "E" a write to standard error.
  std::vector<std::string> JOURNAL;

  // Files, real: what was opened and not closed, the blocks written to them,
  // and the faults: the block of index BLOC_REFUSE_A refused with CODE_BLOC,
  // the file read of index LECTURE_FICHIER_REFUSEE_A refused with
  // CODE_LECTURE_FICHIER, every create or open refused with CODE_CREATION or
  // CODE_OUVERTURE (nothing made, nothing opened), every close refused with
  // CODE_FERMETURE (after the real close).
  std::set<PF_FLUX> OUVERTS;
  int OUVERTURES = 0, FERMETURES = 0;
  std::vector<size_t> BLOCS;
  int BLOC_REFUSE_A = -1;
  int32_t CODE_BLOC = 101;
  int LECTURES_FICHIER = 0;
  int LECTURE_FICHIER_REFUSEE_A = -1;
  int32_t CODE_LECTURE_FICHIER = 0;
  bool CREATION_REFUSEE = false, OUVERTURE_REFUSEE = false, FERMETURE_REFUSEE = false;
  int32_t CODE_CREATION = 0, CODE_OUVERTURE = 0, CODE_FERMETURE = 0;

  // Every operation that can fail (reads, writes but those to standard
  // error, creates, opens, closes), in order: "lire entree", "ecrire sortie",
  // "creer", "ouvrir", "lire fichier", "ecrire fichier", "fermer". The one of
  // index OPERATION_REFUSEE_A (from 0) is refused with CODE_OPERATION (a
  // write with 101, as every write answers), before the system sees it; a
  // close is refused after the real close.
  std::vector<std::string> OPERATIONS;
  int OPERATION_REFUSEE_A = -1;
  int32_t CODE_OPERATION = 0;

  PF_SEPARATEURS SEPARATEURS = {'.', ','};

  // The floating-point control, the system's, every call written in
  // FPU_JOURNAL: "I" a set-up, "R" a refused one, "E" a clear, "L" a read.
  // FPU_RESTES are flags raised before the run (PF_FE_* bits): a read
  // reports them with the system's, a clear or a set-up clears them, and a
  // refused set-up (FPU_INIT_REFUSE) leaves them and the control as they
  // were.
  bool FPU_INIT_REFUSE = false;
  int FPU_RESTES = 0;
  std::string FPU_JOURNAL;

  // The stack walk: the system's, unless PILE_DONNEE: then the addresses of
  // PILE, at most as many as asked. PILES counts the walks.
  bool PILE_DONNEE = false;
  std::vector<uintptr_t> PILE;
  int PILES = 0;
  // The symbols: those of SYMBOLES for their addresses, the system's for the
  // others.
  std::map<uintptr_t, PF_SYMBOLE> SYMBOLES;

  // The help's words: ORIGINE_SEPARATEUR, and RENVOI_AVANT followed by the
  // page asked for; PAGES, each page asked for.
  std::string ORIGINE_SEPARATEUR = "les reglages du faux";
  std::string RENVOI_AVANT = "voir ";
  std::vector<std::string> PAGES;
  std::string RENVOI;  // the last answer, which its text points into

  TPlateforme TABLE;

  TFaussePlateforme();
  ~TFaussePlateforme();
  TFaussePlateforme(const TFaussePlateforme&) = delete;
  TFaussePlateforme& operator=(const TFaussePlateforme&) = delete;

  // Standard input in pieces of at most 256 bytes, as a pipe would give it.
  void ENTREE_TEXTE(const std::string& TEXTE);
  // Everything written to standard output.
  std::string TOUT_ECRIT() const;
};


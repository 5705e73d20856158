// Every input/output and failure code of the programs: the one place where a
// code is a number. Each layer speaks them, the platform's answers included,
// so this header depends on nothing.
#pragma once
#include <cstdint>

enum : int32_t {
  // Input/output codes with a message of their own.
  CODE_FICHIER_ABSENT = 2,         // "File not found"
  CODE_NOM_INVALIDE = 3,           // "Invalid filename": a missing directory, a name too long
  CODE_TROP_DE_FICHIERS = 4,       // "Too many open files"
  CODE_ACCES_REFUSE = 5,           // "Access denied"
  CODE_DESCRIPTEUR_INVALIDE = 6,   // "Invalid file handle"
  CODE_LECTEUR_INVALIDE = 15,      // "Invalid drive specified"
  CODE_DISQUE_PLEIN = 101,         // "Disk Full": any write not taken in full
  CODE_ENTREE_INVALIDE = 106,      // "Invalid input": a console number read
  // Input/output codes reported with their number.
  CODE_FICHIER_NON_OUVERT = 103,   // a file operation on a file not open that way
  CODE_CARACTERE_INTERDIT = 123,   // a name holding a character names may not hold
  // The system's numbers 19 to 31 (a write-protected medium, a device not
  // ready...) are reported shifted by this much, as 150 to 162.
  DECALAGE_ERREUR_PERIPHERIQUE = 131,
  CODE_LECTURE_SEULE = 19 + DECALAGE_ERREUR_PERIPHERIQUE,       // 150: write-protected medium
  CODE_PERIPHERIQUE_ABSENT = 21 + DECALAGE_ERREUR_PERIPHERIQUE, // 152: device not ready
  CODE_ERREUR_LECTURE = 30 + DECALAGE_ERREUR_PERIPHERIQUE,      // 161: read fault
  CODE_ERREUR_PERIPHERIQUE = 31 + DECALAGE_ERREUR_PERIPHERIQUE, // 162: general device failure
  // A Linux error number without a mapping of its own is reported shifted by
  // this much (EINTR, 4, as 1004): passed unchanged, it could read as one of
  // the programs' own codes, with its text (4 "Too many open files", 101
  // "Disk Full") or without (123, 152). No code of the programs lies above
  // 1000, and every such number keeps its "Unknown Run-Time error" text.
  DECALAGE_ERREUR_SANS_LIGNE = 1000,
  // The top of the 16-bit range: a system number beyond it, or below 0, is
  // reported as this.
  CODE_PLUS_GRAND = 0xFFFF,
  // Failure codes: kind and message from the failure code table.
  CODE_MEMOIRE_ANCIEN = 1,         // the older number of the memory failure
  CODE_INTERVALLE = 201,           // ERangeError
  CODE_MEMOIRE = 203,              // EOutOfMemory, the failure made at start-up
  CODE_DEPASSEMENT = 205,          // EOverflow
  CODE_SOUS_DEPASSEMENT = 206,     // EUnderflow
  CODE_OPERATION_INVALIDE = 207,   // EInvalidOp
  CODE_DIVISION_ZERO = 208,        // EZeroDivide
};

// Exit status of a run that a failure ended.
constexpr int STATUT_ECHEC = 217;

// A new directory of a name of its own under the system's temporary
// directory, never one left there by another run; empty when none could be
// made.
#pragma once
#include <filesystem>
#include <random>
#include <string>

inline std::string NOUVEAU_DOSSIER(const std::string& PREFIXE) {
  std::random_device HASARD;
  std::error_code ERREUR;
  for (int ESSAI = 0; ESSAI < 100; ++ESSAI) {
    const auto NOM = std::filesystem::temp_directory_path() / (PREFIXE + std::to_string(HASARD()));
    if (std::filesystem::create_directory(NOM, ERREUR)) return NOM.generic_string();
  }
  return {};
}

// The usage text as the running system words it.
#include "programme/Aide.h"

#include <string_view>

#include "platform/Plateforme.h"

namespace {

void REMPLACER(std::string& TEXTE, std::string_view MARQUE, std::string_view PAR) {
  // The search resumes after the inserted text, so a PAR that contains MARQUE is not expanded
  // again and the loop ends.
  for (size_t I = TEXTE.find(MARQUE); I != std::string::npos; I = TEXTE.find(MARQUE, I + PAR.size()))
    TEXTE.replace(I, MARQUE.size(), PAR);
}

}  // namespace

std::string COMPOSER_AIDE(const TPresentation& P, const TPlateforme& PF) {
  std::string TEXTE = P.AIDE;
  REMPLACER(TEXTE, "{separateur}", PF.ORIGINE_SEPARATEUR());
  // A null PAGE reaches RENVOI as an empty name.
  REMPLACER(TEXTE, "{renvoi}", PF.RENVOI(P.PAGE != nullptr ? P.PAGE : ""));
  return TEXTE;
}

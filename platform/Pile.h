// Stack walk and symbols for the failure report: the routines that each
// system's table hands on as its PILE and SYMBOLISER entries
// (platform/Plateforme.h, where their contracts and types are).
#pragma once
#include <cstdint>

#include "platform/Plateforme.h"

int PF_PILE(uintptr_t* ADRESSES, int MAX);
PF_SYMBOLE PF_SYMBOLISER(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR);

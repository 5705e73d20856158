// The help's words that depend on the system the programs run on: each
// system's folder has its own (platform/linux/Textes.cpp, ...), handed on as
// its table's ORIGINE_SEPARATEUR and RENVOI entries (platform/Plateforme.h).
#pragma once

const char* PF_ORIGINE_SEPARATEUR();
const char* PF_RENVOI(const char* PAGE);

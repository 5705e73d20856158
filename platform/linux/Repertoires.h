// What the file system holds along a path: the inquiries that tell the codes
// of a refused create or open apart where the kernel's number alone does not.
#pragma once

// Does the directory that would hold CHEMIN exist? True for a null CHEMIN.
bool PF_REPERTOIRE_EXISTE(const char* CHEMIN);

// Is CHEMIN itself a directory? True for a null CHEMIN.
bool PF_EST_REPERTOIRE(const char* CHEMIN);

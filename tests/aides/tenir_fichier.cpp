// Test helper: holds a file open as another program would, until its
// standard input ends.
//   tenir_fichier <name> lecture    read access, no sharing
//   tenir_fichier <name> ecriture   write access, others may read
// Writes "pret" and a line end once the file is held; status 2 when it
// cannot be opened.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  const bool ECRITURE = std::strcmp(argv[2], "ecriture") == 0;
  HANDLE F = CreateFileA(argv[1], ECRITURE ? GENERIC_WRITE : GENERIC_READ, ECRITURE ? FILE_SHARE_READ : 0, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (F == INVALID_HANDLE_VALUE) return 2;
  DWORD N = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "pret\r\n", 6, &N, nullptr);
  char T[64];
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), T, sizeof T, &N, nullptr) && N > 0) {
  }
  CloseHandle(F);
  return 0;
}

// The names that the Windows layer refuses itself, before the system sees
// them: a name that the system would change into another file's name, a part
// longer than its file systems hold, a name that ends with a separator.
#pragma once
#include <cstddef>
#include <cstdint>

// 0 when the name may go to the system as it is; else the code of its refusal.
int32_t PF_WINDOWS_CODE_DU_NOM(const char* NOM, size_t LONGUEUR);

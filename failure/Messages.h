// The message of an input/output code.
#pragma once
#include <cstdint>
#include <string>

// Codes without a message of their own get "Unknown Run-Time error : " and the
// code in at least 3 digits.
std::string MESSAGE_ES(int32_t CODE);

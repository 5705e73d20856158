// The top of each program: start-up, the dialogue, and the end.
#pragma once

// Start-up (floating-point settings, console, pending code, memory failure,
// regional separators), then the dialogue. A failure that reaches the top is
// reported on standard error and gives 217; a normal end gives 0. Standard
// output is flushed in both cases.
int EXECUTER_PROGRAMME(void (*DIALOGUE)());

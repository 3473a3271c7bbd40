// The program the platform runs: the one function the platform's entry calls
// once the process is prepared. The program defines it (the menu's start-up);
// the platform only declares it, so that it includes nothing of the program.
#pragma once

// Runs the program: opens its window, runs it and returns when it is to end
// (the caller then ends the process). It may also end the process itself,
// through platform::EndProgram or a start-up failure.
void ProgramMain();

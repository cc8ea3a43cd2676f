// The program's entry and end.
#pragma once

namespace vireo {

// Initialises the toolkit, runs StartUp and Shutdown; always returns exit code 0.
int RunProgram(int argc, char** argv);

// Start-up after the toolkit is initialised: font, profile folder, active panel, pictures,
// Program Files check, profile choice and loading, then the main window and its loop. Returns
// when the program is to end.
void StartUp();

// Warns when the system's folder of installed programs cannot be found; start-up goes on.
void CheckProgramFilesFolder();

}  // namespace vireo

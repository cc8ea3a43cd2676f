// Starting the benchmarks' child runs and the tools they are measured against, on Linux and on
// Windows.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Runs `argv` (its first word looked up on the search path) with the environment of this
// process plus `extra` ("NAME=value"; an empty value removes NAME), its standard output into
// `output` when given (else thrown away, as is its error output); waits and returns its exit
// status, -1 when it could not start.
int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
               std::string* output);

// This program's own path, to start it again as a child.
std::string SelfPath();

// The trash the walks and the tools send files to, emptied between runs: on Linux the one under
// XDG_DATA_HOME, under Wine the folder KV_TEST_TRASH_FILES names the files folder of; "" when
// neither is set.
std::string TrashFolder();

// Writes what is cached for every file system to the disk (Linux); nothing on Windows, whose
// programs cannot ask that of all volumes.
void FlushEverything();

}  // namespace bench

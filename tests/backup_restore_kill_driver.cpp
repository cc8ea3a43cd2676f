// A restore run to be killed: restores every item of a backup folder into a live folder by a
// rule, and is ended by SIGALRM's default action (no handler, no clean-up, as a kill) once a
// given number of microseconds have passed, or by the file services' fault seam in the middle
// of one file's copy.
//
//   backup_restore_kill_driver <backup> <live> <rule 0-3> <microseconds, 0 for none>
//                              [<backup file to be killed while copying>]
#include <signal.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backup/restore_plan.h"
#include "backup/restore_run.h"
#include "platform/files/posix/fault_injection.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        return 2;
    }
    const std::string backupFolder = argv[1];
    const std::string live = argv[2];
    const auto rule = static_cast<backup::RestoreRule>(std::atoi(argv[3]));
    const long microseconds = std::atol(argv[4]);
    if (argc > 5) {
        platform::fault_injection::FailNext(platform::fault_injection::Fault::Signal, argv[5], 1,
                                            SIGKILL);
    }
    std::vector<std::string> items;
    for (const auto& entry : std::filesystem::directory_iterator(backupFolder)) {
        items.push_back(entry.path().filename().string());
    }
    if (microseconds > 0) {
        itimerval timer{};
        timer.it_value.tv_sec = microseconds / 1'000'000;
        timer.it_value.tv_usec = microseconds % 1'000'000;
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    backup::RestoreOptions options;
    options.rule = rule;
    options.when = backup::LocalNow();
    const backup::RestoreSummary summary =
        backup::RunRestore(backup::PlanRestore(backupFolder, items, live), options, nullptr);
    return summary.flushError == 0 ? 0 : 1;
}

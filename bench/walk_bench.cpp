// The program's walks over many selected files as users meet them: for each run a fresh
// program process whose real main window selects everything (the toolbar's select-all), takes
// the walk's key (F5 copy, F6 move, Maj+Suppr delete, Suppr recycle) and has its chooser or
// confirmation answered, timed from that answer until the command returned; on Linux with
// accessibility on (a reader on the bus, bench/walk_bench.sh) and off. Beside it, the system's
// own tools given the same files in the same run: cp, mv, rm and gio trash on Linux; under
// Wine, cmd's copy, move, del and rmdir and xcopy (Wine's robocopy is a stub, and its move goes
// to no other drive: there xcopy and then del), and the shell's recycle of all the files in one
// request. Each round runs every side once, the order turning
// from round to round; the first walk of each process and the later walks in the same process
// are reported apart, median and spread (least-most), with the worst round against the tool.
// Usage: walk_bench [--only=copy|move|move-across|delete|recycle] [--runs=N] [--walks=K]
//                   [--files=N[,M...]] [--accessibility=both|on|off] [--real-dialogs]
//                   [disk-folder [memory-folder]]
// --real-dialogs (Linux): the toolkit's own chooser and message boxes come up and are answered
// on the screen (the path typed, a click on the button), and a copy or a move is timed until
// its completion message shows; otherwise the program's scripted responder answers them.
// On Linux the disk folder defaults to /var/tmp and the memory folder to /dev/shm; under Wine to
// the user's temporary folder and to the drive KV_TEST_OTHER_VOLUME names.
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/process.h"
#include "bench/walk_child.h"

namespace walk_bench {
namespace {

using bench::FlushEverything;
using bench::RunProcess;
using bench::SelfPath;
using bench::TrashFolder;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFileSize = 4096;
const char kAccessibilityOn[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";

#ifdef _WIN32
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

struct Options {
    std::string only;
    int runs = 3;
    int walks = 2;
    std::vector<int> sizes;
    bool accessibilityOn = !kOnWindows;
    bool accessibilityOff = true;
    bool realDialogs = false;
    std::string disk;
    std::string memory;
};

struct Folders {
    std::string pristine;
    std::string selection;
    std::string target;
    std::string trash;  // emptied after each run
};

// One of the system's tools doing what a walk does, given the selection and the target.
struct Tool {
    std::string name;
    std::function<std::vector<std::string>(const Folders&, const std::vector<std::string>&)>
        command;
};

struct Case {
    std::string name;
    bool consumesSelection;
    bool fromMemory;
    std::vector<Tool> tools;
};

std::string Native(const fs::path& path) {
    return path.string();
}

std::string Separator() {
    return kOnWindows ? "\\" : "/";
}

std::vector<std::string> Joined(std::vector<std::string> words,
                                const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::vector<Case> Cases() {
    using Files = std::vector<std::string>;
    if (!kOnWindows) {
        auto each = [](std::vector<std::string> head, bool toTarget) {
            return [head, toTarget](const Folders& f, const Files& files) {
                std::vector<std::string> words = Joined(head, files);
                if (toTarget) {
                    words.push_back(f.target + "/");
                }
                return words;
            };
        };
        const Tool mv{"mv", each({"mv"}, true)};
        return {{"copy", false, false, {{"cp", each({"cp"}, true)}}},
                {"move", true, false, {mv}},
                {"move-across", true, true, {mv}},
                {"delete", true, false, {{"rm", each({"rm", "-f"}, false)}}},
                {"recycle", true, false, {{"gio trash", each({"gio", "trash"}, false)}}}};
    }
    // Wine's command interpreter and its tools take the files by a pattern (a command line
    // holds at most 32,767 characters).
    auto all = [](const Folders& f) { return f.selection + "\\*.*"; };
    const Tool copy{"copy", [all](const Folders& f, const Files&) {
                        return std::vector<std::string>{"cmd", "/c",   "copy",
                                                        "/Y",  all(f), f.target + "\\"};
                    }};
    const Tool xcopy{
        "xcopy", [all](const Folders& f, const Files&) {
            return std::vector<std::string>{"xcopy", all(f), f.target + "\\", "/Q", "/Y"};
        }};
    const Tool move{"move", [all](const Folders& f, const Files&) {
                        return std::vector<std::string>{"cmd", "/c",   "move",
                                                        "/Y",  all(f), f.target + "\\"};
                    }};
    const Tool del{"del", [all](const Folders& f, const Files&) {
                       return std::vector<std::string>{"cmd", "/c", "del", "/F", "/Q", all(f)};
                   }};
    const Tool rmdir{"rmdir /s", [](const Folders& f, const Files&) {
                         return std::vector<std::string>{"cmd", "/c", "rmdir",
                                                         "/S",  "/Q", f.selection};
                     }};
    const Tool shell{
        "shell", [](const Folders& f, const Files&) {
            return std::vector<std::string>{SelfPath(), "--shell-recycle", f.selection};
        }};
    // Wine's move goes to no other drive: there, as a user would, xcopy and then del.
    const Tool xcopyDel{
        "xcopy + del", [all](const Folders& f, const Files&) {
            return std::vector<std::string>{
                "cmd", "/c",
                "xcopy " + all(f) + " " + f.target + "\\ /Q /Y >NUL && del /F /Q " + all(f)};
        }};
    return {{"copy", false, false, {copy, xcopy}},
            {"move", true, false, {move}},
            {"move-across", true, true, {xcopyDel}},
            {"delete", true, false, {del, rmdir}},
            {"recycle", true, false, {shell}}};
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string FileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "fichier%05d.dat", i);
    return name;
}

void WriteFile(const std::string& path, unsigned seed) {
    char block[kFileSize];
    for (std::size_t i = 0; i < sizeof block; ++i) {
        block[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    }
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(block, 1, sizeof block, file);
        std::fclose(file);
    }
}

int CountEntries(const std::string& folder) {
    std::error_code ignored;
    int count = 0;
    for (auto it = fs::directory_iterator(folder, ignored); it != fs::directory_iterator();
         it.increment(ignored)) {
        ++count;
    }
    return count;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
}

// The selection full and warm, the target there and empty, the writes on the disk (untimed).
void MakeReady(const Folders& f, int files) {
    std::error_code ignored;
    if (CountEntries(f.selection) != files) {
        fs::remove_all(f.selection, ignored);
        fs::copy(f.pristine, f.selection, ignored);
    }
    EmptyFolder(f.target);
    FlushEverything();
}

void CleanUp(const Folders& f) {
    std::error_code ignored;
    EmptyFolder(f.target);
    if (!f.trash.empty()) {
        fs::remove_all(f.trash, ignored);
    }
    FlushEverything();
}

// What one side measured, in ms.
struct Figures {
    std::string name;
    std::vector<double> first;
    std::vector<double> later;
    bool failed = false;
};

std::string Spread(const std::vector<double>& values) {
    if (values.empty()) {
        return "-";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.0f [%.0f-%.0f]", Median(values),
                  *std::min_element(values.begin(), values.end()),
                  *std::max_element(values.begin(), values.end()));
    return text;
}

// Whether the files ended where the walk puts them: all in the target after a copy or a move,
// none left in the selection after a move or a removal. A tool's exit status says less (some of
// Wine's tools answer 1 for success).
bool Done(const Case& walk, const Folders& f, int files) {
    const bool copies = walk.name == "copy" || walk.name.rfind("move", 0) == 0;
    return (!copies || CountEntries(f.target) == files) &&
           (!walk.consumesSelection || CountEntries(f.selection) == 0);
}

// One fresh process of the program walking the selection.
void RunOurs(const Case& walk, const Folders& f, int files, const Options& options,
             bool accessibility, Figures& figures) {
    MakeReady(f, files);
    std::string output;
    const int status =
        RunProcess({SelfPath(), "--walk-child", walk.name == "move-across" ? "move" : walk.name,
                    f.selection, f.target, f.pristine, std::to_string(files),
                    std::to_string(options.walks), options.realDialogs ? "real" : "scripted"},
                   {std::string(kAccessibilityOn) + (accessibility ? "=1" : "=")}, &output);
    std::istringstream lines(output);
    std::string word;
    int active = -1;
    int walks = 0;
    while (lines >> word) {
        if (word == "accessibility") {
            lines >> active;
        } else if (word == "walk") {
            double ms = 0;
            int ok = 0;
            lines >> ms >> ok;
            (walks++ == 0 ? figures.first : figures.later).push_back(ms);
            figures.failed = figures.failed || ok != 1;
        }
    }
    figures.failed = figures.failed || status != 0 || walks != options.walks ||
                     (!kOnWindows && active != (accessibility ? 1 : 0)) || !Done(walk, f, files);
    CleanUp(f);
}

void RunTool(const Case& walk, const Tool& tool, const Folders& f, int files,
             const std::vector<std::string>& names, Figures& figures) {
    MakeReady(f, files);
    const std::vector<std::string> command = tool.command(f, names);
    const Clock::time_point start = Clock::now();
    RunProcess(command, {}, nullptr);
    figures.first.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    figures.failed = figures.failed || !Done(walk, f, files);
    CleanUp(f);
}

void PrintCase(const Case& walk, int files, const std::vector<Figures>& ours,
               const std::vector<Figures>& tools) {
    std::printf("\n%s, %d x 4 KiB selected\n", walk.name.c_str(), files);
    std::printf("  %-26s %-24s %-24s\n", "", "first walk ms", "later walks ms");
    for (const Figures& side : ours) {
        std::printf("  %-26s %-24s %-24s%s\n", side.name.c_str(), Spread(side.first).c_str(),
                    Spread(side.later).c_str(), side.failed ? "  (FAILED)" : "");
    }
    for (const Figures& tool : tools) {
        std::printf("  %-26s %-24s%s\n", tool.name.c_str(), Spread(tool.first).c_str(),
                    tool.failed ? "  (FAILED)" : "");
    }
    // Every run's time, in the order they ran, to tell an outlier from noise.
    for (const std::vector<Figures>* group : {&ours, &tools}) {
        for (const Figures& side : *group) {
            std::printf("  runs of %s:", side.name.c_str());
            for (const double ms : side.first) {
                std::printf(" %.0f", ms);
            }
            if (!side.later.empty()) {
                std::printf(" / later:");
                for (const double ms : side.later) {
                    std::printf(" %.0f", ms);
                }
            }
            std::printf("\n");
        }
    }
    for (const Figures& tool : tools) {
        const double base = Median(tool.first);
        for (const Figures& side : ours) {
            auto worst = [&](const std::vector<double>& values) {
                return values.empty() ? 0.0
                                      : *std::max_element(values.begin(), values.end()) / base;
            };
            std::printf("  %s / %s: first %.2f (worst round %.2f)", side.name.c_str(),
                        tool.name.c_str(), Median(side.first) / base, worst(side.first));
            if (!side.later.empty()) {
                std::printf(", later %.2f (worst %.2f)", Median(side.later) / base,
                            worst(side.later));
            }
            std::printf("\n");
        }
    }
    std::fflush(stdout);
}

void RunCase(const Case& walk, int files, const std::string& base, const std::string& memory,
             const Options& options) {
    Folders f;
    f.pristine = base + Separator() + "pristine-" + std::to_string(files);
    f.selection = (walk.fromMemory ? memory : base) + Separator() + "selection";
    f.target = base + Separator() + "target";
    f.trash = TrashFolder();
    std::error_code ignored;
    if (CountEntries(f.pristine) != files) {
        fs::remove_all(f.pristine, ignored);
        fs::create_directories(f.pristine, ignored);
        for (int i = 0; i < files; ++i) {
            WriteFile(f.pristine + Separator() + FileName(i), static_cast<unsigned>(i));
        }
    }
    std::vector<std::string> names;
    for (int i = 0; i < files; ++i) {
        names.push_back(f.selection + Separator() + FileName(i));
    }
    std::vector<Figures> ours;
    std::vector<bool> accessibility;
    if (options.accessibilityOn) {
        ours.push_back(Figures{"ours, accessibility on", {}, {}, false});
        accessibility.push_back(true);
    }
    if (options.accessibilityOff) {
        ours.push_back(Figures{kOnWindows ? "ours" : "ours, accessibility off", {}, {}, false});
        accessibility.push_back(false);
    }
    std::vector<Figures> tools;
    for (const Tool& tool : walk.tools) {
        tools.push_back(Figures{tool.name, {}, {}, false});
    }
    const std::size_t sides = ours.size() + tools.size();
    for (int round = 0; round < options.runs; ++round) {
        // Each side goes first in turn, so that none always finds the others' leftovers.
        for (std::size_t turn = 0; turn < sides; ++turn) {
            const std::size_t side = (turn + static_cast<std::size_t>(round)) % sides;
            if (side < ours.size()) {
                RunOurs(walk, f, files, options, accessibility[side], ours[side]);
            } else {
                const std::size_t tool = side - ours.size();
                RunTool(walk, walk.tools[tool], f, files, names, tools[tool]);
            }
        }
    }
    PrintCase(walk, files, ours, tools);
    fs::remove_all(f.selection, ignored);
    fs::remove_all(f.target, ignored);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.rfind("--only=", 0) == 0) {
            options.only = word.substr(7);
        } else if (word.rfind("--runs=", 0) == 0) {
            options.runs = std::max(1, std::atoi(word.c_str() + 7));
        } else if (word.rfind("--walks=", 0) == 0) {
            options.walks = std::max(1, std::atoi(word.c_str() + 8));
        } else if (word.rfind("--files=", 0) == 0) {
            std::istringstream sizes(word.substr(8));
            std::string size;
            while (std::getline(sizes, size, ',')) {
                options.sizes.push_back(std::max(1, std::atoi(size.c_str())));
            }
        } else if (word == "--real-dialogs") {
            options.realDialogs = !kOnWindows;
        } else if (word.rfind("--accessibility=", 0) == 0) {
            const std::string which = word.substr(16);
            options.accessibilityOn = which != "off" && !kOnWindows;
            options.accessibilityOff = which != "on" || kOnWindows;
        } else {
            folders.push_back(word);
        }
    }
    if (options.sizes.empty()) {
        options.sizes = kOnWindows ? std::vector<int>{3000, 20000} : std::vector<int>{20000};
    }
#ifdef _WIN32
    const char* temp = std::getenv("TEMP");
    const char* other = std::getenv("KV_TEST_OTHER_VOLUME");
    options.disk = folders.size() > 0 ? folders[0] : (temp ? temp : "C:\\");
    options.memory = folders.size() > 1 ? folders[1] : (other ? other : "");
#else
    options.disk = folders.size() > 0 ? folders[0] : "/var/tmp";
    options.memory = folders.size() > 1 ? folders[1] : "/dev/shm";
#endif
    while (!options.memory.empty() &&
           (options.memory.back() == '/' || options.memory.back() == '\\')) {
        options.memory.pop_back();
    }
    return options;
}

#ifdef _WIN32
// The shell's recycle of every file of the folder in one request, as the system's own file
// window sends a selection to the recycle bin.
int ShellRecycle(const std::string& folder) {
    const std::wstring pattern = fs::path(folder + "\\*.*").wstring() + L'\0';
    SHFILEOPSTRUCTW request{};
    request.wFunc = FO_DELETE;
    request.pFrom = pattern.c_str();
    request.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&request);
}
#endif

}  // namespace
}  // namespace walk_bench

int main(int argc, char** argv) {
    using namespace walk_bench;
    if (argc >= 9 && std::strcmp(argv[1], "--walk-child") == 0) {
        ChildTask task{argv[2],
                       argv[3],
                       argv[4],
                       argv[5],
                       std::atoi(argv[6]),
                       std::atoi(argv[7]),
                       std::strcmp(argv[8], "real") == 0};
        return RunChild(task, argc, argv);
    }
#ifdef _WIN32
    if (argc == 3 && std::strcmp(argv[1], "--shell-recycle") == 0) {
        return ShellRecycle(argv[2]);
    }
#endif
    const Options options = ParseOptions(argc, argv);
    const std::string base = Native(
        fs::path(options.disk) /
        ("kv-walk-bench-" +
         std::to_string(std::chrono::system_clock::now().time_since_epoch().count() % 1000000)));
    const std::string memory =
        options.memory.empty()
            ? std::string()
            : Native(fs::path(options.memory + Separator()) / fs::path(base).filename());
    std::error_code ignored;
    fs::create_directories(base, ignored);
    bool haveMemory = false;
    if (!memory.empty() && fs::create_directories(memory, ignored)) {
        haveMemory = true;
    }
#ifndef _WIN32
    // Both sides of the recycle walk use a trash of their own on the disk being measured.
    setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
#endif
    std::printf(
        "walks through the real main window, a fresh process per run, %d rounds, %d "
        "walks per process; %s\n",
        options.runs, options.walks, base.c_str());
    for (const int files : options.sizes) {
        for (const Case& walk : Cases()) {
            if (!options.only.empty() && options.only != walk.name) {
                continue;
            }
            if (walk.fromMemory && !haveMemory) {
                std::printf("\n%s: skipped, no memory volume apart from the disk\n",
                            walk.name.c_str());
                continue;
            }
            RunCase(walk, files, base, memory, options);
        }
    }
    fs::remove_all(base, ignored);
    if (haveMemory) {
        fs::remove_all(memory, ignored);
    }
    return 0;
}

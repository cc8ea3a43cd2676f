// Names that differ only in case ("Rapport.txt" and "rapport.txt": twins), which a Linux folder
// holds side by side, copied, moved and dropped together onto a file system that takes them for
// one name: FAT and exFAT images through their FUSE drivers on Linux; on Windows every volume,
// the twins made on Wine's Z: drive through the Unix shell. The later twin never takes the place
// of the one the same walk put there: it fails with its usual message and stays at the source,
// whatever the user answers; what stood on the target before the walk is replaced as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "fileops/copy.h"
#include "fileops/move.h"
#include "fileops_scene.h"
#include "platform/events.h"
#include "platform/files.h"
#ifndef _WIN32
#include "support/test_volumes.h"
#endif

namespace {

using fileops_test::Drop;
using fileops_test::Msg;
using fileops_test::Scene;
using fileops_test::Snapshot;
using fileops_test::Take;
using testing_support::TempTree;

enum class Destination {
    Fat,          // a FAT image (Linux)
    ExFat,        // an exFAT image (Linux)
    OtherVolume,  // another Windows volume than the source's (Windows)
    TestFolder,   // the tests' temporary folder (Windows)
};

#ifdef _WIN32
const Destination kDestinations[] = {Destination::OtherVolume, Destination::TestFolder};
#else
const Destination kDestinations[] = {Destination::Fat, Destination::ExFat};
#endif

std::string DestinationName(const testing::TestParamInfo<Destination>& info) {
    switch (info.param) {
        case Destination::Fat:
            return "Fat";
        case Destination::ExFat:
            return "ExFat";
        case Destination::OtherVolume:
            return "OtherVolume";
        case Destination::TestFolder:
            return "TestFolder";
    }
    return "";
}

enum class Operation { Copy, Move, Drop };

struct Twin {
    const char* name;
    const char* content;  // of the file, or of the folder's a.jpg
};

const Twin kUpperFile = {"Rapport.txt", "Rapport, le premier"};
const Twin kLowerFile = {"rapport.txt", "rapport, le second"};
const Twin kUpperFolder = {"Photos", "de Photos"};
const Twin kLowerFolder = {"photos", "de photos"};
constexpr char kOther[] = "autre.txt";
constexpr char kOtherContent[] = "un autre";
// A file the destination may hold before the walk, under a name its file system takes for the
// twin files' name.
constexpr char kThereBefore[] = "RAPPORT.TXT";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFolderTwin(const std::string& name) {
    return Lower(name) == "photos";
}

std::string Failed(Operation operation, const std::string& name) {
    const bool folder = IsFolderTwin(name);
    switch (operation) {
        case Operation::Copy:
            return Msg("Erreur!", std::string(folder ? "Le Dossier " : "Le Fichier ") + name +
                                      "\rn'a pu être copié. Il est peut-être en cours "
                                      "d'utilisation");
        case Operation::Move:
            if (folder) {
                return Msg("ERREUR", "Le dossier " + name + " n'a pu être déplacé.");
            }
            return Msg("Erreur!", "Le Fichier " + name +
                                      "\rn'a pu être déplacé. Il est peut-être en cours "
                                      "d'utilisation");
        case Operation::Drop:
            return Msg("ERREUR", std::string(folder ? "Le dossier " : "Le fichier ") + name +
                                     " n'a pu être déplacé.");
    }
    return "";
}

std::string FileExists(const std::string& name) {
    return Msg("FICHIER EXISTANT",
               "Le fichier " + name + " existe déjà, voulez-vous le remplacer ?");
}

// Twins side by side in a source folder, the left panel showing it, and a destination folder on
// a file system that takes them for one.
class Twins : public testing::TestWithParam<Destination> {
protected:
    void SetUp() override {
#ifdef _WIN32
        if (GetParam() == Destination::OtherVolume) {
            const char* volume = std::getenv("KV_TEST_OTHER_VOLUME");
            if (volume == nullptr) {
                GTEST_SKIP() << "no second volume mapped for this test (KV_TEST_OTHER_VOLUME)";
            }
            destinationRoot_ = volume;
        }
#else
        const auto kind = GetParam() == Destination::Fat ? testing_support::VolumeKind::Fat
                                                         : testing_support::VolumeKind::ExFat;
        volume_ = std::make_unique<testing_support::TestVolume>(kind, 64LL << 20);
        if (!volume_->Mounted()) {
            GTEST_SKIP() << volume_->WhyNot();
        }
        destinationRoot_ = volume_->Root();
#endif
    }

    // A fresh source holding the twins, shown in the left panel, and a fresh, empty destination.
    // False when the twins cannot be made here.
    bool Arrange() {
        destination_ = nullptr;
        sourceTree_ = nullptr;
        s_ = nullptr;
        s_ = std::make_unique<Scene>();
#ifdef _WIN32
        sourceTree_ = std::make_unique<TempTree>(files_test::kUnixRoot);
        const std::string script =
            "cd '" + files_test::UnixPathOf(sourceTree_->Root()) +
            "' && mkdir Photos photos && printf '" + kUpperFile.content + "' > " + kUpperFile.name +
            " && printf '" + kLowerFile.content + "' > " + kLowerFile.name + " && printf '" +
            kOtherContent + "' > " + kOther + " && printf '" + kUpperFolder.content +
            "' > Photos/a.jpg && printf '" + kLowerFolder.content + "' > photos/a.jpg";
        if (!sourceTree_->Valid() || !files_test::RunUnixShell(script)) {
            return false;
        }
        destination_ = destinationRoot_.empty() ? std::make_unique<TempTree>()
                                                : std::make_unique<TempTree>(destinationRoot_);
#else
        sourceTree_ = std::make_unique<TempTree>();
        for (const Twin& twin : {kUpperFile, kLowerFile}) {
            sourceTree_->CreateFile(twin.name, twin.content);
        }
        for (const Twin& twin : {kUpperFolder, kLowerFolder}) {
            sourceTree_->CreateFile(std::string(twin.name) + "/a.jpg", twin.content);
        }
        sourceTree_->CreateFile(kOther, kOtherContent);
        destination_ = std::make_unique<TempTree>(destinationRoot_);
#endif
        sourceFolder_ = sourceTree_->Root();
        s_->Show(vireo::kLeftPanel, sourceFolder_);
        source_ = Take(sourceFolder_);
        return destination_->Valid();
    }

    // The names in the order the walk takes them: the order of the rows.
    std::vector<std::string> WalkOrder(const std::vector<std::string>& names) {
        std::vector<std::string> ordered;
        for (int row = 0; row < platform::FileListRowCount(ids::kLeftList); ++row) {
            const std::string name = platform::FileListRowName(ids::kLeftList, row);
            if (std::find(names.begin(), names.end(), name) != names.end()) {
                ordered.push_back(name);
            }
        }
        EXPECT_EQ(ordered.size(), names.size());
        return ordered;
    }

    // Walks `names` with `operation`, answering Yes to every question.
    void Run(Operation operation, const std::vector<std::string>& names) {
        if (operation != Operation::Drop) {
            s_->dialogs.AnswerText(destination_->Root());
        }
        for (std::size_t i = 0; i < 2 * names.size() + 1; ++i) {
            s_->dialogs.AnswerYes();
        }
        switch (operation) {
            case Operation::Copy:
                ASSERT_TRUE(s_->Select(vireo::kLeftPanel, names));
                vireo::CopySelection(vireo::kLeftPanel);
                break;
            case Operation::Move:
                ASSERT_TRUE(s_->Select(vireo::kLeftPanel, names));
                vireo::MoveSelection(vireo::kLeftPanel);
                break;
            case Operation::Drop:
                DropItems(names);
                break;
        }
    }

    // Drops the items `names` of the source folder on the right panel, which shows the
    // destination.
    void DropItems(const std::vector<std::string>& names) {
        s_->Show(vireo::kRightPanel, destination_->Root());
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(sourceFolder_ + name);
        }
        Drop(ids::kRightList, paths);
    }

    // The entries of the destination's top level whose names are `name` but for case.
    std::vector<std::string> AtDestination(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& entry : Take(destination_->Root())) {
            if (entry.first.find_first_of("/\\") == std::string::npos &&
                Lower(entry.first) == Lower(name)) {
                found.push_back(entry.first);
            }
        }
        return found;
    }

    // The content of the twin at the destination: the file's, or the folder's a.jpg's.
    std::string ContentAtDestination(const std::string& name) const {
        const std::vector<std::string> found = AtDestination(name);
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " entries for " << name;
            return "";
        }
        return destination_->Read(IsFolderTwin(name) ? found[0] + "/a.jpg" : found[0]);
    }

    // The source folder as its own file system lists it, with `gone` removed.
    Snapshot SourceWithout(const std::vector<std::string>& gone) const {
        Snapshot expected = source_;
        for (const std::string& name : gone) {
            for (auto it = expected.begin(); it != expected.end();) {
                const bool under = it->first == name || it->first.starts_with(name + "/") ||
                                   it->first.starts_with(name + "\\");
                it = under ? expected.erase(it) : std::next(it);
            }
        }
        return expected;
    }

#ifndef _WIN32
    std::unique_ptr<testing_support::TestVolume> volume_;
#endif
    std::string destinationRoot_;  // "" for the tests' temporary folder
    std::unique_ptr<TempTree> sourceTree_;
    std::unique_ptr<TempTree> destination_;
    std::string sourceFolder_;
    Snapshot source_;
    // Last, so that its window lets go of the folders before they go.
    std::unique_ptr<Scene> s_;
};

const char* ContentOf(const std::string& name) {
    for (const Twin& twin : {kUpperFile, kLowerFile, kUpperFolder, kLowerFolder}) {
        if (name == twin.name) {
            return twin.content;
        }
    }
    return kOtherContent;
}

struct TwinCase {
    const char* name;
    Operation operation;
    std::vector<std::string> items;
    bool thereBefore;  // the destination holds kThereBefore before the walk
};

const TwinCase kCases[] = {
    {"FilesCopied", Operation::Copy, {kUpperFile.name, kLowerFile.name, kOther}, false},
    {"FilesCopiedOverOneThereBefore", Operation::Copy, {kUpperFile.name, kLowerFile.name}, true},
    {"FoldersCopied", Operation::Copy, {kUpperFolder.name, kLowerFolder.name}, false},
    {"FilesMoved", Operation::Move, {kUpperFile.name, kLowerFile.name, kOther}, false},
    {"FoldersMoved", Operation::Move, {kUpperFolder.name, kLowerFolder.name}, false},
    {"FilesDropped", Operation::Drop, {kUpperFile.name, kLowerFile.name, kOther}, false},
    {"FilesDroppedOverOneThereBefore", Operation::Drop, {kUpperFile.name, kLowerFile.name}, true},
    {"FoldersDropped", Operation::Drop, {kUpperFolder.name, kLowerFolder.name}, false},
};

// The first of each pair arrives; the second fails with its message and stays at the source.
TEST_P(Twins, TheLaterTwinFailsAndStaysAtTheSource) {
    for (const TwinCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (!Arrange()) {
            GTEST_SKIP() << "only Wine lets a Windows program make such names (a Unix shell)";
        }
        if (c.thereBefore) {
            destination_->CreateFile(kThereBefore, "ancien");
        }
        const std::vector<std::string> order = WalkOrder(c.items);

        Run(c.operation, order);

        std::vector<std::string> expected;
        std::vector<std::string> gone;
        std::vector<std::string> placed;  // the first of each pair, and the other file
        for (const std::string& name : order) {
            // fusefat loses what a folder holds when it renames it: there every folder move
            // fails, its source whole (the file services' volume tests show it).
            if (GetParam() == Destination::Fat && c.operation != Operation::Copy &&
                IsFolderTwin(name)) {
                expected.push_back(Failed(c.operation, name));
                continue;
            }
            const auto twinBefore = std::find_if(placed.begin(), placed.end(), [&](auto& other) {
                return Lower(other) == Lower(name);
            });
            if (twinBefore != placed.end()) {
                expected.push_back(Failed(c.operation, name));
                continue;
            }
            if (c.thereBefore && c.operation == Operation::Drop &&
                Lower(name) == Lower(kThereBefore)) {
                expected.push_back(FileExists(name));
            }
            placed.push_back(name);
            gone.push_back(name);
        }
        if (c.operation == Operation::Copy) {
            expected.push_back(
                Msg("Copie de fichiers", "La copie des fichiers sélectionnés est terminée"));
            gone.clear();
        } else if (c.operation == Operation::Move) {
            expected.push_back(Msg("Déplacement de fichiers",
                                   "Le Déplacement des fichiers sélectionnés est terminé"));
        }
        EXPECT_EQ(s_->Messages(), expected);
        for (const std::string& name : placed) {
            EXPECT_EQ(ContentAtDestination(name), ContentOf(name)) << name;
        }
        EXPECT_EQ(Take(sourceFolder_), SourceWithout(gone));
        s_->ExpectOneLogLinePerFailure(c.operation == Operation::Copy ? "kv.copy" : "kv.move");
    }
}

#ifndef _WIN32
// Where the target tells the twins apart, as the tests' own folder does, both arrive.
TEST(TwinsOnACaseSensitiveTarget, BothArriveWithoutAMessage) {
    for (const Operation operation : {Operation::Copy, Operation::Move, Operation::Drop}) {
        SCOPED_TRACE(static_cast<int>(operation));
        Scene s;
        std::vector<std::string> names;
        for (const Twin& twin : {kUpperFile, kLowerFile}) {
            s.tree.CreateFile(std::string("source/") + twin.name, twin.content);
            names.push_back(twin.name);
        }
        for (const Twin& twin : {kUpperFolder, kLowerFolder}) {
            s.tree.CreateFile(std::string("source/") + twin.name + "/a.jpg", twin.content);
            names.push_back(twin.name);
        }
        const Snapshot before = Take(s.source);

        if (operation == Operation::Drop) {
            std::vector<std::string> paths;
            for (const std::string& name : names) {
                paths.push_back(s.source + name);
            }
            s.Show(vireo::kRightPanel, s.target);
            Drop(ids::kRightList, paths);
            EXPECT_TRUE(s.Messages().empty());
        } else {
            s.dialogs.AnswerText(s.target);
            ASSERT_TRUE(s.Select(vireo::kLeftPanel, names));
            operation == Operation::Copy ? vireo::CopySelection(vireo::kLeftPanel)
                                         : vireo::MoveSelection(vireo::kLeftPanel);
            EXPECT_EQ(s.Messages().size(), 1u);  // the end of the walk
        }

        EXPECT_EQ(Take(s.target), before);
        EXPECT_EQ(Take(s.source).empty(), operation != Operation::Copy);
        EXPECT_TRUE(s.log.Lines().empty());
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Destinations, Twins, testing::ValuesIn(kDestinations), DestinationName);

}  // namespace

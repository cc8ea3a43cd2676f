// What the compare of two folders says of each entry, in the words the user reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "backup/name_pairing.h"

namespace backup {

// The state of an entry on its own side ("here") against its pair on the other side.
enum class CompareState : std::uint8_t {
    Identical,       // same size and time (by content: the same bytes)
    NewerHere,       // modified later here
    OlderHere,       // modified earlier here
    OnlyHere,        // nothing of that name on the other side, or an entry of another kind
    ContentDiffers,  // the same time, yet another size (by content: other bytes)
    Unreadable,      // this entry, its pair or the folder that should hold its pair could not be
                     // read: nothing can be said of it
};

// "identique", "plus récent ici", "plus ancien ici", "seulement ici", "contenu différent",
// "illisible".
std::string_view StateText(CompareState state);

// The state the other side's entry of the same pair has.
CompareState MirrorState(CompareState state);

struct CompareOptions {
    // "Par contenu": pairs of files of equal size are read and compared by their bytes' hash.
    bool byContent = false;
    TimeRule time;
    // Threads that read the trees at once; 0 for the machine's choice.
    int threads = 0;
};

}  // namespace backup

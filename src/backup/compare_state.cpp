/*
 * Gives the French wording of a state and turns a state into the one its pair has on the other
 * side.
 */
#include "backup/compare_state.h"

namespace backup {

std::string_view StateText(CompareState state) {
    switch (state) {
        case CompareState::Identical:
            return "identique";
        case CompareState::NewerHere:
            return "plus récent ici";
        case CompareState::OlderHere:
            return "plus ancien ici";
        case CompareState::OnlyHere:
            return "seulement ici";
        case CompareState::ContentDiffers:
            return "contenu différent";
        case CompareState::Unreadable:
            return "illisible";
    }
    // Reached only by a value that is none of the named states.
    return {};
}

CompareState MirrorState(CompareState state) {
    switch (state) {
        case CompareState::NewerHere:
            return CompareState::OlderHere;
        case CompareState::OlderHere:
            return CompareState::NewerHere;
        // The remaining states read the same from both sides, so mirroring twice gives back the
        // first state.
        default:
            return state;
    }
}

}  // namespace backup

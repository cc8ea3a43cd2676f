/*
 * Hashes the paired files of equal size and replaces the states that size and time gave them.
 * CompareContents lists the pairs, lets a few threads draw them through an atomic index, and
 * applies the findings only after those threads are joined, so the comparison does not change
 * while they read it. A stop leaves its states as they were.
 */
#include "backup/content_compare.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/content_hash.h"

namespace backup {
namespace {

using platform::ScanKind;

// Files are read this many at once: enough to keep a disk's queue full, few enough that a
// spinning disk does not seek between them all the time.
constexpr unsigned kReaders = 4;

struct Candidate {
    std::uint32_t node;
    std::uint64_t size;
};

std::vector<Candidate> EqualSizedPairs(const Comparison& comparison) {
    std::vector<Candidate> candidates;
    const auto& nodes = comparison.Nodes();
    const auto& left = comparison.Tree(Side::Left);
    const auto& right = comparison.Tree(Side::Right);
    for (std::uint32_t index = 1; index < nodes.size(); ++index) {
        const CompareNode& node = nodes[index];
        if (node.left == kNoEntry || node.right == kNoEntry) {
            continue;
        }
        const platform::ScanEntry& a = left.entries[node.left];
        const platform::ScanEntry& b = right.entries[node.right];
        // Files of different sizes cannot hold the same bytes, so they are not read and keep their
        // states.
        if (a.kind == ScanKind::File && b.kind == ScanKind::File && a.error == 0 && b.error == 0 &&
            a.size == b.size) {
            candidates.push_back({index, static_cast<std::uint64_t>(a.size)});
        }
    }
    return candidates;
}

Comparison::StateChange Judge(const Comparison& comparison, std::uint32_t index,
                              Progress& progress) {
    const CompareNode& node = comparison.Nodes()[index];
    const auto& leftEntry = comparison.Tree(Side::Left).entries[node.left];
    const auto& rightEntry = comparison.Tree(Side::Right).entries[node.right];
    Comparison::StateChange change{index, CompareState::Identical, CompareState::Identical};
    // Two empty files are identical without being opened, whatever their times.
    if (leftEntry.size != 0) {
        const auto leftHash = platform::HashFileContent(comparison.PathOn(Side::Left, node));
        // Added in full even if the hash failed, in step with the total of twice the size per pair
        // set by CompareContents.
        progress.bytesRead.fetch_add(static_cast<std::uint64_t>(leftEntry.size));
        const auto rightHash = platform::HashFileContent(comparison.PathOn(Side::Right, node));
        progress.bytesRead.fetch_add(static_cast<std::uint64_t>(rightEntry.size));
        if (!leftHash || !rightHash) {
            return {index, CompareState::Unreadable, CompareState::Unreadable};
        }
        if (*leftHash == *rightHash) {
            return change;
        }
        change.left = change.right = CompareState::ContentDiffers;
    }
    // Equal hashes have returned already. Differing bytes become newer or older by time, and stay
    // ContentDiffers only when the times count as the same; two empty files arrive as Identical
    // and are left so.
    switch (CompareTimes(leftEntry.modified, rightEntry.modified, comparison.Options().time)) {
        case TimeOrder::Newer:
            if (change.left != CompareState::Identical) {
                change = {index, CompareState::NewerHere, CompareState::OlderHere};
            }
            break;
        case TimeOrder::Older:
            if (change.left != CompareState::Identical) {
                change = {index, CompareState::OlderHere, CompareState::NewerHere};
            }
            break;
        case TimeOrder::Same:
            break;
    }
    return change;
}

}  // namespace

bool CompareContents(Comparison& comparison, Progress& progress) {
    const std::vector<Candidate> candidates = EqualSizedPairs(comparison);
    std::uint64_t total = 0;
    for (const Candidate& candidate : candidates) {
        total += 2 * candidate.size;
    }
    progress.bytesToRead.store(total);
    // Sized beforehand so that each thread writes only the elements whose index it drew, which
    // needs no lock.
    std::vector<Comparison::StateChange> changes(candidates.size());
    std::atomic<std::size_t> next{0};
    const auto read = [&] {
        for (std::size_t i = next++; i < candidates.size() && !progress.Stopped(); i = next++) {
            changes[i] = Judge(comparison, candidates[i].node, progress);
        }
    };
    // hardware_concurrency may give 0, which becomes 1; 8 becomes 4, meaning three helpers and
    // this thread.
    const unsigned readers = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kReaders);
    std::vector<std::thread> helpers;
    for (unsigned r = 1; r < readers; ++r) {
        helpers.emplace_back(read);
    }
    read();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    // After a stop some elements may still be default ones, which would set node 0 to Identical,
    // so none are applied.
    if (progress.Stopped()) {
        return false;
    }
    comparison.ApplyStates(changes);
    return true;
}

}  // namespace backup

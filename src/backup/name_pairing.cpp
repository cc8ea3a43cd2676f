/*
 * Pairs the names of two folders in passes that go from the strictest likeness to the loosest,
 * each working only on what the pass before left over. Every pass sorts both sides and walks them
 * together, so no name is held against all the others. The time and size rules below are separate
 * from the names and keep no state.
 */
#include "backup/name_pairing.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "platform/name_forms.h"

namespace backup {
namespace {

// Indexes of `names` in the byte order of the names.
std::vector<std::size_t> ByteOrder(std::span<const std::string_view> names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    return order;
}

// A name's key with its index in the caller's list, so that sorting by key does not lose which
// name it came from.
struct Keyed {
    std::string key;
    std::size_t index;
};

using KeyOf = std::string (*)(std::string_view);

std::vector<Keyed> KeysOf(std::span<const std::string_view> names,
                          const std::vector<std::size_t>& left, KeyOf key) {
    std::vector<Keyed> keyed;
    keyed.reserve(left.size());
    for (const std::size_t index : left) {
        keyed.push_back({key(names[index]), index});
    }
    // Stable: among one key, the names keep their byte order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    return keyed;
}

// Pairs the names left on both sides by `key`, first with first among those of one key, and
// keeps in the lists (in byte order) those still left.
void PairByKey(std::span<const std::string_view> first, std::span<const std::string_view> second,
               std::vector<std::size_t>& firstLeft, std::vector<std::size_t>& secondLeft, KeyOf key,
               std::vector<NamePair>& pairs) {
    const std::vector<Keyed> keysA = KeysOf(first, firstLeft, key);
    const std::vector<Keyed> keysB = KeysOf(second, secondLeft, key);
    // Marked by index in the caller's full lists, not by place in the sorted keys, so that the
    // lists of names left can be filtered afterwards without losing their byte order.
    std::vector<char> pairedA(first.size(), 0);
    std::vector<char> pairedB(second.size(), 0);
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < keysA.size() && j < keysB.size()) {
        // Both sides move on after a pair, so a name is used once: with two names of one key on
        // the first side and three on the second, the third stays unpaired. When the keys differ,
        // the smaller one can have no partner further on and is passed over.
        if (keysA[i].key == keysB[j].key) {
            const std::size_t x = keysA[i++].index;
            const std::size_t y = keysB[j++].index;
            pairs.push_back({x, y, MatchNames(first[x], second[y])});
            pairedA[x] = pairedB[y] = 1;
        } else if (keysA[i].key < keysB[j].key) {
            ++i;
        } else {
            ++j;
        }
    }
    std::erase_if(firstLeft, [&](std::size_t x) { return pairedA[x] != 0; });
    std::erase_if(secondLeft, [&](std::size_t y) { return pairedB[y] != 0; });
}

std::string CaseKeyOf(std::string_view name) {
    return platform::CaseKey(name);
}

}  // namespace

std::string PairingKey(std::string_view name) {
    return platform::CaseKey(platform::ComposedForm(name));
}

NameMatch MatchNames(std::string_view first, std::string_view second) {
    if (first == second) {
        return NameMatch::Exact;
    }
    if (PairingKey(first) != PairingKey(second)) {
        return NameMatch::None;
    }
    // The keys are equal here, so the names differ in case, in form or in both. If they agree
    // without being composed first, case alone tells them apart; a composed "é" against an "e"
    // with a combining accent does not agree and gives Form.
    return platform::CaseKey(first) == platform::CaseKey(second) ? NameMatch::Case
                                                                 : NameMatch::Form;
}

std::vector<NamePair> PairNames(std::span<const std::string_view> first,
                                std::span<const std::string_view> second) {
    const std::vector<std::size_t> firstOrder = ByteOrder(first);
    const std::vector<std::size_t> secondOrder = ByteOrder(second);
    std::vector<NamePair> pairs;
    std::vector<std::size_t> firstLeft;
    std::vector<std::size_t> secondLeft;
    std::size_t a = 0;
    std::size_t b = 0;
    // Both orders are by bytes, so the smaller of the two names cannot turn up later on the other
    // side and goes to the names left.
    while (a < firstOrder.size() && b < secondOrder.size()) {
        const std::string_view nameA = first[firstOrder[a]];
        const std::string_view nameB = second[secondOrder[b]];
        if (nameA == nameB) {
            pairs.push_back({firstOrder[a++], secondOrder[b++], NameMatch::Exact});
        } else if (nameA < nameB) {
            firstLeft.push_back(firstOrder[a++]);
        } else {
            secondLeft.push_back(secondOrder[b++]);
        }
    }
    // One side has run out, so the rest of the other has no exact partner. Appending it in order
    // keeps the lists in byte order, which KeysOf relies on for names of one key.
    firstLeft.insert(firstLeft.end(), firstOrder.begin() + static_cast<std::ptrdiff_t>(a),
                     firstOrder.end());
    secondLeft.insert(secondLeft.end(), secondOrder.begin() + static_cast<std::ptrdiff_t>(b),
                      secondOrder.end());
    // The pairs found so far are already in the byte order of the first side's names, so the sort
    // at the end is not needed here.
    if (firstLeft.empty() || secondLeft.empty()) {
        return pairs;
    }
    // Names the system itself takes for one (another case, where names ignore it) before names
    // that are one only in another Unicode form.
    if (platform::kNamesIgnoreCase) {
        PairByKey(first, second, firstLeft, secondLeft, CaseKeyOf, pairs);
    }
    PairByKey(first, second, firstLeft, secondLeft, PairingKey, pairs);
    // The passes by key append their pairs after the exact ones and in key order, so the promised
    // order has to be made again.
    std::sort(pairs.begin(), pairs.end(), [&](const NamePair& x, const NamePair& y) {
        return first[x.first] < first[y.first];
    });
    return pairs;
}

TimeOrder CompareTimes(std::int64_t first, std::int64_t second, TimeRule rule) {
    const std::int64_t difference = first - second;
    if (std::llabs(difference) <= kTimeTolerance) {
        return TimeOrder::Same;
    }
    // With the rule on, a gap of 3601 seconds is 1 second away from the shift and counts as Same,
    // while 3603 seconds is 3 away and does not. The inner absolute value lets the shift go either
    // way.
    if (rule.daylightShiftIsSame &&
        std::llabs(std::llabs(difference) - kDaylightShift) <= kTimeTolerance) {
        return TimeOrder::Same;
    }
    return difference > 0 ? TimeOrder::Newer : TimeOrder::Older;
}

bool SameBySizeAndTime(const FileFacts& first, const FileFacts& second, TimeRule rule) {
    return first.size == second.size &&
           CompareTimes(first.modified, second.modified, rule) == TimeOrder::Same;
}

}  // namespace backup

// What a folder holds, entry by entry, for the tests that state what a whole folder must hold
// after an operation: byte for byte, with what each system keeps beside the bytes (the mode
// bits and link targets on Linux, the read-only and hidden attributes on Windows), so that a
// lost file, a half-written one or a forgotten temporary shows.
#pragma once

#include <map>
#include <string>

namespace testing_support {

// Each entry's path relative to the folder taken, with "/" between names, and its description:
// on Linux "dir 755", "file 644 <content>", "link <target>" or "special 644" (a fifo is never
// opened); on Windows "dir" or "file RH <content>" (each letter "-" when the attribute is off).
// The content is its bytes in hex, or its size and a hash when it is long.
using Snapshot = std::map<std::string, std::string>;

// Every entry below `root`, hidden ones included, links described rather than followed.
Snapshot Take(const std::string& root);
// One entry as Take describes it; "missing" when there is nothing of that name.
std::string Describe(const std::string& path);

// Entries of `snapshot` under `from` copied under `to`, as a complete copy would leave them.
void CopyBranch(Snapshot& snapshot, const std::string& from, const std::string& to);
void RemoveBranch(Snapshot& snapshot, const std::string& from);

// `size` bytes that differ from one place to the next, starting from `seed`.
std::string Bytes(int size, char seed);

}  // namespace testing_support

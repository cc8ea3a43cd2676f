// What the backup tools' tests share: files with the modification times a case needs, on real
// folders of both systems, and a way to find a name's node in a compare.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "backup/compare.h"
#include "support/temp_tree.h"

namespace backup_test {

constexpr std::int64_t kSecond = 1'000'000'000;
// A moment FAT can hold exactly (an even second): 2024-01-15 10:00:00 UTC.
constexpr std::int64_t kBaseTime = 1705312800 * kSecond;

// Sets the modification time of the file at `path` (nanoseconds since 1970, UTC).
void SetModified(const std::string& path, std::int64_t time);

// Makes the file with `content` and that modification time; returns its path.
std::string MakeFile(testing_support::TempTree& tree, const std::string& relative,
                     const std::string& content, std::int64_t time = kBaseTime);

// The node of the name at `relative` ("/" between names) on `side`, or nullptr.
const backup::CompareNode* NodeAt(const backup::Comparison& comparison, backup::Side side,
                                  const std::string& relative);

// The system's separator between names of a relative path, and `relative` written with it.
std::string Native(std::string relative);

// The compare as tests/backup_walk.py, the independent walk of two trees, prints it: one line
// per entry and side with its state, one per folder with its count.
std::set<std::string> WalkLinesOf(const backup::Comparison& comparison);

#ifndef _WIN32
// What tests/backup_walk.py prints for the two trees.
std::set<std::string> IndependentWalkLines(const std::string& left, const std::string& right);
// The lines a shell command prints (without their line feeds); an independent tool's answer.
std::vector<std::string> OutputLines(const std::string& command);
// The command that runs one of the tests' Python scripts (tests/<script>) with `arguments`,
// each quoted.
std::string ScriptCommand(const std::string& script, const std::vector<std::string>& arguments);
#endif

}  // namespace backup_test

// The marks both systems' list tests give the mixed folder (two folders, three files), as a
// compare would: what each name is marked with, and what the filter then leaves shown.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/filelist.h"

namespace filelist_marks {

inline constexpr platform::Rgb kTint{0, 150, 60};

// zeta.txt and new.txt differ (their names tinted, kept by the filter), Alpha and delta.md are
// the same (left out by it), the others have no mark. Asked only about `folder`.
inline platform::FileListMarkSource MixedFolderMarks(const std::string& folder) {
    return [folder](const std::string& shown,
                    const std::string& name) -> std::optional<platform::FileListMark> {
        EXPECT_EQ(shown, folder);
        if (name == "zeta.txt" || name == "new.txt") {
            return platform::FileListMark{"plus récent ici", true, kTint, false};
        }
        if (name == "Alpha" || name == "delta.md") {
            return platform::FileListMark{"identique", false, {}, true};
        }
        return std::nullopt;
    };
}

// What the filter leaves of the mixed folder, and of it once new.txt and other.txt were made.
inline const std::vector<std::string> kFiltered = {"..", "beta", "Gamma.txt", "zeta.txt"};
inline const std::vector<std::string> kFilteredWithNewFiles = {"..",      "beta",      "Gamma.txt",
                                                               "new.txt", "other.txt", "zeta.txt"};

}  // namespace filelist_marks

// The log lines: what each names, how a path's bytes are shown, the system's text of the
// error, and the areas as categories a user's logging rules can turn off.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/log_capture.h"

namespace {

using testing_support::LogCapture;

struct PathCase {
    const char* name;
    std::string path;
    std::string shown;
};

// Every line stays one line of valid text, and no two names read the same.
const PathCase kPaths[] = {
    {"plain", "/tmp/a.txt", "/tmp/a.txt"},
    {"UTF-8 kept", "/tmp/Vid\xc3\xa9os/\xe2\x82\xac.txt", "/tmp/Vid\xc3\xa9os/\xe2\x82\xac.txt"},
    {"Latin-1 byte", "/tmp/Vid\xe9os", "/tmp/Vid\\xE9os"},
    {"line feed", "/tmp/a\nb", "/tmp/a\\x0Ab"},
    {"zero byte", std::string("/tmp/a\0b", 8), "/tmp/a\\x00b"},
    {"delete character", "/tmp/a\x7f", "/tmp/a\\x7F"},
    {"C1 control", "/tmp/a\xc2\x85", "/tmp/a\\xC2\\x85"},
    {"cut sequence", "/tmp/a\xc3", "/tmp/a\\xC3"},
    {"encoded surrogate", "/tmp/\xed\xa0\x80", "/tmp/\\xED\\xA0\\x80"},
    {"backslash and quote", "/tmp/a\\x41\"b", "/tmp/a\\\\x41\\\"b"},
};

TEST(LogFailure, NamesTheAreaTheOperationThePathAndTheCause) {
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        platform::LogFailure(platform::LogArea::Copy, "copy file", c.path, "/cible/", EBUSY);
        platform::LogFailure(platform::LogArea::Delete, "delete file", c.path, EACCES);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{"kv.copy: copy file \"" + c.shown +
                                                "\" to \"/cible/\": " + platform::ErrorText(EBUSY),
                                            "kv.delete: delete file \"" + c.shown +
                                                "\": " + platform::ErrorText(EACCES)}));
    }
}

TEST(LogRefusal, GivesTheProgramsReasonInPlaceOfTheSystems) {
    LogCapture log;
    platform::LogRefusal(platform::LogArea::Move, "move folder", "/a/d", "/a/d/e/", "into itself");
    platform::LogRefusal(platform::LogArea::Rename, "rename", "/", "a drive");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "kv.move: move folder \"/a/d\" to \"/a/d/e/\": refused: into itself",
                               "kv.rename: rename \"/\": refused: a drive"}));
}

TEST(ErrorText, IsTheSystemsTextWithTheErrorsNameAndNumber) {
    EXPECT_EQ(platform::ErrorText(EBUSY), std::string(std::strerror(EBUSY)) + " (EBUSY, errno 16)");
    EXPECT_EQ(platform::ErrorText(ENOENT),
              std::string(std::strerror(ENOENT)) + " (ENOENT, errno 2)");
    // A number the system has no name for still shows.
    EXPECT_EQ(platform::ErrorText(4242), std::string(std::strerror(4242)) + " (errno 4242)");
}

struct AreaCase {
    platform::LogArea area;
    const char* category;
};

const AreaCase kAreas[] = {
    {platform::LogArea::Copy, "kv.copy"},     {platform::LogArea::Move, "kv.move"},
    {platform::LogArea::Delete, "kv.delete"}, {platform::LogArea::Recycle, "kv.recycle"},
    {platform::LogArea::Rename, "kv.rename"}, {platform::LogArea::Folder, "kv.folder"},
    {platform::LogArea::Open, "kv.open"},     {platform::LogArea::Profile, "kv.profile"},
    {platform::LogArea::Help, "kv.help"},     {platform::LogArea::Startup, "kv.startup"},
};

// On by default, so that a user's terminal or journal has the lines; off for one area when the
// user's rules say so, the others staying on.
TEST(LogAreas, AreCategoriesOnAtWarningByDefault) {
    for (const AreaCase& c : kAreas) {
        LogCapture log;
        EXPECT_STREQ(platform::LogAreaName(c.area), c.category);
        platform::LogFailure(c.area, "step", "/x", EIO);
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{std::string(c.category) +
                                           ": step \"/x\": " + platform::ErrorText(EIO)});
    }
    QLoggingCategory::setFilterRules(QStringLiteral("kv.copy.warning=false"));
    {
        LogCapture log;
        platform::LogFailure(platform::LogArea::Copy, "copy file", "/x", EIO);
        platform::LogFailure(platform::LogArea::Move, "move file", "/x", EIO);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Lines()[0].starts_with("kv.move: ")) << log.Lines()[0];
    }
    QLoggingCategory::setFilterRules(QString());
}

}  // namespace

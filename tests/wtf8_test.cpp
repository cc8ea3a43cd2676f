// The one conversion between Windows' UTF-16 names and the program's UTF-8: every sequence of
// 16-bit units, unpaired surrogates included, survives the way there and back.
#include <gtest/gtest.h>

#include "platform/files/wtf8.h"

namespace {

using platform::wtf8::FromUtf16;
using platform::wtf8::ToUtf16;

struct Pair {
    const char* what;
    std::u16string units;
    std::string bytes;
};

const Pair kPairs[] = {
    {"empty", u"", ""},
    {"ascii", u"C:\\Dossier\\a.txt", "C:\\Dossier\\a.txt"},
    {"accents", u"Vid\u00e9os \u00e0 \u00e9t\u00e9", "Vid\xc3\xa9os \xc3\xa0 \xc3\xa9t\xc3\xa9"},
    {"three bytes", u"\u20ac\uffff", "\xe2\x82\xac\xef\xbf\xbf"},
    {"pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
    {"last code point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    {"lone lead", std::u16string{u'a', char16_t(0xD800), u'b'},
     "a\xed\xa0\x80"
     "b"},
    {"lone trail", std::u16string{char16_t(0xDC00)}, "\xed\xb0\x80"},
    {"trail then lead", std::u16string{char16_t(0xDFFF), char16_t(0xDBFF)},
     "\xed\xbf\xbf\xed\xaf\xbf"},
    {"lead at the end", std::u16string{u'x', char16_t(0xDBFF)}, "x\xed\xaf\xbf"},
    {"nul inside", std::u16string{u'a', u'\0', u'b'}, std::string("a\0b", 3)},
};

TEST(Wtf8, ConvertsBothWays) {
    for (const Pair& pair : kPairs) {
        EXPECT_EQ(FromUtf16(pair.units), pair.bytes) << pair.what;
        EXPECT_EQ(ToUtf16(pair.bytes), pair.units) << pair.what;
    }
}

struct Damaged {
    const char* what;
    std::string bytes;
    std::u16string units;
};

// Text that no UTF-16 name can give: each byte that starts no valid sequence is one U+FFFD.
const Damaged kDamaged[] = {
    {"lone continuation", "a\x80z", u"a\ufffdz"},
    {"truncated", "\xe2\x82", u"\ufffd\ufffd"},
    {"overlong slash", "\xc0\xaf", u"\ufffd\ufffd"},
    {"overlong three", "\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
    {"five-byte lead", "\xf8\x88\x80\x80\x80", u"\ufffd\ufffd\ufffd\ufffd\ufffd"},
    {"bad continuation", "\xc3(", u"\ufffd("},
};

TEST(Wtf8, ReplacesWhatStartsNoSequence) {
    for (const Damaged& damaged : kDamaged) {
        EXPECT_EQ(ToUtf16(damaged.bytes), damaged.units) << damaged.what;
        EXPECT_FALSE(platform::wtf8::IsWtf8(damaged.bytes)) << damaged.what;
    }
    for (const Pair& pair : kPairs) {
        EXPECT_TRUE(platform::wtf8::IsWtf8(pair.bytes)) << pair.what;
    }
}

// A pair written as two separate three-byte sequences is read back as the pair it is.
TEST(Wtf8, SeparatelyWrittenHalvesJoin) {
    EXPECT_EQ(ToUtf16("\xed\xa0\xbd\xed\xb8\x80"), u"\U0001F600");
}

TEST(Wtf8, EveryUnitSurvivesTheRoundTrip) {
    std::u16string all;
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        all += static_cast<char16_t>(unit);
    }
    EXPECT_EQ(ToUtf16(FromUtf16(all)), all);
}

}  // namespace

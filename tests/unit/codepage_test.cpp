/*
 * Checks the conversions between UTF-8, UTF-16 and the program's two-byte text code page (the one
 * the functions call GBK), and the URL encoding of text. Round-trip tables run each pair both
 * through the direct functions and through UTF-16. Other tests cover bad input, which turns into
 * replacement characters, and text that ends at its first NUL. They also cover other and unknown
 * code page numbers, threads converting the same page at once, and long invalid input whose output
 * grows only in step with it.
 */
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ondrel {
namespace {

// The same two characters in the program's code page and in UTF-8, used as anchors in the tables
// below.
const std::string ciLiGbk = "\xB4\xC5\xC1\xA6";                    // 磁力
const std::string ciLiUtf8 = "\xE7\xA3\x81\xE5\x8A\x9B";          // 磁力
const std::string replacementUtf8 = "\xEF\xBF\xBD";               // U+FFFD
// The four-byte form of U+FFFD in the program's text; bad UTF-8 turns into this.
const std::string replacementText = "\x84\x31\xA4\x37";           // U+FFFD in the program's text

// keepSafe leaves letters, digits, '-' and '.' unescaped; toUtf8 escapes the UTF-8 bytes of the
// text instead of its own bytes.
struct EncodeCase {
    std::string text;
    bool keepSafe, toUtf8;
    std::string expected;
};

// Each byte that is not kept becomes %XX in upper-case hex, so a space becomes %20; with keepSafe
// false even 'A' becomes %41, and '/', '_', '~', '*' and '+' are always escaped.
TEST(UrlEncode, Table) {
    const EncodeCase cases[] = {
        {ciLiGbk + " A-1.5", true, false, "%B4%C5%C1%A6%20A-1.5"},
        {ciLiGbk + " A-1.5", true, true, "%E7%A3%81%E5%8A%9B%20A-1.5"},
        {ciLiGbk + " A-1.5", false, false, "%B4%C5%C1%A6%20%41%2D%31%2E%35"},
        {"a/b_c~d*e+f", true, false, "a%2Fb%5Fc%7Ed%2Ae%2Bf"},
        {"a/b_c~d*e+f", true, true, "a%2Fb%5Fc%7Ed%2Ae%2Bf"},
        {"", true, true, ""},
        {"", false, false, ""},
        {"  ", true, false, "%20%20"},
        {"\xAB\x0F", true, false, "%AB%0F"},
        {"AZaz09", true, false, "AZaz09"},
        {"@[`{", true, false, "%40%5B%60%7B"},  // the neighbours of the letter ranges
        {"\xA3\xC1", true, false, "%A3%C1"},      // a full-width letter, byte by byte
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(urlEncode(c.text, c.keepSafe, c.toUtf8), c.expected) << c.text << " " << c.keepSafe << c.toUtf8;
}

// utf8 and text hold the same characters, in UTF-8 and in the program's code page.
struct ConvertCase {
    const char* name;
    std::string utf8, text;
};

// Pairs that convert into each other both ways.
const ConvertCase roundTrips[] = {
    {"ascii", "magnet:?xt=urn:btih:ABC&dn=x", "magnet:?xt=urn:btih:ABC&dn=x"},
    {"chinese", ciLiUtf8 + " 1.5GB", ciLiGbk + " 1.5GB"},
    {"full-width letter", "\xEF\xBC\xA1", "\xA3\xC1"},
    // Characters the narrower code page lacks must survive the way in.
    {"korean", "\xED\x95\x9C", "\x83\x36\x84\x33"},
    {"japanese kana", "\xE3\x83\xB4", "\xA5\xF4"},
    {"emoji", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
    {"trail byte in ascii range", "\xE4\xB8\x82" "@", "\x81\x40" "@"},
    {"empty", "", ""},
};

// Each pair is checked four ways: both direct conversions, and both directions through UTF-16.
TEST(CodePages, ConvertBothWays) {
    for (const ConvertCase& c : roundTrips) {
        EXPECT_EQ(utf8ToGbk(c.utf8), c.text) << c.name;
        EXPECT_EQ(gbkToUtf8(c.text), c.utf8) << c.name;
        EXPECT_EQ(fromUtf16(toUtf16(c.utf8), codePageGbk), c.text) << c.name;
        EXPECT_EQ(fromUtf16(toUtf16(c.text, codePageGbk), codePageUtf8), c.utf8) << c.name;
    }
    EXPECT_EQ(toUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(toUtf16(ciLiGbk, codePageGbk), u"\u78C1\u529B");
}

// Covers 126 lead bytes times 190 trail bytes (0x40 to 0xFE without 0x7F), 23940 characters in
// all. None may become U+FFFD, and the whole string must convert back unchanged.
TEST(CodePages, EveryTwoByteGbkCharacterRoundTrips) {
    std::string all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) all += {char(lead), char(trail)};
    const Text utf8 = gbkToUtf8(all);
    EXPECT_EQ(utf8.find(replacementUtf8), std::string::npos);
    EXPECT_EQ(utf8ToGbk(utf8), all);
}

// UTF-8 characters of the Basic Multilingual Plane are converted once and then remembered:
// the remembered bytes, and those of the first conversion, are iconv's own for every one.
TEST(CodePages, EveryBmpCharacterConvertsAsIconvDoes) {
    std::u16string all16;
    // c runs from 0x80 to 0xFFFF and the loop ends when the char16_t wraps to 0; the surrogate
    // range is skipped because its code units on their own are not characters.
    for (char16_t c = 0x80; c != 0; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all16 += c;
    }
    const Text reference = fromUtf16(all16, codePageGbk);  // the whole text through iconv at once
    const Text utf8 = fromUtf16(all16, codePageUtf8);
    EXPECT_EQ(utf8ToGbk(utf8), reference) << "first conversion";
    EXPECT_EQ(utf8ToGbk(utf8), reference) << "remembered";
    // Mixed with ASCII, characters beyond the plane and broken sequences.
    const std::string mixed = "a" + ciLiUtf8 + "\xF0\x9F\x98\x80" + ciLiUtf8 + "\xE7\xA3" + ciLiUtf8 + "\x80z";
    EXPECT_EQ(utf8ToGbk(mixed), "a" + ciLiGbk + "\x94\x39\xFC\x36" + ciLiGbk + replacementText + ciLiGbk + replacementText + "z");
}

// Each malformed part of UTF-8 becomes its own replacement: a truncated sequence is one, an
// encoded surrogate half is three, and an overlong pair is two.
TEST(CodePages, BadSequencesBecomeOneReplacementEach) {
    const ConvertCase fromUtf8[] = {
        {"lone continuation", "a\x80" "b", "a" + replacementText + "b"},
        {"truncated three-byte then ascii", "\xE7\xA3" "x", replacementText + "x"},
        {"truncated at the end", "x\xE7\xA3", "x" + replacementText},
        {"two bad bytes", "\xFF\xFE", replacementText + replacementText},
        {"surrogate half", "\xED\xA0\x80", replacementText + replacementText + replacementText},
        {"overlong", "\xC0\xAF", replacementText + replacementText},
        {"valid around bad", ciLiUtf8 + "\xC3" + ciLiUtf8, ciLiGbk + replacementText + ciLiGbk},
    };
    for (const ConvertCase& c : fromUtf8) EXPECT_EQ(utf8ToGbk(c.utf8), c.text) << c.name;

    // In the other direction, a lead byte with no valid trail, and the single bytes 0x80 and 0xFF,
    // each become U+FFFD.
    const ConvertCase fromText[] = {
        {"lone lead byte at the end", "ab" + replacementUtf8, "ab\x81"},
        {"lead byte before ascii", replacementUtf8 + " x", "\x81 x"},
        {"0x80 and 0xFF", replacementUtf8 + "a" + replacementUtf8, "\x80" "a\xFF"},
    };
    for (const ConvertCase& c : fromText) EXPECT_EQ(gbkToUtf8(c.text), c.utf8) << c.name;
}

// All four functions stop at the first NUL, so "ab\0cd" gives "ab".
TEST(CodePages, TextEndsAtItsFirstNul) {
    EXPECT_EQ(gbkToUtf8(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(utf8ToGbk(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(toUtf16(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(fromUtf16(std::u16string(u"ab\0cd", 5)), "ab");
}

// Code page 1252 gives '?' for a character it lacks, an unpaired surrogate becomes U+FFFD in
// UTF-8, and an unknown code page number gives empty output.
TEST(CodePages, OtherCodePages) {
    EXPECT_EQ(fromUtf16(u"\u00E9", 1252), "\xE9");
    EXPECT_EQ(fromUtf16(u"\u78C1x", 1252), "?x");  // not in the code page
    EXPECT_EQ(fromUtf16(u"\xD800x", codePageUtf8), replacementUtf8 + "x");
    EXPECT_EQ(toUtf16("abc", 99999), u"");
    EXPECT_EQ(fromUtf16(u"abc", 99999), "");
}

// 2000 repeats of a cell make a long page. Eight threads each convert it 20 times in both
// directions and count matches in their own slot, so good needs no lock.
TEST(CodePages, ConcurrentConversionsAgree) {
    std::string page;
    for (int i = 0; i < 2000; ++i) page += "<td>" + ciLiUtf8 + "\xF0\x9F\x98\x80</td>";
    const Text expected = utf8ToGbk(page);
    std::vector<std::thread> threads;
    std::vector<int> good(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) good[t] += utf8ToGbk(page) == expected && gbkToUtf8(expected) == page;
        });
    for (std::thread& th : threads) th.join();
    for (int g : good) EXPECT_EQ(g, 20);
}

// 2,000,000 bytes of 0xFF are invalid in both encodings. Each byte becomes a 4-byte replacement
// one way and a 3-byte one the other, giving 8,000,000 and 6,000,000 bytes.
TEST(CodePages, LongInvalidInputStaysLinear) {
    const std::string bad(2'000'000, '\xFF');
    EXPECT_EQ(utf8ToGbk(bad).size(), bad.size() * 4);
    EXPECT_EQ(gbkToUtf8(bad).size(), bad.size() * 3);
}

}  // namespace
}  // namespace ondrel

// The rules a result list sorts, filters and groups by, over values as sites write them.
#include <gtest/gtest.h>

#include <algorithm>

#include "results/date_text.h"
#include "results/filter_words.h"
#include "results/info_hash.h"
#include "results/natural_order.h"
#include "results/resource_groups.h"
#include "results/result_keys.h"
#include "results/size_text.h"
#include "text/codepage.h"
#include "text/width_fold.h"

namespace ondrel {
namespace {

// Test tables are written in UTF-8; the rules read the program's text.
Text t(std::string_view utf8) { return utf8ToGbk(utf8); }

constexpr std::uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;

// The cases cover unit spellings, spacing and case, full-width digits, Chinese unit words, a label
// before the number, and cells that must read as nothing. A comma before exactly three digits
// groups thousands ("1,024 KB" is 1024 KiB). Before one or two digits it is a decimal point ("1,5
// GB"). The cases expect four digits after a comma to make the cell unreadable.
TEST(ResultSize, ReadsSizesAsSitesWriteThem) {
    const struct {
        const char* cell;
        // nullopt: the cell must not be read as a size at all.
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"1.5GB", GiB * 3 / 2},
        {"1.5 GB", GiB * 3 / 2},
        {"1.5 gb", GiB * 3 / 2},
        {"700 MB", 700 * MiB},
        {"700M", 700 * MiB},
        {"700MiB", 700 * MiB},
        {"1,024 KB", 1024 * KiB},
        {"1.2 GiB", std::uint64_t(1.2 * double(GiB) + 0.5)},
        {"2 TB", 2 * TiB},
        {"512 Bytes", 512},
        {"512 B", 512},
        {"123456789", 123456789},
        {"1,234,567", 1234567},
        {"1,5 GB", GiB * 3 / 2},
        {"700,25 MB", std::uint64_t(700.25 * double(MiB))},
        {"1,5000 GB", std::nullopt},
        {"4.37\u00a0GB", std::uint64_t(4.37 * double(GiB) + 0.5)},
        {"4.37&nbsp;GB", std::uint64_t(4.37 * double(GiB) + 0.5)},
        {"3.5千兆", GiB * 7 / 2},
        {"3.5 千兆字节", GiB * 7 / 2},
        {"700兆", 700 * MiB},
        {"700 兆字节", 700 * MiB},
        {"12 千字节", 12 * KiB},
        {"1.2 吉字节", std::uint64_t(1.2 * double(GiB) + 0.5)},
        {"512字节", 512},
        {"１．５ＧＢ", GiB * 3 / 2},
        {"大小：2.3 GB", std::uint64_t(2.3 * double(GiB) + 0.5)},
        {"文件大小: 700 MB", 700 * MiB},
        {"0 B", 0},
        {"", std::nullopt},
        {"未知", std::nullopt},
        {"-", std::nullopt},
        {"N/A", std::nullopt},
        {"1.5", std::nullopt},  // a fraction with no unit says nothing
        {"GB", std::nullopt},
        {"700 mins", std::nullopt},
        {"12 kbps", std::nullopt},
        {"99999999999 PB", std::nullopt},  // beyond any real size
    };
    // Each UTF-8 cell goes through t() first, and the cell is streamed with a failure so the row
    // that failed is named.
    for (const auto& c : cases) EXPECT_EQ(readSize(t(c.cell)), c.bytes) << c.cell;
}

// Seconds since 1970-01-01 00:00 for a day number and a time of day, e.g. at(1, 2) = 86400 + 7200
// = 93600. The day is widened to 64 bits before the multiply, since any day past 24855 would
// overflow int.
std::int64_t at(int days, int hour = 0, int minute = 0, int second = 0) {
    return std::int64_t(days) * 86400 + hour * 3600 + minute * 60 + second;
}

// The expected times carry no zone shift: the "Z" form reads the same as the plain one. Impossible
// dates (a 29 February outside a leap year, month 13), a missing day, mixed separators, undivided
// digits and relative words all read as nothing.
TEST(ResultDate, ReadsTheCommonWrittenForms) {
    // 2024-02-02 is day 19755 from 1970-01-01.
    constexpr int feb2 = 19755;
    const struct {
        const char* cell;
        // nullopt: no date is read from the cell.
        std::optional<std::int64_t> time;
    } cases[] = {
        {"2024-02-02", at(feb2)},
        {"2024/2/2", at(feb2)},
        {"2024.02.02", at(feb2)},
        {"2024/2/2 12:00", at(feb2, 12)},
        {"2024-02-02 08:30:15", at(feb2, 8, 30, 15)},
        {"2024-02-02T08:30:15Z", at(feb2, 8, 30, 15)},
        {"2024年2月2日", at(feb2)},
        {"2024年02月02日 12:05", at(feb2, 12, 5)},
        {"2024年2月2号", at(feb2)},
        {"２０２４－０２－０２", at(feb2)},
        {"收录时间：2024-02-02", at(feb2)},
        {"2 Feb 2024", at(feb2)},
        {"02-Feb-2024", at(feb2)},
        {"Feb 2, 2024", at(feb2)},
        {"February 2nd 2024 12:00", at(feb2, 12)},
        {"1970-01-01", 0},
        {"2024-02-29", at(feb2 + 27)},
        {"2024-02-02 25:00", at(feb2)},  // no such time: the day stands alone
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-02", std::nullopt},
        {"2024-02/02", std::nullopt},
        {"20240202", std::nullopt},
        {"3天前", std::nullopt},
        {"昨天", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
    };
    // Compared in whole seconds, so a cell with no time of day must come back at exactly midnight
    // of its day.
    for (const auto& c : cases) EXPECT_EQ(readDate(t(c.cell)), c.time) << c.cell;
}

// Every readable link must give the same 40 lowercase hex digits. That holds for upper-case hex,
// base 32 in either case, percent-encoded colons, an xt after other parameters, and a btih among
// numbered xt.N entries. A wrong length, letters outside the alphabet, another urn kind or a
// scheme other than magnet give nothing.
TEST(ResultInfoHash, ReadsBtihInHexOrBase32) {
    // 40 hex digits for 20 bytes, in the lowercase form every readable case expects back.
    const Text hex = "0123456789abcdef0123456789abcdef01234567";
    // The same 20 bytes in base 32.
    const Text base32 = "AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH";
    const struct {
        Text link;
        // Text directly rather than through t(), as every link here is ASCII.
        std::optional<Text> hash;
    } cases[] = {
        {"magnet:?xt=urn:btih:" + hex, hex},
        {"magnet:?xt=urn:btih:" + lowerAsciiText(hex) + "&dn=Ubuntu&tr=udp%3A%2F%2Ftracker", hex},
        {"MAGNET:?XT=URN:BTIH:0123456789ABCDEF0123456789ABCDEF01234567", hex},
        {"magnet:?dn=x&xt=urn:btih:" + base32, hex},
        {"magnet:?xt=urn:btih:" + lowerAsciiText(base32), hex},
        {"magnet:?xt=urn%3Abtih%3A" + hex, hex},
        {"magnet:?xt.1=urn:btmh:1220abcd&xt.2=urn:btih:" + hex, hex},
        {"magnet:?xt=urn:btih:" + hex.substr(1), std::nullopt},
        {"magnet:?xt=urn:btih:" + hex + "0", std::nullopt},
        {"magnet:?xt=urn:btih:01234567890123456789012345678901234567zz", std::nullopt},
        {"magnet:?xt=urn:btih:AERUKZ4JVPG66AJDIVTYTK6N54ASGRL1", std::nullopt},  // "1" is no base-32 letter
        {"magnet:?xt=urn:sha1:" + hex, std::nullopt},
        {"magnet:?dn=" + hex, std::nullopt},
        {"http://example.invalid/?xt=urn:btih:" + hex, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readInfoHash(c.link), c.hash) << c.link;
}

// Each word typed, split on ASCII or ideographic spaces, must occur whole in the title in any
// order. A blank query shows every title, while "版本" fails although "版" alone is in the title.
TEST(ResultFilter, EveryWordInTheTitleCaseAndWidthIgnored) {
    const struct {
        const char* typed;
        const char* title;
        bool shown;
    } cases[] = {
        {"", "Ubuntu 24.04 桌面版", true},
        {"   ", "Ubuntu 24.04 桌面版", true},
        {"ubuntu", "Ubuntu 24.04 桌面版", true},
        {"UBUNTU 桌面", "Ubuntu 24.04 桌面版", true},
        {"桌面  ubuntu", "Ubuntu 24.04 桌面版", true},
        {"ubuntu debian", "Ubuntu 24.04 桌面版", false},
        {"ｕｂｕｎｔｕ", "Ubuntu 24.04 桌面版", true},
        {"ubuntu\u3000２４", "ＵＢＵＮＴＵ 24.04", true},
        {"1080p", "Some.Release.2024.1080P.WEB-DL", true},
        {"版本", "Ubuntu 24.04 桌面版", false},
        // Never across the middle of a double-byte character: 涓 is D6 D0 with no "中" in it.
        {"中", "涓涓", false},
    };
    // Only the title is folded here, so the full-width typed cases pass only because FilterWords
    // folds its own words.
    for (const auto& c : cases)
        EXPECT_EQ(FilterWords(t(c.typed)).allIn(foldWidthAndCase(t(c.title))), c.shown) << c.typed << " / " << c.title;
    // Spaces alone, ASCII or ideographic, leave no word to filter by.
    EXPECT_TRUE(FilterWords(t(" \u3000 ")).empty());
}

// Runs of digits compare by value, and leading zeros don't count ("007" equals "7"). A line break
// compares like a single space, and a string that is a prefix of another comes first. "第010集 加长"
// follows "第10集" because their numbers tie and it goes on longer.
TEST(ResultNaturalOrder, NumbersByValueTheRestByCharacter) {
    const char* const ordered[] = {
        "S01E9",  "s01e10", "第2集", "第10集", "第010集 加长", "第100集",
    };
    std::vector<Text> titles;
    // Folding first leaves "S01E9" and "s01e10" differing only in 9 against 10.
    for (const char* title : ordered) titles.push_back(foldWidthAndCase(t(title)));
    // Each neighbouring pair is checked both ways, so a comparison that is not antisymmetric fails
    // too.
    for (size_t i = 0; i + 1 < titles.size(); ++i) {
        EXPECT_LT(compareNatural(titles[i], titles[i + 1]), 0) << ordered[i] << " / " << ordered[i + 1];
        EXPECT_GT(compareNatural(titles[i + 1], titles[i]), 0) << ordered[i + 1] << " / " << ordered[i];
    }
    EXPECT_EQ(compareNatural("007", "7"), 0);
    EXPECT_EQ(compareNatural("a\r\nb", "a b"), 0);
    // "\r\n" ties with " ", then 13 against 2 by value makes the left greater even though '1'
    // sorts before '2'.
    EXPECT_GT(compareNatural("a\r\n13", "a 2x"), 0);
    EXPECT_LT(compareNatural("abc", "abcd"), 0);
    // Width folding turns "２" into "2", after which the two titles tie.
    EXPECT_EQ(compareNatural(foldWidthAndCase(t("第２集")), foldWidthAndCase(t("第2集"))), 0);
    // GB18030's four-byte characters carry digits as their second and fourth bytes; those are
    // no numbers: "\x81\x30\x81\x39" and "\x81\x30\x81\x31" differ by their last byte alone.
    EXPECT_GT(compareNatural("\x81\x30\x81\x39", "\x81\x30\x81\x31" "0"), 0);
}

// For each column, readable keys follow the chosen direction. Unreadable keys come after readable
// ones in both directions. No key is shown before itself, which keeps shownBefore a strict order
// fit for sorting.
TEST(ResultOrder, UnreadableCellsGoLastInEitherDirection) {
    auto keys = [](const char* size, const char* count, const char* date) {
        // The cells are title, size, file count and date, with the last of the five cells left
        // empty.
        return readResultKeys({"title", t(size), t(count), t(date), ""});
    };
    // big's date is in the Chinese form, and every cell of unreadable ("未知", "-", "3天前") reads as
    // nothing.
    const ResultKeys small = keys("700 MB", "3", "2024-01-01"), big = keys("1.5 GB", "12", "2024年2月2日"),
                     unreadable = keys("未知", "-", "3天前");
    for (SortColumn column : {SortColumn::size, SortColumn::fileCount, SortColumn::date}) {
        EXPECT_TRUE(shownBefore(small, big, column, false));
        EXPECT_TRUE(shownBefore(big, small, column, true));
        for (bool descending : {false, true}) {
            EXPECT_TRUE(shownBefore(small, unreadable, column, descending));
            EXPECT_FALSE(shownBefore(unreadable, big, column, descending));
            // Two unreadable keys tie, so neither goes first.
            EXPECT_FALSE(shownBefore(unreadable, unreadable, column, descending));
            EXPECT_FALSE(shownBefore(small, small, column, descending));
        }
    }
    // Only the title cell is filled, so the title column is tested alone.
    const ResultKeys second = readResultKeys({t("第2集"), "", "", "", ""}),
                     tenth = readResultKeys({t("第10集"), "", "", "", ""});
    // Natural order puts 第2集 before 第10集, and descending flips it.
    EXPECT_TRUE(shownBefore(second, tenth, SortColumn::title, false));
    EXPECT_TRUE(shownBefore(tenth, second, SortColumn::title, true));
    // A trailing word doesn't stop the count, and the thousands comma reads 1,024 as 1024.
    EXPECT_EQ(keys("", "1,024 个文件", "").fileCount, 1024u);
}

// Rows are numbered from 0 in the order they are added. The first row of a hash leads its group,
// and later rows with that hash don't. A row with no hash leads a group of its own.
TEST(ResourceGroups, RowsWithOneInfoHashAreOneResource) {
    ResourceGroups groups;
    const Text a = "aaaa", b = "bbbb";
    // row: hash, engine
    groups.add(a, 1);              // 0 leads a
    groups.add(b, 1);              // 1 leads b
    groups.add(a, 3);              // 2
    groups.add(std::nullopt, 2);   // 3 alone
    groups.add(std::nullopt, 2);   // 4 alone, though the same engine
    groups.add(a, 2);              // 5
    groups.add(a, 3);              // 6: engine 3 already listed
    const bool leads[] = {true, true, false, true, true, false, false};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(groups.leads(row), leads[row]) << row;
    // Group a holds rows 0, 2, 5 and 6 with engines 1, 3, 2, 3; engines() keeps first-seen order
    // and drops the repeat, giving {1, 3, 2}.
    EXPECT_EQ(groups.engines(6), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(groups.engines(1), (std::vector<int>{1}));
    // Row 4 shares engine 2 with row 3 but no hash, so its group lists only its own engine.
    EXPECT_EQ(groups.engines(4), (std::vector<int>{2}));
    // Row 7 was never added: it leads nothing and has no engines.
    EXPECT_FALSE(groups.leads(7));
    EXPECT_TRUE(groups.engines(7).empty());
    // After clear() the numbering starts again at 0.
    groups.clear();
    groups.add(a, 2);
    EXPECT_TRUE(groups.leads(0));
    EXPECT_EQ(groups.engines(0), std::vector<int>{2});
    // Names are joined by "、" after the "来源：" label.
    EXPECT_EQ(sourcesLine({t("甲站"), t("乙站")}), t("来源：甲站、乙站"));
}

}  // namespace
}  // namespace ondrel

// What each pair cuts from a page and where it matched: the places the engine author's window
// marks, the reasons it gives, and a saved page read under the engine's switches.
#include <gtest/gtest.h>

#include "engines/engine_file.h"
#include "search/engine_diagnosis.h"
#include "search/engine_trial.h"
#include "text/codepage.h"
#include "text/extract.h"

namespace ondrel {
namespace {

// Stands in a place's suffix fields when no suffix matched after the prefix.
constexpr size_t none = CutPlace::noSuffixAt;
// Inside a prefix or suffix it matches one double quote in the page, as the class="t" cases show.
const std::string quote = "#\xD2\xFD\xBA\xC5";  // the quote marker

// traceTextBetween uses the first prefix match. Its place gives prefixAt, valueAt (just past the
// prefix), suffixAt (the first suffix after the value) and suffixEnd, and miss says why no value
// came out. For "ab<b>12</b>", the numbers are 2, 5, 7 and 11.
TEST(CutTrace, FirstMatchPlacesAndReasons) {
    struct Case {
        std::string page, prefix, suffix;
        CutMiss miss;
        std::vector<size_t> place;  // prefixAt, valueAt, suffixAt, suffixEnd; empty: no place
    };
    const Case cases[] = {
        {"ab<b>12</b>", "<b>", "</b>", CutMiss::none, {2, 5, 7, 11}},
        {"", "<b>", "</b>", CutMiss::emptyPage, {}},
        {"ab", "<b>", "</b>", CutMiss::noPrefix, {}},
        {"<b>12", "<b>", "</b>", CutMiss::noSuffix, {0, 3, none, none}},
        {"</b><b>12", "<b>", "</b>", CutMiss::noSuffix, {4, 7, none, none}},  // only a suffix after the prefix counts
        {"<b>12", "<b>", "", CutMiss::emptySuffix, {0, 3, 3, 3}},
        {"<b></b>", "<b>", "</b>", CutMiss::nothingBetween, {0, 3, 3, 7}},
        {"<b>12", "", "", CutMiss::emptyPair, {0, 0, 0, 0}},
        {"x class=\"t\">v<", "class=" + quote + "t" + quote + ">", "<", CutMiss::none, {2, 12, 13, 14}},
        // a match inside a double-byte character does not count: 0xB0 0xA1 is one character
        {"\xB0\xA1<i>v</i>", "\xA1<i>", "</i>", CutMiss::noPrefix, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + " | " + c.prefix + " | " + c.suffix);
        const CutTrace trace = traceTextBetween(c.page, c.prefix, c.suffix);
        EXPECT_EQ(trace.miss, c.miss);
        if (c.place.empty()) {
            EXPECT_TRUE(trace.places.empty());
            continue;
        }
        ASSERT_EQ(trace.places.size(), 1u);
        const CutPlace& p = trace.places[0];
        EXPECT_EQ((std::vector<size_t>{p.prefixAt, p.valueAt, p.suffixAt, p.suffixEnd}), c.place);
        // The places say where textBetween's own value stands.
        if (p.suffixAt != none) {
            EXPECT_EQ(c.page.substr(p.valueAt, p.suffixAt - p.valueAt), textBetween(c.page, c.prefix, c.suffix));
        }
    }
    // The second reason shows the quote marker rendered as a double quote.
    EXPECT_EQ(whyNothingBetween("<b>12", "<b>", "</b>"), "no suffix \"</b>\" after the prefix");
    EXPECT_EQ(whyNothingBetween("x", "a" + quote, "b"), "the prefix \"a\"\" is not in the page");
}

// traceAllTextsBetween records a place for each prefix match, up to maxPlaces. Searching resumes
// after the prefix, so pieces can overlap, and the last place may have no suffix.
TEST(CutTrace, EveryMatchAsAllTextsBetweenCutsThem) {
    struct Case {
        std::string page, prefix, suffix;
        size_t maxPlaces;
        std::vector<size_t> prefixes;  // prefixAt of each place
        bool lastWithoutSuffix;
    };
    const Case cases[] = {
        {"<a>1</a><a>2</a>", "<a>", "</a>", 10, {0, 8}, false},
        {"<a>1</a><a>2", "<a>", "</a>", 10, {0, 8}, true},
        {"<a><a>1</a>", "<a>", "</a>", 10, {0, 3}, false},  // pieces overlap, as the cut's do
        {"x1</a>y2</a>", "", "</a>", 10, {0}, false},       // an empty prefix matches once
        {"<a>1</a><a>2</a><a>3</a>", "<a>", "</a>", 2, {0, 8}, false},
        {"nothing", "<a>", "</a>", 10, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const CutTrace trace = traceAllTextsBetween(c.page, c.prefix, c.suffix, c.maxPlaces);
        std::vector<size_t> prefixes;
        for (const CutPlace& p : trace.places) prefixes.push_back(p.prefixAt);
        EXPECT_EQ(prefixes, c.prefixes);
        if (!trace.places.empty()) {
            EXPECT_EQ(trace.places.back().suffixAt == none, c.lastWithoutSuffix);
        }
        std::vector<Text> cut;
        allTextsBetween(c.page, c.prefix, c.suffix, cut);
        size_t withSuffix = 0;
        for (const CutPlace& p : trace.places) withSuffix += p.suffixAt != none;
        // Only when the cap was not reached must the places that have a suffix equal the pieces
        // allTextsBetween cut.
        if (c.maxPlaces >= cut.size()) {
            EXPECT_EQ(withSuffix, cut.size());
        }
    }
}

// Sets the title, size, file-count and magnet pairs; every other pair stays empty.
EngineDefinition detailEngine() {
    EngineDefinition e;
    e.titlePrefix = "<h1 class=" + quote + "t" + quote + ">";
    e.titleSuffix = "</h1>";
    e.sizePrefix = "<s>";
    e.sizeSuffix = "</s>";
    e.fileCountPrefix = "<f>";
    e.fileCountSuffix = "</f>";
    e.magnetPrefix = "href=\"";
    e.magnetSuffix = "\"";
    return e;
}

// Each field keeps its raw cut and its value with markup stripped. A missing file count or an
// empty date pair does not stop acceptance. A title that is only markup, or a magnet link with no
// closing quote, does, and `missing` names the field that kept the row out.
TEST(EngineTrial, DetailFieldsRawStrippedAndWhichFieldKeptTheRowOut) {
    const EngineDefinition e = detailEngine();
    const DetailTrial good = tryDetailPage(e, "<h1 class=\"t\"><b>One</b></h1><s>1 GB</s><a href=\"magnet:?x\">");
    EXPECT_TRUE(good.accepted);
    EXPECT_FALSE(good.missing);
    const FieldTrial& title = good.fields[size_t(ResultField::title)];
    EXPECT_EQ(title.raw, "<b>One</b>");
    EXPECT_EQ(title.value, "One");
    EXPECT_EQ(good.fields[size_t(ResultField::fileCount)].cut.miss, CutMiss::noPrefix);
    EXPECT_EQ(good.fields[size_t(ResultField::date)].cut.miss, CutMiss::emptyPair);
    EXPECT_EQ(good.fields[size_t(ResultField::magnetLink)].value, "magnet:?x");

    const DetailTrial markup = tryDetailPage(e, "<h1 class=\"t\"><b></b></h1><a href=\"magnet:?x\">");
    EXPECT_FALSE(markup.accepted);
    EXPECT_EQ(markup.missing, ResultField::title);
    // The cut itself succeeded, but stripping the tags left nothing.
    EXPECT_TRUE(markup.fields[size_t(ResultField::title)].onlyMarkup());
    EXPECT_EQ(markup.fields[size_t(ResultField::title)].cut.miss, CutMiss::none);

    const DetailTrial noMagnet = tryDetailPage(e, "<h1 class=\"t\">x</h1><a href=\"magnet:?x");
    EXPECT_EQ(noMagnet.missing, ResultField::magnetLink);
    EXPECT_EQ(noMagnet.fields[size_t(ResultField::magnetLink)].cut.miss, CutMiss::noSuffix);
}

// The full-width digit is read as 3. When the cut fails, countText is empty and pages is 5.
TEST(EngineTrial, CountAndLinks) {
    EngineDefinition e;
    e.siteUrl = "http://s";
    e.pageCountPrefix = "<b>";
    e.pageCountSuffix = "</b>";
    e.detailLinkPrefix = "href=\"";
    e.detailLinkSuffix = "\"";
    const CountTrial count = tryPageCount(e, "total <b>\xA3\xB3</b>");  // a full-width 3
    EXPECT_EQ(count.pages, 3);
    const CountTrial missing = tryPageCount(e, "total <b>3</i>");
    EXPECT_EQ(missing.countText, "");
    EXPECT_EQ(missing.pages, 5);
    EXPECT_EQ(missing.cut.miss, CutMiss::noSuffix);

    // A relative link is joined to siteUrl, while an absolute one is kept as it is.
    const LinksTrial links = tryDetailLinks(e, "href=\"/d/1\" href=\"http://o/2\"");
    EXPECT_EQ(links.links, (std::vector<Text>{"/d/1", "http://o/2"}));
    EXPECT_EQ(links.urls, (std::vector<Text>{"http://s/d/1", "http://o/2"}));
    EXPECT_EQ(links.cut.places.size(), 2u);
}

// The hint flags valid UTF-8 with non-ASCII bytes while the switch is off, and non-ASCII bytes
// that are not valid UTF-8 while it is on. Pure ASCII and invalid sequences with the switch off
// give no hint.
TEST(EngineTrial, EncodingHintAgainstTheSwitch) {
    const std::string utf8 = "<p>\xE4\xB8\xAD</p>";   // 中 in UTF-8
    const std::string gbk = "<p>\xD6\xD0\xCE\xC4</p>";  // 中文 in GBK
    struct Case {
        std::string body;
        bool on;
        EncodingHint hint;
    };
    const Case cases[] = {
        {utf8, false, EncodingHint::utf8ButSwitchOff},
        {utf8, true, EncodingHint::none},
        {gbk, false, EncodingHint::none},
        {gbk, true, EncodingHint::notUtf8ButSwitchOn},
        {"ascii only", false, EncodingHint::none},
        {"ascii only", true, EncodingHint::none},
        {"\xC0\xAF", false, EncodingHint::none},                              // an overlong form is no UTF-8
        {"\xED\xA0\x80", false, EncodingHint::none},                          // nor is a surrogate
        {"\xE4\xB8", false, EncodingHint::none},                              // nor a cut-off character
        {std::string("ok\0\xD6\xD0", 5), true, EncodingHint::none},           // bytes after a NUL are not text
        {"\xF0\x9F\x8E\xA7", false, EncodingHint::utf8ButSwitchOff},          // four bytes: an emoji
    };
    for (const Case& c : cases) EXPECT_EQ(encodingHint(c.body, c.on), c.hint) << c.body << " " << c.on;
}

// The page is UTF-8 but the count pair is in GBK. The search switch converts the list text to GBK,
// so the pair finds "2". The detail switch stays empty, so the detail part is read unconverted and
// its hint reports UTF-8.
TEST(EngineTrial, SavedPageReadUnderEachSwitch) {
    EngineDefinition e = detailEngine();
    e.pageCountPrefix = "\xB9\xB2";  // 共 in GBK
    e.pageCountSuffix = "\xD2\xB3";  // 页
    e.transcodeSearchPage = "\xCA\xC7";  // 是: search and result pages from UTF-8
    const std::string page = "\xE5\x85\xB1" "2\xE9\xA1\xB5 <h1 class=\"t\">\xE4\xB8\xAD\xE6\x96\x87</h1>";  // 共2页 ... 中文
    const SavedPageTrial trial = trySavedPage(e, page);
    EXPECT_EQ(trial.count.countText, "2");
    EXPECT_EQ(trial.listHint, EncodingHint::none);
    EXPECT_EQ(trial.detailHint, EncodingHint::utf8ButSwitchOff);
    EXPECT_EQ(trial.detail.fields[size_t(ResultField::title)].value, "\xE4\xB8\xAD\xE6\x96\x87");  // as the bytes came
    EXPECT_NE(trial.listText.find("\xD6\xD0\xCE\xC4</h1>"), std::string::npos);                  // converted to GBK
}

TEST(EngineTrial, EngineFromTheWindowsLines) {
    std::vector<Text> lines(25, "x");
    lines[0] = "name";
    lines[1] = "http://s";
    lines[21] = "\xCA\xC7";
    const EngineDefinition e = engineFromLines(lines);
    EXPECT_EQ(e.name, "name");
    EXPECT_EQ(e.siteUrl, "http://s");
    EXPECT_EQ(e.transcodeDetailPage, "\xCA\xC7");
    EXPECT_EQ(engineFromLines({"only"}).siteUrl, "");
}

}  // namespace
}  // namespace ondrel

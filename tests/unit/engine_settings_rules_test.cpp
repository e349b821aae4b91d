// The rules of the engine settings window: names and paths, the case-insensitive existence
// test, the file's byte shape, the refusals, and the add / rename / delete / save commands on a
// real folder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engines/engine_file.h"
#include "engines/engine_file_writer.h"
#include "engines/engine_loader.h"
#include "engines/engine_names.h"
#include "engines/engine_settings.h"
#include "../support/file_size_limit.h"

namespace fs = std::filesystem;
using namespace ondrel;

namespace {

class EngineFolder : public ::testing::Test {
protected:
    void SetUp() override {
        conf = fs::temp_directory_path() /
               ("ondrel-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(conf);
        fs::create_directories(conf);
    }
    void TearDown() override { fs::remove_all(conf); }

    // Binary mode keeps "\r\n" and NUL bytes exactly as given. The temporary stream is flushed and
    // closed at the end of the statement, before any code under test opens the file.
    void write(const fs::path& name, const std::string& bytes) {
        std::ofstream(conf / name, std::ios::binary) << bytes;
    }
    // Reads the whole file byte for byte in binary mode, so line ends come back unchanged for
    // exact comparison with engineFileBytes.
    std::string read(const fs::path& name) {
        std::ifstream in(conf / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The folder as the settings window lists it: every file, whatever its name.
    std::vector<std::string> names() { return listMatchingFiles(conf, "*", false); }

    // The per-test folder; write, read and names all resolve file names against it.
    fs::path conf;
};

// Builds 22 values, "v0" to "v21", one per setting. Tests use it both as input for saving and as
// the expected result of loading.
std::vector<Text> numberedValues() {
    std::vector<Text> values;
    for (int i = 0; i < 22; ++i) values.push_back("v" + std::to_string(i));
    return values;
}

}  // namespace

// settingLabels must hold exactly 22 entries. The first, second, ninth and last are spot-checked,
// and no label may be empty.
TEST(EngineSettingsRules, LabelsAreTheTwentyTwoValuesInFileOrder) {
    const auto& labels = settingLabels();
    ASSERT_EQ(labels.size(), 22u);
    EXPECT_EQ(labels[0], "\xD2\xFD\xC7\xE6\xC3\xFB\xD7\xD6");                       // 引擎名字
    EXPECT_EQ(labels[1], "\xCB\xD1\xCB\xF7\xD2\xFD\xC7\xE6URL");                    // 搜索引擎URL
    EXPECT_EQ(labels[8], "\xB7\xD6\xD2\xB3\xC7\xB0\xD7\xBA");                       // 分页前缀
    EXPECT_EQ(labels[21], "\xCF\xEA\xC7\xE9\xD2\xB3\xCA\xC7\xB7\xF1\xD7\xAA\xC2\xEB");  // 详情页是否转码
    for (const auto& label : labels) EXPECT_FALSE(label.empty());
}

// An acceptable name is non-empty, is not "." or "..", and holds no path separator ('/' or '\\'),
// no NUL and none of ? < > * | : ". Spaces, a name made only of dots such as "...", non-ASCII
// bytes and an ".EG" ending are all accepted.
TEST(EngineSettingsRules, NamesThatWouldLeaveTheFolderOrBreakAFileNameAreRefused) {
    struct Case { std::string name; bool acceptable; };
    const Case cases[] = {
        {"abc", true}, {"abc.EG", true}, {"\xE4\xB8\xAD\xE6\x96\x87", true}, {" a b ", true}, {"...", true},
        {"", false}, {".", false}, {"..", false}, {"../../x", false}, {"a/b", false}, {"/abs", false},
        {"a\\b", false}, {"a?b", false}, {"a<b", false}, {"a>b", false}, {"a*b", false}, {"a|b", false},
        {"a:b", false}, {"a\"b", false}, {std::string("a\0b", 3), false},
    };
    // Quoting the name in the failure text makes leading and trailing spaces visible.
    for (const auto& c : cases) EXPECT_EQ(isAcceptableEngineName(c.name), c.acceptable) << '"' << c.name << '"';
}

// A path must be absolute and end in a non-empty file name without the characters refused for
// names. A doubled ".EG" passes, and so does "/x/c:abc.EG". A trailing '/', a trailing backslash
// or a trailing colon is refused.
TEST(EngineSettingsRules, AcceptablePathIsAbsoluteWithACleanFileName) {
    struct Case { const char* path; bool acceptable; };
    const Case cases[] = {
        {"/home/u/conf/abc.EG", true}, {"/conf/abc.EG.EG", true}, {"/x/c:abc.EG", true},
        {"conf/abc.EG", false},  // relative: where it lands depends on the working folder
        {"/conf/", false}, {"/conf/a:", false}, {"/conf/a?b.EG", false}, {"/conf/a*b.EG", false},
        {"/conf/a<b.EG", false}, {"/conf/a>b.EG", false}, {"/conf/a|b.EG", false}, {"/conf/a\"b.EG", false},
        {"/conf/a\\", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isAcceptableEnginePath(c.path), c.acceptable) << c.path;
}

// editRefusal(row, text) refuses only an empty text in row 0, 1 or -1, all with the same combined
// message. saveRefusal checks the name before the URL, so a list whose name is empty or absent
// never reaches the URL check.
TEST(EngineSettingsRules, EditAndSaveRefusals) {
    const Text both = "\xD2\xFD\xC7\xE6\xC3\xFB\xB3\xC6\xBA\xCD\xD2\xFD\xC7\xE6URL\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
    const Text name = "\xD2\xFD\xC7\xE6\xC3\xFB\xB3\xC6\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
    const Text url = "\xD2\xFD\xC7\xE6URL\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
    EXPECT_EQ(editRefusal(0, ""), both);
    EXPECT_EQ(editRefusal(1, ""), both);
    EXPECT_EQ(editRefusal(-1, ""), both);
    EXPECT_EQ(editRefusal(2, ""), std::nullopt);
    EXPECT_EQ(editRefusal(21, ""), std::nullopt);
    EXPECT_EQ(editRefusal(0, "x"), std::nullopt);

    // An empty list has no name at all, so the name message comes first even though the URL is
    // missing too.
    EXPECT_EQ(saveRefusal({}), name);
    EXPECT_EQ(saveRefusal({"", "http://a"}), name);
    EXPECT_EQ(saveRefusal({"a"}), url);
    EXPECT_EQ(saveRefusal({"a", ""}), url);
    EXPECT_EQ(saveRefusal({"a", "http://a"}), std::nullopt);
}

// engineFileBytes always writes exactly 22 lines, each ending in CR LF. For example, {"a","b"}
// becomes 3 + 3 bytes of values plus 20 bare CR LF pairs, 46 bytes in all.
TEST(EngineSettingsRules, FileShapeEndsEveryValueWithCrLf) {
    std::string expected;
    for (int i = 0; i < 22; ++i) expected += "v" + std::to_string(i) + "\r\n";
    EXPECT_EQ(engineFileBytes(numberedValues()), expected);

    auto longer = numberedValues();
    longer.push_back("v22");
    EXPECT_EQ(engineFileBytes(longer), expected) << "values after the 22nd are dropped";
    std::string missing = "a\r\nb\r\n";
    for (int i = 0; i < 20; ++i) missing += "\r\n";
    EXPECT_EQ(engineFileBytes({"a", "b"}), missing) << "missing values are written as empty lines";
}

// The demo engines have an empty last value; saved unchanged, or with any value cleared, every
// one of them must still load.
TEST(EngineSettingsRules, EverySavedDefinitionLoads) {
    // ONDREL_SOURCE_DIR is defined by the build. The demo folder must hold exactly three .EG
    // files, or the assertion below stops the test.
    const fs::path demo = fs::path(ONDREL_SOURCE_DIR) / "demo" / "conf";
    std::vector<std::vector<Text>> definitions;
    for (const std::string& name : listMatchingFiles(demo, "*.EG", false))
        definitions.push_back(loadSettingValues(demo / name));
    ASSERT_EQ(definitions.size(), 3u);
    // A definition with only a name and a URL adds the case of a short value list, which
    // engineFileBytes pads to 22 lines.
    definitions.push_back({"name only", "http://x/"});
    for (const auto& values : definitions) {
        EXPECT_TRUE(parseEngineFile(engineFileBytes(values)).has_value()) << values[0];
        // Rows 0 and 1 hold the required name and URL and are never cleared. Every other row is
        // cleared one at a time. The resize to 22 keeps cleared[row] in range for the two-value
        // definition.
        for (size_t row = 2; row < 22; ++row) {
            auto cleared = values;
            cleared.resize(22);
            cleared[row].clear();
            EXPECT_TRUE(parseEngineFile(engineFileBytes(cleared)).has_value()) << values[0] << " row " << row;
        }
    }
    // definitions[0] is the first demo file in listMatchingFiles order, so this pins which demo
    // engine carries the empty last value.
    EXPECT_TRUE(definitions[0][21].empty()) << "the case that broke: an engine whose last value is empty";
}

// loadSettingValues always yields 22 values. Lines past the 22nd are dropped, absent lines become
// empty, and a missing file gives 22 empty values.
TEST_F(EngineFolder, LoadShowsTheFirst22LinesAndEmptiesForMissingOnes) {
    std::string twentyFive;
    for (int i = 0; i < 25; ++i) twentyFive += "v" + std::to_string(i) + "\r\n";
    write("long.EG", twentyFive);
    EXPECT_EQ(loadSettingValues(conf / "long.EG"), numberedValues());

    // With no line end at all, the whole file becomes value 0.
    write("added.EG", "\xD6\xD0");  // a freshly added engine: its name alone
    auto values = loadSettingValues(conf / "added.EG");
    ASSERT_EQ(values.size(), 22u);
    EXPECT_EQ(values[0], "\xD6\xD0");
    for (size_t i = 1; i < 22; ++i) EXPECT_EQ(values[i], "") << i;

    // The 9 bytes "a\r\nb\0c\r\nd" read as "a\r\nb". Value 1 is therefore "b", and the "d" after
    // the NUL never becomes value 2.
    write("nul.EG", std::string("a\r\nb\0c\r\nd", 9));
    EXPECT_EQ(loadSettingValues(conf / "nul.EG")[1], "b") << "text ends at the first NUL byte";
    EXPECT_EQ(loadSettingValues(conf / "nul.EG")[2], "");

    EXPECT_EQ(loadSettingValues(conf / "missing.EG"), std::vector<Text>(22));
}

TEST_F(EngineFolder, SaveRoundTripsAndReplacesTheWholeFile) {
    // The 500 old bytes are longer than the new content. A save that only overwrote the start
    // would leave a tail, and the exact byte comparison below would catch it.
    write("e.EG", std::string(500, 'x'));
    auto values = numberedValues();
    // Leading and trailing spaces must survive the save and load round trip untrimmed.
    values[5] = " blank kept ";
    ASSERT_TRUE(saveEngineFile(conf / "e.EG", values));
    EXPECT_EQ(read("e.EG"), engineFileBytes(values));
    EXPECT_EQ(loadSettingValues(conf / "e.EG"), values);
    EXPECT_EQ(names(), std::vector<std::string>{"e.EG"}) << "no temporary file is left beside it";
}

TEST_F(EngineFolder, FailedSaveLeavesTheOldFileWhole) {
    const std::string old = engineFileBytes(numberedValues());
    write("e.EG", old);
    auto bigger = numberedValues();
    bigger[10] = std::string(4096, 'y');
    {
        // While the limit object lives, writes above 1024 bytes fail, as both false results show.
        // The limit ends with the block, so the read and listing below run normally.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(saveEngineFile(conf / "e.EG", bigger));
        // A failed write to a file that did not exist must not leave a partial new.EG behind
        // either.
        EXPECT_FALSE(replaceFileContent(conf / "new.EG", std::string(2048, 'z')));
    }
    EXPECT_EQ(read("e.EG"), old);
    EXPECT_EQ(names(), std::vector<std::string>{"e.EG"}) << "neither a cut-short file nor a temporary one remains";
}

TEST_F(EngineFolder, SaveKeepsPermissionsAndStepsOverAStaleTemporaryFile) {
    write("e.EG", "old");
    // Owner-only read and write permissions are set first, so the check below shows the
    // replacement carries them over.
    fs::permissions(conf / "e.EG", fs::perms::owner_read | fs::perms::owner_write);
    // A file with this name already present must neither block the save nor be overwritten or
    // removed by it.
    write(".ondrel-saving", "left by an interrupted save");
    ASSERT_TRUE(replaceFileContent(conf / "e.EG", "new"));
    EXPECT_EQ(read("e.EG"), "new");
    EXPECT_EQ(fs::status(conf / "e.EG").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read(".ondrel-saving"), "left by an interrupted save");
}

// engineFolderHolds matches file and folder names alike, ignoring letter case, and a missing
// folder gives false. The third argument names an entry to skip, matched exactly, so renaming a
// file to a case variant of itself is not blocked.
TEST_F(EngineFolder, ExistenceTestIgnoresLetterCase) {
    write("abc.EG", "abc");
    fs::create_directory(conf / "dir.EG");
    EXPECT_TRUE(engineFolderHolds(conf, "abc.EG"));
    EXPECT_TRUE(engineFolderHolds(conf, "ABC.eg"));
    EXPECT_TRUE(engineFolderHolds(conf, "DIR.EG")) << "a folder of that name counts too";
    EXPECT_FALSE(engineFolderHolds(conf, "abd.EG"));
    EXPECT_FALSE(engineFolderHolds(conf / "missing", "abc.EG"));

    EXPECT_FALSE(engineFolderHolds(conf, "ABC.EG", "abc.EG")) << "the file itself does not count";
    EXPECT_FALSE(engineFolderHolds(conf, "abc.EG", "abc.EG"));
    EXPECT_TRUE(engineFolderHolds(conf, "dir.EG", "abc.EG"));
    // Where the file system keeps both names, this adds a second entry beside abc.EG that differs
    // only in case, which the skip does not hide.
    write("ABC.EG", "twin");
    EXPECT_TRUE(engineFolderHolds(conf, "abc.EG", "abc.EG")) << "a twin in other letter case counts";
}

// Only regular files are listed, sorted by name. The subfolder is left out, and a missing folder
// gives an empty list rather than an error.
TEST_F(EngineFolder, FileListHoldsFilesOnlyInNameOrder) {
    write("b.EG", "");
    write("A.EG", "");
    write("c.txt", "");
    fs::create_directory(conf / "folder");
    EXPECT_EQ(names(), (std::vector<std::string>{"A.EG", "b.EG", "c.txt"}));
    EXPECT_TRUE(listMatchingFiles(conf / "missing", "*", false).empty());
}

TEST_F(EngineFolder, AddWritesTheNameAloneAndRefusesTakenOrUnsafeNames) {
    // ".EG" is appended to the offered name, and the content is written exactly as given.
    EXPECT_EQ(addEngineFile(conf, "abc", "\xD6\xD0 abc"), AddOutcome::added);
    EXPECT_EQ(read("abc.EG"), "\xD6\xD0 abc") << "no line end after the name";
    // The extension is appended even when the name already ends in ".EG", giving "abc.EG.EG".
    EXPECT_EQ(addEngineFile(conf, "abc.EG", "abc.EG"), AddOutcome::added);
    EXPECT_EQ(read("abc.EG.EG"), "abc.EG");

    // "ABC.EG" collides with "abc.EG" when letter case is ignored, so the add is refused and the
    // existing content is left untouched.
    EXPECT_EQ(addEngineFile(conf, "ABC", "ABC"), AddOutcome::alreadyExists);
    EXPECT_EQ(read("abc.EG"), "\xD6\xD0 abc");
    EXPECT_EQ(addEngineFile(conf, "../../x", "x"), AddOutcome::unacceptableName);
    EXPECT_EQ(addEngineFile(conf, "..", ".."), AddOutcome::unacceptableName);
    // Checks that nothing landed two folders up, where "../../x" would have pointed.
    EXPECT_FALSE(fs::exists(conf.parent_path().parent_path() / "x.EG"));
    EXPECT_EQ(names(), (std::vector<std::string>{"abc.EG", "abc.EG.EG"}));

    EXPECT_EQ(addOutcomeMessage(AddOutcome::alreadyExists),
              "\xC4\xE3\xD2\xAA\xCC\xED\xBC\xD3\xB5\xC4\xD2\xFD\xC7\xE6\xD2\xD1\xB4\xE6\xD4\xDA\xA1\xA3");  // 你要添加的引擎已存在。
    // The message for an unacceptable name must contain every forbidden character, so it tells the
    // user exactly what to avoid.
    const auto unsafe = addOutcomeMessage(AddOutcome::unacceptableName);
    ASSERT_TRUE(unsafe.has_value());
    for (const char c : forbiddenNameChars) EXPECT_NE(unsafe->find(c), std::string::npos) << c;
    EXPECT_EQ(addOutcomeMessage(AddOutcome::added), std::nullopt);
}

TEST_F(EngineFolder, NamesTooLongForAFileAreRefusedAndFailuresAreSaid) {
    // maxEngineFileNameBytes counts the whole file name, including the extension. The longest name
    // is that limit minus the extension length, and one more byte no longer fits.
    const std::string longest(maxEngineFileNameBytes - engineFileExtension.size(), 'n');
    EXPECT_TRUE(engineNameFits(longest));
    EXPECT_FALSE(engineNameFits(longest + "n"));
    EXPECT_FALSE(engineNameFits(std::string(300, 'n')));

    EXPECT_EQ(addEngineFile(conf, longest, "x"), AddOutcome::added) << "the longest name that fits is made";
    EXPECT_EQ(addEngineFile(conf, std::string(300, 'n'), "x"), AddOutcome::nameTooLong);
    write("e.EG", "e");
    // Rename applies the same length rule, and e.EG is left in place.
    EXPECT_EQ(renameEngineFile(conf / "e.EG", conf, std::string(300, 'n')), RenameOutcome::nameTooLong);
    EXPECT_EQ(names(), (std::vector<std::string>{"e.EG", longest + ".EG"}));

    {
        // With a zero limit, no non-empty content can be written. The add reports notWritten, and
        // no empty cut.EG is left behind.
        FileSizeLimit limit(0);
        EXPECT_EQ(addEngineFile(conf, "cut", "not empty"), AddOutcome::notWritten);
    }
    EXPECT_FALSE(fs::exists(conf / "cut.EG"));

    // Every failure has a message, each its own; only success has none.
    const std::vector<std::optional<Text>> messages = {
        addOutcomeMessage(AddOutcome::unacceptableName), addOutcomeMessage(AddOutcome::nameTooLong),
        addOutcomeMessage(AddOutcome::alreadyExists),    addOutcomeMessage(AddOutcome::notWritten),
        renameOutcomeMessage(RenameOutcome::alreadyExists), renameOutcomeMessage(RenameOutcome::notMoved),
        saveFailedMessage(), deleteFailedMessage(),
    };
    // Every message must be present and must differ from each one before it; the check compares
    // each pair once.
    for (size_t i = 0; i < messages.size(); ++i) {
        ASSERT_TRUE(messages[i].has_value()) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(messages[i], messages[j]) << i << " " << j;
    }
    // Add and rename share the text for the same refusal reason.
    EXPECT_EQ(renameOutcomeMessage(RenameOutcome::nameTooLong), addOutcomeMessage(AddOutcome::nameTooLong));
    EXPECT_EQ(renameOutcomeMessage(RenameOutcome::unacceptableName), addOutcomeMessage(AddOutcome::unacceptableName));
    EXPECT_EQ(renameOutcomeMessage(RenameOutcome::renamed), std::nullopt);
}

// renameEngineFile(old path, folder, name) targets folder / (name + ".EG"). The name is checked as
// for add, an existing target is never replaced, the folder must be absolute, and a missing source
// gives notMoved.
TEST_F(EngineFolder, RenameMovesOnlyToAnAcceptableFreeName) {
    write("abc.EG", "content");
    write("other.EG", "other");
    EXPECT_EQ(renameEngineFile(conf / "abc.EG", conf, "abc.EG"), RenameOutcome::renamed);
    EXPECT_EQ(read("abc.EG.EG"), "content") << "the offered name keeps its extension and gains another";

    for (const char* bad : {"a?b", "a*b", "a<b", "a>b", "a|b", "a\"b", "../x", ".."})
        EXPECT_EQ(renameEngineFile(conf / "abc.EG.EG", conf, bad), RenameOutcome::unacceptableName) << bad;
    EXPECT_EQ(renameEngineFile(conf / "abc.EG.EG", conf, "other"), RenameOutcome::alreadyExists)
        << "an existing engine is never replaced";
    EXPECT_EQ(read("other.EG"), "other");
    // fs::relative turns the folder into a path relative to the working folder, which is refused
    // like a relative engine path.
    EXPECT_EQ(renameEngineFile(conf / "abc.EG.EG", fs::relative(conf), "fine"), RenameOutcome::unacceptableName);
    EXPECT_EQ(renameEngineFile(conf / "gone.EG", conf, "fine"), RenameOutcome::notMoved);
    EXPECT_EQ(names(), (std::vector<std::string>{"abc.EG.EG", "other.EG"}));
}

// As on a file system that ignores letter case: a rename never leaves two names that differ only
// in case, and renaming a file to its own name in another case changes the case of its name.
TEST_F(EngineFolder, RenameToANameDifferingOnlyInLetterCase) {
    // Each case gives the file to rename, the offered name, the expected outcome and the full
    // folder listing afterwards.
    struct Case {
        const char* file;
        const char* newName;
        RenameOutcome outcome;
        std::vector<std::string> after;
    };
    // "ABC" changes only the case of the name, "abc" leaves it as it was, and "Abc.eg" still gains
    // ".EG". "OTHER" and "Abc" each collide with the other file when case is ignored.
    const Case cases[] = {
        {"abc.EG", "ABC", RenameOutcome::renamed, {"ABC.EG", "other.EG"}},
        {"abc.EG", "abc", RenameOutcome::renamed, {"abc.EG", "other.EG"}},
        {"abc.EG", "Abc.eg", RenameOutcome::renamed, {"Abc.eg.EG", "other.EG"}},
        {"abc.EG", "OTHER", RenameOutcome::alreadyExists, {"abc.EG", "other.EG"}},
        {"other.EG", "Abc", RenameOutcome::alreadyExists, {"abc.EG", "other.EG"}},
    };
    for (const auto& c : cases) {
        // The folder is rebuilt for each case, so no outcome depends on an earlier rename.
        fs::remove_all(conf);
        fs::create_directories(conf);
        write("abc.EG", "content");
        write("other.EG", "other");
        EXPECT_EQ(renameEngineFile(conf / c.file, conf, c.newName), c.outcome) << c.file << " -> " << c.newName;
        EXPECT_EQ(names(), c.after) << c.file << " -> " << c.newName;
    }
    // The last case is refused, so abc.EG still holds its original content.
    EXPECT_EQ(read("abc.EG"), "content");
}

TEST_F(EngineFolder, DeleteRemovesTheFile) {
    write("abc.EG", "x");
    // Deleting succeeds once, and a second delete of the same file reports false.
    EXPECT_TRUE(deleteEngineFile(conf / "abc.EG"));
    EXPECT_FALSE(deleteEngineFile(conf / "abc.EG"));
    EXPECT_TRUE(names().empty());
    fs::create_directories(conf / "full.EG" / "inside");
    EXPECT_FALSE(deleteEngineFile(conf / "full.EG")) << "a folder with content is not removed";
}

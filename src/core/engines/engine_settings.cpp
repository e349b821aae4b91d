/*
 * Carries out the engine settings window's requests on the engine folder and its files. Values
 * come in through the loader's line splitter and go back out through the engine file writer. Add
 * and rename first pass a name through the checks of engine_names in a fixed order, then touch the
 * disk once, and each outcome maps to one message. The labels and messages are fixed byte texts
 * held as program text.
 */
#include "engines/engine_settings.h"

#include <system_error>

#include "engines/engine_definition.h"
#include "engines/engine_file.h"
#include "engines/engine_file_writer.h"
#include "engines/engine_names.h"
#include "engines/file_bytes.h"

namespace ondrel {
namespace {

// 引擎名字,搜索引擎URL,搜索页前缀,搜索页后缀,总页数前缀,总页数后缀,详情页前缀,详情页后缀,分页前缀,
// 分页后缀,资源名前缀,资源名后缀,大小前缀,大小后缀,文件数前缀,文件数后缀,日期前缀,日期后缀,磁力链前缀,
// 磁力链后缀,搜索页是否转码,详情页是否转码
constexpr std::string_view labelsText =
    "\xD2\xFD\xC7\xE6\xC3\xFB\xD7\xD6,\xCB\xD1\xCB\xF7\xD2\xFD\xC7\xE6URL,\xCB\xD1\xCB\xF7\xD2\xB3\xC7\xB0"
    "\xD7\xBA,\xCB\xD1\xCB\xF7\xD2\xB3\xBA\xF3\xD7\xBA,\xD7\xDC\xD2\xB3\xCA\xFD\xC7\xB0\xD7\xBA,\xD7\xDC\xD2"
    "\xB3\xCA\xFD\xBA\xF3\xD7\xBA,\xCF\xEA\xC7\xE9\xD2\xB3\xC7\xB0\xD7\xBA,\xCF\xEA\xC7\xE9\xD2\xB3\xBA\xF3"
    "\xD7\xBA,\xB7\xD6\xD2\xB3\xC7\xB0\xD7\xBA,\xB7\xD6\xD2\xB3\xBA\xF3\xD7\xBA,\xD7\xCA\xD4\xB4\xC3\xFB\xC7"
    "\xB0\xD7\xBA,\xD7\xCA\xD4\xB4\xC3\xFB\xBA\xF3\xD7\xBA,\xB4\xF3\xD0\xA1\xC7\xB0\xD7\xBA,\xB4\xF3\xD0\xA1"
    "\xBA\xF3\xD7\xBA,\xCE\xC4\xBC\xFE\xCA\xFD\xC7\xB0\xD7\xBA,\xCE\xC4\xBC\xFE\xCA\xFD\xBA\xF3\xD7\xBA,\xC8"
    "\xD5\xC6\xDA\xC7\xB0\xD7\xBA,\xC8\xD5\xC6\xDA\xBA\xF3\xD7\xBA,\xB4\xC5\xC1\xA6\xC1\xB4\xC7\xB0\xD7\xBA,"
    "\xB4\xC5\xC1\xA6\xC1\xB4\xBA\xF3\xD7\xBA,\xCB\xD1\xCB\xF7\xD2\xB3\xCA\xC7\xB7\xF1\xD7\xAA\xC2\xEB,\xCF"
    "\xEA\xC7\xE9\xD2\xB3\xCA\xC7\xB7\xF1\xD7\xAA\xC2\xEB";

// 引擎名称和引擎URL不能为空,
constexpr std::string_view nameOrUrlEmptyMessage =
    "\xD2\xFD\xC7\xE6\xC3\xFB\xB3\xC6\xBA\xCD\xD2\xFD\xC7\xE6URL\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
// 引擎名称不能为空,
constexpr std::string_view nameEmptyMessage = "\xD2\xFD\xC7\xE6\xC3\xFB\xB3\xC6\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
// 引擎URL不能为空,
constexpr std::string_view urlEmptyMessage = "\xD2\xFD\xC7\xE6URL\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5,";
// 你要添加的引擎已存在。
constexpr std::string_view alreadyExistsMessage =
    "\xC4\xE3\xD2\xAA\xCC\xED\xBC\xD3\xB5\xC4\xD2\xFD\xC7\xE6\xD2\xD1\xB4\xE6\xD4\xDA\xA1\xA3";
// 你要改成的引擎名字已存在。
constexpr std::string_view renameTakenMessage =
    "\xC4\xE3\xD2\xAA\xB8\xC4\xB3\xC9\xB5\xC4\xD2\xFD\xC7\xE6\xC3\xFB\xD7\xD6\xD2\xD1\xB4\xE6\xD4\xDA\xA1\xA3";
// 引擎文件保存失败，文件内容没有改变。
constexpr std::string_view notSavedMessage =
    "\xD2\xFD\xC7\xE6\xCE\xC4\xBC\xFE\xB1\xA3\xB4\xE6\xCA\xA7\xB0\xDC\xA3\xAC\xCE\xC4\xBC\xFE\xC4\xDA\xC8\xDD"
    "\xC3\xBB\xD3\xD0\xB8\xC4\xB1\xE4\xA1\xA3";
// 引擎添加失败，没有创建文件。
constexpr std::string_view notAddedMessage =
    "\xD2\xFD\xC7\xE6\xCC\xED\xBC\xD3\xCA\xA7\xB0\xDC\xA3\xAC\xC3\xBB\xD3\xD0\xB4\xB4\xBD\xA8\xCE\xC4\xBC\xFE\xA1\xA3";
// 引擎删除失败。
constexpr std::string_view notDeletedMessage = "\xD2\xFD\xC7\xE6\xC9\xBE\xB3\xFD\xCA\xA7\xB0\xDC\xA1\xA3";
// 引擎改名失败，文件名没有改变。
constexpr std::string_view notRenamedMessage =
    "\xD2\xFD\xC7\xE6\xB8\xC4\xC3\xFB\xCA\xA7\xB0\xDC\xA3\xAC\xCE\xC4\xBC\xFE\xC3\xFB\xC3\xBB\xD3\xD0\xB8\xC4"
    "\xB1\xE4\xA1\xA3";
// 引擎名字太长，文件名最多255个字节。
constexpr std::string_view nameTooLongMessage =
    "\xD2\xFD\xC7\xE6\xC3\xFB\xD7\xD6\xCC\xAB\xB3\xA4\xA3\xAC\xCE\xC4\xBC\xFE\xC3\xFB\xD7\xEE\xB6\xE0"
    "255"
    "\xB8\xF6\xD7\xD6\xBD\xDA\xA1\xA3";
// 引擎名字不能是“.”或“..”，也不能含有这些字符：
constexpr std::string_view unacceptableNameMessage =
    "\xD2\xFD\xC7\xE6\xC3\xFB\xD7\xD6\xB2\xBB\xC4\xDC\xCA\xC7\xA1\xB0.\xA1\xB1\xBB\xF2\xA1\xB0..\xA1\xB1\xA3\xAC"
    "\xD2\xB2\xB2\xBB\xC4\xDC\xBA\xAC\xD3\xD0\xD5\xE2\xD0\xA9\xD7\xD6\xB7\xFB\xA3\xBA";

// Each separator ends a part and the rest is the last part, so n separators give n + 1 parts:
// "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<Text> splitAt(std::string_view text, char separator) {
    std::vector<Text> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(text.substr(start, at - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

Text spacedForbiddenChars() {
    Text spaced;
    for (const char c : forbiddenNameChars) spaced += spaced.empty() ? Text(1, c) : Text{' ', c};
    return spaced;
}

// A row past the end of the values counts as empty, so a short list is refused instead of being
// read out of range.
bool valueIsEmpty(const std::vector<Text>& values, size_t row) {
    return row >= values.size() || values[row].empty();
}

Text unacceptableNameText() { return Text(unacceptableNameMessage) + spacedForbiddenChars(); }

}  // namespace

const std::vector<Text>& settingLabels() {
    static const std::vector<Text> labels = splitAt(labelsText, ',');
    return labels;
}

std::vector<Text> loadSettingValues(const std::filesystem::path& file) {
    // An unreadable file becomes empty bytes and so no lines. Unlike parseEngineFile this does not
    // demand 22 lines: resize pads with empty values or drops lines past the 22nd, so a file the
    // loader refuses can still be opened and saved whole.
    std::vector<Text> values = splitEngineLines(textFromBytes(readEngineFileBytes(file).value_or(Bytes{})));
    values.resize(size_t(engineLineCount));
    return values;
}

std::optional<Text> editRefusal(int row, const Text& value) {
    // Rows 0 and 1 refuse an empty value, and so does any row below 0, -1 (no selection) included;
    // rows 2 to 21 take any value, empty too.
    if (value.empty() && row <= 1) return Text(nameOrUrlEmptyMessage);
    return std::nullopt;
}

std::optional<Text> saveRefusal(const std::vector<Text>& values) {
    if (valueIsEmpty(values, 0)) return Text(nameEmptyMessage);
    if (valueIsEmpty(values, 1)) return Text(urlEmptyMessage);
    return std::nullopt;
}

bool saveEngineFile(const std::filesystem::path& file, const std::vector<Text>& values) {
    // engineFileBytes always gives 22 lines whatever the vector's size, and replaceFileContent
    // leaves the old file as it was when it fails.
    return replaceFileContent(file, engineFileBytes(values));
}

Text saveFailedMessage() { return Text(notSavedMessage); }

AddOutcome addEngineFile(const std::filesystem::path& confFolder, const std::filesystem::path& name,
                         const Text& nameText) {
    // The checks run in this order and the first failure decides: a name that both holds "/" and
    // is too long is reported as unacceptable.
    if (!isAcceptableEngineName(name)) return AddOutcome::unacceptableName;
    if (!engineNameFits(name)) return AddOutcome::nameTooLong;
    const std::filesystem::path file = engineFilePath(confFolder, name);
    // No exception is passed, so any entry named name + ".EG" in any letter case, a folder too,
    // blocks the add.
    if (engineFolderHolds(confFolder, file.filename())) return AddOutcome::alreadyExists;
    // The new file holds only the name, with no line end; loadSettingValues reads it back as one
    // line padded with empty values, and a later save writes all 22 lines.
    return replaceFileContent(file, nameText) ? AddOutcome::added : AddOutcome::notWritten;
}

std::optional<Text> addOutcomeMessage(AddOutcome outcome) {
    switch (outcome) {
        case AddOutcome::alreadyExists: return Text(alreadyExistsMessage);
        case AddOutcome::unacceptableName: return unacceptableNameText();
        case AddOutcome::nameTooLong: return Text(nameTooLongMessage);
        case AddOutcome::notWritten: return Text(notAddedMessage);
        case AddOutcome::added: break;
    }
    return std::nullopt;
}

RenameOutcome renameEngineFile(const std::filesystem::path& file, const std::filesystem::path& confFolder,
                               const std::filesystem::path& newName) {
    if (!isAcceptableEngineName(newName)) return RenameOutcome::unacceptableName;
    if (!engineNameFits(newName)) return RenameOutcome::nameTooLong;
    const std::filesystem::path target = engineFilePath(confFolder, newName);
    if (!isAcceptableEnginePath(target)) return RenameOutcome::unacceptableName;
    // Passing the file's own name as the exception lets a rename change only letter case: renaming
    // "abc.EG" to "ABC" finds only "abc.EG" itself, on a case-ignoring or a case-keeping file
    // system alike, and goes ahead.
    if (engineFolderHolds(confFolder, target.filename(), file.filename())) return RenameOutcome::alreadyExists;
    std::error_code error;
    std::filesystem::rename(file, target, error);
    return error ? RenameOutcome::notMoved : RenameOutcome::renamed;
}

std::optional<Text> renameOutcomeMessage(RenameOutcome outcome) {
    switch (outcome) {
        case RenameOutcome::alreadyExists: return Text(renameTakenMessage);
        case RenameOutcome::unacceptableName: return unacceptableNameText();
        case RenameOutcome::nameTooLong: return Text(nameTooLongMessage);
        case RenameOutcome::notMoved: return Text(notRenamedMessage);
        case RenameOutcome::renamed: break;
    }
    return std::nullopt;
}

bool deleteEngineFile(const std::filesystem::path& file) {
    std::error_code error;
    // remove gives false both when no file was there and when removing failed; passing the error
    // code keeps it from throwing.
    return std::filesystem::remove(file, error);
}

Text deleteFailedMessage() { return Text(notDeletedMessage); }

}  // namespace ondrel

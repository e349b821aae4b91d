#pragma once
// What the engine settings window decides: the labels of the 22 values, a file's values, the
// refusals of an edit and of a save, and the add, rename, delete and save commands on the
// engine folder. The window only asks and shows; every text here is program text.
#include <filesystem>
#include <optional>
#include <vector>

#include "text/text.h"

namespace ondrel {

// The 22 labels shown beside an engine's values, in file order.
const std::vector<Text>& settingLabels();

// The first 22 lines of the file as the loader splits them; missing lines are empty values.
// An unreadable file gives 22 empty values.
std::vector<Text> loadSettingValues(const std::filesystem::path& file);

// The message refusing to set `row` (-1: none selected) to `value`, if the edit is refused:
// the name and the site address (rows 0 and 1) may not be cleared.
std::optional<Text> editRefusal(int row, const Text& value);

// The message refusing to save these values, if the save is refused: the name and the site
// address must both be given.
std::optional<Text> saveRefusal(const std::vector<Text>& values);

// Writes the values as the whole engine file; false when it could not be written, and the
// file is then as it was.
bool saveEngineFile(const std::filesystem::path& file, const std::vector<Text>& values);

// The message for a save that could not be written.
Text saveFailedMessage();

enum class AddOutcome { added, unacceptableName, nameTooLong, alreadyExists, notWritten };

// Creates conf / (name + ".EG") holding `nameText` (the name as program text) alone, unless the
// name is unacceptable or too long, or an entry of that name exists already, letter case ignored.
AddOutcome addEngineFile(const std::filesystem::path& confFolder, const std::filesystem::path& name,
                         const Text& nameText);

// The message the window shows for an add's outcome; none when the file was added.
std::optional<Text> addOutcomeMessage(AddOutcome outcome);

enum class RenameOutcome { renamed, unacceptableName, nameTooLong, alreadyExists, notMoved };

// Moves `file` (an entry of `confFolder`) to conf / (newName + ".EG") when the name and the
// path are acceptable, the name fits, and no other entry has that name, letter case ignored:
// an existing engine file is never replaced, and two names that differ only in letter case
// never both exist. The file's own name in another letter case changes the case of its name.
RenameOutcome renameEngineFile(const std::filesystem::path& file, const std::filesystem::path& confFolder,
                               const std::filesystem::path& newName);

// The message the window shows for a rename's outcome; none when the file was renamed.
std::optional<Text> renameOutcomeMessage(RenameOutcome outcome);

// Deletes the file; false when nothing was deleted.
bool deleteEngineFile(const std::filesystem::path& file);

// The message for a delete that removed nothing.
Text deleteFailedMessage();

}  // namespace ondrel

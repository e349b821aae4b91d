/*
 * Finds the engine files of the conf folder and turns them into the engine table.
 * listMatchingFiles gathers the non-folder entries whose names fit a wildcard and sorts them
 * case-insensitively. inspectEngineFolder reads and parses each file in that order, marks only the
 * first maxEngineCount as loaded and gives each failing or unloaded file a problem text.
 * loadEngineTable keeps the loaded entries, pairing each engine with its problem.
 */
#include "engines/engine_loader.h"

#include <algorithm>

#include "app/event_pump.h"
#include "engines/engine_file.h"
#include "engines/file_bytes.h"

namespace ondrel {
namespace {

// Names compare with the ASCII letters upper-cased, as the upper-casing file systems order
// them ("_" after the letters); names that differ only in case keep a fixed order.
bool listedBefore(const std::string& a, const std::string& b) {
    const auto folded = [](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(upperAscii(char(x))) < static_cast<unsigned char>(upperAscii(char(y)));
    };
    // Example: "a_b" and "aBc" fold to "A_B" and "ABC"; '_' (0x5F) is above 'B' (0x42), so "aBc"
    // comes first.
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
    // Only names equal when folded reach this line, such as "ABC" and "abc"; plain byte order puts
    // "ABC" first, so no two different names compare equal and the sorted list does not depend on
    // the order the folder listed them in.
    return a < b;
}

}  // namespace

// ASCII letters match in either case, '?' takes any one byte and '*' any run of bytes, the empty
// run included. Example: "AB.EG" against "*.EG": the star first takes nothing, '.' misses 'A' and
// then 'B', each miss letting the star take one more byte, until ".EG" matches the rest.
bool matchesWildcard(std::string_view name, std::string_view pattern) {
    // Greedy matching with one backtrack point: the last "*" seen.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upperAscii(pattern[p]) == upperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> listMatchingFiles(const std::filesystem::path& folder, std::string_view pattern,
                                           bool withFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened, or an error while stepping through it, ends the listing with
    // the names found so far instead of failing.
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        std::string name = it->path().filename().string();
        if (matchesWildcard(name, pattern)) names.push_back(std::move(name));
        pumpPendingMessages();
    }
    std::sort(names.begin(), names.end(), listedBefore);
    if (withFolder) {
        std::string prefix = folder.string();
        if (prefix.empty() || prefix.back() != std::filesystem::path::preferred_separator) {
            prefix += std::filesystem::path::preferred_separator;
        }
        for (std::string& name : names) name.insert(0, prefix);
    }
    return names;
}

std::vector<EngineFileEntry> inspectEngineFolder(const std::filesystem::path& confFolder) {
    std::vector<EngineFileEntry> entries;
    for (const std::string& file : listMatchingFiles(confFolder, engineFilePattern, false)) {
        EngineFileEntry entry;
        entry.file = file;
        // Counted before this entry is pushed: with a limit of N, files 1 to N in sorted order are
        // loaded; later files are still read and parsed but marked not loaded.
        entry.loaded = entries.size() < size_t(maxEngineCount);
        const std::optional<Bytes> bytes = readEngineFileBytes(confFolder / file);
        if (!bytes) {
            entry.problem = "the file cannot be read: it is not a plain file, or it is larger than " +
                            std::to_string(maxEngineFileBytes >> 20) + " MiB, or reading it failed";
        } else if (auto engine = parseEngineFile(*bytes)) {
            entry.valid = true;
            entry.engine = std::move(*engine);
        } else {
            entry.problem = engineFileProblem(*bytes);
        }
        // Replaces any problem found above, so an unloaded file reports only that it was not
        // loaded.
        if (!entry.loaded) {
            entry.problem = "not loaded: the window has room for " + std::to_string(maxEngineCount) +
                            " engines and this is file " + std::to_string(entries.size() + 1);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

EngineTable loadEngineTable(const std::filesystem::path& confFolder) {
    std::vector<EngineDefinition> engines;
    std::vector<std::string> problems;
    for (EngineFileEntry& entry : inspectEngineFolder(confFolder)) {
        // A loaded file that is not valid still gets a place, with its problem text, so the
        // table's rows follow the sorted file list up to the limit.
        if (!entry.loaded) continue;
        engines.push_back(std::move(entry.engine));
        problems.push_back(std::move(entry.problem));
    }
    return EngineTable(std::move(engines), std::move(problems));
}

}  // namespace ondrel

/*
 * Decides which typed names and which paths may become engine files, builds the file path from a
 * name, and checks whether an engine folder already holds a name in any letter case. Every check
 * works on the path's bytes through asciiComparable and looks only at ASCII characters. The add
 * and rename commands apply them in order: name accepted, name fits, for a rename the full path,
 * then the folder check.
 */
#include "engines/engine_names.h"

#include <string>
#include <system_error>

#include "text/text.h"

namespace ondrel {
namespace {

// The path's characters as UTF-8 on Windows and as the native bytes elsewhere: in both every
// ASCII byte is the ASCII character itself.
std::string asciiComparable(const std::filesystem::path& path) {
    auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

bool holdsForbiddenChar(std::string_view s) {
    return s.find_first_of(forbiddenNameChars) != std::string_view::npos;
}

#ifdef _WIN32
bool startsLikeAbsoluteWindowsPath(const std::string& s) {
    if (s.empty()) return false;
    const char first = upperAscii(s.front());
    return first >= 'A' && first <= 'Z' &&
           (s.find(":\\") != std::string::npos || s.find(":/") != std::string::npos);
}
#endif

}  // namespace

bool isAcceptableEngineName(const std::filesystem::path& name) {
    const std::string s = asciiComparable(name);
    return !s.empty() && s != "." && s != ".." && s.find('\0') == std::string::npos &&
           !holdsForbiddenChar(s);
}

bool engineNameFits(const std::filesystem::path& name) {
    // Example: a 252-byte name plus the 3 bytes of ".EG" makes 255 and fits; a 253-byte name does
    // not.
    return asciiComparable(name).size() + engineFileExtension.size() <= maxEngineFileNameBytes;
}

bool isAcceptableEnginePath(const std::filesystem::path& path) {
    const std::string s = asciiComparable(path);
#ifdef _WIN32
    if (!startsLikeAbsoluteWindowsPath(s)) return false;
#else
    if (!path.is_absolute()) return false;
#endif
    // Example: "C:\conf\abc.EG" gives the file name "abc.EG"; a path that ends in a separator or
    // ":" gives an empty file name and is refused.
    const size_t lastSeparator = s.find_last_of("\\/:");
    const std::string_view fileName =
        lastSeparator == std::string::npos ? std::string_view(s) : std::string_view(s).substr(lastSeparator + 1);
    return !fileName.empty() && !holdsForbiddenChar(fileName);
}

std::filesystem::path engineFilePath(const std::filesystem::path& confFolder,
                                     const std::filesystem::path& name) {
    std::filesystem::path fileName = name;
    // Appends to the name instead of replacing an extension: "a.b" becomes "a.b.EG".
    fileName += engineFileExtension;
    return confFolder / fileName;
}

bool engineFolderHolds(const std::filesystem::path& confFolder, const std::filesystem::path& fileName,
                       const std::filesystem::path& except) {
    std::error_code error;
    // On a file system that ignores letter case the exact name may find `except` itself.
    const std::filesystem::path exact = confFolder / fileName;
    // symlink_status counts a link even when its target is gone. When the exact name turns out to
    // be `except` itself, as on a case-ignoring file system, the scan below decides instead.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error)) &&
        (except.empty() || !std::filesystem::equivalent(confFolder / except, exact, error)))
        return true;
    const std::string wanted = lowerAsciiText(asciiComparable(fileName));
    // A folder that cannot be read, or an error during the scan, ends the scan and the name counts
    // as free.
    for (std::filesystem::directory_iterator it(confFolder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path name = it->path().filename();
        if (name != except && lowerAsciiText(asciiComparable(name)) == wanted) return true;
    }
    return false;
}

}  // namespace ondrel

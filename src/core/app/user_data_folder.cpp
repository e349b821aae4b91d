/*
 * Builds the user data folder path from the two environment values: XDG_DATA_HOME wins over HOME,
 * and only absolute values count. It can also create the folder. An empty path means no usable
 * folder.
 */
#include "app/user_data_folder.h"

namespace ondrel {

namespace {

// An unset, empty or relative variable counts as not given.
std::filesystem::path absoluteOrEmpty(const char* value) {
    if (value == nullptr) return {};
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

}  // namespace

std::filesystem::path userDataFolder(const char* xdgDataHome, const char* home) {
    const std::filesystem::path dataHome = absoluteOrEmpty(xdgDataHome);
    if (!dataHome.empty()) return dataHome / "ondrel";
    const std::filesystem::path homeFolder = absoluteOrEmpty(home);
    if (!homeFolder.empty()) return homeFolder / ".local" / "share" / "ondrel";
    return {};
}

std::filesystem::path makeUserDataFolder(const char* xdgDataHome, const char* home) {
    const std::filesystem::path folder = userDataFolder(xdgDataHome, home);
    if (folder.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error_code overloads report failure without throwing; is_directory also rejects a path
    // that exists but is not a folder.
    return !error && std::filesystem::is_directory(folder, error) ? folder : std::filesystem::path();
}

}  // namespace ondrel

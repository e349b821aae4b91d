#pragma once
// Where the program keeps its engine files when the desktop launcher starts it: the user's data
// folder, as the freedesktop base directory rules name it. Started from a terminal the program
// keeps to its current folder and none of this applies.
#include <filesystem>

namespace ondrel {

// $XDG_DATA_HOME/ondrel, or $HOME/.local/share/ondrel when XDG_DATA_HOME is unset, empty or
// relative (the rules say a relative value is to be ignored). Empty when neither names an
// absolute folder. Either argument may be null, as getenv gives it.
std::filesystem::path userDataFolder(const char* xdgDataHome, const char* home);

// userDataFolder, made with its parents when missing. Empty when it cannot be named or made.
std::filesystem::path makeUserDataFolder(const char* xdgDataHome, const char* home);

}  // namespace ondrel

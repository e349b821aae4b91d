#pragma once
// What the result lists may hand to the system's handler. A page can put any text into the
// magnet column (a file path, a script address); the handler would open whatever it gets.
#include "text/text.h"

namespace ondrel {

// True when the text begins with "magnet:?", letter case ignored.
bool isMagnetLink(const Text& text);

// The most magnet links handed to the system's handler at once without asking the user first:
// each one may start a download.
inline constexpr int linksOpenedWithoutAsking = 10;

}  // namespace ondrel

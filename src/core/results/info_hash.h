#pragma once
// The info-hash a magnet link names, the one thing that says two rows from two sites are the
// same resource: the "xt=urn:btih:" value, in 40 hex digits or 32 base-32 letters, letter case
// ignored, percent-encoded or not. Given as 40 lower-case hex digits; nothing when the link
// names no such hash.
#include <optional>

#include "text/text.h"

namespace ondrel {

std::optional<Text> readInfoHash(std::string_view magnetLink);

}  // namespace ondrel

#pragma once
// Reading numbers out of a result cell as sites write them, on text that foldWidthAndCase has
// made half-width: "1,024", "1.37", "12". Shared by the size, file-count and date rules.
#include <cstdint>
#include <optional>
#include <vector>

#include "text/text.h"

namespace ondrel::cells {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a character takes at `at`: two for a lead byte that has a byte after it.
inline size_t characterLength(std::string_view text, size_t at) {
    return isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Where each digit run begins that stands on its own (not part of a number before it), in order;
// only at character boundaries, so a byte inside a double-byte character never counts.
std::vector<size_t> numberStarts(std::string_view text);

struct Number {
    double value = 0;
    bool integral = true;  // no fraction written
    size_t end = 0;        // the byte after the number
};

// The number at `at`: digits, with "," between groups of three, then at most one fraction
// after "." (or after "," when one or two digits follow). Nothing when no digit stands at `at`.
std::optional<Number> readNumber(std::string_view text, size_t at);

// The position at or after `at` past every space, tab, line end and no-break space.
size_t skipSpaces(std::string_view text, size_t at);

}  // namespace ondrel::cells

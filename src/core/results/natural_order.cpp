#include "results/natural_order.h"

#include <algorithm>
#include <utility>

#include "results/cell_numbers.h"

namespace ondrel {
namespace {

using cells::isDigit;

size_t digitRunEnd(std::string_view text, size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

// Two digit runs by the numbers they write: leading zeros do not count, a longer number is the
// larger one; equal numbers compare equal.
int compareNumbers(std::string_view a, std::string_view b) {
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareBytes(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The character at `at` and where the next begins; a run of spaces and line ends reads as one
// space, so a title over two lines sorts as it would on one.
std::pair<std::string_view, size_t> unitAt(std::string_view text, size_t at) {
    if (!isSpace(text[at])) {
        const size_t length = cells::characterLength(text, at);
        return {text.substr(at, length), at + length};
    }
    while (at < text.size() && isSpace(text[at])) ++at;
    return {" ", at};
}

}  // namespace

int compareNatural(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const size_t endA = digitRunEnd(a, i), endB = digitRunEnd(b, j);
            if (int order = compareNumbers(a.substr(i, endA - i), b.substr(j, endB - j))) return order;
            i = endA, j = endB;
            continue;
        }
        // Character by character: a trail byte is never read as a digit of its own.
        const auto [unitA, endA] = unitAt(a, i);
        const auto [unitB, endB] = unitAt(b, j);
        if (int order = compareBytes(unitA, unitB)) return order;
        i = endA, j = endB;
    }
    return (i < a.size()) - (j < b.size());
}

}  // namespace ondrel

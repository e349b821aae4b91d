#include "results/size_text.h"

#include <cmath>
#include <string_view>

#include "results/cell_numbers.h"
#include "text/width_fold.h"

namespace ondrel {
namespace {

struct Unit {
    std::string_view name;  // folded: ASCII in lower case
    int power;              // of 1024
};

// Longer names before the shorter ones they begin with.
constexpr Unit units[] = {
    {"bytes", 0}, {"byte", 0}, {"kib", 1}, {"kb", 1}, {"k", 1}, {"mib", 2}, {"mb", 2}, {"m", 2},
    {"gib", 3}, {"gb", 3}, {"g", 3}, {"tib", 4}, {"tb", 4}, {"t", 4}, {"pib", 5}, {"pb", 5}, {"b", 0},
    {"\xC7\xA7\xD5\xD7\xD7\xD6\xBD\xDA", 3},  // 千兆字节
    {"\xC7\xA7\xD5\xD7", 3},                  // 千兆
    {"\xC7\xA7\xD7\xD6\xBD\xDA", 1},          // 千字节
    {"\xD5\xD7\xD7\xD6\xBD\xDA", 2},          // 兆字节
    {"\xD5\xD7", 2},                          // 兆
    {"\xBC\xAA\xD7\xD6\xBD\xDA", 3},          // 吉字节
    {"\xBC\xAA", 3},                          // 吉
    {"\xCC\xAB\xD7\xD6\xBD\xDA", 4},          // 太字节
    {"\xD7\xD6\xBD\xDA", 0},                  // 字节
};

bool isAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }

// The unit written at `at`, if any. An ASCII unit must end its word: "700 mins" and "2 kbps"
// are no sizes.
std::optional<int> unitAt(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    for (const Unit& unit : units) {
        if (!rest.starts_with(unit.name)) continue;
        const bool ascii = !isLeadByte(static_cast<unsigned char>(unit.name[0]));
        if (ascii && unit.name.size() < rest.size() && isAsciiLetter(rest[unit.name.size()])) continue;
        return unit.power;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> bytes(double value, int power) {
    const double total = std::round(std::ldexp(value, 10 * power));
    // Beyond 2^63 bytes is no size a site means.
    if (!(total < std::ldexp(1.0, 63))) return std::nullopt;
    return std::uint64_t(total);
}

}  // namespace

std::optional<std::uint64_t> readSize(std::string_view cell) {
    const Text text = foldWidthAndCase(cell);
    for (size_t start : cells::numberStarts(text)) {
        const cells::Number number = *cells::readNumber(text, start);
        if (const std::optional<int> power = unitAt(text, cells::skipSpaces(text, number.end)))
            return bytes(number.value, *power);
    }
    // A whole number alone.
    const size_t first = cells::skipSpaces(text, 0);
    const std::optional<cells::Number> number = cells::readNumber(text, first);
    if (number && number->integral && cells::skipSpaces(text, number->end) == text.size()) return bytes(number->value, 0);
    return std::nullopt;
}

}  // namespace ondrel

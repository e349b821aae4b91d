#include "results/cell_numbers.h"

#include <algorithm>
#include <iterator>

namespace ondrel::cells {

std::vector<size_t> numberStarts(std::string_view text) {
    std::vector<size_t> starts;
    bool afterNumber = false;  // the character before is a digit, or a "." or "," right after one
    for (size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        const char c = text[i];
        if (isDigit(c) && !afterNumber) starts.push_back(i);
        afterNumber = isDigit(c) || (afterNumber && (c == '.' || c == ','));
    }
    return starts;
}

std::optional<Number> readNumber(std::string_view text, size_t at) {
    if (at >= text.size() || !isDigit(text[at])) return std::nullopt;
    Number number;
    auto digitsFrom = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && isDigit(text[end])) ++end;
        return end;
    };
    size_t end = digitsFrom(at);
    for (size_t k = at; k < end; ++k) number.value = number.value * 10 + (text[k] - '0');
    // A comma before exactly three digits groups thousands: "1,024".
    while (end < text.size() && text[end] == ',' && digitsFrom(end + 1) == end + 4) {
        for (size_t k = end + 1; k < end + 4; ++k) number.value = number.value * 10 + (text[k] - '0');
        end += 4;
    }
    // A point, or a comma before one or two digits as some sites write it ("1,5 GB"), starts
    // the fraction.
    const bool fractionMark = end + 1 < text.size() && (text[end] == '.' || text[end] == ',');
    if (fractionMark && isDigit(text[end + 1]) && (text[end] == '.' || digitsFrom(end + 1) <= end + 3)) {
        const size_t fractionEnd = digitsFrom(end + 1);
        double fraction = 0, scale = 1;
        for (size_t k = end + 1; k < fractionEnd; ++k, scale *= 10) fraction = fraction * 10 + (text[k] - '0');
        number.value += fraction / scale;
        number.integral = false;
        end = fractionEnd;
    }
    number.end = end;
    return number;
}

size_t skipSpaces(std::string_view text, size_t at) {
    // Pages put no-break spaces between a number and its unit, as the character or as the
    // entity, which stripping leaves as it is.
    static constexpr std::string_view wideSpaces[] = {"&nbsp;", "\x81\x30\x84\x32"};
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n') {
            ++at;
            continue;
        }
        const auto wide = std::find_if(std::begin(wideSpaces), std::end(wideSpaces),
                                       [&](std::string_view space) { return text.substr(at).starts_with(space); });
        if (wide == std::end(wideSpaces)) break;
        at += wide->size();
    }
    return at;
}

}  // namespace ondrel::cells

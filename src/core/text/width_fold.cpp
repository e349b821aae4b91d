#include "text/width_fold.h"

namespace ondrel {
namespace {

// In the program's code page the full-width forms of "!" .. "~" are the pairs 0xA3 0xA1 ..
// 0xA3 0xFE, in ASCII order, except two: 0xA3 0xA4 is the full-width yen sign and 0xA3 0xFE
// the full-width macron, which are not "$" and "~". The ideographic space is 0xA1 0xA1.
char halfWidthOf(unsigned char lead, unsigned char trail) {
    if (lead == 0xA1 && trail == 0xA1) return ' ';
    if (lead != 0xA3 || trail < 0xA1 || trail > 0xFD || trail == 0xA4) return 0;
    return char(trail - 0x80);
}

}  // namespace

Text foldWidthAndCase(std::string_view text) {
    Text out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (!isLeadByte(b) || i + 1 == text.size()) {
            out += lowerAscii(text[i]);
            continue;
        }
        if (const char half = halfWidthOf(b, static_cast<unsigned char>(text[i + 1]))) {
            out += lowerAscii(half);
        } else {
            out += text[i];
            out += text[i + 1];
        }
        ++i;
    }
    return out;
}

}  // namespace ondrel

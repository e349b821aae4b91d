/*
 * Turns a fetched page's bytes into the text that cutting works on: cut at the first NUL, every
 * line break made CRLF, then optionally converted by utf8ToGbk.
 */
#include "search/page_buffer.h"

#include <algorithm>
#include <cstring>

#include "text/codepage.h"

namespace ondrel {

namespace {

// The first `c` at or after `from`, or `end`.
const char* nextByte(const char* from, const char* end, char c) {
    const void* at = std::memchr(from, c, size_t(end - from));
    return at ? static_cast<const char*>(at) : end;
}

}  // namespace

Text withCrLfLineBreaks(std::string_view text) {
    Text out;
    out.reserve(text.size() + text.size() / 32);
    const char* const end = text.data() + text.size();
    const char* run = text.data();  // the bytes since the last line break, copied as they are
    const char* cr = nextByte(run, end, '\r');
    const char* lf = nextByte(run, end, '\n');
    for (;;) {
        const char* lineBreak = std::min(cr, lf);
        if (lineBreak == end) break;
        out.append(run, lineBreak);
        out.append("\r\n", 2);
        // A CR directly followed by LF is one break, so CR, LF and CRLF each become one CRLF:
        // a\nb\rc\r\nd becomes a\r\nb\r\nc\r\nd.
        run = lineBreak + (lineBreak == cr && cr + 1 < end && cr[1] == '\n' ? 2 : 1);
        // Each byte is searched for again only once the run has passed its last find, so the text
        // is scanned once.
        if (cr < run) cr = nextByte(run, end, '\r');
        if (lf < run) lf = nextByte(run, end, '\n');
    }
    out.append(run, end);
    return out;
}

Text pageText(std::string_view body, bool fromUtf8) {
    Text text = withCrLfLineBreaks(body.substr(0, body.find('\0')));
    return fromUtf8 ? utf8ToGbk(text) : text;
}

}  // namespace ondrel

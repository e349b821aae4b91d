/*
 * Pulls the BitTorrent info-hash out of a magnet link and gives it as 40 lower-case hex digits.
 * readInfoHash walks the query's parameters, keeps the "xt" ones and percent-decodes their values.
 * It passes the part after "urn:btih:" to fromHex first and then to fromBase32, and the first
 * parameter that either accepts wins.
 */
#include "results/info_hash.h"

#include <algorithm>

#include "app/magnet_link.h"

namespace ondrel {
namespace {

constexpr std::string_view btih = "urn:btih:";

int hexValue(char c) {
    c = lowerAscii(c);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "%3A" and the like as the bytes they stand for; a "%" without two hex digits stays.
Text percentDecoded(std::string_view text) {
    Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be hex and inside the text; "%4" at the end or "%zz" is copied as it
        // stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits just used; the loop's ++i steps past the last one.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<Text> fromHex(std::string_view digits) {
    if (digits.size() != 40 || !std::all_of(digits.begin(), digits.end(), [](char c) { return hexValue(c) >= 0; }))
        return std::nullopt;
    // Hex input is only lowered, so upper-case digits give the same key.
    return lowerAsciiText(digits);
}

// RFC 4648 base 32 without padding: 32 letters carry the 20 bytes of the hash.
std::optional<Text> fromBase32(std::string_view letters) {
    // 32 letters of 5 bits make 160 bits, exactly the 20 bytes of the hash, so no bits are left
    // over.
    if (letters.size() != 32) return std::nullopt;
    static constexpr char hex[] = "0123456789abcdef";
    Text out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : letters) {
        c = lowerAscii(c);
        int value = c >= 'a' && c <= 'z' ? c - 'a' : c >= '2' && c <= '7' ? c - '2' + 26 : -1;
        if (value < 0) return std::nullopt;
        // Only the low 13 bits ever matter: at most 7 unread bits plus the new 5, and each byte is
        // masked out of them.
        buffer = (buffer << 5) | unsigned(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            // Example: letters "b" then "a" give 1, then 32 with 10 bits; 2 bits stay, and 32 >> 2
            // = 8 becomes "08".
            const unsigned byte = (buffer >> bits) & 0xFF;
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::optional<Text> readInfoHash(std::string_view magnetLink) {
    if (!isMagnetLink(Text(magnetLink))) return std::nullopt;
    std::string_view query = magnetLink.substr(magnetLink.find('?') + 1);
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view parameter = query.substr(0, end);
        // The min leaves the view empty after the last parameter instead of stepping past its end.
        query.remove_prefix(std::min(end + 1, query.size()));
        // "xt", or "xt.1", "xt.2" when a link names several exact topics.
        const size_t equals = parameter.find('=');
        // The key is lowered, so "XT" and "xt" are treated alike.
        const Text key = lowerAsciiText(parameter.substr(0, std::min(equals, parameter.size())));
        // Parameters without "=" and every other key are skipped.
        if (equals == std::string_view::npos || (key != "xt" && !key.starts_with("xt."))) continue;
        const Text value = percentDecoded(parameter.substr(equals + 1));
        // The prefix is matched in any case; the hash after it keeps its case for the readers
        // below.
        if (!lowerAsciiText(value).starts_with(btih)) continue;
        const std::string_view hash = std::string_view(value).substr(btih.size());
        if (std::optional<Text> hex = fromHex(hash)) return hex;
        // A value in neither form does not end the search, because a later "xt" may still name a
        // hash.
        if (std::optional<Text> hex = fromBase32(hash)) return hex;
    }
    return std::nullopt;
}

}  // namespace ondrel

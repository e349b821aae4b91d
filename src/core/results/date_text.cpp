/*
 * Finds the first calendar date in a result cell and turns it into seconds since 1970-01-01 on the
 * site's own clock. The cell is folded for width and case first. Every number start is then tried
 * as a year-first form and a day-first form, and after that every word start is tried as a
 * month-name-first form. Each form reads its fields into a Civil and adds a time of day when one
 * follows. The date counts only if validDay accepts it, and secondsOf then converts it; a
 * candidate that fails moves the search on to the next start.
 */
#include "results/date_text.h"

#include <array>

#include "results/cell_numbers.h"
#include "text/width_fold.h"

namespace ondrel {
namespace {

using cells::isDigit;

// The year, month and day marks are byte strings in the folded text's double-byte code page, and
// take matches them byte for byte.
constexpr std::string_view yearMark = "\xC4\xEA";    // 年
constexpr std::string_view monthMark = "\xD4\xC2";   // 月
constexpr std::string_view dayMarks[] = {"\xC8\xD5", "\xBA\xC5"};  // 日, 号

// Fields as read, not yet checked; the time stays 0:00:00 when no valid time follows the date.
struct Civil {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1 to 12, since it indexes the table directly; validDay makes
// sure of that before calling.
int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[size_t(month - 1)];
}

bool validDay(const Civil& c) {
    // The month bounds come before daysInMonth in the && chain, so a month of 0 or 13 never
    // reaches the table. 2023-02-29 fails because 2023 is not a leap year and February has 28
    // days.
    return c.year >= 1900 && c.month >= 1 && c.month <= 12 && c.day >= 1 && c.day <= daysInMonth(c.year, c.month);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromEpoch(int year, int month, int day) {
    // Counting years from March puts the leap day at the end of each year, so January and February
    // belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // Rounds toward minus infinity for negative years, so yearOfEra always lands in 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Months are renumbered from March as 0; for January (month 1) this gives (153 * 10 + 2) / 5 =
    // 306 days before it.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Check with 1970-01-01: y = 1969, era = 4, yearOfEra = 369, dayOfYear = 306, dayOfEra =
    // 134685 + 92 - 3 + 306 = 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return std::int64_t(era) * 146097 + dayOfEra - 719468;
}

std::int64_t secondsOf(const Civil& c) {
    // The day count is 64-bit before it is multiplied by 86400, and the time of day is added on
    // top.
    return daysFromEpoch(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

// A run of `least` to `most` digits at `at` with no digit after it; `at` moves past it.
std::optional<int> digits(std::string_view text, size_t& at, size_t least, size_t most) {
    // The scan may step one digit past `most`, so a longer run is refused rather than cut short:
    // with most = 4, "20245" reaches five digits and gives nothing.
    size_t end = at;
    while (end < text.size() && isDigit(text[end]) && end - at <= most) ++end;
    if (end - at < least || end - at > most) return std::nullopt;
    int value = 0;
    for (size_t k = at; k < end; ++k) value = value * 10 + (text[k] - '0');
    // `at` moves only on success, so a failed read leaves the caller's position as it was.
    at = end;
    return value;
}

bool take(std::string_view text, size_t& at, std::string_view word) {
    // Matches bytes exactly; callers pass folded text, so an upper-case letter in the cell still
    // matches the lower-case words used here.
    if (!text.substr(at).starts_with(word)) return false;
    at += word.size();
    return true;
}

bool takeAny(std::string_view text, size_t& at, std::string_view bytes) {
    // Consumes one byte if it is any of `bytes`; at the end of the text it takes nothing.
    if (at >= text.size() || bytes.find(text[at]) == std::string_view::npos) return false;
    ++at;
    return true;
}

// "12:00" or "08:30:15" after the date, behind spaces or a "T"; a time that does not exist
// is left out and the date stands alone.
void readTime(std::string_view text, size_t at, Civil& c) {
    // Folding turns an ISO "T" into "t"; when it is there, no spaces are skipped. `at` is a copy,
    // so nothing read here moves the caller's position.
    if (!take(text, at, "t")) at = cells::skipSpaces(text, at);
    const std::optional<int> hour = digits(text, at, 1, 2);
    // An hour needs a colon after it; a lone number after the date is left unread.
    if (!hour || !take(text, at, ":")) return;
    const std::optional<int> minute = digits(text, at, 2, 2);
    if (!minute) return;
    std::optional<int> second = 0;
    // A colon with no two digits after it voids the whole time; with no second colon the seconds
    // stay 0.
    if (take(text, at, ":")) second = digits(text, at, 2, 2);
    // Any field out of range drops the time and the date keeps 0:00:00, so "2024-02-02 25:00"
    // reads as midnight. A trailing "Z" or offset is not read.
    if (!second || *hour > 23 || *minute > 59 || *second > 59) return;
    c.hour = *hour, c.minute = *minute, c.second = *second;
}

// "2024-02-02", "2024/2/2", "2024.2.2", "2024年2月2日".
std::optional<Civil> yearFirstAt(std::string_view text, size_t at) {
    Civil c;
    const std::optional<int> year = digits(text, at, 4, 4);
    if (!year) return std::nullopt;
    c.year = *year;
    // After the year mark, the month and day must end with their own marks, and no separator is
    // looked for.
    const bool chinese = take(text, at, yearMark);
    // The separator is noted before takeAny consumes it, so the one after the month must be the
    // same: "2024-02/02" is refused.
    const char separator = chinese || at >= text.size() ? 0 : text[at];
    if (!chinese && !takeAny(text, at, "-/.")) return std::nullopt;
    const std::optional<int> month = digits(text, at, 1, 2);
    if (!month || !(chinese ? take(text, at, monthMark) : take(text, at, std::string_view(&separator, 1))))
        return std::nullopt;
    const std::optional<int> day = digits(text, at, 1, 2);
    if (!day) return std::nullopt;
    // Either day mark may follow, or none; the result of take is not needed.
    if (chinese) take(text, at, dayMarks[0]) || take(text, at, dayMarks[1]);
    // Month and day are not range-checked here; readDate leaves that to validDay.
    c.month = *month, c.day = *day;
    readTime(text, at, c);
    return c;
}

// A month's English name or its first three letters at `at`, and a "." after it.
std::optional<int> monthNameAt(std::string_view text, size_t& at) {
    static constexpr std::string_view names[] = {"january", "february", "march",     "april",   "may",      "june",
                                                 "july",    "august",   "september", "october", "november", "december"};
    // Only ASCII lower-case letters are read, so the word ends at a digit, dot, space or
    // double-byte character.
    size_t end = at;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    const std::string_view word = text.substr(at, end - at);
    for (int m = 0; m < 12; ++m) {
        // The whole word must begin a name and be at least three letters long: "feb", "febr" and
        // "february" all give 2, while "ma" gives nothing and "mayo" fits no name.
        if (word.size() >= 3 && names[m].starts_with(word)) {
            at = end;
            // The dot after an abbreviation is optional.
            take(text, at, ".");
            return m + 1;
        }
    }
    return std::nullopt;
}

// The year that ends the English forms, behind spaces, and the time after it.
std::optional<Civil> withYearAndTime(std::string_view text, size_t at, int month, int day) {
    // Spaces before the year are skipped, the year must be exactly four digits, and readTime then
    // looks for a time after it.
    at = cells::skipSpaces(text, at);
    const std::optional<int> year = digits(text, at, 4, 4);
    if (!year) return std::nullopt;
    Civil c;
    c.year = *year, c.month = month, c.day = day;
    readTime(text, at, c);
    return c;
}

// "2 Feb 2024", "02-Feb-2024".
std::optional<Civil> dayFirstAt(std::string_view text, size_t at) {
    const std::optional<int> day = digits(text, at, 1, 2);
    // A four-digit run fails here, so a year start such as "2024-02-02" is left to yearFirstAt.
    if (!day || !takeAny(text, at, " -")) return std::nullopt;
    const std::optional<int> month = monthNameAt(text, at);
    // A comma is accepted as well between the month and the year.
    if (!month || !takeAny(text, at, " -,")) return std::nullopt;
    return withYearAndTime(text, at, *month, *day);
}

// "Feb 2, 2024", "February 2nd 2024".
std::optional<Civil> monthFirstAt(std::string_view text, size_t at) {
    const std::optional<int> month = monthNameAt(text, at);
    if (!month) return std::nullopt;
    at = cells::skipSpaces(text, at);
    const std::optional<int> day = digits(text, at, 1, 2);
    if (!day) return std::nullopt;
    // The ordinal suffixes are optional, and at most one is taken.
    for (std::string_view suffix : {"st", "nd", "rd", "th"})
        if (take(text, at, suffix)) break;
    take(text, at, ",");
    return withYearAndTime(text, at, *month, *day);
}

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::optional<std::int64_t> readDate(std::string_view cell) {
    const Text text = foldWidthAndCase(cell);
    // Starts are tried in the order cells::numberStarts lists them, with the year-first form
    // before the day-first form at each. A date that parses but does not exist only moves the
    // search on: in "2023-02-29 2024-01-01" the second date is returned.
    for (size_t start : cells::numberStarts(text)) {
        for (auto form : {yearFirstAt, dayFirstAt}) {
            const std::optional<Civil> c = form(text, start);
            if (c && validDay(*c)) return secondsOf(*c);
        }
    }
    bool afterLetter = false;
    // Stepping by characterLength keeps the trail byte of a double-byte character from being read
    // as a letter.
    for (size_t i = 0; i < text.size(); i += cells::characterLength(text, i)) {
        // Only a letter that starts a word is tried as a month name, so the "feb" inside "prefeb
        // 2, 2024" is never tried.
        if (isLetter(text[i]) && !afterLetter) {
            const std::optional<Civil> c = monthFirstAt(text, i);
            if (c && validDay(*c)) return secondsOf(*c);
        }
        // A double-byte character's lead byte is not a letter, so a month name right after one is
        // still tried.
        afterLetter = isLetter(text[i]);
    }
    return std::nullopt;
}

}  // namespace ondrel

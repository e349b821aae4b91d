/*
 * Reads a result row's cells once into the keys that sorting and grouping use, and orders two rows
 * by one column. Title order comes from compareNatural on the folded title. Size, file count and
 * date go through compareReadable, which puts unreadable cells last in both directions.
 */
#include "results/result_keys.h"

#include "results/cell_numbers.h"
#include "results/date_text.h"
#include "results/info_hash.h"
#include "results/natural_order.h"
#include "results/size_text.h"
#include "text/width_fold.h"

namespace ondrel {
namespace {

// The file count: the first whole number in the cell ("12", "1,024", "12个文件").
std::optional<std::uint64_t> readCount(std::string_view cell) {
    const Text text = foldWidthAndCase(cell);
    const std::vector<size_t> starts = cells::numberStarts(text);
    if (starts.empty()) return std::nullopt;
    // A position that numberStarts lists is taken to hold a number, so the read is used directly.
    const cells::Number number = *cells::readNumber(text, starts.front());
    // A fraction is no count. The bound keeps the cast inside 64 bits, and !(x < 9e18) also turns
    // away a NaN.
    if (!number.integral || !(number.value < 9e18)) return std::nullopt;
    return std::uint64_t(number.value);
}

// -1, 0 or 1 as `a` is shown before, with or after `b`; a missing value goes last.
template <typename T>
int compareReadable(const std::optional<T>& a, const std::optional<T>& b, bool descending) {
    // A missing `a` gives 1 and a missing `b` gives -1 whatever the direction; two missing values
    // are equal.
    if (!a || !b) return int(!a) - int(!b);
    if (*a == *b) return 0;
    // Example: descending with a = 5 and b = 3: (5 < 3) is false, which differs from true, so `a`
    // comes first.
    return (*a < *b) != descending ? -1 : 1;
}

}  // namespace

ResultKeys readResultKeys(const ResultRow& row) {
    return {foldWidthAndCase(row.title), readSize(row.size), readCount(row.fileCount), readDate(row.date),
            readInfoHash(row.magnetLink)};
}

bool shownBefore(const ResultKeys& a, const ResultKeys& b, SortColumn column, bool descending) {
    switch (column) {
    case SortColumn::title: {
        const int order = compareNatural(a.title, b.title);
        // Equal titles give false in either direction, so a stable sort keeps their arrival order.
        return descending ? order > 0 : order < 0;
    }
    case SortColumn::size: return compareReadable(a.size, b.size, descending) < 0;
    case SortColumn::fileCount: return compareReadable(a.fileCount, b.fileCount, descending) < 0;
    case SortColumn::date: return compareReadable(a.date, b.date, descending) < 0;
    }
    // Reached only for a value outside the four columns.
    return false;
}

}  // namespace ondrel

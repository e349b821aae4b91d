#pragma once
// What a result list sorts, filters and groups its rows by, read once from a row's cells, and
// the order of two rows by one column. The rules themselves are the size, date, info-hash,
// filter and natural-order ones beside this file.
#include <cstdint>
#include <optional>

#include "app/result_lists.h"
#include "text/text.h"

namespace ondrel {

struct ResultKeys {
    Text title;  // folded by foldWidthAndCase: what the filter and the title order read
    std::optional<std::uint64_t> size;
    std::optional<std::uint64_t> fileCount;
    std::optional<std::int64_t> date;
    std::optional<Text> infoHash;
};

ResultKeys readResultKeys(const ResultRow& row);

// The columns a list sorts by, numbered as the row's cells are.
enum class SortColumn { title = 0, size = 1, fileCount = 2, date = 3 };

// Whether `a` is shown before `b` when the list is sorted by `column`, ascending or not. A cell
// that cannot be read is shown after every readable one, in either direction; rows that
// compare equal keep the order in which they arrived (the caller sorts stably).
bool shownBefore(const ResultKeys& a, const ResultKeys& b, SortColumn column, bool descending);

}  // namespace ondrel

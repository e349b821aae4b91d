#pragma once
// The time a site writes for a resource, as seconds from 1970-01-01 00:00 on the site's own
// clock (no time zone is read): "2024-02-02", "2024/2/2 12:00", "2024.02.02 08:30:15",
// "2024-02-02T12:00:00Z", "2024年2月2日", "2024年2月2日 12:00", "2 Feb 2024", "Feb 2, 2024",
// with full-width digits too. The first such date in the cell counts; a date that does not
// exist (2023-02-29, month 13) is none. Nothing when the cell holds no date ("3天前", "-", "").
#include <cstdint>
#include <optional>

#include "text/text.h"

namespace ondrel {

std::optional<std::int64_t> readDate(std::string_view cell);

}  // namespace ondrel

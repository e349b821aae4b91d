#pragma once
// The size a site writes for a resource, in bytes: "1.5GB", "1.5 GB", "700 MB", "700M",
// "1,024 KB", "1,5 GB", "1.2 GiB", "3.5千兆", "700兆字节", full-width digits and letters too. The first
// number followed by a unit counts; a cell that is a whole number alone is a count of bytes.
// Units step by 1024, the binary and decimal names alike, as sites use them. Nothing when the
// cell holds no such size ("未知", "-", "").
#include <cstdint>
#include <optional>

#include "text/text.h"

namespace ondrel {

std::optional<std::uint64_t> readSize(std::string_view cell);

}  // namespace ondrel

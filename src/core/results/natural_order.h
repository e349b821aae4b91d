#pragma once
// Titles in the order a person expects: a run of digits compares as the number it writes, so
// "第2集" comes before "第10集" and "S01E9" before "S01E10"; everything else compares character
// by character, by its bytes (for the common Chinese characters the code page's order is their
// reading's order), and a run of spaces and line ends as one space. Works on text as foldWidthAndCase gives it, so case and width do not matter.
#include "text/text.h"

namespace ondrel {

// < 0 when `a` comes first, 0 when neither does, > 0 when `b` does.
int compareNatural(std::string_view a, std::string_view b);

}  // namespace ondrel

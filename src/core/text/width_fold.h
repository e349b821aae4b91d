#pragma once
// One form for texts that a person reads as the same: full-width ASCII forms become their
// half-width letters, digits and signs, the ideographic space becomes a space, and the 26
// ASCII letters fold to lower case. What matches a typed word, or reads a number out of a
// cell, works on this form.
#include "text/text.h"

namespace ondrel {

Text foldWidthAndCase(std::string_view text);

}  // namespace ondrel

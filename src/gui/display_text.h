#pragma once
// How a cell's text is shown in a one-line row.
#include <QString>

// The text with every line break (CR, LF or a run of them) shown as one space, so that a value
// over several lines shows all of them in its cell; the value itself keeps its line breaks.
QString oneLineForDisplay(const QString& text);

/*
 * Joins a value's lines for a one-line cell and returns text without CR or LF unchanged.
 */
#include "display_text.h"

#include <QRegularExpression>

QString oneLineForDisplay(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) return text;
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(lineBreaks, QStringLiteral(" "));
}

/*
 * Satisfies QSyntaxHighlighter's pure virtual highlightBlock with an empty body, leaving
 * subclasses only formatRanges to implement.
 */
#include "media/textdocument/textedithighligher.h"

namespace Orbel::UIUtil {

TextEditHighligher::TextEditHighligher(QObject* parent)
    : QSyntaxHighlighter(parent)
{
}

void TextEditHighligher::highlightBlock(const QString&)
{
}

} // namespace Orbel::UIUtil

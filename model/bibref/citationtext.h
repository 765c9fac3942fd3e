// Text operations on citations and reference-list entries: filling the
// %name% placeholders of a style macro, tidying what empty fields leave
// behind, and finding the citation links that stand together in a text.
#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Orbel::BibRefLib {

// Removes empty quotes, brackets and i, b, p elements, doubled full stops
// (not ellipses, nor a pair within the last three characters) and white
// space before , ; ) } ], until nothing changes; then simplifies.
QString cleanCitationText(const QString& text);

// Fills every %name% with the value. With an empty value the placeholder
// goes, together with one punctuation mark right after it, and the text is
// cleaned. A text without the placeholder comes back unchanged.
QString replacePlaceholder(const QString& text, const QString& name, const QString& value);

// Citation links of one HTML text that stand next to each other in its
// visible text: each group holds the HTML of its a elements in text order and
// tells whether it stands inside brackets. Every anchor lands in exactly one
// group, except that an anchor without "/a>" yields no groups at all; when a
// visible text cannot be found, each anchor forms its own bracketed group.
using CitationAnchorGroup = QPair<QStringList, bool>;
QList<CitationAnchorGroup> groupCitationAnchors(const QString& html, const QString& plainText,
                                                const QList<QChar>& separators,
                                                const QList<QPair<QChar, QChar>>& bracketPairs);

} // namespace Orbel::BibRefLib

// The titles of the text elements of a document file, from which the
// spelling checker builds a word list.
#pragma once

#include <QStringList>
#include <QtGlobal>

class QString;

namespace Orbel::RibbonLib {

// Larger document files are not read at all.
inline constexpr qint64 MaxTextTitlesFileBytes = qint64(64) * 1024 * 1024;

// The "title" attribute of every "Text" element in document order (empty for
// an element without one). Empty for a missing, unreadable, oversized (one
// warning naming the file) or unparsable file.
QStringList readTextElementTitles(const QString& filePath);

} // namespace Orbel::RibbonLib

#include "core/util/wordcount.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>

namespace Orbel::Util {

namespace {

// Whether text[from, to) holds a letter or a digit; punctuation, spaces and
// symbols between words form pieces of their own and are not counted.
bool holdsLetterOrNumber(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        if (QChar::isLetterOrNumber(code))
            return true;
    }
    return false;
}

} // namespace

int countWords(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (holdsLetterOrNumber(text, start, end))
            ++count;
        start = end;
    }
    return count;
}

} // namespace Orbel::Util

/*
 * Gives the XML text tests their tools: one shape written out to a string, a string read back into
 * a DOM element, and a slow reference check of characters with byte pieces to feed it. The
 * reference check judges bytes below 0x80 by itself and asks XMLTokeniser for the length of each
 * longer sequence.
 */
#include "tests/format/helper_xmltext.h"

#include "format/xmlstreamshapecontentwriter.h"
#include "format/xmltokeniser.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace Orbel::Test {

QString shapeElement(Orbel::ShapeLib::Shape* shape)
{
    QString text;
    QXmlStreamWriter writer(&text);
    Orbel::Persistence::XMLStreamShapeContentWriter::writeShape(&writer, shape);
    return text;
}

QDomElement parsed(const QString& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return QDomElement();
    return document.documentElement();
}

bool plainCharactersOneByOne(const QByteArray& text)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\n' && c != '\t')
                return false;
            ++i;
            continue;
        }
        const qsizetype length = Persistence::XMLTokeniser::utf8SequenceLength(data + i, size - i);
        // The length test comes first, so the two bytes after EF are looked at only once the
        // sequence is accepted. EF BF BE and EF BF BF are U+FFFE and U+FFFF, well-formed but
        // barred from XML.
        if (length == 0 || (c == 0xEF && data[i + 1] == 0xBF && data[i + 2] >= 0xBE))
            return false;
        i += length;
    }
    return true;
}

QList<QByteArray> characterPieces()
{
    QList<QByteArray> pieces;
    for (int byte = 0; byte < 256; ++byte)
        pieces.append(QByteArray(1, char(byte)));
    pieces << "\xC3\xA9" << "\xE6\x97\xA5" << "\xF0\x9F\x92\xA1" << "\xEF\xBF\xBD" << "\xEF\xBF\xBE"
           << "\xEF\xBF\xBF" << "\xC0\xAF" << "\xED\xA0\x80" << "\xF4\x90\x80\x80" << "\xE6\x97";
    return pieces;
}

} // namespace Orbel::Test

#include "format/xmldocversionreader.h"

#include "core/util/exception.h"
#include "format/xmltokeniser.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QIODevice>
#include <QtCore5Compat/QXmlAttributes>
#include <QtCore5Compat/QXmlDefaultHandler>
#include <QtCore5Compat/QXmlInputSource>
#include <QtCore5Compat/QXmlParseException>
#include <QtCore5Compat/QXmlSimpleReader>

#include <cstring>
#include <optional>

namespace Orbel::Persistence {

// Keeps the version of every "Orbel" element met; the parse never stops here.
class XMLDocVersionParser : public QXmlDefaultHandler
{
public:
    bool startElement(const QString& namespaceUri, const QString& localName, const QString& qualifiedName,
                      const QXmlAttributes& attributes) override
    {
        Q_UNUSED(namespaceUri)
        Q_UNUSED(localName)
        if (qualifiedName == QLatin1String("Orbel")) {
            for (int i = 0; i < attributes.count(); ++i) {
                if (attributes.qName(i) == QLatin1String("version"))
                    version.parse(attributes.value(i));
            }
        }
        return true;
    }

    Util::VersionId version;
};

// Records the first fatal error and stops the parse. Nothing is thrown from
// here: an exception must not unwind through Qt's parser.
class XMLDocVersionHandler : public QXmlDefaultHandler
{
public:
    bool fatalError(const QXmlParseException& exception) override
    {
        record(exception.lineNumber(), exception.columnNumber(), exception.message());
        return false;
    }

    void record(qint64 line, qint64 column, const QString& message)
    {
        if (!failure)
            failure = XMLDocVersionReader::tr("Fatal error on line %1 column %2 '%3'")
                          .arg(line)
                          .arg(column)
                          .arg(message);
    }

    std::optional<QString> failure;
};

namespace {

// Qt's SAX reader turns malformed UTF-8 into replacement characters without
// a word, which would pass a damaged file as well-formed.
bool isUtf8Input(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    // A byte-order mark or the zero bytes of a wider encoding: Qt decodes it.
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") || bytes.left(4).contains('\0'))
        return false;
    if (!bytes.startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>");
    const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
    qsizetype i = declaration.indexOf("encoding");
    if (i < 0)
        return true;
    i += 8;
    while (i < declaration.size() && (declaration.at(i) == ' ' || declaration.at(i) == '='))
        ++i;
    if (i >= declaration.size() || (declaration.at(i) != '"' && declaration.at(i) != '\''))
        return true;
    const qsizetype close = declaration.indexOf(declaration.at(i), i + 1);
    const QByteArray name = declaration.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
    return name == "utf-8" || name == "utf8";
}

// The offset of the first byte that does not belong to well-formed UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF), or -1.
qsizetype firstMalformedUtf8(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // A file is mostly ASCII: eight bytes at a time while no high bit is set.
        while (size - i >= 8) {
            quint64 word = 0;
            std::memcpy(&word, data + i, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = XMLTokeniser::utf8SequenceLength(data + i, size - i);
        if (length == 0)
            return i;
        i += length;
    }
    return -1;
}

} // namespace

Util::VersionId XMLDocVersionReader::versionOf(const QDomDocument& document)
{
    // As the pass over the text keeps it: every "Orbel" element in document
    // order, the last "version" read winning; the numbers only.
    Util::VersionId found;
    const QDomNodeList elements = document.elementsByTagName(QStringLiteral("Orbel"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        if (element.hasAttribute(QStringLiteral("version")))
            found.parse(element.attribute(QStringLiteral("version")));
    }
    Util::VersionId version;
    version.setMajor(found.major());
    version.setMinor(found.minor());
    version.setPatch(found.patch());
    return version;
}

bool XMLDocVersionReader::declaresUtf8(const QByteArray& bytes)
{
    return isUtf8Input(bytes);
}

bool XMLDocVersionReader::hasMalformedUtf8(const QByteArray& bytes)
{
    return isUtf8Input(bytes) && firstMalformedUtf8(bytes) >= 0;
}

XMLDocVersionReader::XMLDocVersionReader() = default;

XMLDocVersionReader::~XMLDocVersionReader() = default;

void XMLDocVersionReader::read(QIODevice* device)
{
    const QString failed = tr("Failed to parse file.");
    if (!device)
        throw Util::Exception(failed);

    const QByteArray bytes = device->readAll();
    XMLDocVersionParser parser;
    XMLDocVersionHandler handler;
    bool parsed = false;
    const qsizetype malformed = isUtf8Input(bytes) ? firstMalformedUtf8(bytes) : -1;
    if (malformed >= 0) {
        // Line and column of the bad byte; the text before it is valid UTF-8,
        // so its characters are the bytes that do not continue a sequence.
        const QByteArray before = bytes.left(malformed);
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        qint64 column = 1;
        for (qsizetype i = lineStart; i < before.size(); ++i) {
            if ((static_cast<unsigned char>(before.at(i)) & 0xC0) != 0x80)
                ++column;
        }
        handler.record(before.count('\n') + 1, column, QStringLiteral("invalid UTF-8 sequence"));
    } else {
        QXmlInputSource source;
        source.setData(bytes);
        QXmlSimpleReader reader;
        reader.setContentHandler(&parser);
        reader.setLexicalHandler(&parser);
        reader.setErrorHandler(&handler);
        parsed = reader.parse(&source, false);
    }

    if (handler.failure)
        throw Util::Exception(Util::Exception(*handler.failure), failed);
    if (!parsed)
        throw Util::Exception(failed);

    // The numbers only: the reader's count of parts stays its own.
    version.setMajor(parser.version.major());
    version.setMinor(parser.version.minor());
    version.setPatch(parser.version.patch());
}

} // namespace Orbel::Persistence

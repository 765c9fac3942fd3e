#include "core/uiutil/binarytext.h"

#include "core/uiutil/handedbytes.h"
#include "core/uiutil/inflate.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMetaType>
#include <QtEndian>
#include <QSize>
#include <QVariant>

#include <array>
#include <new>
#include <optional>

namespace Orbel::UIUtil {

namespace {

// "#" and up to two hexadecimal digits; anything else reads as 0.
char hexByte(QStringView part)
{
    int value = 0;
    if (!part.startsWith(QLatin1Char('#')))
        return 0;
    for (qsizetype i = 1; i < part.size() && i <= 2; ++i) {
        const int digit = hexDigitValue(part.at(i).unicode());
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return char(value);
}

// Base-36 digits; characters below '0' or above 127 are skipped, so line
// feeds and signs do no harm. Only the value modulo 256 matters, and
// unsigned wrap-around keeps it.
char base36Byte(QStringView part)
{
    quint32 value = 0;
    for (const QChar c : part) {
        const char16_t code = c.unicode();
        if (code < u'0' || code > 127)
            continue;
        const quint32 digit = code < u'a' ? code - u'0' : code - (u'a' - 10);
        value = value * 36 + digit;
    }
    return char(value & 0xff);
}

// The six-bit value of each ASCII character of the Base64 alphabet, -1 for
// every other character.
constexpr std::array<qint8, 128> base64Values = [] {
    std::array<qint8, 128> values {};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values[std::size_t('A' + i)] = qint8(i);
        values[std::size_t('a' + i)] = qint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values[std::size_t('0' + i)] = qint8(52 + i);
    values[std::size_t('+')] = 62;
    values[std::size_t('/')] = 63;
    return values;
}();

// The bytes QByteArray::fromBase64() gives for the text's Latin-1 form:
// every character outside the alphabet ("=", line ends, anything above
// ASCII) is passed over and the others decoded as one run of six-bit
// groups, whose last incomplete byte is dropped. Qt's decoder tests each
// character against the ranges in turn; here four characters in a row
// that all belong to the alphabet become three bytes at once, which is
// how a stored picture is written throughout.
QByteArray base64Decoded(QStringView text)
{
    const char16_t* const input = text.utf16();
    const qsizetype size = text.size();
    QByteArray bytes(size / 4 * 3 + size % 4, Qt::Uninitialized);
    char* const start = bytes.data();
    char* out = start;
    const auto value = [](char16_t c) { return c < 128 ? int(base64Values[c]) : -1; };
    quint32 pending = 0;
    int bits = 0;
    qsizetype i = 0;
    while (i < size) {
        // Only while no bits wait: after any four characters of the
        // alphabet none do again.
        if (bits == 0 && size - i >= 4) {
            const int a = value(input[i]);
            const int b = value(input[i + 1]);
            const int c = value(input[i + 2]);
            const int d = value(input[i + 3]);
            if ((a | b | c | d) >= 0) {
                const quint32 group = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
                out[0] = char(group >> 16);
                out[1] = char(group >> 8);
                out[2] = char(group);
                out += 3;
                i += 4;
                continue;
            }
        }
        const int v = value(input[i++]);
        if (v < 0)
            continue;
        pending = pending << 6 | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out++ = char(pending >> bits);
            pending &= (1u << bits) - 1;
        }
    }
    bytes.truncate(out - start);
    return bytes;
}

} // namespace

namespace {

// Pictures inside documents and settings come from untrusted files: a header
// may claim any size, so the size is checked before anything is decoded, and
// again after decoding for formats whose header does not tell it.
// QImageReader's own allocation limit stays on behind this.
bool withinImageLimits(const QSize& size)
{
    return size.width() <= maxImageSide && size.height() <= maxImageSide
        && qint64(size.width()) * size.height() <= maxImagePixels;
}

} // namespace

QImage imageFromBytes(QByteArray bytes, const QString& format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    const QSize declared = reader.size();
    if (declared.isValid() && !withinImageLimits(declared))
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || !withinImageLimits(image.size()))
        return QImage();
    return image;
}

bool imageBytesMayDecode(QByteArray bytes, const QString& format)
{
    if (bytes.isEmpty())
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    const QSize declared = reader.size();
    if (declared.isValid() && !withinImageLimits(declared))
        return false;
    return reader.canRead();
}

QSize imageSizeFromHeader(QByteArray bytes, const QString& format)
{
    if (bytes.isEmpty())
        return QSize();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format.toLatin1());
    const QSize declared = reader.size();
    if (declared.isEmpty() || !withinImageLimits(declared))
        return QSize();
    return declared;
}

QString byteArrayToCompressedBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(qCompress(bytes, -1).toBase64());
}

QByteArray compressedBase64ToByteArray(const QString& text)
{
    if (const std::optional<QByteArray> handed = HandedBytes::lookUp(text))
        return handed->size() <= maxPayloadSize ? *handed : QByteArray();
    return uncompressPayload(base64Decoded(text));
}

QString bytesToBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray base64ToBytes(const QString& text)
{
    return base64Decoded(text);
}

QString byteArrayToString(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(uchar(bytes.at(i)), 36);
        if (i > 0 && i % 40 == 0)
            text += QLatin1Char('\n');
    }
    return text;
}

QByteArray stringToByteArray(const QString& text)
{
    QByteArray bytes;
    if (text.isEmpty())
        return bytes;
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return bytes;
    bytes.reserve(parts.size());
    const bool hex = parts.first().startsWith(QLatin1Char('#'));
    for (const QStringView part : parts)
        bytes.append(hex ? hexByte(part) : base36Byte(part));
    return bytes;
}

void imageToByteArray(const QImage& image, const QString& format, QByteArray* bytes, int quality)
{
    if (!bytes || image.isNull())
        return;
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    writer.setQuality(quality);
    if (writer.write(image))
        *bytes = written;
}

QString imageToCompressedBase64(const QImage* image, const QString& format, int quality)
{
    if (!image || image->isNull())
        return QString();
    QByteArray bytes;
    imageToByteArray(*image, format, &bytes, quality);
    return byteArrayToCompressedBase64(bytes);
}

QImage imageFromCompressedBase64(const QString& text, const QString& format)
{
    return imageFromBytes(compressedBase64ToByteArray(text), format);
}

QString imageToBase64(const QImage* image, const QString& format)
{
    if (!image)
        return QString();
    QByteArray bytes;
    imageToByteArray(*image, format, &bytes);
    return bytesToBase64(bytes);
}

QImage imageFromBase64(const QString& text, const QString& format)
{
    return imageFromBytes(base64ToBytes(text), format);
}

QString imageToString(const QImage* image, const QString& format)
{
    if (!image || image->isNull())
        return QString();
    QByteArray bytes;
    imageToByteArray(*image, format, &bytes);
    if (format.toUpper() == QLatin1String("XPM"))
        return QString::fromUtf8(bytes);
    return byteArrayToString(bytes);
}

QImage stringToImage(const QString& text, const QString& format)
{
    if (text.isEmpty())
        return QImage();
    const QByteArray bytes =
        format == QLatin1String("XPM") ? text.toLatin1() : stringToByteArray(text);
    return imageFromBytes(bytes, format);
}

// Stored values are read by later versions of the program: the stream form
// is pinned, not whatever the Qt in use writes by default.
constexpr QDataStream::Version variantStreamVersion = QDataStream::Qt_6_4;

QString variantToString(const QVariant& value)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(variantStreamVersion);
        value.save(stream);
    }
    return byteArrayToString(bytes);
}

namespace {

// Qt reserves room for a stored list's element count before it reads a single
// element, so a forged count asks for gigabytes. Every element takes at least
// a few bytes of the stream: a count beyond what the bytes can hold is forged.
bool listCountFits(const QByteArray& bytes, QMetaType type)
{
    qsizetype smallestElement = 0;
    switch (type.id()) {
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        smallestElement = 4; // the length of an empty string
        break;
    case QMetaType::QPolygon:
        smallestElement = 8;
        break;
    case QMetaType::QPolygonF:
        smallestElement = 16;
        break;
    default:
        return true;
    }
    // type id (4), null flag (1), count (4)
    constexpr qsizetype countAt = 5;
    if (bytes.size() < countAt + 4)
        return false;
    const quint32 count = qFromBigEndian<quint32>(bytes.constData() + countAt);
    return qsizetype(count) <= (bytes.size() - countAt - 4) / smallestElement;
}

} // namespace

QVariant stringToVariant(const QString& text, QMetaType expected)
{
    switch (expected.id()) {
    case QMetaType::UnknownType:
    case QMetaType::QBitArray:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantPair:
        return QVariant();
    default:
        // Only built-in types: a user type's stream operator is not ours to trust.
        if (expected.id() >= QMetaType::User)
            return QVariant();
    }
    const QByteArray bytes = stringToByteArray(text);
    // The stream starts with the value's type id; check it before Qt reads
    // the rest as that type.
    if (bytes.size() < 4 || qFromBigEndian<quint32>(bytes.constData()) != quint32(expected.id()))
        return QVariant();
    if (!listCountFits(bytes, expected))
        return QVariant();
    QDataStream stream(bytes);
    stream.setVersion(variantStreamVersion);
    QVariant value;
    try {
        value.load(stream);
    } catch (const std::bad_alloc&) {
        // A forged element count must not end the program.
        return QVariant();
    }
    // Damaged data would leave a partly read value.
    if (stream.status() != QDataStream::Ok || value.metaType() != expected)
        return QVariant();
    return value;
}

QVariant stringToVariant(const QString& text)
{
    const QByteArray bytes = stringToByteArray(text);
    if (bytes.size() < 4)
        return QVariant();
    const quint32 typeId = qFromBigEndian<quint32>(bytes.constData());
    if (typeId >= quint32(QMetaType::User))
        return QVariant();
    return stringToVariant(text, QMetaType(int(typeId)));
}

QString variantTypeName(const QVariant& value)
{
    if (!value.metaType().isValid())
        return QString();
    QString name = QString::fromLatin1(value.metaType().name());
    if (name.startsWith(QLatin1Char('Q')))
        name.remove(0, 1);
    else if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

int metaTypeIdFromName(const QString& name)
{
    QMetaType type = QMetaType::fromName(name.toLower().toLatin1());
    if (!type.isValid())
        type = QMetaType::fromName(QByteArray("Q") + name.toLatin1());
    return type.isValid() ? type.id() : 0;
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace Orbel::UIUtil

// Text forms of binary data inside XML and settings: z64 (qCompress stream in
// Base64), plain Base64 and the older byte list (base-36 numbers separated by
// ","), and the image and variant conversions built on them.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

class QImage;
class QSize;
class QVariant;

namespace Orbel::UIUtil {

// The value of a hexadecimal digit (either letter case), or -1.
int hexDigitValue(QChar c);

QString byteArrayToCompressedBase64(const QByteArray& bytes);
// The empty array for a damaged, truncated or oversized payload (see
// uncompressPayload). A text handed over in place of the payload
// (HandedBytes) gives the handed bytes.
QByteArray compressedBase64ToByteArray(const QString& text);

QString bytesToBase64(const QByteArray& bytes);
QByteArray base64ToBytes(const QString& text);

// Base-36 values separated by ",", a line feed after every 40th value.
QString byteArrayToString(const QByteArray& bytes);
// Also reads the "#hh" hexadecimal variant.
QByteArray stringToByteArray(const QString& text);

// The format is an image format name such as "PNG", "JPEG" or "XPM".
// Readers give a null image for a picture wider or taller than maxImageSide
// pixels or of more than maxImagePixels, refused from its header before
// decoding.
inline constexpr int maxImageSide = 16384;
inline constexpr qint64 maxImagePixels = qint64(64) * 1024 * 1024;
// The one reader behind every stored picture; empty format lets Qt guess.
QImage imageFromBytes(QByteArray bytes, const QString& format);
// Whether imageFromBytes may give a picture for bytes, told from the header
// alone: false when no reader knows them or their declared size is refused.
// A true answer still decodes to nothing when the data past the header is
// damaged.
bool imageBytesMayDecode(QByteArray bytes, const QString& format);
// The size imageFromBytes would give bytes, told from the header alone;
// invalid when the header does not tell it or tells a refused size. As with
// imageBytesMayDecode, data damaged past the header still decodes to
// nothing.
QSize imageSizeFromHeader(QByteArray bytes, const QString& format);
// Leaves bytes unchanged for a null image or when writing fails. A quality
// of -1 keeps the format's default; for PNG a higher quality compresses less.
void imageToByteArray(const QImage& image, const QString& format, QByteArray* bytes, int quality = -1);
QString imageToCompressedBase64(const QImage* image, const QString& format, int quality = -1);
QImage imageFromCompressedBase64(const QString& text, const QString& format);
QString imageToBase64(const QImage* image, const QString& format);
QImage imageFromBase64(const QString& text, const QString& format);
// XPM images are stored as their own text, other formats as a byte list.
QString imageToString(const QImage* image, const QString& format);
QImage stringToImage(const QString& text, const QString& format);

// The variant's QDataStream form as a byte list.
QString variantToString(const QVariant& value);
// The value of a text written by variantToString, when it holds one of the
// expected type; otherwise an invalid variant. Bit arrays and variant
// containers are refused: Qt's bit-array reader trusts a stored negative
// length and writes outside its data, and a container may carry one.
QVariant stringToVariant(const QString& text, QMetaType expected);
// The same for a value of any type but those refused above.
QVariant stringToVariant(const QString& text);

// The type name recorded in settings texts: QString gives String, int Int.
QString variantTypeName(const QVariant& value);
// The QMetaType id for such a name, 0 when there is none.
int metaTypeIdFromName(const QString& name);

} // namespace Orbel::UIUtil

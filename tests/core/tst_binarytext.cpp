/*
 * Checks the text forms in which binary data is stored: z64 (a length and a zlib stream in
 * base64), plain base64, comma-separated lists of base 36 numbers, and pictures and variants
 * written through them. Most tests write a value and read it back, or compare the result with what
 * zlib or Qt gives for the same input. The others feed damaged, oversized or forged input and
 * expect an empty or invalid result instead of partial data. Random input comes from fixed seeds,
 * so a failure can be repeated.
 */
#include "core/uiutil/binarytext.h"
#include "core/uiutil/handedbytes.h"
#include "core/uiutil/inflate.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBitArray>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QUuid>

#include <zlib.h>

using namespace Orbel::UIUtil;

namespace {

QByteArray numberedLines()
{
    QByteArray text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1: value %2\n").arg(i).arg((i * i) % 97).toLatin1();
    return text;
}

// The first four bytes hold the uncompressed length, highest byte first, as qCompress writes it: a
// size of 100 becomes 00 00 00 64. Needs at least four bytes. The array is passed by value, so the
// caller's data stays as it was.
QByteArray withDeclaredSize(QByteArray compressed, quint32 size)
{
    compressed[0] = char(size >> 24);
    compressed[1] = char(size >> 16);
    compressed[2] = char(size >> 8);
    compressed[3] = char(size);
    return compressed;
}

// Encodes the bytes as they are, without compressing them first, so that a damaged payload reaches
// the reader still damaged.
QString base64Text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The sides differ and the block lies in rows 1 and 2, above the middle of the five, so an image
// with swapped sides or turned upside down would not compare equal.
QImage sampleImage()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    QPainter painter(&image);
    painter.fillRect(2, 1, 3, 2, QColor(250, 0, 128));
    return image;
}

// Writes the highest byte first with shifts of 24, 16, 8 and 0. For example 20000, which is
// 0x4e20, becomes 00 00 4e 20.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// In a PNG chunk the length counts the data alone, while the checksum covers the type and the
// data. Getting either wrong would have the picture refused as broken and not for its size.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type) + data;
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(crc);
}

// A PNG that is all header: it claims the size but holds no pixel data.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // The header data is 13 bytes: width, height and five more. The length 5 must be given because
    // the literal contains zero bytes, at which QByteArray would otherwise stop.
    const QByteArray header = bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IEND", QByteArray());
}

// Makes a real, readable picture, so that a refusal can only be due to its size. One grey byte per
// pixel keeps it small.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(200);
    QByteArray bytes;
    imageToByteArray(image, QStringLiteral("PNG"), &bytes);
    return bytes;
}

// QImage never compares equal across different pixel formats, and a decoded image may come back in
// another one than it was written from. Both are therefore brought to one format first.
bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestBinaryText : public QObject
{
    Q_OBJECT

private slots:
    // Texts made by Python's zlib and base64 modules, one per kind of
    // deflate block.
    void readsIndependentZ64Texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("abc") << "AAAAA3icS0xKBgACTQEn" << QByteArray("abc");
        QTest::newRow("empty payload") << "AAAAAA==" << QByteArray();
        QTest::newRow("stored block")
            << "AAAAFXgBARUA6v9zdG9yZWQgYmxvY2ssIGxldmVsIDBXmQdx" << QByteArray("stored block, level 0");
        QTest::newRow("fixed codes") << "AAAAEXicy0jNyclXyECQADouBn0=" << QByteArray("hello hello hello");
        QTest::newRow("dynamic codes")
            << "AAAEJXjaXdI5bkMxDATQ3qfwESwuWnybFC4CfKRLzp8YmhkF7MyBRD3S//r8et0fz/vPx/X99+N2vevGuu3aWMeunf"
               "Xadeh830EysNxBZ+A4MdQSPSaDjkcWgwlFE9MRyGm40450IJF1GBJpGUjrfEnczjPyLkzUBHZyJB7Yo0nc0MdETtwy"
               "kRdWYyIHxjKRF/8RmYN9ZF68JXPSI/NEIHLHWC6yYYMu8sQtFzn5QYhsGNRFnviDXeSOIfx8FXxd5MYzh4z1+DEjCZ"
               "kDwpDZ4QmZG8/IzDZny9hpiDwBDJEHv32RB8+IPNhn1SQf9Va22jmtvp5ehRlliMw6Z/a6ixx1XznrTnP92/svVUo13Q=="
            << numberedLines();
        QTest::newRow("several blocks")
            << "AAAAHHicSsssKi5RKEgsKqkBAAAA//8qTk3Oz0tRKEgsKqkBAAAA//8qycgsSgEAAAD//wMApAMLZg=="
            << QByteArray("first part|second part|third");
    }
    void readsIndependentZ64Texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, payload);
        QCOMPARE(compressedBase64ToByteArray(text), payload);
        // Base64 decoding passes over line feeds.
        QString wrapped = text;
        // Puts a line feed in the middle of the text, where it may well split a group of four
        // characters.
        wrapped.insert(text.size() / 2, QLatin1Char('\n'));
        QCOMPARE(compressedBase64ToByteArray(wrapped), payload);
        // Another encoder may pick a different text for the same payload, so only the payload is
        // compared after the round trip.
        QCOMPARE(compressedBase64ToByteArray(byteArrayToCompressedBase64(payload)), payload);
    }

    // Fixes the exact text for two payloads, so a change in what gets stored is noticed. An empty
    // payload is written as a length of zero with no stream behind it, and an empty text also
    // reads as empty.
    void writesTheZ64Form()
    {
        QCOMPARE(byteArrayToCompressedBase64("abc"), QStringLiteral("AAAAA3icS0xKBgACTQEn"));
        QCOMPARE(byteArrayToCompressedBase64(QByteArray()), QStringLiteral("AAAAAA=="));
        QCOMPARE(compressedBase64ToByteArray(QString()), QByteArray());
    }

    void inflatesWhatZlibWrites()
    {
        QRandomGenerator random(7);
        QByteArray structured;
        while (structured.size() < 300000) {
            const int word = random.bounded(500);
            // Squares in base 36 give short words that repeat, which compress well. For example 35
            // gives 1225, written "y1", and as 35 is divisible by 7 a new line follows.
            structured += QByteArray::number(word * word, 36) + (word % 7 ? ' ' : '\n');
            if (word % 50 == 0)
                structured += QByteArray(random.bounded(1, 400), char(word));
        }
        // Random bytes hardly compress. There are 70000 of them, more than the 65535 a stored
        // deflate block can hold, so at level 0 the stream needs more than one block. The size
        // divides by 4, so the fill reaches every byte.
        QByteArray noise(70000, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);

        for (const QByteArray& data : { QByteArray("x"), structured.left(1000), structured, noise,
                                        QByteArray(1 << 20, '\0') }) {
            // Level 0 stores without compressing and 9 compresses hardest, so the same data
            // reaches the reader in different block forms.
            for (int level : { 0, 1, 6, 9 }) {
                const QByteArray compressed = qCompress(data, level);
                // Starts as false, so the check below passes only if the call really reports
                // success.
                bool ok = false;
                QCOMPARE(uncompressPayload(compressed, maxPayloadSize, &ok), data);
                QVERIFY(ok);
            }
        }
    }

    // Each row is the payload "abc" spoiled in one way, or a stream that does not fit its declared
    // length. All must give empty bytes and a failure flag.
    void refusesMalformedPayloads_data()
    {
        QTest::addColumn<QByteArray>("compressed");
        const QByteArray abc = qCompress(QByteArray("abc"));
        QByteArray badChecksum = abc;
        // The stream ends in a checksum of the payload. Flipping one bit of it leaves the data
        // itself intact, so only comparing the checksum reveals the damage.
        badChecksum[badChecksum.size() - 1] = char(badChecksum.back() ^ 1);
        QByteArray badMethod = abc;
        // Byte 4 is the first of the zlib stream, behind the length. Its low four bits name the
        // method, and 0x79 turns the 8 for deflate into a 9.
        badMethod[4] = char(0x79);
        QTest::newRow("length only, cut") << abc.left(3);
        // The length says 3 but nothing follows. Four bytes alone are accepted only when they
        // declare an empty payload.
        QTest::newRow("no stream") << abc.left(4);
        // The last four bytes are the checksum, so taking five also cuts the compressed data.
        QTest::newRow("cut in the stream") << abc.left(abc.size() - 5);
        QTest::newRow("checksum cut") << abc.left(abc.size() - 1);
        QTest::newRow("checksum wrong") << badChecksum;
        QTest::newRow("not deflate") << badMethod;
        QTest::newRow("declares less than it holds") << withDeclaredSize(abc, 2);
        QTest::newRow("declares more than it holds") << withDeclaredSize(abc, 4);
        QTest::newRow("declares more than the cap") << withDeclaredSize(abc, quint32(maxPayloadSize + 1));
        QTest::newRow("declares 4 GiB") << withDeclaredSize(abc, 0xffffffffu);
        // The stream would grow to 32 MiB though it declares 100 bytes. The reader has to hold to
        // the declared size instead of collecting whatever comes out.
        QTest::newRow("holds far more than declared")
            << withDeclaredSize(qCompress(QByteArray(32 << 20, 'z')), 100);
        QTest::newRow("garbage") << QByteArray("\0\0\0\x10not a zlib stream at all", 28);
    }
    void refusesMalformedPayloads()
    {
        QFETCH(QByteArray, compressed);
        // Starts as true, so the check below fails unless the call clears it.
        bool ok = true;
        QCOMPARE(uncompressPayload(compressed, maxPayloadSize, &ok), QByteArray());
        QVERIFY(!ok);
        // The text route has no failure flag. A refused payload looks the same there as an empty
        // one.
        QCOMPARE(compressedBase64ToByteArray(base64Text(compressed)), QByteArray());
    }

    void refusesEveryTruncation()
    {
        const QByteArray compressed = qCompress(numberedLines(), 9);
        // Tries every proper prefix: cuts inside the length, right behind it, in the compressed
        // data and in the checksum. On a failure the message gives the length at which it
        // happened.
        for (qsizetype length = 1; length < compressed.size(); ++length) {
            bool ok = true;
            QVERIFY(uncompressPayload(compressed.left(length), maxPayloadSize, &ok).isEmpty());
            QVERIFY2(!ok, qPrintable(QString::number(length)));
        }
    }

    void damagedStreamsNeverPassAsData()
    {
        const QByteArray payload = numberedLines();
        const QByteArray compressed = qCompress(payload, 9);
        QRandomGenerator random(11);
        for (int i = 0; i < 3000; ++i) {
            QByteArray damaged = compressed;
            // Starts at 4 to leave the declared size alone, so the damage always hits the stream.
            // A single bit is flipped each time.
            const int position = random.bounded(4, int(damaged.size()));
            damaged[position] = char(damaged.at(position) ^ (1 << random.bounded(8)));
            bool ok = false;
            const QByteArray read = uncompressPayload(damaged, maxPayloadSize, &ok);
            // A flipped bit may lie where the result does not depend on it, so success is allowed,
            // but only with the exact payload. A refusal must not leave partly read data behind.
            QVERIFY(!ok || read == payload);
            QVERIFY(ok || read.isEmpty());
        }
    }

    void stopsAtTheSizeLimit()
    {
        const QByteArray data(100000, 'a');
        const QByteArray compressed = qCompress(data);
        bool ok = true;
        // The limit is inclusive: 100000 bytes are refused at a limit of 99999 and read at 100000.
        QVERIFY(uncompressPayload(compressed, data.size() - 1, &ok).isEmpty());
        QVERIFY(!ok);
        QCOMPARE(uncompressPayload(compressed, data.size(), &ok), data);
        QVERIFY(ok);
    }

    // Handed bytes answer only for the texts of the hand-over in scope; any
    // other text, a look-alike from a file among them, reads as z64.
    void handedTextsAnswerOnlyInTheirScope()
    {
        // The zero byte in the middle shows that handed bytes are kept by length. A C string would
        // end after "handed ".
        const QByteArray bytes("handed \x00 bytes", 14);
        const QByteArray payload("the payload a file holds");
        const QString z64 = byteArrayToCompressedBase64(payload);
        HandedBytes handed;
        HandedBytes other;
        const QString own = handed.add(bytes);
        const QString second = handed.add(QByteArray("second"));
        const QString stranger = other.add(QByteArray("not these"));
        QVERIFY(own != second && own != stranger);
        // Looks like a text of this hand-over but ends in another character, so it names nothing
        // that was added.
        QString beyond = own;
        beyond.chop(1);
        beyond += QLatin1Char('9');

        // Adding bytes is not enough: with no scope open the text is read as z64, which it is not,
        // and the result is empty.
        QCOMPARE(compressedBase64ToByteArray(own), QByteArray());
        {
            const HandedBytes::Scope scope(&handed);
            QCOMPARE(compressedBase64ToByteArray(own), bytes);
            // Read twice because an answer does not use the bytes up.
            QCOMPARE(compressedBase64ToByteArray(own), bytes);
            QCOMPARE(compressedBase64ToByteArray(second), QByteArray("second"));
            QCOMPARE(compressedBase64ToByteArray(z64), payload);
            QCOMPARE(compressedBase64ToByteArray(stranger), QByteArray());
            QCOMPARE(compressedBase64ToByteArray(beyond), QByteArray());
            QCOMPARE(compressedBase64ToByteArray(own + QLatin1Char('x')), QByteArray());
            {
                // An inner scope replaces the outer one for its duration and does not add to it,
                // so the texts of the outer hand-over go unanswered here. They answer again once
                // the inner scope ends.
                const HandedBytes::Scope inner(&other);
                QCOMPARE(compressedBase64ToByteArray(stranger), QByteArray("not these"));
                QCOMPARE(compressedBase64ToByteArray(own), QByteArray());
            }
            QCOMPARE(compressedBase64ToByteArray(own), bytes);
        }
        QCOMPARE(compressedBase64ToByteArray(own), QByteArray());
        QCOMPARE(compressedBase64ToByteArray(z64), payload);
    }

    void writesByteLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Each byte is a number in base 36 with digits 0 to 9 and a to z: 35 is "z", 36 is "10",
        // 100 is "2s" (2 * 36 + 28) and 255 is "73" (7 * 36 + 3).
        QTest::newRow("digits and letters") << QByteArray("\x00\x01\x23\x24\x64\xff", 6) << "0,1,z,10,2s,73";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one") << QByteArray(1, '\x07') << "7";
    }
    void writesByteLists()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(byteArrayToString(bytes), text);
        QCOMPARE(stringToByteArray(text), bytes);
    }

    // A line breaks after index 40 and again after index 80, and the comma goes to the start of
    // the next line. So 82 bytes give lines of 41, 40 and 1 numbers.
    void breaksByteListLines()
    {
        QByteArray bytes;
        for (int i = 0; i < 82; ++i)
            bytes.append(char(i));
        const QString text = byteArrayToString(bytes);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).split(QLatin1Char(',')).size(), 41);
        QVERIFY(lines.at(0).endsWith(QLatin1String(",14"))); // index 40
        QCOMPARE(lines.at(1), QLatin1Char(',') + QStringList(
                     [] { QStringList l; for (int i = 41; i <= 80; ++i) l << QString::number(i, 36); return l; }())
                     .join(QLatin1Char(',')));
        QCOMPARE(lines.at(2), QStringLiteral(",29")); // index 81
        QCOMPARE(stringToByteArray(text), bytes);
    }

    void byteListsSurviveWriteAndRead()
    {
        // Holds each byte value three times. As 256 is no multiple of the 40 bytes in a line, each
        // round places a value at a different point of the line.
        QByteArray every;
        for (int i = 0; i < 256 * 3; ++i)
            every.append(char(i));
        QCOMPARE(stringToByteArray(byteArrayToString(every)), every);
    }

    void readsByteListForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("hexadecimal") << "#ff,#0a" << QByteArray("\xff\x0a", 2);
        // Once the text opens with "#", a part without it is not read in base 36: "zz" gives 0
        // here, where the next row gets 15 from it. Bad parts still yield a byte, so the positions
        // of the others hold.
        QTest::newRow("hexadecimal, bad part") << "#ff,zz,#0" << QByteArray("\xff\x00\x00", 3);
        // 35 * 36 + 35 is 1295, and 1295 - 5 * 256 leaves 15.
        QTest::newRow("wraps modulo 256") << "zz" << QByteArray(1, char(15));
        QTest::newRow("sign skipped") << "-1" << QByteArray(1, char(1));
        // Capitals are not read like small letters: "a" would be 10, while "A" gives its character
        // code 65 less the 48 of "0".
        QTest::newRow("upper case letter") << "A" << QByteArray(1, char(17));
        // Far too large for a 64-bit number, so the value must be kept modulo 256 digit by digit.
        // After four z it is 255 and stays so; the final 1 makes 255 * 36 + 1 = 9181, which leaves
        // 221, or 0xdd.
        QTest::newRow("long part") << "zzzzzzzzzzzzzzzzzzzz1" << QByteArray(1, char(0xdd));
        QTest::newRow("empty parts") << ",,," << QByteArray();
        QTest::newRow("blanks and line feeds") << " 1,\n2 , 3" << QByteArray("\x01\x02\x03", 3);
    }
    void readsByteListForms()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(stringToByteArray(text), bytes);
    }

    void convertsPlainBase64()
    {
        const QByteArray bytes("\x00\xff binary", 9);
        QCOMPARE(bytesToBase64(bytes), QStringLiteral("AP8gYmluYXJ5"));
        QCOMPARE(base64ToBytes(QStringLiteral("AP8g\nYmlu YXJ5")), bytes);
        // Unlike the z64 form, which writes a length even for nothing, plain base64 of no bytes is
        // an empty text.
        QCOMPARE(bytesToBase64(QByteArray()), QString());
    }

    // Stored pictures and payloads are decoded without Qt's decoder, which
    // files were read with before: every text gives the bytes it gave,
    // whatever it holds besides the alphabet.
    void base64ReadsAsQtReadsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("whole groups") << QStringLiteral("AP8gYmluYXJ5");
        QTest::newRow("one padding") << QStringLiteral("YmluYQ=");
        QTest::newRow("two paddings") << QStringLiteral("YmluYQ==");
        QTest::newRow("no padding, two left") << QStringLiteral("YmluYQ");
        QTest::newRow("no padding, three left") << QStringLiteral("YmluYXI");
        // A single left-over character carries only six bits, too few for a byte, so it adds
        // nothing to the result.
        QTest::newRow("one left") << QStringLiteral("YmluY");
        QTest::newRow("padding inside") << QStringLiteral("YQ==YmluYQ==Yg");
        // 200 bytes make 268 characters. The second break goes in at 153 because the first one has
        // already moved the rest by one: 76 + 1 + 76.
        QTest::newRow("line feeds every 76")
            << QString::fromLatin1(QByteArray(200, 'Z').toBase64()).insert(76, u'\n').insert(153, u'\n');
        QTest::newRow("one stray character in a group") << QStringLiteral("Ym!luYXJ5YmluYXJ5");
        // Qt's decoder by default passes over "-" and "_" and does not take them for "+" and "/".
        QTest::newRow("URL alphabet") << QStringLiteral("a-b_c+d/");
        QTest::newRow("Latin-1 letter") << QStringLiteral("Ym\u00c1luYXJ5");
        // U+0141 and U+0161 end in the bytes of "A" and "a".
        QTest::newRow("letters above Latin-1") << QStringLiteral("Ym\u0141luYX\u0161J5");
        // Takes two units in UTF-16, and the low byte of the first is that of "=". Looking only at
        // low bytes would mistake it for padding.
        QTest::newRow("astral character") << QString::fromUcs4(U"Ymlu\U0001F4A1YXJ5");
        QTest::newRow("nothing of the alphabet") << QStringLiteral("= \n\t*\u00ff");
    }
    void base64ReadsAsQtReadsIt()
    {
        QFETCH(QString, text);
        // The expected value is computed by Qt itself, so the rows need no second column and
        // cannot drift from its behaviour.
        QCOMPARE(base64ToBytes(text), QByteArray::fromBase64(text.toLatin1()));
    }

    void base64ReadsRandomTextsAsQt()
    {
        // Mostly the alphabet, with padding, white space and characters
        // outside it at random places.
        const QString pool = QStringLiteral("ABCXYZabcxyz0189+/==\n -_*\u00e9\u0141");
        QRandomGenerator random(20261220);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            // Lengths run from 0 to 47, so empty texts and incomplete last groups turn up as well.
            const int length = random.bounded(48);
            for (int i = 0; i < length; ++i)
                text += pool.at(random.bounded(int(pool.size())));
            QVERIFY2(base64ToBytes(text) == QByteArray::fromBase64(text.toLatin1()), qPrintable(text));
        }
    }

    void imagesSurviveEachForm()
    {
        const QImage image = sampleImage();
        // PNG loses nothing, so the pixels must come back exactly in each of the three forms: z64,
        // base64 and byte list.
        QVERIFY(samePixels(imageFromCompressedBase64(imageToCompressedBase64(&image, QStringLiteral("PNG")),
                                                     QStringLiteral("PNG")),
                           image));
        QVERIFY(samePixels(imageFromBase64(imageToBase64(&image, QStringLiteral("PNG")), QStringLiteral("PNG")),
                           image));
        QVERIFY(samePixels(stringToImage(imageToString(&image, QStringLiteral("PNG")), QStringLiteral("PNG")),
                           image));
        // JPEG changes pixel values, so only the size can be compared.
        const QImage jpeg = stringToImage(imageToString(&image, QStringLiteral("JPEG")), QStringLiteral("JPEG"));
        QCOMPARE(jpeg.size(), image.size());
    }

    // Sizes are refused from the header, before a single pixel is decoded.
    void refusesOversizedPictures_data()
    {
        QTest::addColumn<QByteArray>("png");
        // An invalid QSize stands for a picture that must be refused.
        QTest::addColumn<QSize>("expected");
        QTest::newRow("header claims 20000 x 20000") << pngHeaderClaiming(20000, 20000) << QSize();
        // Each side is below the limit of 16384, but together they make 81 million pixels. The
        // sides and the pixel count are limited separately.
        QTest::newRow("sides allowed, pixels too many") << pngHeaderClaiming(9000, 9000) << QSize();
        QTest::newRow("one pixel too wide") << pngOfSize(16385, 1) << QSize();
        QTest::newRow("one pixel too tall") << pngOfSize(1, 16385) << QSize();
        // The limit itself is allowed. With the 16385 rows above, this fixes the boundary to the
        // pixel.
        QTest::newRow("widest allowed") << pngOfSize(16384, 1) << QSize(16384, 1);
    }
    void refusesOversizedPictures()
    {
        QFETCH(QByteArray, png);
        QFETCH(QSize, expected);
        const QString format = QStringLiteral("PNG");
        // The same picture goes through all four readers, so none of them can miss the size limit.
        const QImage fromZ64 = imageFromCompressedBase64(byteArrayToCompressedBase64(png), format);
        const QImage fromBase64 = imageFromBase64(bytesToBase64(png), format);
        const QImage fromByteList = stringToImage(byteArrayToString(png), format);
        const QImage fromBytes = imageFromBytes(png, format);
        // A null QImage has the size 0 x 0, which is not equal to the invalid QSize in the data,
        // so null is translated first.
        QCOMPARE(fromZ64.isNull() ? QSize() : fromZ64.size(), expected);
        QCOMPARE(fromBase64.isNull() ? QSize() : fromBase64.size(), expected);
        QCOMPARE(fromByteList.isNull() ? QSize() : fromByteList.size(), expected);
        QCOMPARE(fromBytes.isNull() ? QSize() : fromBytes.size(), expected);
    }

    void storesXpmAsText()
    {
        const QImage image = sampleImage().convertToFormat(QImage::Format_RGB32);
        // XPM is already text, so it is stored as it stands and not as a list of byte numbers. The
        // opening comment checked below shows this.
        const QString xpm = imageToString(&image, QStringLiteral("XPM"));
        QVERIFY(xpm.startsWith(QLatin1String("/* XPM */")));
        QVERIFY(samePixels(stringToImage(xpm, QStringLiteral("XPM")), image));
        // The writer compares case-insensitively, the reader exactly.
        QCOMPARE(imageToString(&image, QStringLiteral("xpm")), xpm);
        QVERIFY(stringToImage(xpm, QStringLiteral("xpm")).isNull());
    }

    void handlesMissingImages()
    {
        const QImage null;
        QCOMPARE(imageToCompressedBase64(nullptr, QStringLiteral("PNG")), QString());
        QCOMPARE(imageToCompressedBase64(&null, QStringLiteral("PNG")), QString());
        QCOMPARE(imageToBase64(nullptr, QStringLiteral("PNG")), QString());
        QCOMPARE(imageToBase64(&null, QStringLiteral("PNG")), QString());
        QCOMPARE(imageToString(&null, QStringLiteral("PNG")), QString());
        QVERIFY(stringToImage(QString(), QStringLiteral("PNG")).isNull());
        // Readable as z64, but its payload "abc" is no picture.
        QVERIFY(imageFromCompressedBase64(QStringLiteral("AAAAA3icS0xKBgACTQEn"), QStringLiteral("PNG")).isNull());

        // Filled beforehand to show that a failed write leaves the target untouched. A caller
        // cannot tell failure from the array being empty if it had content before.
        QByteArray kept("kept");
        imageToByteArray(null, QStringLiteral("PNG"), &kept);
        QCOMPARE(kept, QByteArray("kept"));
        const QImage image = sampleImage();
        imageToByteArray(image, QStringLiteral("NO-SUCH-FORMAT"), &kept);
        QCOMPARE(kept, QByteArray("kept"));
        // A failed write stores the empty payload.
        QCOMPARE(imageToCompressedBase64(&image, QStringLiteral("NO-SUCH-FORMAT")), QStringLiteral("AAAAAA=="));
    }

    void variantsSurviveWriteAndRead_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("double") << QVariant(1.0 / 3);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("string") << QVariant(QStringLiteral("Grüße, \"quoted\"\n"));
        QTest::newRow("string list") << QVariant(QStringList{ "a", "", "c" });
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff", 3));
        QTest::newRow("colour") << QVariant(QColor(1, 2, 3, 4));
        QTest::newRow("size") << QVariant(QSize(640, 480));
        QTest::newRow("rect") << QVariant(QRectF(0.5, 1, 2, 3));
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC));
        QTest::newRow("uuid") << QVariant(QUuid::createUuid());
    }
    void variantsSurviveWriteAndRead()
    {
        QFETCH(QVariant, value);
        const QVariant read = stringToVariant(variantToString(value), value.metaType());
        // Compared on its own because QVariant can hold two values of different number types to be
        // equal, such as an int and a double.
        QCOMPARE(read.metaType(), value.metaType());
        QCOMPARE(read, value);
        // Without a type to expect, the type stored in the text decides.
        QCOMPARE(stringToVariant(variantToString(value)), value);
    }

    void refusesDamagedVariants()
    {
        const QMetaType string = QMetaType::fromType<QString>();
        QVERIFY(!stringToVariant(QString(), string).isValid());
        const QString text = variantToString(QVariant(QStringLiteral("a longer text")));
        // Cut in half, the text may still be a proper byte list, so the reader has to notice that
        // the value inside it ends too early.
        QVERIFY(!stringToVariant(text.left(text.size() / 2), string).isValid());
        // A value of another type than the one asked for.
        QVERIFY(!stringToVariant(text, QMetaType::fromType<int>()).isValid());

        // A list whose stored count is far beyond the data must not end
        // the program.
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            QVariant(QStringList{ "x" }).save(stream);
        }
        // A saved variant starts with four bytes of type and one null flag, so the count of the
        // list lies at offset 5. It now claims 0xfffffff0 entries where there is one.
        bytes.replace(5, 4, QByteArray("\xff\xff\xff\xf0", 4));
        QVERIFY(!stringToVariant(byteArrayToString(bytes), QMetaType::fromType<QStringList>()).isValid());
    }

    void refusesUnsafeVariantTypes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QMetaType>("expected");
        // A bit array whose length has its top bit set: Qt's reader would
        // write outside its data.
        const QByteArray forgedBits = QByteArray::fromHex("0000000d00800000000000000000");
        QTest::newRow("forged bit array") << forgedBits << QMetaType::fromType<QBitArray>();
        // The stored type must be refused even when the caller asks for a harmless one.
        QTest::newRow("forged bit array, asked as int") << forgedBits << QMetaType::fromType<int>();
        QByteArray map;
        {
            QDataStream stream(&map, QIODevice::WriteOnly);
            // This map is well formed, so its refusal comes from its type and not from damage.
            stream.setVersion(QDataStream::Qt_6_4);
            QVariant(QVariantMap{ { "k", 1 } }).save(stream);
        }
        QTest::newRow("map") << map << QMetaType::fromType<QVariantMap>();
        QTest::newRow("no type asked") << map << QMetaType();
    }
    void refusesUnsafeVariantTypes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QMetaType, expected);
        QVERIFY(!stringToVariant(byteArrayToString(bytes), expected).isValid());
        // Leaving out the expected type must not open a way around the check.
        QVERIFY(!stringToVariant(byteArrayToString(bytes)).isValid());
    }

    // The names drop the leading Q of Qt classes and capitalise the basic types: QColor is "Color"
    // and int is "Int". A variant without a type has an empty name.
    void namesVariantTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("name");
        QTest::newRow("QString") << QVariant(QString()) << "String";
        QTest::newRow("int") << QVariant(1) << "Int";
        QTest::newRow("bool") << QVariant(false) << "Bool";
        QTest::newRow("double") << QVariant(1.5) << "Double";
        QTest::newRow("QColor") << QVariant(QColor()) << "Color";
        QTest::newRow("QStringList") << QVariant(QStringList()) << "StringList";
        QTest::newRow("QSize") << QVariant(QSize()) << "Size";
        QTest::newRow("no type") << QVariant() << "";
    }
    void namesVariantTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, name);
        QCOMPARE(variantTypeName(value), name);
        // The names must also lead back to the same type id. The empty name is left out, as it
        // names no type.
        if (!name.isEmpty())
            QCOMPARE(metaTypeIdFromName(name), value.metaType().id());
    }

    void findsTypesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("String") << "String" << int(QMetaType::QString);
        QTest::newRow("Int") << "Int" << int(QMetaType::Int);
        // An unknown name and an empty one both give 0, the id Qt uses for no type.
        QTest::newRow("Nothing") << "Nothing" << 0;
        QTest::newRow("empty") << "" << 0;
        // QChar is written as Char, which reads back as char.
        QTest::newRow("Char") << "Char" << int(QMetaType::Char);
    }
    void findsTypesByName()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QCOMPARE(metaTypeIdFromName(name), id);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestBinaryText)
#include "tst_binarytext.moc"

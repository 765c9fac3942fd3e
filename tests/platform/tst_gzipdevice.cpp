/*
 * Feeds gzip streams to a read-only inflating device and checks the text that comes out, or the
 * failure that does. The streams are a fixture file or members deflated in memory, some then cut,
 * joined or altered in single bytes. They reach the device by path or through a QBuffer, and
 * readToEnd mostly pulls the text out, so its false result is what the tests take for a failed
 * read. A slot ending in _data fills the rows that its namesake then runs one at a time.
 */
#include "platform/archive/gzipdevice.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QBuffer>
#include <QRandomGenerator>

#include <zlib.h>

using Orbel::Archive::GzipDevice;

namespace {

// Has to match the inflated content of sample.txt.gz byte for byte. It is 32 bytes long, a length
// the size cap test below depends on.
const QByteArray Plain("plain text inside a gzip stream\n");

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/archive/") + name;
}

// A file that cannot be opened gives an empty array, not a failure at this point.
QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One gzip member holding text; level 0 keeps the text as it is in the stream.
QByteArray gzipMember(const QByteArray& text, int level = Z_DEFAULT_COMPRESSION)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The worst-case size for this stream, so a single deflate call with Z_FINISH has room to end
    // it. zlib can only tell the bound once the stream is set up.
    QByteArray out(int(deflateBound(&z, uLong(text.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    // Cuts the worst-case buffer down to the bytes written. A stream that did not end gives an
    // empty array.
    out.resize(done ? qsizetype(z.total_out) : 0);
    deflateEnd(&z);
    return out;
}

// Flips a bit of the member's checksum (the trailer's first four bytes).
QByteArray withBadCrc(QByteArray member)
{
    // A member ends with four bytes of CRC and four of length, so the CRC starts eight bytes from
    // the end. The exclusive or changes the byte whatever its value; the member must have at least
    // eight bytes.
    member[member.size() - 8] = char(member.at(member.size() - 8) ^ 0x01);
    return member;
}

// Reads to the end; false when a read fails.
bool readToEnd(QIODevice* device, QByteArray* out)
{
    char chunk[7]; // small on purpose: many reads
    while (true) {
        const qint64 n = device->read(chunk, sizeof chunk);
        // Text read before the failure stays in out; membersAreEachChecked compares it as a
        // prefix.
        if (n < 0)
            return false;
        // No bytes and not at the end counts as a failure too, so a stalled device cannot keep the
        // loop running.
        if (n == 0)
            return device->atEnd();
        out->append(chunk, n);
    }
}

} // namespace

class TestGzipDevice : public QObject
{
    Q_OBJECT

private slots:
    void inflatesFileAndDevice()
    {
        GzipDevice fromFile(fixture(QStringLiteral("sample.txt.gz")));
        QVERIFY2(fromFile.open(QIODevice::ReadOnly), qPrintable(fromFile.errorString()));
        // A device that has not been read yet must not claim to be at its end.
        QVERIFY(!fromFile.atEnd());
        QByteArray text;
        QVERIFY(readToEnd(&fromFile, &text));
        QCOMPARE(text, Plain);
        QVERIFY(fromFile.atEnd());

        QByteArray bytes = fixtureBytes(QStringLiteral("sample.txt.gz"));
        QBuffer buffer(&bytes);
        {
            // The inner scope destroys the gzip device before the buffer's state is checked.
            GzipDevice fromDevice(&buffer);
            QVERIFY(fromDevice.open(QIODevice::ReadOnly));
            QCOMPARE(fromDevice.readAll(), Plain);
        }
        QVERIFY(!buffer.isOpen()); // opened and closed by the gzip device
    }

    void concatenatedAndPaddedStreams_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("text");
        const QByteArray gz = fixtureBytes(QStringLiteral("sample.txt.gz"));
        QTest::newRow("two members") << gz + gz << Plain + Plain;
        QTest::newRow("zeros after the stream") << gz + QByteArray(512, '\0') << Plain;
    }

    void concatenatedAndPaddedStreams()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, text);
        QBuffer buffer(&data);
        GzipDevice gzip(&buffer);
        QVERIFY(gzip.open(QIODevice::ReadOnly));
        QByteArray read;
        QVERIFY2(readToEnd(&gzip, &read), qPrintable(gzip.errorString()));
        QCOMPARE(read, text);
    }

    void badStreamsFail_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray gz = fixtureBytes(QStringLiteral("sample.txt.gz"));
        QTest::newRow("not gzip") << QByteArray("just some text\n");
        QTest::newRow("empty") << QByteArray();
        // Takes away the whole trailer, so the compressed data is complete but nothing vouches for
        // it.
        QTest::newRow("without its trailer") << gz.left(gz.size() - 8);
        QTest::newRow("cut in half") << gz.left(gz.size() / 2);
        QByteArray badCrc = gz;
        // Six bytes from the end is the third byte of the CRC.
        badCrc[gz.size() - 6] = char(badCrc.at(gz.size() - 6) ^ 0x55);
        QTest::newRow("bad checksum") << badCrc;
        QByteArray badLength = gz;
        // Lowest byte of the stored length: 32 becomes 33 while the text and its CRC still agree.
        badLength[gz.size() - 4] = char(badLength.at(gz.size() - 4) ^ 0x01);
        QTest::newRow("bad length") << badLength;
    }

    void badStreamsFail()
    {
        QFETCH(QByteArray, data);
        QBuffer buffer(&data);
        GzipDevice gzip(&buffer);
        QByteArray text;
        // Refusal may come from open or from a later read; both must leave an error string.
        const bool ok = gzip.open(QIODevice::ReadOnly) && readToEnd(&gzip, &text);
        QVERIFY(!ok);
        QVERIFY(!gzip.errorString().isEmpty());
    }

    void membersAreEachChecked_data()
    {
        QTest::addColumn<QByteArray>("data");
        // For a row that is not valid this is the most that may come out before the failure, not
        // text that must come out.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        const QByteArray first("the first member\n");
        const QByteArray second("and the second one\n");
        const QByteArray both = first + second;
        QTest::newRow("two members")
            << gzipMember(first) + gzipMember(second) << both << true;
        QTest::newRow("second member's checksum damaged")
            << gzipMember(first) + withBadCrc(gzipMember(second)) << both << false;
        QTest::newRow("first member's checksum damaged")
            << withBadCrc(gzipMember(first)) + gzipMember(second) << both << false;
        QTest::newRow("second member cut")
            << gzipMember(first) + gzipMember(second).chopped(3) << both << false;
        QTest::newRow("data after the last member")
            << gzipMember(first) + QByteArray("not gzip") << first << false;
        QTest::newRow("data after zero padding")
            << gzipMember(first) + QByteArray(8, '\0') + "x" << first << false;
        // A gzip magic inside the stored data must not switch the check off.
        const QByteArray magic = QByteArray("text with \x1f\x8b\x08 inside\n");
        QTest::newRow("magic inside, checksum damaged")
            << withBadCrc(gzipMember(magic, 0)) << magic << false;
        // The trailer lies far behind the first compressed bytes.
        QByteArray noise(400 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same noise in each run. Random bytes hardly shrink, so the
        // stream stays about 400 KiB long.
        QRandomGenerator generator(7);
        for (char& c : noise)
            c = char(generator.bounded(256));
        QTest::newRow("long stream") << gzipMember(noise) << noise << true;
        QTest::newRow("long stream, checksum damaged")
            << withBadCrc(gzipMember(noise)) << noise << false;
    }

    void membersAreEachChecked()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QVERIFY(!data.isEmpty());
        QBuffer buffer(&data);
        GzipDevice gzip(&buffer);
        // Damaged rows must open as well: their damage may only show while reading.
        QVERIFY2(gzip.open(QIODevice::ReadOnly), qPrintable(gzip.errorString()));
        QByteArray read;
        const bool ok = readToEnd(&gzip, &read);
        QCOMPARE(ok, valid);
        if (valid) {
            QCOMPARE(read, text);
        } else {
            QVERIFY(!gzip.errorString().isEmpty());
            QVERIFY(text.startsWith(read)); // the failure comes at the latest at the end
        }
    }

    void inflatedSizeIsCapped()
    {
        // A cap equal to the inflated size still lets the whole text through.
        GzipDevice exact(fixture(QStringLiteral("sample.txt.gz")), Plain.size());
        QVERIFY(exact.open(QIODevice::ReadOnly));
        QByteArray text;
        QVERIFY(readToEnd(&exact, &text));
        QCOMPARE(text, Plain);

        // One byte less, 31, makes the read fail, and the message has to name that limit.
        GzipDevice capped(fixture(QStringLiteral("sample.txt.gz")), Plain.size() - 1);
        QVERIFY(capped.open(QIODevice::ReadOnly));
        text.clear();
        QVERIFY(!readToEnd(&capped, &text));
        QVERIFY(capped.errorString().contains(QString::number(Plain.size() - 1)));
    }

    void readOnly()
    {
        GzipDevice gzip(fixture(QStringLiteral("sample.txt.gz")));
        QVERIFY(!gzip.open(QIODevice::WriteOnly));
        QVERIFY(!gzip.open(QIODevice::ReadWrite));
        // Refused modes must leave the device closed.
        QVERIFY(!gzip.isOpen());
        GzipDevice missing(QStringLiteral("/nonexistent/none.gz"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestGzipDevice)

#include "tst_gzipdevice.moc"

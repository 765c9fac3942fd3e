#include "platform/archive/gzipdevice.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <QBuffer>

using Orbel::Archive::GzipDevice;

namespace {

const QByteArray Plain("plain text inside a gzip stream\n");

QString fixture(const QString& name)
{
    return Orbel::Test::testDataFolder() + QStringLiteral("/archive/") + name;
}

QByteArray fixtureBytes(const QString& name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads to the end; false when a read fails.
bool readToEnd(QIODevice* device, QByteArray* out)
{
    char chunk[7]; // small on purpose: many reads
    while (true) {
        const qint64 n = device->read(chunk, sizeof chunk);
        if (n < 0)
            return false;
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
        QVERIFY(!fromFile.atEnd());
        QByteArray text;
        QVERIFY(readToEnd(&fromFile, &text));
        QCOMPARE(text, Plain);
        QVERIFY(fromFile.atEnd());

        QByteArray bytes = fixtureBytes(QStringLiteral("sample.txt.gz"));
        QBuffer buffer(&bytes);
        {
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
        QTest::newRow("without its trailer") << gz.left(gz.size() - 8);
        QTest::newRow("cut in half") << gz.left(gz.size() / 2);
        QByteArray badCrc = gz;
        badCrc[gz.size() - 6] = char(badCrc.at(gz.size() - 6) ^ 0x55);
        QTest::newRow("bad checksum") << badCrc;
        QByteArray badLength = gz;
        badLength[gz.size() - 4] = char(badLength.at(gz.size() - 4) ^ 0x01);
        QTest::newRow("bad length") << badLength;
    }

    void badStreamsFail()
    {
        QFETCH(QByteArray, data);
        QBuffer buffer(&data);
        GzipDevice gzip(&buffer);
        QByteArray text;
        const bool ok = gzip.open(QIODevice::ReadOnly) && readToEnd(&gzip, &text);
        QVERIFY(!ok);
        QVERIFY(!gzip.errorString().isEmpty());
    }

    void inflatedSizeIsCapped()
    {
        GzipDevice exact(fixture(QStringLiteral("sample.txt.gz")), Plain.size());
        QVERIFY(exact.open(QIODevice::ReadOnly));
        QByteArray text;
        QVERIFY(readToEnd(&exact, &text));
        QCOMPARE(text, Plain);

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
        QVERIFY(!gzip.isOpen());
        GzipDevice missing(QStringLiteral("/nonexistent/none.gz"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestGzipDevice)

#include "tst_gzipdevice.moc"

/*
 * Checks rc4Transform against fixed outputs, then checks that it undoes itself, that it may write
 * over its own input, and that zero lengths leave the output alone. Most calls go through
 * scramble(), which turns byte arrays into the pointers and lengths the function takes. Each call
 * starts again from the key, so applying the same key twice gives back the input.
 */
#include "core/util/rc4transform.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <numeric>

using Orbel::Util::rc4Transform;

namespace {

// The function writes into memory of the caller, so the output is created at full length first.
// Lengths are passed separately, which lets keys and input contain zero bytes.
QByteArray scramble(const QByteArray& key, const QByteArray& input)
{
    QByteArray output(input.size(), '\0');
    rc4Transform(reinterpret_cast<const unsigned char*>(key.constData()), std::uint32_t(key.size()),
                 reinterpret_cast<const unsigned char*>(input.constData()), std::uint32_t(input.size()),
                 reinterpret_cast<unsigned char*>(output.data()));
    return output;
}

QByteArray allByteValues()
{
    QByteArray bytes(256, '\0');
    // Where char is signed, the count steps from 127 to -128, whose bits are 0x80, so the bytes
    // still run from 00 to ff.
    std::iota(bytes.begin(), bytes.end(), char(0));
    return bytes;
}

} // namespace

class TestRc4Transform : public QObject
{
    Q_OBJECT

private slots:
    void knownOutput_data();
    void knownOutput();
    void roundTrip_data();
    void roundTrip();
    void inPlaceEqualsSeparateBuffer();
    void zeroLengthWritesNothing();
};

void TestRc4Transform::knownOutput_data()
{
    // Expected bytes from an independent implementation of the 255-step
    // schedule. "published" is what standard RC4 gives where the two differ.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("published");
    // The literals are wrapped because a bare one would be stored as a QString and not fit the
    // column. The empty last value means that there is nothing to tell apart.
    QTest::newRow("Key/Plaintext") << QByteArray("Key") << QByteArray("Plaintext")
                                   << QByteArray::fromHex("bbf316e8d940af0ad3") << QByteArray();
    // The two results agree in the first 13 bytes and differ in the last one only, so a shorter
    // input would not show which schedule is in use.
    QTest::newRow("Secret/Attack at dawn")
        << QByteArray("Secret") << QByteArray("Attack at dawn")
        << QByteArray::fromHex("45a01f645fc35b383552544b9b67")
        << QByteArray::fromHex("45a01f645fc35b383552544b9bf5");
    QTest::newRow("one-byte key 00")
        << QByteArray(1, '\0') << QByteArray(16, '\0')
        << QByteArray::fromHex("de188941a3375d3a8a061e6757728c1f")
        << QByteArray::fromHex("de188941a3375d3a8a061e67576e926d");
    QTest::newRow("one-byte key ff")
        << QByteArray(1, '\xff') << QByteArray(16, '\0')
        << QByteArray::fromHex("6d252f247d023d7d96d373341ef68d00")
        << QByteArray::fromHex("6d252f2470531bb0394b93b4c46fdd9c");
    QTest::newRow("every key byte value")
        << allByteValues() << QByteArray(16, '\0')
        << QByteArray::fromHex("5e2eb7b20d86864f73d39dd95c5a1525") << QByteArray();
    QTest::newRow("16-character key") << QByteArray("ABCDEFGHIJKLMNOP") << QByteArray("<svg/>")
                                      << QByteArray::fromHex("da852c80b6f6") << QByteArray();
}

void TestRc4Transform::knownOutput()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, published);
    const QByteArray output = scramble(key, input);
    QCOMPARE(output.toHex(), expected.toHex());
    // Guards the table as well: if schedule and expected bytes were both changed to the standard
    // ones, the comparison above would pass and this one fail.
    if (!published.isEmpty())
        QVERIFY(output != published);
}

void TestRc4Transform::roundTrip_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("length");
    // The lengths lie on both sides of 256, where a one-byte index wraps round, and 4099 goes
    // round sixteen times and three bytes further.
    for (int length : {1, 255, 256, 4099}) {
        QTest::addRow("ascii key, %d bytes", length) << QByteArray("0123456789abcdef") << length;
        QTest::addRow("binary key, %d bytes", length) << allByteValues() << length;
    }
}

void TestRc4Transform::roundTrip()
{
    QFETCH(QByteArray, key);
    QFETCH(int, length);
    QByteArray input(length, '\0');
    // The input runs 3, 10, 17 and so on, and wraps at n = 37, where 262 becomes 6. As 7 is odd,
    // all 256 values occur before any repeats.
    for (int n = 0; n < length; ++n)
        input[n] = char((n * 7 + 3) & 0xff);
    const QByteArray scrambled = scramble(key, input);
    // A function that merely copied would pass the round trip. In the one-byte rows this needs a
    // first key stream byte other than zero, so a new key can fail here by chance.
    QVERIFY(scrambled != input);
    QCOMPARE(scramble(key, scrambled), input);
}

void TestRc4Transform::inPlaceEqualsSeparateBuffer()
{
    const QByteArray key("in place");
    QByteArray buffer(1000, 'x');
    const QByteArray separate = scramble(key, buffer);
    // Input and output are the same memory only because the buffer shares its data with no other
    // array; otherwise data() would detach and write to a copy. The separate result is taken
    // first, while the buffer still holds the input.
    rc4Transform(reinterpret_cast<const unsigned char*>(key.constData()), std::uint32_t(key.size()),
                 reinterpret_cast<const unsigned char*>(buffer.constData()), std::uint32_t(buffer.size()),
                 reinterpret_cast<unsigned char*>(buffer.data()));
    QCOMPARE(buffer, separate);
}

void TestRc4Transform::zeroLengthWritesNothing()
{
    const QByteArray key("k");
    const unsigned char input = 0x55;
    unsigned char output = 0xaa;
    rc4Transform(reinterpret_cast<const unsigned char*>(key.constData()), 1, &input, 0, &output);
    QCOMPARE(output, 0xaa);
    // An empty key is refused rather than dividing by zero.
    rc4Transform(reinterpret_cast<const unsigned char*>(key.constData()), 0, &input, 1, &output);
    QCOMPARE(output, 0xaa);
}

ORBEL_TEST_GUILESS_MAIN(TestRc4Transform)
#include "tst_rc4transform.moc"

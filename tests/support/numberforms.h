#pragma once

// The forms a stored number may take, for the tests that prove a number is
// read as Qt's parser reads it to the last bit: the plain decimals the
// writer writes, which take a quicker way, and forms at the edges of that
// way and past them, which go to Qt's parser.
#include <QString>
#include <QTest>

namespace Orbel::Test {

// The column "number" and one row per form.
inline void addNumberFormRows()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("decimal") << QStringLiteral("-1234.5678");
    QTest::newRow("fitted scale") << QStringLiteral("2.6666666666666665");
    QTest::newRow("integer") << QStringLiteral("7");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("negative zero") << QStringLiteral("-0");
    QTest::newRow("zeros with a fraction") << QStringLiteral("-0.000");
    QTest::newRow("exponent") << QStringLiteral("1e-05");
    QTest::newRow("signed upper-case exponent") << QStringLiteral("2.5E+3");
    QTest::newRow("more digits than a double holds")
        << QStringLiteral("3.14159265358979323846264338327950288419716939937510");
    QTest::newRow("halfway between two doubles") << QStringLiteral("9007199254740993");
    QTest::newRow("smallest normal") << QStringLiteral("2.2250738585072014e-308");
    QTest::newRow("subnormal") << QStringLiteral("4e-320");
    QTest::newRow("underflow") << QStringLiteral("1e-400");
    QTest::newRow("overflow") << QStringLiteral("1e400");
    QTest::newRow("beyond single precision") << QStringLiteral("1e39");
    QTest::newRow("plus sign") << QStringLiteral("+4.5");
    QTest::newRow("leading point") << QStringLiteral(".5");
    QTest::newRow("trailing point") << QStringLiteral("5.");
    QTest::newRow("exponent without digits") << QStringLiteral("5e");
    QTest::newRow("infinity") << QStringLiteral("inf");
    QTest::newRow("not a number") << QStringLiteral("nan");
    QTest::newRow("hexadecimal") << QStringLiteral("0x10");
    QTest::newRow("word") << QStringLiteral("abc");
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662");
}

} // namespace Orbel::Test

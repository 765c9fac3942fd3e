// The readers of a document read stored ids and id lists through their own
// short path for the form the writer writes; every text must read as the
// general value readers read it.
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "model/node/domattributes.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QUuid>

using namespace Orbel::Document;

// Holds no expected values of its own: the general readers in UIUtil, or QString::toLower() for
// tags, are run on the same text and give the answer. Qt Test pairs each slot with the table slot
// of the same name plus _data. A new odd input therefore needs just a row, and a change to the
// general reader moves the expectation with it.
class TestDomUuid : public QObject
{
    Q_OBJECT

private slots:
    void idsReadAsTheValueReaderReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        // The braced form has 38 characters: braces at 0 and 37, dashes at 9, 14, 19 and 24.
        // Without braces each place is one lower, so the first dash is at 8. The cuts and
        // replacements below count on these places.
        const QString braced = QUuid::createUuid().toString(QUuid::WithBraces);
        QTest::newRow("braced") << braced;
        QTest::newRow("braced, upper case") << braced.toUpper();
        QTest::newRow("fixed") << QStringLiteral("{01234567-89ab-cdef-0123-456789ABCDEF}");
        QTest::newRow("all ones") << QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}");
        QTest::newRow("null") << QUuid().toString(QUuid::WithBraces);
        QTest::newRow("without braces") << braced.mid(1, 36);
        QTest::newRow("without braces, upper case") << braced.mid(1, 36).toUpper();
        // Writes a digit over the dash at 8 and a dash over the digit at 9, so the length stays 36
        // and only the places are wrong.
        QTest::newRow("without braces, a dash moved") << braced.mid(1, 36).replace(8, 1, QLatin1Char('0')).replace(9, 1, QLatin1Char('-'));
        QTest::newRow("without braces, no digit") << braced.mid(1, 36).replace(35, 1, QLatin1Char('x'));
        QTest::newRow("without braces, one long") << braced.mid(1, 36) + QLatin1Char('0');
        QTest::newRow("opening brace only") << braced.left(37);
        QTest::newRow("closing brace only") << braced.mid(1);
        QTest::newRow("other closing character") << braced.left(37) + QLatin1Char(')');
        // QString::replace() changes the string in place, so the rows that damage the braced id
        // work on a copy.
        QTest::newRow("no digit") << QString(braced).replace(5, 1, QLatin1Char('g'));
        QTest::newRow("a dash moved") << QString(braced).replace(9, 1, QLatin1Char('0')).replace(10, 1, QLatin1Char('-'));
        QTest::newRow("dash for a digit") << QString(braced).replace(3, 1, QLatin1Char('-'));
        // U+0661 is a digit to Unicode, and its low byte is 0x61, the letter a. A reader that
        // narrows to Latin-1 without looking at the high byte would take it for a hex digit.
        QTest::newRow("not Latin-1") << QString(braced).replace(20, 1, QChar(0x0661));
        QTest::newRow("one short") << braced.left(36) + QLatin1Char('}');
        QTest::newRow("one long") << braced.left(37) + QStringLiteral("0}");
        QTest::newRow("padded") << QLatin1Char(' ') + braced;
        QTest::newRow("empty") << QString();
        QTest::newRow("word") << QStringLiteral("idea");
        // Every place of an id without braces holding each character next to
        // the digits' and the dash's ranges, the other case, or one outside
        // Latin-1 (some of them read as a digit and dash once narrowed).
        const QString plain = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
        // Cut to their low byte, U+0130 and U+8030 become the digit 0, U+0661 becomes a, and
        // U+012D becomes a dash.
        const char16_t others[] = { u'/', u':', u'@', u'G', u'`', u'g', u'-', u',', u'A', u'a', u'F', u'9',
                                    u'\0', u'\xFF', u'\x130', u'\x8030', u'\xFF10', u'\x0661', u'\x2D', u'\x012D' };
        // 36 places times 20 characters give 720 rows. Some leave the id readable, such as a dash
        // put where a dash was, so both outcomes occur.
        for (qsizetype at = 0; at < plain.size(); ++at) {
            for (const char16_t other : others) {
                QString text = plain;
                text[at] = QChar(other);
                // The casts match the printf-style format: %d takes an int, while qsizetype can be
                // wider.
                QTest::addRow("place %d, U+%04X", int(at), unsigned(other)) << text;
            }
        }
    }
    void idsReadAsTheValueReaderReadsThem()
    {
        QFETCH(QString, text);
        // A text that is no id must also give the same result from both readers, not merely fail
        // in both.
        QCOMPARE(domUuid(text), Orbel::UIUtil::stringToUuid(text));
    }

    void listsReadAsTheValueReaderReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        // One id without braces and one with them, so that lists mixing the two forms are covered.
        const QString a = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString b = QUuid::createUuid().toString(QUuid::WithBraces);
        QTest::newRow("two") << a + QLatin1Char(',') + b;
        QTest::newRow("one") << a;
        QTest::newRow("empty") << QString();
        QTest::newRow("empty parts") << QLatin1Char(',') + a + QStringLiteral(",,") + b + QLatin1Char(',');
        QTest::newRow("layers") << a + QLatin1Char(';') + b + QLatin1Char(',') + a;
        QTest::newRow("empty layers") << QStringLiteral(";") + a + QStringLiteral(";;");
        // The cut leaves an opening brace and 19 more characters, an id broken off in the last
        // layer.
        QTest::newRow("damaged part") << a + QStringLiteral(",x;") + b.left(20);
        // Parts that look like the writer's ids where a quick reading could
        // take a wrong end.
        QTest::newRow("upper case") << a.toUpper() + QLatin1Char(',') + a;
        // The comma falls on index 35, where a full id would have its last digit. Skipping 36
        // characters unchecked would swallow it.
        QTest::newRow("one short, then an id") << a.left(35) + QLatin1Char(',') + a;
        QTest::newRow("one long, then an id") << a + QStringLiteral("0,") + a;
        // The comma replaces the character at 20, so the text is still 36 long but holds two
        // broken parts.
        QTest::newRow("comma inside an id's length") << a.left(20) + QLatin1Char(',') + a.mid(21);
        QTest::newRow("comma for a dash") << QString(a).replace(8, 1, QLatin1Char(',')) + QLatin1Char(',') + a;
        QTest::newRow("two ids without a comma") << a + a;
        QTest::newRow("id and a semicolon") << a + QLatin1Char(';');
        QTest::newRow("spaces around") << QLatin1Char(' ') + a + QStringLiteral(" , ") + a + QLatin1Char(' ');
        QTest::newRow("braced ids") << b + QLatin1Char(',') + b + QLatin1Char(';') + b;
        QTest::newRow("digit outside Latin-1") << QString(a).replace(30, 1, QChar(0x0661)) + QLatin1Char(',') + a;
        QTest::newRow("many layers") << QStringList(9, a + QLatin1Char(',') + a).join(QLatin1Char(';')) + QLatin1Char(';');
        QTest::newRow("separators only") << QStringLiteral(",;,,;");
        const QString both = a + QLatin1Char(',') + b;
        // The first, second and fourth layers are equal and the third differs, so a reader that
        // reuses an earlier layer's result must still notice the change and the return.
        QTest::newRow("layers alike around another") << both + QLatin1Char(';') + both + QLatin1Char(';') + a
                + QLatin1Char(';') + both;
    }
    void listsReadAsTheValueReaderReadsThem()
    {
        QFETCH(QString, text);
        // Each text goes through both readers, so the flat one also meets semicolons and the
        // layered one also meets texts without any.
        QCOMPARE(domUuidList(text), Orbel::UIUtil::stringToUuidList(text));
        QCOMPARE(domUuidListList(text), Orbel::UIUtil::stringToUuidListList(text));
    }

    // A tag compared with a lower-case key without a lower-case copy answers
    // as QString::toLower() would: capitals of either alphabet, a letter
    // outside ASCII that lowers to an ASCII one (the Kelvin sign), one whose
    // lower case is longer, and tags one letter off.
    void tagsCompareAsTheirLowerCase_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("as written") << QStringLiteral("rtftext");
        QTest::newRow("capitals") << QStringLiteral("RTFText");
        QTest::newRow("one letter off") << QStringLiteral("RTFTexs");
        QTest::newRow("longer") << QStringLiteral("RTFTexts");
        QTest::newRow("shorter") << QStringLiteral("RTFTex");
        QTest::newRow("empty") << QString();
        // The escape takes exactly four hex digits, so the e after it stays a letter. The text
        // lowers to "key" and has to match that key.
        QTest::newRow("Kelvin sign") << QStringLiteral("\u212Aey");
        QTest::newRow("Kelvin sign, longer") << QStringLiteral("\u212Aeys");
        QTest::newRow("capital I with dot") << QStringLiteral("RTFT\u0130XT");
        // U+0130 lowers to two characters, an i and a combining dot. These six characters thus
        // become seven, the length of "rtftext", without being equal to it.
        QTest::newRow("capital I with dot, shorter") << QStringLiteral("rtft\u0130x");
        QTest::newRow("letter outside ASCII") << QStringLiteral("rtft\u00E9xt");
        QTest::newRow("key") << QStringLiteral("KEY");
    }
    void tagsCompareAsTheirLowerCase()
    {
        QFETCH(QString, tag);
        // Each tag is tried against both keys, so a row that matches one also checks that the
        // other is refused.
        QCOMPARE(isLowerTag(tag, "rtftext"), tag.toLower() == QLatin1String("rtftext"));
        QCOMPARE(isLowerTag(tag, "key"), tag.toLower() == QLatin1String("key"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDomUuid)

#include "tst_domuuid.moc"

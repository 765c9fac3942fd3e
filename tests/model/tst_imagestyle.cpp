/*
 * Checks how ImageStyle and TableStyle keep number styles, caption sets and macro strings, by
 * writing them to XML, reading them back and counting change signals. Each test builds its own
 * styles on the stack, so no state passes from one to the next. The data rows rest on the sets a
 * new style starts with, seven for images and four for tables, since signal counts and last
 * indexes follow from them. Signal spies are attached after the preparing calls, so they count
 * just what the tested calls emit.
 */
#include "model/style/imagestyle.h"
#include "model/style/tablestyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Util::NumberStyle;

namespace {

// Parse errors are not reported: text that is not well-formed gives a null element, whose
// attributes read as empty strings. The returned element holds its own reference, so it can be
// used after the local document is gone.
QDomElement rootOf(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// One arg() call fills both %1 places, so the name also becomes the intitle value. Everything else
// is fixed, and elements differ by name alone.
QString setElement(const char* name)
{
    return QStringLiteral("<ImageSet name=\"%1\" description=\"d\" numberstyle=\"1,2,...\" intitle=\"%1\"/>")
        .arg(QLatin1String(name));
}

} // namespace

class TestImageStyle : public QObject
{
    Q_OBJECT

private slots:
    void newStyleWritesItsSets()
    {
        const ImageStyle style;
        const QDomElement element = rootOf(style.toXmlString());
        QCOMPARE(element.attribute(QStringLiteral("samenumberstyle")), QStringLiteral("true"));
        QCOMPARE(element.attribute(QStringLiteral("numberstyle")), QStringLiteral("1,2,..."));
        QCOMPARE(element.attribute(QStringLiteral("defaultimageset")), QStringLiteral("figure"));
        QCOMPARE(element.attribute(QStringLiteral("inlistmacro")),
                 QStringLiteral("%imageset% %index%: <i>%caption%</i> (%ref%)"));
        QCOMPARE(element.elementsByTagName(QStringLiteral("ImageSet")).size(), 7);
        const QDomElement first = element.firstChildElement(QStringLiteral("ImageSet"));
        QCOMPARE(first.attribute(QStringLiteral("intextbeginplural")), QStringLiteral("Figs."));
        QCOMPARE(TableStyle().tableSets().size(), 4);
        QCOMPARE(TableStyle().defaultTableSetName(), QStringLiteral("table"));
    }

    // With one number style per set the style's own one is kept through
    // saving and copying, so switching back numbers as before.
    void numberStyleSurvivesWhileEachSetHasItsOwn()
    {
        ImageStyle style;
        // Sharing has to be off before the number style is set, since the test is about a value
        // stored while the getter hides it: numberStyle() answers none, yet the XML holds
        // "i,ii,...".
        style.setSameNumberStyles(false);
        style.setNumberStyle(Orbel::Util::NumberStyleRomanLower);
        QCOMPARE(style.numberStyle(), Orbel::Util::NumberStyleNone);
        QCOMPARE(rootOf(style.toXmlString()).attribute(QStringLiteral("numberstyle")), QStringLiteral("i,ii,..."));

        // A new style shares its number style, so finding the flag off in the copy shows that both
        // reading and copyFrom() carried it over.
        ImageStyle read;
        read.readXmlString(style.toXmlString());
        ImageStyle copied;
        copied.copyFrom(&read);
        QVERIFY(!copied.sameNumberStyles());
        copied.setSameNumberStyles(true);
        QCOMPARE(copied.numberStyle(), Orbel::Util::NumberStyleRomanLower);
    }

    void numberStyleReachesTheSets_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("same");
        // Image sets follow only while the style is shared, giving 7 or 0 signals; table sets
        // follow in both cases, giving 4.
        QTest::addColumn<int>("setSignals");
        QTest::newRow("image, one style") << false << true << 7;
        QTest::newRow("image, a style per set") << false << false << 0;
        QTest::newRow("table, one style") << true << true << 4;
        QTest::newRow("table, a style per set") << true << false << 4;
    }
    void numberStyleReachesTheSets()
    {
        QFETCH(bool, table);
        QFETCH(bool, same);
        QFETCH(int, setSignals);
        if (table) {
            TableStyle style;
            style.setSameNumberStyles(same);
            QSignalSpy numbers(&style, &TableStyle::numberStyleChanged);
            QSignalSpy sets(&style, &TableStyle::tableSetChanged);
            style.setNumberStyle(Orbel::Util::NumberStyleAlphaUpper);
            QCOMPARE(numbers.size(), 1);
            QCOMPARE(sets.size(), setSignals);
            QCOMPARE(style.tableSet(3).numberStyle(), Orbel::Util::NumberStyleAlphaUpper);
        } else {
            ImageStyle style;
            style.setSameNumberStyles(same);
            QSignalSpy numbers(&style, &ImageStyle::numberStyleChanged);
            QSignalSpy sets(&style, &ImageStyle::imageSetChanged);
            style.setNumberStyle(Orbel::Util::NumberStyleAlphaUpper);
            QCOMPARE(numbers.size(), 1);
            QCOMPARE(sets.size(), setSignals);
            // Index 6 is the last of the seven sets. With a style per set it keeps the Arabic
            // numbers it started with.
            QCOMPARE(style.imageSet(6).numberStyle(),
                     same ? Orbel::Util::NumberStyleAlphaUpper : Orbel::Util::NumberStyleArabic);
        }
    }

    void readingKeepsTheDefaultSetValid_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<int>("setCount");
        const QString sets = setElement("figure") + setElement("diagram") + setElement("photo");
        QTest::newRow("names the third set")
            << QStringLiteral("<ImageStyle defaultimageset=\"photo\">%1</ImageStyle>").arg(sets) << "photo" << 3;
        // No set is called plate, so the first one, figure, becomes the default.
        QTest::newRow("names no set")
            << QStringLiteral("<ImageStyle defaultimageset=\"plate\">%1</ImageStyle>").arg(sets) << "figure" << 3;
        // The seven sets of a new style must not survive the reading: this XML has none, so the
        // list ends empty and so does the default name.
        QTest::newRow("no sets") << "<ImageStyle defaultimageset=\"photo\"/>" << "" << 0;
        // Both %1 places take the same element. The repeat is dropped, and without a
        // defaultimageset attribute the remaining set, map, is the default.
        QTest::newRow("equal sets once")
            << QStringLiteral("<ImageStyle>%1%1</ImageStyle>").arg(setElement("map")) << "map" << 1;
    }
    void readingKeepsTheDefaultSetValid()
    {
        QFETCH(QString, xml);
        QFETCH(QString, defaultName);
        QFETCH(int, setCount);
        ImageStyle style;
        style.readXmlString(xml);
        QCOMPARE(style.defaultImageSetName(), defaultName);
        QCOMPARE(style.imageSets().size(), setCount);
    }

    void readingRules_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("same");
        // The number style as an int: 1 for "a,b,..." and 5 for none.
        QTest::addColumn<int>("stored");
        QTest::newRow("no samenumberstyle turns it off") << "numberstyle=\"a,b,...\"" << false << 1;
        QTest::newRow("unknown reads as none") << "samenumberstyle=\"true\" numberstyle=\"unknown\"" << true << 5;
        QTest::newRow("missing reads as none") << "samenumberstyle=\"1\"" << true << 5;
    }
    void readingRules()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, same);
        QFETCH(int, stored);
        ImageStyle style;
        style.readXmlString(QStringLiteral("<ImageStyle %1/>").arg(attributes));
        QCOMPARE(style.sameNumberStyles(), same);
        // With sharing off the getter answers none whatever is stored; switching it on brings out
        // the value that was read, 1 in the first row.
        style.setSameNumberStyles(true);
        QCOMPARE(style.numberStyle(), stored);
        // Macros only replace when present and not empty.
        QCOMPARE(style.styleString(ImageStyle::InTextLastConcat), QStringLiteral(" and "));
    }

    void setSetsAndStrings()
    {
        ImageStyle style;
        QSignalSpy strings(&style, &ImageStyle::stringChanged);
        style.setStrings({ QStringLiteral("a"), QStringLiteral("b") });
        QCOMPARE(strings.size(), 2);
        QCOMPARE(style.styleString(1), QStringLiteral("b"));
        // Index 4 lies past the two strings given and reads as empty.
        QCOMPARE(style.styleString(4), QString());

        QSignalSpy sets(&style, &ImageStyle::imageSetChanged);
        QList<ImageSet> changed = style.imageSets();
        // Just index 2 differs from the current list, so one signal comes, with that index as its
        // argument.
        changed[2].setString(ImageSet::InList, QStringLiteral("Picture"));
        style.setImageSets(changed);
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.at(0).at(0).toInt(), 2);
        // Shortening the list to three adds three signals, although those sets are unchanged: the
        // spy goes from 1 to 4.
        style.setImageSets(changed.mid(0, 3));
        QCOMPARE(sets.size(), 4);

        // Valid indexes are now 0 to 2. Both -1 and 3 lie just outside and give a default set with
        // six empty strings.
        const ImageSet outside = style.imageSet(-1);
        QCOMPARE(outside, ImageSet());
        QCOMPARE(outside.strings(), QStringList(6));
        QCOMPARE(style.imageSet(3), ImageSet());
    }

    void tableSetByName()
    {
        TableStyle style;
        QSignalSpy sets(&style, &TableStyle::tableSetChanged);
        // The set finds its place by its name; writing set 1 back unchanged still signals index 1.
        style.setTableSet(style.tableSet(1));
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.at(0).at(0).toInt(), 1);
        // No set has this name yet, so it is appended after indexes 0 to 3 and signals 4.
        TableSet matrix(QStringLiteral("matrix"), QString(), QStringList{ QStringLiteral("Matrix") });
        style.setTableSet(matrix);
        QCOMPARE(sets.at(1).at(0).toInt(), 4);
        QCOMPARE(style.tableSet(4).name(), QStringLiteral("matrix"));
        QVERIFY(style.hasTableSet(QStringLiteral("matrix")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestImageStyle)
#include "tst_imagestyle.moc"

/*
 * Checks a bibliography style: its default values, its XML form, its setters and signals, and
 * copying from another style. Besides plain settings, a style holds two maps from reference type
 * to macro text, one for list entries and one for captions, and much of the testing concerns how
 * these survive writing and reading. Default styles serve as the baseline, and QSignalSpy counts
 * signals to show that only real changes are announced. Each test creates its own styles, so the
 * tests can run in any order.
 */
#include "model/style/bibstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

class TestBibStyle : public QObject
{
    Q_OBJECT

private slots:
    void newStyle()
    {
        const BibStyle style;
        QCOMPARE(style.description(), QStringLiteral("Default Harvard Style"));
        QDomDocument document;
        document.setContent(style.toXmlString());
        // The defaults are read back through the XML, which also pins the key text written for
        // each enumeration value. The parser undoes the escaping, so the attributes compare as
        // plain text.
        const QDomElement element = document.documentElement();
        QCOMPARE(element.tagName(), QStringLiteral("BibStyle"));
        QCOMPARE(element.attribute(QStringLiteral("version")), QStringLiteral("1.4.0"));
        QCOMPARE(element.attribute(QStringLiteral("refstyle")), QStringLiteral("harvard"));
        QCOMPARE(element.attribute(QStringLiteral("listsortedby")), QStringLiteral("authoryear"));
        QCOMPARE(element.attribute(QStringLiteral("authoralgorithm")), QStringLiteral("lastnameifnotuniqueinitials"));
        QCOMPARE(element.attribute(QStringLiteral("etalauthor")), QStringLiteral(" et al."));
        QCOMPARE(element.attribute(QStringLiteral("intextquotestyle")), QStringLiteral("<i>\"%quote%\"</i>"));
    }

    // The first attributes are read always; those added later only when
    // present.
    void elementWithOnlyNameAndDescription()
    {
        BibStyle style;
        // These two values differ from what a missing attribute would give if it were read as 0,
        // so the checks below can tell "left alone" from "overwritten".
        style.setInListIndent(12);
        style.setMaxNoAuthorsInList(5);
        style.readXmlString(QStringLiteral("<BibStyle name=\"n\" description=\"d\"/>"));
        QCOMPARE(style.bibTitle(), QString());
        QCOMPARE(style.dateFormat(), QString());
        // The sort order had a default, but the missing attribute still overwrites it, with 0. The
        // same holds for the other settings that come out as zero, false or empty here.
        QCOMPARE(int(style.sortOrder()), 0);
        QCOMPARE(int(style.refStyle()), 0);
        QCOMPARE(style.maxNoAuthorsInText(), 0);
        QVERIFY(!style.sortAuthorsInRef());
        // The indent belongs to the settings read only when their attribute is present, so the 12
        // from above stays.
        QCOMPARE(style.inListIndent(), 12);
        QCOMPARE(style.authorNameAlgorithm(), BibUtils::LastNameIfNotUniqueInitials);
        QCOMPARE(style.inTextQuoteStyleString(), QStringLiteral("<i>\"%quote%\"</i>"));
        QCOMPARE(style.unknownAuthorString(), QString());
        // A new style has " et al." here. The missing attribute clears it, unlike the quote style
        // just above, which keeps its default.
        QCOMPARE(style.etalAuthorString(), QString());
        QCOMPARE(style.inTextIdConcatString(), QString());
        QCOMPARE(style.authorNameInListAlgorithm(), BibUtils::LastNameInitials);
        QCOMPARE(style.maxNoAuthorsInList(), 5);
        // Without child elements for the macros the map is not emptied but keeps its default
        // entries.
        QCOMPARE(style.listTextMacros(), BibStyle().listTextMacros());
    }

    void keysOfTheEnumerations_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("sortOrder");
        // Keys are matched exactly. "Index" with a capital is as unknown as an empty text, and
        // both give 0 and not the default order.
        QTest::newRow("index") << "index" << 1;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other case") << "Index" << 0;
    }
    void keysOfTheEnumerations()
    {
        QFETCH(QString, value);
        QFETCH(int, sortOrder);
        BibStyle style;
        style.readXmlString(QStringLiteral("<BibStyle listsortedby=\"%1\"/>").arg(value));
        QCOMPARE(int(style.sortOrder()), sortOrder);
        // The setter also takes a key as text and turns it into the enumeration value.
        style.setSortOrder(QStringLiteral("authoryear"));
        QCOMPARE(style.sortOrder(), BibUtils::SortByAuthorYear);
    }

    void copyOfAnEqualStyleEmitsNothing()
    {
        BibStyle style;
        const BibStyle other;
        // Both styles hold the defaults, so no setting differs. The two signals watched stand for
        // a plain text and an enumeration.
        QSignalSpy titles(&style, &BibStyle::bibTitleChanged);
        QSignalSpy styles(&style, &BibStyle::refStyleChanged);
        style.copyFrom(&other);
        QCOMPARE(titles.size() + styles.size(), 0);
    }
    // A default style writes every listed reference type twice: its list
    // entry and its caption, in table order; "film" only reads as a type.
    void defaultMacroElements()
    {
        const BibStyle style;
        QDomDocument document;
        QVERIFY(document.setContent(style.toXmlString()));
        const QDomNodeList lists = document.elementsByTagName(QStringLiteral("BibStyleListText"));
        const QDomNodeList captions = document.elementsByTagName(QStringLiteral("BibStyleCaption"));
        QCOMPARE(lists.size(), 23);
        QCOMPARE(captions.size(), 23);
        QStringList listTypes;
        for (int i = 0; i < lists.size(); ++i) {
            const QDomElement list = lists.at(i).toElement();
            const QDomElement caption = captions.at(i).toElement();
            listTypes << list.attribute(QStringLiteral("reftype"));
            // The two lists have to run in step: the caption at a position must belong to the same
            // type as the list entry there.
            QCOMPARE(caption.attribute(QStringLiteral("reftype")), listTypes.last());
            QCOMPARE(caption.attribute(QStringLiteral("style")), QStringLiteral("%caption% (%ref%)"));
            // The type is printed on failure, since the position in the loop alone would not show
            // which default is missing.
            QVERIFY2(!list.attribute(QStringLiteral("style")).isEmpty(), qPrintable(listTypes.last()));
        }
        QCOMPARE(listTypes.first(), QStringLiteral("article"));
        QCOMPARE(listTypes.at(1), QStringLiteral("electronicarticle"));
        QVERIFY(listTypes.contains(QStringLiteral("filmstill")));
        QVERIFY(!listTypes.contains(QStringLiteral("film")));
        QCOMPARE(lists.at(0).toElement().attribute(QStringLiteral("style")),
                 QStringLiteral("%author% (%year%). %title%. <i>%journal%</i>. %pages%"));
        QCOMPARE(style.listTextMacroForType(BibUtils::RefWebPage).macro,
                 QStringLiteral("%author% (%year%). <i>%title%</i> [Online]. %address%: %publisher%. "
                                "Available at: %url% [Accessed: %accessdate%]"));
        QCOMPARE(style.captionStyleForType(BibUtils::RefMagazineImage),
                 BibMacroForType(BibUtils::RefMagazineImage, QStringLiteral("%caption% (%ref%)")));
        // A type value without an entry gives a default-constructed macro and not the text of some
        // other type.
        QCOMPARE(style.listTextMacroForType(BibUtils::RefType(23)), BibMacroForType());
    }

    void everyFieldAndBothMapsRoundTrip()
    {
        BibStyle style;
        style.setName(QStringLiteral("Numbered"));
        style.setDescription(QStringLiteral("Numbers in brackets"));
        // Quotes, an ampersand and angle brackets must be escaped on writing and restored on
        // reading.
        style.setBibTitle(QStringLiteral("Works \"cited\" & <read>"));
        style.setRefStyle(BibUtils::RefStyleIndexed);
        style.setAuthorNameAlgorithm(BibUtils::LastNameFirstName);
        style.setAuthorNameInListAlgorithm(BibUtils::LastNameInitialsIfNotUniqueFirstName);
        style.setSortOrder(BibUtils::SortByIndex);
        style.setDateFormat(QStringLiteral("yyyy-MM-dd"));
        style.setMaxNoAuthorsInText(2);
        style.setMaxNoAuthorsInList(7);
        style.setUnknownAuthorString(QStringLiteral("Nobody"));
        // The spaces on both sides belong to the value. Trimming them on the way through the XML
        // would join the names to the sign.
        style.setAndAuthorDirectString(QStringLiteral(" & "));
        style.setAndAuthorIndirectString(QStringLiteral(" with "));
        style.setEtalAuthorString(QStringLiteral(" and others"));
        style.setSortAuthorsInRef(true);
        style.setUnknownYearString(QStringLiteral("undated"));
        style.setInTextIdStyleString(QStringLiteral("[%id%]"));
        style.setInTextIdConcatString(QStringLiteral(", "));
        style.setInTextIdLastConcatString(QStringLiteral(" & "));
        style.setInListIdStyleString(QStringLiteral("%id%."));
        style.setInListIndent(25);
        style.setInTextQuoteStyleString(QStringLiteral("<q>%quote%</q>"));
        style.setListTextMacroForType(BibUtils::RefBook, QStringLiteral("<b>%title%</b> %year%"));
        // An empty macro is a valid entry. It must come back empty, although the reading style
        // starts with its own defaults.
        style.setListTextMacroForType(BibUtils::RefUnpublished, QString());
        style.setCaptionStyleForType(QStringLiteral("article"), QStringLiteral("%caption% [%ref%]"));

        BibStyle copy;
        copy.readXmlString(style.toXmlString());
        // Equal XML alone would not reveal a setting that is never written, because it would be
        // missing from both texts. The getters below therefore check the values one by one.
        QCOMPARE(copy.toXmlString(), style.toXmlString());
        QCOMPARE(copy.name(), QStringLiteral("Numbered"));
        QCOMPARE(copy.bibTitle(), style.bibTitle());
        QCOMPARE(copy.refStyle(), BibUtils::RefStyleIndexed);
        QCOMPARE(copy.authorNameAlgorithm(), BibUtils::LastNameFirstName);
        QCOMPARE(copy.authorNameInListAlgorithm(), BibUtils::LastNameInitialsIfNotUniqueFirstName);
        QCOMPARE(copy.sortOrder(), BibUtils::SortByIndex);
        QCOMPARE(copy.dateFormat(), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(copy.maxNoAuthorsInText(), 2);
        QCOMPARE(copy.maxNoAuthorsInList(), 7);
        QCOMPARE(copy.unknownAuthorString(), QStringLiteral("Nobody"));
        QCOMPARE(copy.andAuthorDirectString(), QStringLiteral(" & "));
        QCOMPARE(copy.andAuthorIndirectString(), QStringLiteral(" with "));
        QCOMPARE(copy.etalAuthorString(), QStringLiteral(" and others"));
        QVERIFY(copy.sortAuthorsInRef());
        QCOMPARE(copy.unknownYearString(), QStringLiteral("undated"));
        QCOMPARE(copy.inTextIdStyleString(), QStringLiteral("[%id%]"));
        QCOMPARE(copy.inTextIdConcatString(), QStringLiteral(", "));
        QCOMPARE(copy.inTextIdLastConcatString(), QStringLiteral(" & "));
        QCOMPARE(copy.inListIdStyleString(), QStringLiteral("%id%."));
        QCOMPARE(copy.inListIndent(), 25);
        QCOMPARE(copy.inTextQuoteStyleString(), QStringLiteral("<q>%quote%</q>"));
        QCOMPARE(copy.listTextMacros(), style.listTextMacros());
        QCOMPARE(copy.captionMacros(), style.captionMacros());
        QCOMPARE(copy.listTextMacroForType(BibUtils::RefBook).macro, QStringLiteral("<b>%title%</b> %year%"));
        QCOMPARE(copy.listTextMacroForType(BibUtils::RefUnpublished),
                 BibMacroForType(BibUtils::RefUnpublished, QString()));
        // Set through the text key "article" and read through the enumeration, so both ways must
        // lead to the same entry.
        QCOMPARE(copy.captionStyleForType(BibUtils::RefArticle).macro, QStringLiteral("%caption% [%ref%]"));
    }

    // Child tags are compared in lower case, type keys exactly.
    void macroElementsOnReading_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("read");
        QTest::newRow("list") << "<BibStyleListText reftype=\"book\" style=\"S\"/>" << true;
        QTest::newRow("tag in other case") << "<bibstylelisttext reftype=\"book\" style=\"S\"/>" << true;
        QTest::newRow("key with a capital") << "<BibStyleListText reftype=\"Book\" style=\"S\"/>" << false;
        QTest::newRow("unknown key") << "<BibStyleListText reftype=\"scroll\" style=\"S\"/>" << false;
        // An alias that works only on reading: the default output has "filmstill" but no "film".
        QTest::newRow("film reads as film still")
            << "<BibStyleListText reftype=\"film\" style=\"S\"/>" << true;
    }
    void macroElementsOnReading()
    {
        QFETCH(QString, element);
        QFETCH(bool, read);
        BibStyle style;
        const BibStyle defaults;
        // The spy is created before reading, so it counts the change made by the XML. A row that
        // must not be read leaves it at 0.
        QSignalSpy changes(&style, &BibStyle::listTextStyleForTypeChanged);
        style.readXmlString("<BibStyle name=\"n\">" + element + "</BibStyle>");
        QCOMPARE(changes.size(), read ? 1 : 0);
        if (read) {
            // The signal carries the type as its first argument. It tells which entry to look up,
            // since the rows name different types.
            const auto type = changes.first().at(0).value<BibUtils::RefType>();
            QVERIFY(type == BibUtils::RefBook || type == BibUtils::RefFilmStill);
            QCOMPARE(style.listTextMacroForType(type).macro, QStringLiteral("S"));
        } else {
            QCOMPARE(style.listTextMacros(), defaults.listTextMacros());
        }
    }

    void macroSetters()
    {
        BibStyle style;
        QSignalSpy lists(&style, &BibStyle::listTextStyleForTypeChanged);
        QSignalSpy captions(&style, &BibStyle::captionMacroForTypeChanged);
        const BibStyle::MacroMap before = style.listTextMacros();

        // Three calls that must change nothing: an unknown key, type 0, and a text equal to the
        // one already stored. The map and the signal count are both checked afterwards.
        style.setListTextMacroForType(QStringLiteral("scroll"), QStringLiteral("x"));
        style.setListTextMacroForType(BibUtils::RefType(0), QStringLiteral("x"));
        style.setListTextMacroForType(BibUtils::RefArticle, style.listTextMacroForType(BibUtils::RefArticle).macro);
        QCOMPARE(style.listTextMacros(), before);
        QCOMPARE(lists.size(), 0);

        style.setListTextMacroForTypes({ BibMacroForType(BibUtils::RefMisc, QStringLiteral("m")),
                                         BibMacroForType(BibUtils::RefManual, QStringLiteral("n")) });
        // One signal is sent per changed entry, in the order of the list passed in, with the type
        // first and the text second.
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.at(0).at(0).value<BibUtils::RefType>(), BibUtils::RefMisc);
        QCOMPARE(lists.at(0).at(1).toString(), QStringLiteral("m"));
        // The list is merged into the map: a type it does not mention keeps its text.
        QCOMPARE(style.listTextMacroForType(BibUtils::RefBook), before.value(BibUtils::RefBook));

        // An entry of type 0 is kept, but never written.
        style.setCaptionStyleForType(BibMacroForType(0, QStringLiteral("zero")));
        // Unlike the list setter above, which ignores type 0 when given as a type and a text, this
        // call stores the entry and announces it.
        QCOMPARE(captions.size(), 1);
        QCOMPARE(style.captionStyleForType(BibUtils::RefType(0)).macro, QStringLiteral("zero"));
        QVERIFY(!style.toXmlString().contains(QLatin1String("zero")));
    }

    void copyTakesTheMacros()
    {
        BibStyle source;
        source.setListTextMacroForType(BibUtils::RefArtwork, QStringLiteral("%artist%"));
        source.setCaptionStyleForType(BibUtils::RefBookImage, QStringLiteral("%ref%: %caption%"));
        BibStyle style;
        QSignalSpy lists(&style, &BibStyle::listTextStyleForTypeChanged);
        QSignalSpy captions(&style, &BibStyle::captionMacroForTypeChanged);
        style.copyFrom(&source);
        // Each map differs from the defaults in a single entry, so copying sends one signal per
        // map and stays silent about the equal entries.
        QCOMPARE(lists.size(), 1);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(style.listTextMacros(), source.listTextMacros());
        QCOMPARE(style.captionMacros(), source.captionMacros());
        // The second copy finds nothing different, and a null source is ignored, so the total
        // stays at the two signals from the first copy.
        style.copyFrom(&source);
        style.copyFrom(nullptr);
        QCOMPARE(lists.size() + captions.size(), 2);
    }
};

// The moc output is included after the class, because the Q_OBJECT class lives in this source file
// and not in a header.
ORBEL_TEST_GUILESS_MAIN(TestBibStyle)
#include "tst_bibstyle.moc"

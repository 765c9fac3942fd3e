/*
 * Checks the functions that find image, anchor, link, meta and title elements in HTML, read dates
 * from text, and rewrite links and URL fragments that hold a UUID. Found tags are checked through
 * their attributes, while rewritten text is compared as a whole with text built by two helpers:
 * ideaLink() writes a link as it goes in, normalisedHead() the head that comes out when an id is
 * replaced. The rewriters take one pair of ids or a map of them, and both forms are tested. The
 * two constant ids are the only data the tests share.
 */
#include "media/markup/htmltagfinders.h"
#include "tests/support/processortimer.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QUrl>
#include <QUuid>

using namespace Orbel::UIUtil;

namespace {

// This id has digits only, so changing its case does nothing; a test about upper and lower case
// has to use idB, which has letters.
const QUuid idA(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
const QUuid idB(QStringLiteral("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"));

// toString() puts the id in braces, so the target reads as a hash sign and then the id in braces.
// Both values go into one arg() call, which fills the places in a single pass, so a percent sign
// and digit in the content would not be taken for a place.
QString ideaLink(const QUuid& id, const QString& content)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(id.toString(), content);
}

// The normalised head that a rewrite writes for a link to the idea.
QString normalisedHead(const QUuid& id)
{
    // The space before the closing bracket is what sets a rewritten head apart from one made by
    // ideaLink(). Expected texts rely on it: a link that must not be touched is built with
    // ideaLink(), and a needless rewrite would show as a difference.
    return QStringLiteral("<a href=\"#%1\" >").arg(id.toString());
}

} // namespace

class TestHtmlTagFinders : public QObject
{
    Q_OBJECT

private slots:
    void findsImages()
    {
        const QString html = QStringLiteral(
            "<img src=\"first.png\"><p>x <img src='b.png' width=4> y <IMG src=\"up.png\">"
            "<imgx src=\"c.png\"></p>");
        const QList<ImgTag> tags = findImgTags(html);
        // The one at the very start too, not the upper-case one; the prefix
        // meets imgx.
        QCOMPARE(tags.size(), 3);
        // The values come out without their quotes, whether double, single or, as for the width,
        // none at all.
        QCOMPARE(tags.at(0).src(), QStringLiteral("first.png"));
        QCOMPARE(tags.at(1).src(), QStringLiteral("b.png"));
        QCOMPARE(tags.at(1).width(), 4);
        QCOMPARE(tags.at(2).name, QStringLiteral("imgx"));

        // The texts are the exact pieces of the input, with the quotes and spacing as they stood,
        // and they cover the same three tags as the list above.
        QCOMPARE(findImgTagTexts(html), (QStringList{ "<img src=\"first.png\">", "<img src='b.png' width=4>",
                                                      "<imgx src=\"c.png\">" }));
    }

    void imageHeadWithoutClose()
    {
        const QString html = QStringLiteral("<p>x</p><img src=\"a.png\" alt=\"never closed");
        const QList<ImgTag> tags = findImgTags(html);
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags.first().src(), QStringLiteral("a.png"));
        // The paragraph in front is 8 characters long, so mid(8) is everything from the image on.
        // A head that is never closed runs to the end of the text and still counts as a tag, with
        // the attributes that are complete.
        QCOMPARE(findImgTagTexts(html), QStringList{ html.mid(8) });
    }

    void findsAnchorsWithTheirText()
    {
        const QString html = QStringLiteral(
            "<p><a href=\"https://example.org/\">Example &amp; co</a><br/>"
            "<a href=\"#x\">Second</a> tail</p>");
        const QList<AnchorTag> tags = findAnchorTags(html);
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.at(0).href(), QUrl(QStringLiteral("https://example.org/")));
        // The entity in the markup comes back as a plain ampersand.
        QCOMPARE(tags.at(0).text, QStringLiteral("Example & co"));
        // No "/>" after the second: its text runs to the end of the HTML.
        QCOMPARE(tags.at(1).text, QStringLiteral("Second"));
        QCOMPARE(tags.at(1).href().fragment(), QStringLiteral("x"));
    }

    void findsLinksAndMeta()
    {
        const QString html = QStringLiteral(
            "<html><head><link rel=\"icon\" href=\"/f.ico\"><meta property=\"og:title\" "
            "content=\"T\"><meta charset=\"utf-8\"/><linkage x=\"1\"></head></html>");
        // As with images, the name is matched as a prefix, so linkage is returned too. A caller
        // that wants only real link elements has to look at the name.
        const QList<LinkTag> links = findLinkTags(html);
        QCOMPARE(links.size(), 2);
        QCOMPARE(links.at(0).rel(), QStringLiteral("icon"));
        QCOMPARE(links.at(0).href(), QStringLiteral("/f.ico"));
        QCOMPARE(links.at(1).name, QStringLiteral("linkage"));

        // One head ends with a plain bracket and the other with a slash before it; both are found,
        // and their attributes are read by name from the map.
        const QList<XMLTag> metas = htmlMetaTags(html);
        QCOMPARE(metas.size(), 2);
        QCOMPARE(metas.at(0).attributes.value(QStringLiteral("property")), QStringLiteral("og:title"));
        QCOMPARE(metas.at(0).attributes.value(QStringLiteral("content")), QStringLiteral("T"));
        QCOMPARE(metas.at(1).attributes.value(QStringLiteral("charset")), QStringLiteral("utf-8"));
        // A null string is valid input and gives an empty list.
        QVERIFY(findLinkTags(QString()).isEmpty());
    }

    void findsIdeaLinksOnly()
    {
        // Four anchors, of which two count. The target must be nothing but a fragment with an id,
        // in braces or without: the web address is left out although its fragment holds idB, and
        // so is the anchor that has a name but no target.
        const QString html = QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("A"))
                             + QStringLiteral(" <a href=\"https://example.org/#%1\">web</a> ")
                                   .arg(idB.toString())
                             + QStringLiteral("<a href=\"#%1\">B</a>")
                                   .arg(idB.toString(QUuid::WithoutBraces))
                             + QStringLiteral("<a name=\"anchor\">n</a></p>");
        const QList<UuidAnchorTag> tags = findUuidAnchorTags(html);
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags.at(0).uuid(), idA);
        QCOMPARE(tags.at(1).uuid(), idB);
    }

    void pageTitle_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case, spaces kept")
            << "<html><head><TITLE> Über &amp; more </TITLE></head></html>"
            << " Über &amp; more ";
        QTest::newRow("attributes") << "<head><title lang=\"en\">T</title>" << "T";
        // Without an end tag the title runs to the end of the text, while a start tag that never
        // closes, as in the row further down, gives an empty title.
        QTest::newRow("no end tag") << "x<title>rest of it" << "rest of it";
        QTest::newRow("none") << "<html><head></head></html>" << "";
        QTest::newRow("at the very start") << "<title>T</title>" << "T";
        QTest::newRow("head never closed") << "x<title" << "";
        // Lower-casing this character makes the text longer.
        QTest::newRow("characters that change length")
            << "\u0130\u0130<title>Istanbul</title>" << "Istanbul";
    }
    // In the last row two characters stand in front of the tag, so it starts at offset 2. In a
    // lower-cased copy each of them takes two units and the tag starts at 4, so an offset found in
    // such a copy must not be used on the original text.
    void pageTitle()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QCOMPARE(htmlTitle(html), title);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDateTime>("dateTime");
        // A date without a time gives midnight as its date and time, and in the other direction
        // dateFromString() drops the time of day.
        QTest::newRow("ISO date") << "2023-04-05" << QDate(2023, 4, 5)
                                  << QDateTime(QDate(2023, 4, 5), QTime(0, 0));
        QTest::newRow("ISO with time")
            << "2023-04-05T10:20:30" << QDate(2023, 4, 5)
            << QDateTime(QDate(2023, 4, 5), QTime(10, 20, 30));
        // The offset +0000 makes this a UTC time. QDateTime compares moments, so the expected
        // value has to name UTC; the ISO rows carry no offset and are taken as local time.
        QTest::newRow("RFC 2822")
            << "Wed, 05 Apr 2023 10:20:30 +0000" << QDate(2023, 4, 5)
            << QDateTime(QDate(2023, 4, 5), QTime(10, 20, 30), Qt::UTC);
        QTest::newRow("unreadable") << "next Tuesday" << QDate() << QDateTime();
        QTest::newRow("empty") << "" << QDate() << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QDateTime, dateTime);
        QCOMPARE(dateFromString(text), date);
        // Validity is compared separately from the value, so unreadable and empty text must give
        // results that are really invalid, not just equal to an invalid one.
        QCOMPARE(dateFromString(text).isValid(), date.isValid());
        QCOMPARE(dateTimeFromString(text), dateTime);
        QCOMPARE(dateTimeFromString(text).isValid(), dateTime.isValid());
    }

    void linkTexts_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << "Old title" << "New & <title>";
        // A pair of brackets around the old title is kept and only the text inside is replaced,
        // with the new title escaped for HTML. The next row shows the same inside a span, whose
        // tags are kept too.
        QTest::newRow("square brackets stay") << "[Old]" << "[New &amp; &lt;title&gt;]";
        QTest::newRow("span and parentheses stay")
            << "<span style=\"color:red\">(Old)</span>"
            << "<span style=\"color:red\">(New &amp; &lt;title&gt;)</span>";
        // Content without any text has nothing to replace, so a link around an image, an empty
        // link and one with a broken tag stay as they are.
        QTest::newRow("only a tag stays") << "<img src=\"p.png\">" << "<img src=\"p.png\">";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("unclosed leading tag stays") << "<b" << "<b";
        // An opening bracket without its partner is part of the old title and goes with it.
        QTest::newRow("one bracket only") << "(Old" << "New &amp; &lt;title&gt;";
    }
    void linkTexts()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        // The plain text row holds the title as it is passed in, but the HTML has it escaped, so
        // the expected text is changed to that form before it is used. QFETCH makes an ordinary
        // local variable, which can be assigned to.
        if (expected == QLatin1String("New & <title>"))
            expected = QStringLiteral("New &amp; &lt;title&gt;");
        // The link to idB and the web link stand after the one that changes, and the whole text is
        // compared, so a rewrite that reaches too far fails in every row.
        const QString html = QStringLiteral("<p>") + ideaLink(idA, content) + QStringLiteral(" ")
                             + ideaLink(idB, QStringLiteral("Other"))
                             + QStringLiteral(" <a href=\"https://example.org/\">Web</a></p>");
        const QString expectedHtml = QStringLiteral("<p>") + ideaLink(idA, expected)
                                     + QStringLiteral(" ") + ideaLink(idB, QStringLiteral("Other"))
                                     + QStringLiteral(" <a href=\"https://example.org/\">Web</a></p>");
        QCOMPARE(replaceIdeaLinkTexts(html, idA, QStringLiteral("New & <title>")), expectedHtml);
    }

    void linkTextsOfEveryLink()
    {
        // Both links lead to the same id and both must change; the second also shows that curly
        // braces are kept like the other brackets.
        const QString html = ideaLink(idA, QStringLiteral("x")).prepend(QStringLiteral("<p>"))
                             + ideaLink(idA, QStringLiteral("{y}"));
        QCOMPARE(replaceIdeaLinkTexts(html, idA, QStringLiteral("T")),
                 QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("T"))
                     + ideaLink(idA, QStringLiteral("{T}")));
        // A null id names no idea, not every other link.
        const QString web = QStringLiteral("<p><a href=\"https://example.org/\">Web</a></p>");
        QCOMPARE(replaceIdeaLinkTexts(web, QUuid(), QStringLiteral("T")), web);
    }

    void linkAsTheWholeText()
    {
        // A fragment that is nothing but the link: its title and its target
        // follow the idea like any other link.
        const QString html = ideaLink(idA, QStringLiteral("x"));
        QCOMPARE(replaceIdeaLinkTexts(html, idA, QStringLiteral("T")), ideaLink(idA, QStringLiteral("T")));
        // Both the one-pair form and the map form must reach a link at offset 0, where no text
        // comes before it.
        QVERIFY(!replaceIdeaLinkIds(html, idA, idB).contains(idA.toString()));
        QVERIFY(!replaceIdeaLinkIds(html, QMap<QUuid, QUuid>{ { idA, idB } }).contains(idA.toString()));
        QCOMPARE(findUuidAnchorTags(html).size(), 1);
    }

    void linkIds()
    {
        // The first three links must change, and the third keeps its class attribute in front of
        // the target. The link to idB and the web address stay, the latter although its fragment
        // holds the id that is being replaced.
        const QString html = QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("one"))
                             + ideaLink(idA, QStringLiteral("two"))
                             + QStringLiteral("<a class=\"c\" href=\"#%1\">three</a>").arg(idA.toString())
                             + ideaLink(idB, QStringLiteral("other"))
                             + QStringLiteral("<a href=\"https://example.org/#%1\">web</a></p>")
                                   .arg(idA.toString());
        const QUuid fresh(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}"));
        const QString expected =
            QStringLiteral("<p>") + normalisedHead(fresh) + QStringLiteral("one</a>")
            + normalisedHead(fresh) + QStringLiteral("two</a>")
            + QStringLiteral("<a class=\"c\" href=\"#%1\" >three</a>").arg(fresh.toString())
            + ideaLink(idB, QStringLiteral("other"))
            + QStringLiteral("<a href=\"https://example.org/#%1\">web</a></p>").arg(idA.toString());
        QCOMPARE(replaceIdeaLinkIds(html, idA, fresh), expected);
    }

    void linkIdsEndWhenIdsAreEqual()
    {
        // If a rewrite searched for the old id until none was left, equal ids would keep it going,
        // as each step puts the same id back. The text must come back exactly as it was, without
        // even the space of a normalised head, and a null id as the old one changes nothing
        // either.
        const QString html = QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("one")) + QStringLiteral("</p>");
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        QCOMPARE(replaceIdeaLinkIds(html, idA, idA), html);
        QCOMPARE(replaceIdeaLinkIds(html, QUuid(), idB), html);
        QVERIFY(timer.elapsed() < 5000);
    }

    void linkIdsLeaveUnclosedHeads()
    {
        // The target is complete, but the quote after title never ends and neither does the head,
        // so the link is left alone. The image finder differs here, as it accepts a head without
        // an end.
        const QString html = QStringLiteral("<p>x <a href=\"#%1\" title=\"t and the rest")
                                 .arg(idA.toString());
        QCOMPARE(replaceIdeaLinkIds(html, idA, idB), html);
    }

    // The map form rewrites each link once: what the one-pair form gives
    // pair by pair for fresh ids, and no chain through a new id that is also
    // a key.
    void linkIdsFromMap_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // linkIdsFromMap() creates the same two ids again, because only the columns pass from here
        // to the test. Change them in both places.
        const QUuid freshA(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}"));
        const QUuid freshB(QStringLiteral("{fedcba98-7654-4321-8fed-cba987654321}"));
        const QString mixed = QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("one"))
                              + ideaLink(idB, QStringLiteral("two"))
                              + QStringLiteral("<a class=\"c\" href=\"#%1\">three</a>").arg(idA.toString())
                              + QStringLiteral("<a href=\"https://example.org/#%1\">web</a></p>").arg(idA.toString());
        // The expected text comes from two runs of the one-pair form. Their order does not matter,
        // since neither new id is also an old one; in the chain row below, a second run would
        // change the first link again.
        QTest::newRow("both ids") << mixed
                                  << replaceIdeaLinkIds(replaceIdeaLinkIds(mixed, idA, freshA), idB, freshB);
        const QString unknown = QStringLiteral("<p>") + ideaLink(freshA, QStringLiteral("x")) + QStringLiteral("</p>");
        QTest::newRow("no link in the map") << unknown << unknown;
        const QString unclosed = QStringLiteral("<p>x <a href=\"#%1\" title=\"t and the rest").arg(idA.toString());
        QTest::newRow("unclosed head") << unclosed << unclosed;
        // idA -> idB and idB -> freshB: the link to idA ends at idB.
        const QString chain = QStringLiteral("<p>") + ideaLink(idA, QStringLiteral("a"))
                              + ideaLink(idB, QStringLiteral("b")) + QStringLiteral("</p>");
        QTest::newRow("new id is a key") << chain
                                         << QStringLiteral("<p>") + normalisedHead(idB) + QStringLiteral("a</a>")
                                                + normalisedHead(freshB) + QStringLiteral("b</a></p>");
    }
    void linkIdsFromMap()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const QUuid freshA(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}"));
        const QUuid freshB(QStringLiteral("{fedcba98-7654-4321-8fed-cba987654321}"));
        QMap<QUuid, QUuid> map{ { idA, freshA }, { idB, freshB } };
        // For this row alone idA leads to idB, which is itself a key. The name of the row selects
        // the map, so renaming it in one place only would send the link to freshA and fail the
        // comparison.
        if (QByteArray(QTest::currentDataTag()) == "new id is a key")
            map[idA] = idB;
        QCOMPARE(replaceIdeaLinkIds(html, map), expected);
        // With an empty map no head is rewritten, so each row must get its input back unchanged.
        QCOMPARE(replaceIdeaLinkIds(html, QMap<QUuid, QUuid>()), html);
    }

    // A pasted tree of many ideas whose bodies link to each other: one pass
    // over the body, however many ids the map holds.
    void linkIdsFromLargeMap()
    {
        constexpr int count = 20000;
        QMap<QUuid, QUuid> map;
        QString html = QStringLiteral("<p>");
        QString expected = html;
        for (int i = 0; i < count; ++i) {
            const QUuid from = QUuid::createUuid();
            const QUuid to = QUuid::createUuid();
            // Each link gets a key of its own, so the map and the text grow together. Going
            // through the whole text once for each key would take 20000 passes over 20000 links.
            map.insert(from, to);
            html += ideaLink(from, QString::number(i));
            expected += normalisedHead(to) + QString::number(i) + QStringLiteral("</a>");
        }
        // The timer starts after the text and the map are built, so it covers the rewrite and its
        // comparison only. On failure the message gives the time used.
        Orbel::Test::ProcessorTimer timer;
        timer.start();
        QCOMPARE(replaceIdeaLinkIds(html, map), expected);
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

    void urlFragmentsFromMap_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QUrl>("expected");
        const QString a = idA.toString(QUuid::WithoutBraces);
        const QString b = idB.toString(QUuid::WithoutBraces);
        const QString fresh = QStringLiteral("01234567-89ab-4cde-8f01-23456789abcd");
        // The replaced id keeps the form it had in the fragment: bare stays bare here, and braces
        // stay in the next row.
        QTest::newRow("bare id") << QUrl("https://example.org/map#" + a) << QUrl("https://example.org/map#" + fresh);
        QTest::newRow("id in braces") << QUrl("https://example.org/map#{" + a + "}")
                                      << QUrl("https://example.org/map#{" + fresh + "}");
        // idB maps to idA: rewritten once, not on to the fresh id.
        QTest::newRow("two ids") << QUrl("#" + a + "," + b) << QUrl("#" + fresh + "," + a);
        // Ids are matched by case. The lower-case form of idB is a key in the map, yet its
        // upper-case form is left as it is.
        QTest::newRow("upper case") << QUrl("#" + b.toUpper()) << QUrl("#" + b.toUpper());
        QTest::newRow("other fragment") << QUrl("https://example.org/map#top") << QUrl("https://example.org/map#top");
        QTest::newRow("id only in the path") << QUrl("https://example.org/" + a) << QUrl("https://example.org/" + a);
    }
    void urlFragmentsFromMap()
    {
        QFETCH(QUrl, url);
        QFETCH(QUrl, expected);
        // idB leads to idA, which is a key as well, so replacing one key after the other could
        // carry idB on to the third id.
        const QMap<QUuid, QUuid> map{ { idA, QUuid(QStringLiteral("{01234567-89ab-4cde-8f01-23456789abcd}")) },
                                      { idB, idA } };
        QCOMPARE(replaceUuidInUrlFragment(url, map), expected);
    }

    void urlFragments_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QUrl>("expected");
        const QString a = idA.toString(QUuid::WithoutBraces);
        const QString b = idB.toString(QUuid::WithoutBraces);
        QTest::newRow("bare id") << QUrl("https://example.org/map#" + a)
                                 << QUrl("https://example.org/map#" + b);
        QTest::newRow("id in braces") << QUrl("https://example.org/map#{" + a + "}")
                                      << QUrl("https://example.org/map#{" + b + "}");
        // Each occurrence is replaced, not just the first.
        QTest::newRow("id twice") << QUrl("#" + a + "," + a) << QUrl("#" + b + "," + b);
        QTest::newRow("other fragment") << QUrl("https://example.org/map#top")
                                        << QUrl("https://example.org/map#top");
        // The path is never searched, so an id there stays even though the same id in a fragment
        // would change.
        QTest::newRow("id only in the path")
            << QUrl("https://example.org/" + a) << QUrl("https://example.org/" + a);
    }
    void urlFragments()
    {
        QFETCH(QUrl, url);
        QFETCH(QUrl, expected);
        QCOMPARE(replaceUuidInUrlFragment(url, idA, idB), expected);
    }
};

// The class uses Q_OBJECT inside a source file and not a header, so the output of moc has to be
// included at the end, after the class is complete.
ORBEL_TEST_GUILESS_MAIN(TestHtmlTagFinders)
#include "tst_htmltagfinders.moc"

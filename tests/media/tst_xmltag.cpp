/*
 * Checks the tag classes, which read one piece of HTML-like markup, expose its parts and write it
 * again. XMLTag::parse() fills the name, the attribute map, the text and the unclosed flag, and
 * toString() builds markup from them. The subclasses add typed access to single attributes; the
 * tests often change the map directly and expect the accessors to follow. Many tests go in a
 * circle of writing, reading back and comparing. Values are escaped on writing and decoded on
 * reading, so a change to one side has to be matched in the other.
 */
#include "media/markup/anchortag.h"
#include "media/markup/imgtag.h"
#include "media/markup/linktag.h"
#include "media/markup/uuidanchortag.h"
#include "media/markup/xmltag.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QDir>
#include <QUrl>
#include <QUuid>

using namespace Orbel::UIUtil;

using Attributes = QMap<QString, QString>;

namespace {

const QUuid ideaId(QStringLiteral("{6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b}"));

} // namespace

class TestXmlTag : public QObject
{
    Q_OBJECT

private slots:
    // The written column shows three endings: content and an end tag when there is text, a slash
    // and bracket when there is none but the tag was closed, and a bare bracket when it is
    // unclosed. A blank follows the name and each attribute, even right before the bracket.
    void parsesAndWrites_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Attributes>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unclosed");
        QTest::addColumn<QString>("written");

        QTest::newRow("upper-case head, no end tag")
            << "<IMG SRC=\"a.png\" Width=10>"
            << "img" << Attributes{ { "src", "a.png" }, { "width", "10" } } << "" << true
            << "<img src=\"a.png\" width=\"10\" >";
        // QMap keeps its keys sorted, so the source order is lost and src is written before width.
        QTest::newRow("attributes in key order")
            << "<img width=\"10\" src=\"a.png\"></img>"
            << "img" << Attributes{ { "src", "a.png" }, { "width", "10" } } << "" << false
            << "<img src=\"a.png\" width=\"10\" />";
        // A single-quoted value is not decoded: its entity stays in the map as five characters,
        // and the ampersand is escaped once more on writing. The content is decoded, so the text
        // holds a plain ampersand.
        QTest::newRow("single-quoted value verbatim, entity in the content")
            << "<a href='x&amp;y'>Go &amp; see</a>"
            << "a" << Attributes{ { "href", "x&amp;y" } } << "Go & see" << false
            << "<a href=\"x&amp;amp;y\" >Go &amp; see</a>";
        QTest::newRow("text after the end tag is not content")
            << "<a href=\"u\">Name</a> and more <b>bold</b>"
            << "a" << Attributes{ { "href", "u" } } << "Name" << false
            << "<a href=\"u\" >Name</a>";
        QTest::newRow("attribute without a value")
            << "<option selected>" << "option" << Attributes{ { "selected", "true" } } << ""
            << true << "<option selected=\"true\" >";
        // The slash in the head does not count as an end tag, so the tag is unclosed and is
        // written back without the slash.
        QTest::newRow("self-closing head has no end tag")
            << "<br/>" << "br" << Attributes{} << "" << true << "<br >";
        // The end tag is looked for in the lower case in which the name is stored. Without a match
        // the x is not taken as content.
        QTest::newRow("upper-case end tag is not found")
            << "<b>x</B>" << "b" << Attributes{} << "" << true << "<b >";
        // Just the beginning of the end tag is compared, so the one of abbr ends the content of a.
        QTest::newRow("end tag of a longer name matches")
            << "<a>x</abbr>" << "a" << Attributes{} << "x" << false << "<a >x</a>";
        QTest::newRow("comment")
            << "<!-- note -->" << "" << Attributes{} << "" << true << "< >";
        QTest::newRow("tags inside the content become plain text")
            << "<a href=\"#\"><span>One</span> two</a>"
            << "a" << Attributes{ { "href", "#" } } << "One two" << false
            << "<a href=\"#\" >One two</a>";
        QTest::newRow("later duplicate wins")
            << "<img src=\"a\" src=\"b\">" << "img" << Attributes{ { "src", "b" } } << "" << true
            << "<img src=\"b\" >";
    }
    void parsesAndWrites()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(Attributes, attributes);
        QFETCH(QString, text);
        QFETCH(bool, unclosed);
        QFETCH(QString, written);

        XMLTag tag;
        QVERIFY(tag.parse(source));
        QCOMPARE(tag.name, name);
        QCOMPARE(tag.attributes, attributes);
        QCOMPARE(tag.text, text);
        QCOMPARE(tag.unclosed, unclosed);
        QCOMPARE(tag.toString(), written);

        // What is written reads back to the same tag.
        XMLTag again(written);
        QVERIFY(again.isEqual(tag));
    }

    void valuesWithQuotesAndEntitiesSurvive_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("double quote") << "a\"b";
        QTest::newRow("ampersand and entity text") << "x&amp;y & z";
        QTest::newRow("angle brackets") << "<b>not a tag</b>";
        QTest::newRow("apostrophe") << "it's";
        QTest::newRow("non-ASCII") << "Grüße €";
    }
    // The same value goes through the src setter, a plain attribute and the text. The text needs
    // its angle brackets escaped, because parse() drops tags inside the content and would return
    // just "not a tag".
    void valuesWithQuotesAndEntitiesSurvive()
    {
        QFETCH(QString, value);
        ImgTag tag;
        tag.setSrc(value);
        tag.attributes.insert(QStringLiteral("alt"), value);
        tag.setText(value);

        XMLTag read(tag.toString());
        QCOMPARE(read.attributes, tag.attributes);
        QCOMPARE(read.text, value);
    }

    void pastedQuoteCannotAddAnAttribute()
    {
        // A value that holds a decoded quote must not become markup.
        ImgTag tag(QStringLiteral("<img src=\"x&quot; onerror=&quot;alert(1)\">"));
        // The entities become real quotes in the map, so the value now looks like two attributes.
        // toString() has to escape them again, or reading it back would find a second key beside
        // src.
        QCOMPARE(tag.src(), QStringLiteral("x\" onerror=\"alert(1)"));

        const QString written = tag.toString();
        QVERIFY(!written.contains(QLatin1String("onerror=\"")));
        ImgTag read(written);
        QCOMPARE(read.attributes.keys(), QStringList{ QStringLiteral("src") });
        QCOMPARE(read.src(), tag.src());
    }

    // parse() returns false when the closing bracket is missing, yet keeps the name and attributes
    // read up to there. A false result therefore does not mean that the tag is unchanged.
    void headWithoutCloseFails()
    {
        XMLTag tag;
        QVERIFY(!tag.parse(QStringLiteral("<img src=\"a.png\"")));
        QCOMPARE(tag.name, QStringLiteral("img"));
        QCOMPARE(tag.attributes.value(QStringLiteral("src")), QStringLiteral("a.png"));
        QVERIFY(!XMLTag().parse(QString()));
    }

    // The old href is gone, but the text of the first source stays because the second has no end
    // tag. toString() would then write "Old" with an end tag although unclosed is set, so clear
    // the text before reusing a tag if that matters.
    void parsingReplacesAttributesOnly()
    {
        XMLTag tag(QStringLiteral("<a href=\"x\">Old</a>"));
        QVERIFY(tag.parse(QStringLiteral("<a title=\"t\">")));
        QCOMPARE(tag.attributes, (Attributes{ { "title", "t" } }));
        QCOMPARE(tag.text, QStringLiteral("Old"));
        QVERIFY(tag.unclosed);
    }

    // A default tag has no text and is not unclosed, hence the ending with a slash. The generic
    // one has an empty name.
    void defaultTagsWriteTheirNames_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("generic") << XMLTag().toString() << "< />";
        QTest::newRow("img") << ImgTag().toString() << "<img />";
        QTest::newRow("a") << AnchorTag().toString() << "<a />";
        QTest::newRow("uuid a") << UuidAnchorTag().toString() << "<a />";
        QTest::newRow("link") << LinkTag().toString() << "<link />";
    }
    void defaultTagsWriteTheirNames()
    {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    void copiesAndCompares()
    {
        XMLTag original(QStringLiteral("<a href=\"u\">T</a>"));
        XMLTag copy(original);
        XMLTag assigned;
        assigned = original;
        // Assigned to itself, through a reference so that no compiler flags it.
        const auto& self = assigned;
        assigned = self;
        QVERIFY(copy.isEqual(original));
        QVERIFY(assigned.isEqual(original));

        copy.attributes.insert(QStringLiteral("href"), QStringLiteral("v"));
        QCOMPARE(original.attributes.value(QStringLiteral("href")), QStringLiteral("u"));
        QVERIFY(!copy.isEqual(original));

        XMLTag unclosedTwin = original;
        unclosedTwin.unclosed = true;
        // isEqual() leaves the unclosed flag out, so tags that differ in nothing else are equal.
        QVERIFY(unclosedTwin.isEqual(original));
        QVERIFY(unclosedTwin.toString() == original.toString()); // the text decides the ending

        // A subclass made from a generic tag keeps its name.
        ImgTag fromGeneric(original);
        QCOMPARE(fromGeneric.name, QStringLiteral("a"));
        QVERIFY(fromGeneric.isEqual(original));
    }

    // The whole value has to be an integer: "50px" gives 0 and not 50. A result of 0 therefore
    // does not tell a missing or unreadable value from a real zero.
    void numbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "50" << 50;
        QTest::newRow("percent") << "50%" << 0;
        QTest::newRow("pixels") << "50px" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("empty") << "" << 0;
    }
    void numbers()
    {
        QFETCH(QString, value);
        QFETCH(int, number);
        XMLTag tag;
        tag.attributes.insert(QStringLiteral("width"), value);
        tag.attributes.insert(QStringLiteral("height"), value);
        tag.attributes.insert(QStringLiteral("border"), value);
        QCOMPARE(tag.width(), number);
        QCOMPARE(tag.height(), number);
        QCOMPARE(tag.border(), number);

        tag.setWidth(12);
        tag.setHeight(-4);
        tag.setBorder(0);
        QCOMPARE(tag.attributes.value(QStringLiteral("width")), QStringLiteral("12"));
        QCOMPARE(tag.height(), -4);
        QCOMPARE(tag.attributes.value(QStringLiteral("border")), QStringLiteral("0"));
        QVERIFY(XMLTag().width() == 0 && XMLTag().hasNoAttributes());
    }

    void imageAlignment_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("code");
        QTest::newRow("left") << "left" << 1;
        QTest::newRow("right") << "right" << 2;
        QTest::newRow("top") << "top" << 3;
        QTest::newRow("bottom") << "bottom" << 4;
        QTest::newRow("middle") << "middle" << 5;
        QTest::newRow("capitalised") << "Left" << 0;
        QTest::newRow("unknown") << "center" << 0;
    }
    void imageAlignment()
    {
        QFETCH(QString, word);
        QFETCH(int, code);
        ImgTag tag;
        tag.attributes.insert(QStringLiteral("align"), word);
        QCOMPARE(tag.align(), code);
        // Code 0 stands for more than one word, so the way back from code to word is checked just
        // for 1 to 5.
        if (code != 0) {
            ImgTag written;
            written.setAlign(code);
            QCOMPARE(written.attributes.value(QStringLiteral("align")), word);
        }
    }

    void imageAccessors()
    {
        ImgTag tag(QStringLiteral("<img src=\"p.png\" alt=\"A\" title=\"T\">"));
        QCOMPARE(tag.src(), QStringLiteral("p.png"));
        QCOMPARE(tag.alt(), QStringLiteral("A"));
        QCOMPARE(tag.title(), QStringLiteral("T"));
        QVERIFY(ImgTag().align() == 0 && ImgTag().src().isEmpty());

        // A code without a word does not remove the attribute but stores an empty value, which
        // reads back as 0. contains() is checked on its own because value() gives an empty string
        // for a missing key too.
        tag.setAlign(9);
        QVERIFY(tag.attributes.contains(QStringLiteral("align")));
        QCOMPARE(tag.attributes.value(QStringLiteral("align")), QString());
        QCOMPARE(tag.align(), 0);

        // Parsing takes the name that was read.
        QCOMPARE(ImgTag(QStringLiteral("<image src=\"x\">")).name, QStringLiteral("image"));
    }

    // With a non-empty argument an absolute src is written as its bare file name, here "photo
    // one.png", and the argument itself does not appear in the result. Just the written text
    // differs; the tag keeps its full path. A relative path is written whole, with its images/
    // folder.
    void folderAwareImage()
    {
        const QString absolute = QDir::tempPath() + QStringLiteral("/pictures/photo one.png");
        ImgTag tag;
        tag.setSrc(absolute);
        tag.setWidth(5);

        QCOMPARE(tag.toString(QStringLiteral("export")),
                 QStringLiteral("<img src=\"photo one.png\" width=\"5\" />"));
        QCOMPARE(tag.src(), absolute);
        QCOMPARE(tag.toString(QString()), tag.toString());
        QCOMPARE(tag.toString(), QStringLiteral("<img src=\"%1\" width=\"5\" />").arg(absolute));

        ImgTag relative;
        relative.setSrc(QStringLiteral("images/photo.png"));
        QCOMPARE(relative.toString(QStringLiteral("export")),
                 QStringLiteral("<img src=\"images/photo.png\" />"));
    }

    // uuid() accepts the fragment just when the link names no other address: "#" or "://#" before
    // the id works, with or without braces. After a web address the same fragment gives a null id,
    // though href() still reports it.
    void anchorUrls_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QUuid>("uuid");

        const QString braced = ideaId.toString();
        const QString bare = ideaId.toString(QUuid::WithoutBraces);
        QTest::newRow("idea in braces") << "#" + braced << braced << ideaId;
        QTest::newRow("idea without braces") << "#" + bare << bare << ideaId;
        QTest::newRow("scheme-less idea link") << "://#" + braced << braced << ideaId;
        QTest::newRow("web address with a fragment")
            << "https://example.org/page#" + braced << braced << QUuid();
        QTest::newRow("fragment that is no id") << "#top" << "top" << QUuid();
        QTest::newRow("no fragment") << "https://example.org/" << "" << QUuid();
    }
    void anchorUrls()
    {
        QFETCH(QString, href);
        QFETCH(QString, fragment);
        QFETCH(QUuid, uuid);

        UuidAnchorTag tag;
        tag.attributes.insert(QStringLiteral("href"), href);
        QCOMPARE(tag.href().fragment(), fragment);
        QCOMPARE(tag.uuid(), uuid);
        QCOMPARE(tag.hasUuid(), !uuid.isNull());
    }

    void emptyHrefGivesEmptyUrl()
    {
        AnchorTag tag;
        QVERIFY(tag.href().isEmpty());
        tag.attributes.insert(QStringLiteral("href"), QString());
        QVERIFY(tag.href().isEmpty());
        QVERIFY(!UuidAnchorTag().hasUuid());
    }

    void anchorSetters()
    {
        UuidAnchorTag tag;
        tag.setUuid(ideaId);
        QCOMPARE(tag.attributes.value(QStringLiteral("href")), QStringLiteral("#") + ideaId.toString());
        QCOMPARE(tag.uuid(), ideaId);
        QCOMPARE(tag.href().fragment(), ideaId.toString());

        AnchorTag link;
        const QUrl page(QStringLiteral("https://example.org/page?q=1&r=2"));
        link.setHref(page);
        QCOMPARE(link.attributes.value(QStringLiteral("href")), page.toString());
        // toString() escapes the ampersand in the query and the constructor decodes it; the URL
        // comes back unchanged only if both do their part.
        AnchorTag read(link.toString());
        QCOMPARE(read.href(), page);

        // A generic tag becomes an idea link by assignment.
        XMLTag generic(QStringLiteral("<a href=\"#%1\">Idea</a>").arg(ideaId.toString()));
        UuidAnchorTag assigned;
        // Copying the generic parts is enough, because uuid() works from the href attribute and no
        // separate id has to be filled in.
        assigned = generic;
        QCOMPARE(assigned.uuid(), ideaId);
        QCOMPARE(assigned.text, QStringLiteral("Idea"));
    }

    // LinkTag::href() is compared as a string, where AnchorTag::href() gives a QUrl, so the
    // relative "s.css" has to come back as written.
    void linkElement()
    {
        LinkTag tag(XMLTag(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">")));
        QCOMPARE(tag.rel(), QStringLiteral("stylesheet"));
        QCOMPARE(tag.type(), QStringLiteral("text/css"));
        QCOMPARE(tag.href(), QStringLiteral("s.css"));
        QVERIFY(LinkTag().href().isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestXmlTag)
#include "tst_xmltag.moc"

/*
 * Checks the HTML a document produces for its text view: style sheet, page head, wrapped body,
 * embedded images and the ids of reference ideas on a layer. A new fixture document with pinned
 * fonts, colours and indent is built before each test function or data row, so the expected
 * strings can be compared character by character. The table-driven tests take their inputs and
 * expected text from the matching _data function. The later tests feed in awkward font names,
 * image tags and node states, and look at selected parts of the result.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// The family name appears literally in the expected rules below, so changing it here means
// changing those strings too.
constexpr auto pinnedFamily = "DejaVu Sans";

// The expected CSS follows these switches one by one: bold gives font-weight:bold, italic gives
// font-style:italic and underline gives text-decoration:underline, while a switch left off gives
// normal or none.
QFont pinnedFont(int pointSize, bool bold = false, bool italic = false, bool underline = false)
{
    QFont font(QString::fromLatin1(pinnedFamily), pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Text 10pt in #102030; h1 16pt bold in #800000, the other levels 12pt
// italic and underlined in black.
void pinStyle(TextViewStyle* style)
{
    style->setTextViewTextFont(pinnedFont(10));
    style->setTextViewTextColor(QColor(0x10, 0x20, 0x30));
    // All nine levels get the 12pt font first and index 0 is then overwritten, so index 0 is h1
    // and index 8 is h9. Swapping the two calls would lose the 16pt h1 font. The colours below
    // follow the same order.
    style->setTextViewHeadingFonts(QList<QFont>(9, pinnedFont(12, false, true, true)));
    style->setTextViewHeadingFont(0, pinnedFont(16, true));
    style->setTextViewHeadingColors(QList<QColor>(9, Qt::black));
    style->setTextViewHeadingColor(0, QColor(0x80, 0, 0));
    // This comes back as "text-indent: 20px" in the p rule and is absent from the pn rule.
    style->setTextViewParagraphIndent(20);
}

// The same declarations serve three places: the body rule, the start of the p and pn rules, and
// the style attribute of the body tag. They must match what pinStyle sets for text.
const QString bodyRule = QStringLiteral("font-family:'DejaVu Sans'; font-weight:normal; font-style:normal; "
                                        "font-size:10pt; text-decoration:none; color:#102030;");

QString headingRules()
{
    QString rules = QStringLiteral("h1 { font-family:'DejaVu Sans'; font-weight:bold; font-style:normal; "
                                   "font-size:16pt; text-decoration:none; color:#800000; }\n");
    // Starts at 2 because h1 has its own rule above, and runs to 9 to match the nine entries
    // filled by pinStyle.
    for (int level = 2; level <= 9; ++level)
        rules += QStringLiteral("h%1 { font-family:'DejaVu Sans'; font-weight:normal; font-style:italic; "
                                "font-size:12pt; text-decoration:underline; color:#000000; }\n")
                     .arg(level);
    return rules;
}

const QString contentType
    = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
// Holds both quote characters, the angle brackets, an ampersand and a closing style tag, so one
// string tries attribute values, element text and the style element together.
const QString hostile = QStringLiteral("\"'<>& </style><script>x</script>");

} // namespace

class TestDocumentHtml : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and released by cleanup, so the accessors below are valid only between those
    // two calls.
    std::unique_ptr<DocumentFixture> m_fixture;

    DocumentObj* document() const { return m_fixture->document(); }
    TextViewStyle* style() const { return document()->documentSettings()->textViewStyle(); }
    IdeaNode* addIdea(int type)
    {
        return ideaNodeCast(Orbel::Test::addTypedChild(document()->documentNode(), type));
    }

private slots:
    void initTestCase()
    {
        // A failure here stops the whole run, because Qt Test skips the test functions when
        // initTestCase fails. With another font substituted, the exact comparisons would no longer
        // describe the pinned setup.
        QVERIFY2(QFontDatabase::families().contains(QString::fromLatin1(pinnedFamily)),
                 "the golden texts need the DejaVu fonts (fonts-dejavu-core)");
    }
    void init()
    {
        // The singleton has to exist before the fixture builds its document, and the document has
        // to exist before its style can be pinned.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        pinStyle(style());
    }
    void cleanup()
    {
        // The reverse of the order in init: the document goes first, while the singletons it was
        // built on still exist.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void styleSheet_data()
    {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<bool>("withLinkColour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line height 100, no link rule")
            << 100 << false
            << "body { " + bodyRule + " }\n" + "p { " + bodyRule + " text-indent: 20px; line-height: 100%; }\n"
                + "pn { " + bodyRule + " line-height: 100%; }\n" + headingRules();
        // A line height of 99 writes no line-height declaration, while 100 and 150 do. The blanks
        // on both sides of the missing declaration remain, hence the two spaces before the closing
        // brace in the p and pn rules.
        QTest::newRow("line height 99: none, link rule last")
            << 99 << true
            << "body { " + bodyRule + " }\n" + "p { " + bodyRule + " text-indent: 20px;  }\n" + "pn { " + bodyRule
                + "  }\n" + headingRules() + "a { color: #0000FF; }\n";
        QTest::newRow("line height 150")
            << 150 << false
            << "body { " + bodyRule + " }\n" + "p { " + bodyRule + " text-indent: 20px; line-height: 150%; }\n"
                + "pn { " + bodyRule + " line-height: 150%; }\n" + headingRules();
    }
    void styleSheet()
    {
        QFETCH(int, lineHeight);
        QFETCH(bool, withLinkColour);
        QFETCH(QString, expected);
        style()->setTextViewLineHeight(lineHeight);
        // The expected body style is the same for all three line heights, since line height
        // belongs to the p and pn rules alone.
        QCOMPARE(document()->textViewBodyStyle(), bodyRule);
        QCOMPARE(document()->textViewStyleSheet(withLinkColour), expected);
    }

    void withoutSettingsTheStyleIsEmpty()
    {
        // Built directly instead of through the fixture, so no settings are attached.
        DocumentObj bare;
        QCOMPARE(bare.textViewStyleSheet(true), QString());
        QCOMPARE(bare.textViewBodyStyle(), QString());
        // The style element and the body style attribute are still written, just with nothing in
        // them, so the page keeps its structure.
        QCOMPARE(bare.wrapTextViewHtml(QStringLiteral("<p>x</p>"), DocumentObj::StyleSheet),
                 "<html><head>" + contentType + "<style type=\"text/css\"></style></head><body style=\"\"><p>x</p>"
                     + "</body></html>");
    }

    void head_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<QString>("expected");
        // Empty author and notes give no meta tags even though the flag asks for them, and an
        // empty title gives no title element.
        QTest::newRow("nothing to say, meta tags asked")
            << "" << "" << "" << uint(DocumentObj::MetaTags) << "<html><head>" + contentType + "</head>";
        // Without the flag, author "A" and notes "N" are dropped, but the title and the content
        // type are still written.
        QTest::newRow("meta tags not asked") << "T" << "A" << "N" << 0u
                                             << "<html><head><title>T</title>" + contentType + "</head>";
        QTest::newRow("title with an ampersand")
            << "Looms & Weft" << "" << "" << 0u << "<html><head><title>Looms &amp; Weft</title>" + contentType + "</head>";
        QTest::newRow("meta tags")
            << "" << "Ada Okafor" << "On looms" << uint(DocumentObj::MetaTags)
            << "<html><head>" + contentType + "<meta name=\"author\" content=\"Ada Okafor\" />"
                + "<meta name=\"description\" content=\"On looms\" /></head>";
        // The style sheet flag adds two things: the style element inside the head and an opening
        // body tag after it. Without that flag the text ends at the closing head tag. Empty notes
        // leave out the description even with MetaTags set.
        QTest::newRow("style sheet and body style")
            << "T" << "A" << "" << uint(DocumentObj::StyleSheet | DocumentObj::MetaTags)
            << "<html><head><title>T</title>" + contentType + "<meta name=\"author\" content=\"A\" />"
                + "<style type=\"text/css\">SHEET</style></head><body style=\"BODY\">";
        // The single quote stays as it is; this is enough because the attributes are delimited by
        // double quotes.
        const QString escaped = QStringLiteral("&quot;'&lt;&gt;&amp; &lt;/style&gt;&lt;script&gt;x&lt;/script&gt;");
        QTest::newRow("hostile texts")
            << hostile << hostile << hostile << uint(DocumentObj::MetaTags)
            << "<html><head><title>" + escaped + "</title>" + contentType + "<meta name=\"author\" content=\""
                + escaped + "\" /><meta name=\"description\" content=\"" + escaped + "\" /></head>";
    }
    void head()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(QString, notes);
        QFETCH(uint, flags);
        QFETCH(QString, expected);
        // SHEET and BODY are passed for each row but appear only where the StyleSheet flag is set,
        // which shows that the flag decides and not the presence of the text.
        QCOMPARE(DocumentObj::textViewHtmlHead(title, author, notes, flags, QStringLiteral("SHEET"),
                                               QStringLiteral("BODY")),
                 expected);
    }

    void wrapping_data()
    {
        QTest::addColumn<uint>("flags");
        QTest::newRow("plain: no body start tag, closing tags all the same") << 0u;
        QTest::newRow("style sheet with the link rule") << uint(DocumentObj::StyleSheet | DocumentObj::LinkAnchors);
    }
    void wrapping()
    {
        QFETCH(uint, flags);
        // Neither row asks for meta tags and the fixture's document has no title, so the head
        // holds the content type and, with the flag, the style sheet.
        const QString expectedHead = (flags & DocumentObj::StyleSheet)
            ? "<html><head>" + contentType + "<style type=\"text/css\">" + document()->textViewStyleSheet(true)
                + "</style></head><body style=\"" + bodyRule + "\">"
            : "<html><head>" + contentType + "</head>";
        // The outer html and body tags are stripped so that the page has one set. Of the three
        // paragraphs, just the exact lower-case "<p></p>" is removed; the upper-case pair and the
        // one holding a space stay.
        const QString body = QStringLiteral("<html><body><h1>A</h1><p></p><P></P><p> </p><h1>B</h1></body></html>");
        QCOMPARE(document()->wrapTextViewHtml(body, flags),
                 expectedHead + "<h1>A</h1><P></P><p> </p><h1>B</h1></body></html>");
    }

    // A crafted document must not close the rule, the style element or the
    // body's style attribute through a font family.
    void hostileFontFamilyStaysInItsRule()
    {
        // The text font reaches the body, p and pn rules as well as the body tag's style
        // attribute, so this family is tried in both contexts. Index 3 below is the h4 rule.
        style()->setTextViewTextFont(QFont(QStringLiteral("x'}</style><script>alert(1)</script>")));
        style()->setTextViewHeadingFont(3, QFont(QStringLiteral("\"'<>&;{}")));
        const QString html = document()->wrapTextViewHtml(QStringLiteral("<p>t</p>"),
                                                          DocumentObj::StyleSheet | DocumentObj::LinkAnchors);
        QCOMPARE(html.count(QLatin1String("</style>")), 1);
        QVERIFY2(!html.contains(QLatin1String("<script")), qPrintable(html));
        // The capture stops at the first double quote. If the family could end the attribute
        // early, the captured text would not reach the colour, which is the last declaration.
        static const QRegularExpression bodyTag(QStringLiteral("<body style=\"([^\"]*)\">"));
        const QString bodyStyle = bodyTag.match(html).captured(1);
        QVERIFY2(bodyStyle.endsWith(QLatin1String("color:#102030;")), qPrintable(html));
        // Every rule still closes where it should: one per line.
        const QString sheet = document()->textViewStyleSheet(true);
        for (const QString& line : sheet.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QCOMPARE(line.count(QLatin1Char('{')) + line.count(QLatin1Char('}')), 2);
    }

    void embeddedImages()
    {
        // Small and without an alpha channel, so the pixel colour survives the lossless PNG round
        // trip exactly.
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0x40, 0x60));
        // Offered by name only: storing would keep one blob for the two
        // equal pictures.
        document()->addResourceImage(QStringLiteral("pic.png"), picture);
        document()->addResourceImage(QStringLiteral("my pic.png"), picture);

        // Five tags: an unknown image, a plain match, a tag with alt before src, a percent-encoded
        // name and a tag cut off before its end. The second and fourth are to be replaced, the
        // fourth because "my%20pic.png" decodes to "my pic.png".
        const QString html = QStringLiteral("<img src=\"missing.png\" /><img src=\"pic.png\" />"
                                            "<img alt=\"\" src=\"pic.png\" /><img src=\"my%20pic.png\" />"
                                            "<img src=\"pic.png");
        const QString result = document()->embedImagesAsDataUris(html);

        static const QRegularExpression dataUri(QStringLiteral("<img src=\"data:image/png;base64,([^\"]*)\""));
        QStringList payloads;
        for (auto it = dataUri.globalMatch(result); it.hasNext();)
            payloads << it.next().captured(1);
        // Two payloads out of five tags. Both are decoded and compared with the source picture, so
        // a well-formed but wrong data URI would fail as well.
        QCOMPARE(payloads.size(), 2);
        for (const QString& payload : std::as_const(payloads)) {
            const QImage decoded = QImage::fromData(QByteArray::fromBase64(payload.toLatin1()), "PNG");
            QCOMPARE(decoded.size(), picture.size());
            // Pixel (2, 1) is the last one of the 3 by 2 picture, so a truncated image would show
            // here.
            QCOMPARE(decoded.pixelColor(2, 1), QColor(0x20, 0x40, 0x60));
        }
        // The three other tags must come through unchanged, including the unfinished one at the
        // end.
        QVERIFY(result.startsWith(QLatin1String("<img src=\"missing.png\" />")));
        QVERIFY(result.contains(QLatin1String("<img alt=\"\" src=\"pic.png\" />")));
        QVERIFY(result.endsWith(QLatin1String("<img src=\"pic.png")));

        // Through the page, only when asked.
        QVERIFY(document()->wrapTextViewHtml(html, DocumentObj::EmbedImages).contains(QLatin1String("base64,")));
        QVERIFY(!document()->wrapTextViewHtml(html, 0).contains(QLatin1String("base64,")));
    }

    void referenceIdeasOfALayer()
    {
        // One text idea and four reference ideas differ in a single respect each, so the expected
        // list shows which states count.
        IdeaNode* text = addIdea(Node::TextIdeaType);
        IdeaNode* child = addIdea(Node::ReferenceIdeaType);
        // Not central, but linked to the visible text idea through the link node below, which is
        // what sets it apart from the loose idea.
        child->setCentral_p(0, false, false);
        child->setLevel_p(0, 2);
        LinkNode* link = linkNodeCast(Orbel::Test::addTypedChild(document()->documentNode(), Node::LinkNodeType));
        link->addNeighbour_p(0, text);
        link->addNeighbour_p(0, child);
        IdeaNode* centralReference = addIdea(Node::ReferenceIdeaType);
        IdeaNode* loose = addIdea(Node::ReferenceIdeaType);
        // Neither central nor linked to anything, so it is left out of the expected list.
        loose->setCentral_p(0, false, false);
        IdeaNode* hidden = addIdea(Node::ReferenceIdeaType);
        hidden->setVisible_p(0, false);

        // The order matters in this comparison: child was added before centralReference. The text
        // idea, the loose one and the hidden one are missing.
        QCOMPARE(document()->referenceIdeaIds(0), (QList<QUuid>{ child->id(), centralReference->id() }));
        // Nothing was placed on layer 5, and asking for it gives an empty list.
        QVERIFY(document()->referenceIdeaIds(5).isEmpty());
        // No idea carries a bibliographic record yet.
        QVERIFY(document()->bibReferenceList(0).isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocumentHtml)
#include "tst_documenthtml.moc"

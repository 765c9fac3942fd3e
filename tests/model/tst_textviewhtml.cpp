/*
 * Checks the HTML, plain text, pictures and page numbers that a document's text view makes out of
 * a small tree of ideas. A fresh document and tree stand ready for each test and each data row,
 * and the tests look ideas up by short names. A test writes bodies with links into ideas, lets the
 * document prepare, return, fill or paginate the text view, and compares the returned page or the
 * results cached in the ideas. Tests that expect numbers in labels renumber the tree after their
 * last change to it and before the text view is prepared. The pagination tests depend on text
 * heights, so the fonts are pinned.
 */
#include "core/global/ideanodetypes.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/bibstyle.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/model/helper_namedideas.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
namespace BibUtils = Orbel::BibRefLib::BibUtils;

namespace {

// The pagination tests compare pixel positions, so the family must not depend on the default font
// of the machine.
const QString pinnedFamily = QStringLiteral("DejaVu Sans");

} // namespace

// Qt Test calls init() and cleanup() around each test function and, for the data-driven ones,
// around each row, so no test sees ideas or style settings changed by another.
class TestTextViewHtml : public QObject
{
    Q_OBJECT

private:
    // Owns the document; the ideas, the settings and the styles used below are reached through it
    // and are gone once it is reset.
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the document and set anew by each init(); not to be deleted here.
    LayeredNode* m_layers = nullptr;
    // The tree central with the chapters a and b, a table, an image, a web
    // link and the bibliography; the references r1 and r2 below the
    // bibliography.
    Orbel::Test::NamedIdeas m_ideas;

    DocumentObj* document() const { return m_fixture->document(); }
    DocumentSettings* settings() const { return document()->documentSettings(); }
    // The key is the short name given to addIdea(), not the title: "a" finds the idea titled
    // "Chapter A".
    IdeaNode* idea(const QString& name) const { return m_ideas[name]; }

    // Without a parent the idea becomes a central idea, the root of a tree of its own, as
    // "central" and "central2" do. Parents are added before their children.
    IdeaNode* addIdea(const QString& name, const QString& title, int kind, const QString& parent = QString())
    {
        return m_ideas.add(name, title, kind, parent);
    }

    // Numbers the tree of "central" only. Needed before labels such as "chapter 2" or "tab. 1" are
    // compared, and again when a test has changed the tree.
    void renumber() { idea(QStringLiteral("central"))->updateNeighbourSequence(0, true, false); }

    // Body text gets 10 points and all nine heading entries 12, so every heading level has the
    // same font.
    void pinStyle()
    {
        TextViewStyle* style = settings()->textViewStyle();
        style->setTextViewTextFont(QFont(pinnedFamily, 10));
        style->setTextViewHeadingFonts(QList<QFont>(9, QFont(pinnedFamily, 12)));
    }

    // The top of the block that holds the idea's anchor, laid out on pages
    // of the height; -1 when the idea has no anchor.
    static int headingTop(QTextDocument* text, const QUuid& id)
    {
        // Anchor names hold the id with its braces, the same form the links use after the "#".
        const QString name = id.toString(QUuid::WithBraces);
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            // A block without text has no fragments, so an anchor on it shows only in the block's
            // own character format; an anchor inside text shows only in a fragment. Both places
            // are searched.
            bool found = block.charFormat().isAnchor() && block.charFormat().anchorNames().contains(name);
            for (QTextBlock::iterator it = block.begin(); !found && !it.atEnd(); ++it)
                found = it.fragment().charFormat().isAnchor()
                    && it.fragment().charFormat().anchorNames().contains(name);
            // The position is in document coordinates and depends on the page size, which the
            // caller must have set before. The fraction is cut off: 312.7 gives 312.
            if (found)
                return int(text->documentLayout()->blockBoundingRect(block).top());
        }
        return -1;
    }

private slots:
    // The registry, the shapes and the table factory come before the document, and cleanup() takes
    // everything down in the opposite order.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        Orbel::Test::TestTable::registerFactory();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.reset(m_layers);
        // The order of adding decides the numbers in the labels: b is the second chapter and
        // becomes "chapter 2", tbl is the only table and becomes "tab. 1".
        addIdea(QStringLiteral("central"), QStringLiteral("Central"), IdeaNodeTypes::Text);
        addIdea(QStringLiteral("a"), QStringLiteral("Chapter A"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addIdea(QStringLiteral("b"), QStringLiteral("Chapter B"), IdeaNodeTypes::Text, QStringLiteral("central"));
        addIdea(QStringLiteral("tbl"), QStringLiteral("Prices"), IdeaNodeTypes::Table, QStringLiteral("central"));
        addIdea(QStringLiteral("web"), QStringLiteral("Web page"), IdeaNodeTypes::Hyperlink, QStringLiteral("central"));
        addIdea(QStringLiteral("bib"), QStringLiteral("References"), IdeaNodeTypes::Bib, QStringLiteral("central"));
        addIdea(QStringLiteral("r1"), QStringLiteral("Tides"), IdeaNodeTypes::BibRef, QStringLiteral("bib"));
        addIdea(QStringLiteral("r2"), QStringLiteral("Harbours"), IdeaNodeTypes::BibRef, QStringLiteral("bib"));
        // Brandt 1999 sorts before Okafor 2001 by author as well as by year, while r1 stands
        // before r2 in the tree, so a sorted citation can be told from one in tree order.
        idea(QStringLiteral("r1"))->setBibRef(Orbel::Test::articleRecord(QStringLiteral("Okafor, Ada"), QStringLiteral("Tides"),
                                                     QStringLiteral("2001")));
        idea(QStringLiteral("r2"))->setBibRef(Orbel::Test::articleRecord(QStringLiteral("Brandt, Lena"), QStringLiteral("Harbours"),
                                                     QStringLiteral("1999")));
        // The expected texts of most tests rest on this style's author and year wording; the test
        // with two central ideas switches to numbers.
        settings()->bibStyle()->setRefStyle(BibUtils::RefStyleHarvard);
        pinStyle();
    }
    // The name table goes first because it points into the document, and the document goes while
    // the singletons still exist.
    void cleanup()
    {
        m_ideas.reset(nullptr);
        m_fixture.reset();
        // Takes back the factory registered in init() once the document is gone.
        setTableFactory({});
        Orbel::Util::Singleton::destroyAll();
    }

    // Links in a text idea: to references they become citations in the
    // style, several standing together one citation; to other ideas their
    // labels; anything else stays a link.
    void citationsAndCrossReferences_data()
    {
        // Qt Test runs this function before init(), when there is no document and no idea has an
        // id. The bodies therefore name their targets as [name:words], and the test puts the real
        // ids in.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("plainText");
        QTest::addColumn<QStringList>("linksLeft");

        QTest::newRow("one citation in running text")
            << QStringLiteral("<p>As [r1:shown] here.</p>") << QStringLiteral("As Okafor (2001) here.") << QStringList();
        // The word between the two links keeps them apart, so each becomes a citation of its own
        // and the second is written out like the first.
        QTest::newRow("the same reference twice")
            << QStringLiteral("<p>[r1:One] and [r1:two].</p>")
            << QStringLiteral("Okafor (2001) and Okafor (2001).") << QStringList();
        // The body cites r1 first, yet Brandt comes out first. Inside the brackets the year
        // follows a comma instead of standing in brackets of its own.
        QTest::newRow("a group in brackets: one citation, sorted")
            << QStringLiteral("<p>Known ([r1:x], [r2:y]) well.</p>")
            << QStringLiteral("Known (Brandt, 1999 and Okafor, 2001) well.") << QStringList();
        // Only the separators between the links are replaced; the blank before the closing bracket
        // belongs to the text and stays.
        QTest::newRow("a group separated by blanks and semicolons")
            << QStringLiteral("<p>Known ([r1:x]; [r2:y] ) well.</p>")
            << QStringLiteral("Known (Brandt, 1999 and Okafor, 2001 ) well.") << QStringList();
        // The links already stand in sorted order here, so this row shows the wording without
        // brackets and the joining, not the sorting.
        QTest::newRow("a group without brackets: direct")
            << QStringLiteral("<p>As [r2:x], [r1:y] show.</p>")
            << QStringLiteral("As Brandt (1999) and Okafor (2001) show.") << QStringList();
        // The label follows the citation after a comma, inside the same brackets.
        QTest::newRow("a citation and a label in one group")
            << QStringLiteral("<p>See ([r1:x], [tbl:y]).</p>") << QStringLiteral("See (Okafor, 2001, tab. 1).")
            << QStringList();
        QTest::newRow("a table is named by its label")
            << QStringLiteral("<p>See [tbl:the table].</p>") << QStringLiteral("See tab. 1.") << QStringList();
        QTest::newRow("an idea without a label keeps its link")
            << QStringLiteral("<p>See [web:the page].</p>") << QStringLiteral("See the page.")
            << QStringList{ QStringLiteral("web") };
        QTest::newRow("a chapter is named by its label")
            << QStringLiteral("<p>See [b:there].</p>") << QStringLiteral("See chapter 2 (\"Chapter B\").")
            << QStringList();
        QTest::newRow("an id of no idea stays a link")
            << QStringLiteral("<p>See [missing:nowhere].</p>") << QStringLiteral("See nowhere.")
            << QStringList{ QStringLiteral("missing") };
    }
    // Puts the row's body into idea a, prepares the text view and compares what a has cached, so
    // neighbouring ideas cannot disturb the expected text.
    void citationsAndCrossReferences()
    {
        QFETCH(QString, body);
        QFETCH(QString, plainText);
        QFETCH(QStringList, linksLeft);

        // [name:words] is a link to the named idea.
        static const QRegularExpression linkPattern(QStringLiteral("\\[(\\w+):([^\\]]+)\\]"));
        // A fresh random id belongs to no idea. It is made once, so the link and the check at the
        // end look for the same one.
        const QUuid missing = QUuid::createUuid();
        QString html = body;
        // Each round searches from the start again. The loop ends because a replacement holds no
        // square brackets: "[r1:shown]" turns into a link with the words "shown", and nothing in
        // it matches the pattern a second time.
        for (;;) {
            const QRegularExpressionMatch match = linkPattern.match(html);
            if (!match.hasMatch())
                break;
            const QString target = match.captured(1);
            const QUuid id = target == u"missing" ? missing : idea(target)->id();
            html.replace(match.capturedStart(), match.capturedLength(),
                         QStringLiteral("<a href=\"#%1\">%2</a>").arg(id.toString(QUuid::WithBraces), match.captured(2)));
        }
        IdeaNode* a = idea(QStringLiteral("a"));
        a->setText_p(html);
        renumber();

        // Fills the caches of the ideas that are read below; the page itself is not needed here.
        document()->prepareTextViewHtml(0, DocumentObj::LinkAnchors);
        QVERIFY(a->cachedContentReady());
        QCOMPARE(a->cachedPlainText().trimmed(), plainText);
        QCOMPARE(a->cachedTitle(), QStringLiteral("Chapter A"));
        const QString content = a->cachedContentHtml();
        // Counts only links with a target, so a bare named anchor does not disturb the number.
        // With the count right and each expected id present, no other link was left over.
        QCOMPARE(content.count(QStringLiteral("<a href")), linksLeft.size());
        for (const QString& target : linksLeft) {
            const QUuid id = target == u"missing" ? missing : idea(target)->id();
            QVERIFY2(content.contains(id.toString(QUuid::WithBraces)), qPrintable(content));
        }
    }

    // The reference list of the bibliography idea holds what the tree
    // cites, each once; the reference ideas themselves add nothing to the
    // text.
    void referenceIdeasOnlyInTheList()
    {
        idea(QStringLiteral("a"))->setText_p(
            QStringLiteral("<p>%1 and %2.</p>").arg(m_ideas.link(QStringLiteral("r1"), QStringLiteral("one")),
                                                    m_ideas.link(QStringLiteral("r1"), QStringLiteral("again"))));
        const QString html = document()->textViewHtml(0, DocumentObj::LinkAnchors);
        // Two citations in the text and one entry in the list make three; a list that repeated the
        // entry for each citation would give four.
        QCOMPARE(html.count(QStringLiteral("Okafor")), 3);
        QVERIFY2(html.contains(QStringLiteral("Tides")), qPrintable(html));
        // r2 is never cited, so its title must show up neither as a list entry nor as a heading.
        QVERIFY2(!html.contains(QStringLiteral("Harbours")), qPrintable(html));
        IdeaNode* r1 = idea(QStringLiteral("r1"));
        // "Tides" is the title of the idea r1 as well as of its record. With nothing cached for
        // r1, the word found above can only come from the list.
        QVERIFY(r1->cachedHeadingHtml().isEmpty());
        QVERIFY(r1->cachedContentHtml().isEmpty());
        QVERIFY(!idea(QStringLiteral("bib"))->cachedContentHtml().isEmpty());
    }

    // Each central idea cites and lists its own references.
    void centralIdeasListSeparately()
    {
        addIdea(QStringLiteral("central2"), QStringLiteral("Second"), IdeaNodeTypes::Text);
        addIdea(QStringLiteral("c"), QStringLiteral("Chapter C"), IdeaNodeTypes::Text, QStringLiteral("central2"));
        addIdea(QStringLiteral("bib2"), QStringLiteral("More references"), IdeaNodeTypes::Bib,
                QStringLiteral("central2"));
        addIdea(QStringLiteral("r3"), QStringLiteral("Currents"), IdeaNodeTypes::BibRef, QStringLiteral("bib2"));
        idea(QStringLiteral("r3"))->setBibRef(
            Orbel::Test::articleRecord(QStringLiteral("Lindqvist, Maj"), QStringLiteral("Currents"), QStringLiteral("2010")));
        BibStyle* style = settings()->bibStyle();
        // A number in place of a name shows where counting starts, which is what tells the two
        // lists apart.
        style->setRefStyle(BibUtils::RefStyleIndexed);
        style->setInTextIdStyleString(QStringLiteral("[%index%]"));
        style->setInTextIdConcatString(QStringLiteral(", "));
        // Both joining strings are set alike, so the last item of a group is not joined by a word
        // of its own.
        style->setInTextIdLastConcatString(QStringLiteral(", "));

        // Only a blank stands between the links, so the comma expected in "[1], [2]" must come
        // from the joining string of the style.
        idea(QStringLiteral("a"))->setText_p(QStringLiteral("<p>%1 %2</p>").arg(
            m_ideas.link(QStringLiteral("r2"), QStringLiteral("x")), m_ideas.link(QStringLiteral("r1"), QStringLiteral("y"))));
        // A reference of another tree is no citation here.
        idea(QStringLiteral("c"))->setText_p(QStringLiteral("<p>%1 %2</p>").arg(
            m_ideas.link(QStringLiteral("r3"), QStringLiteral("x")), m_ideas.link(QStringLiteral("r1"), QStringLiteral("y"))));
        // One call prepares both trees; a and c are read after it without another.
        document()->prepareTextViewHtml(0, DocumentObj::LinkAnchors);

        QCOMPARE(idea(QStringLiteral("a"))->cachedPlainText().trimmed(), QStringLiteral("[1], [2]"));
        // Counting starts at 1 again in the second tree. The link to r1 belongs to the first tree
        // and keeps its own word "y".
        QCOMPARE(idea(QStringLiteral("c"))->cachedPlainText().trimmed(), QStringLiteral("[1] y"));
        const QString list1 = idea(QStringLiteral("bib"))->cachedPlainText();
        const QString list2 = idea(QStringLiteral("bib2"))->cachedPlainText();
        QVERIFY2(list1.contains(QStringLiteral("Okafor")) && list1.contains(QStringLiteral("Brandt")), qPrintable(list1));
        QVERIFY2(list2.contains(QStringLiteral("Lindqvist")) && !list2.contains(QStringLiteral("Okafor")),
                 qPrintable(list2));
    }

    // A table with a record of its own is listed where it stands and shows
    // its citation in the caption; links to it still give its label.
    void tableWithRecord()
    {
        IdeaNode* table = idea(QStringLiteral("tbl"));
        QVERIFY(table->ensureTable());
        table->setCaption_p(QStringLiteral("Prices by year"));
        // The name Aalto occurs nowhere else in the tree, so finding it in the caption or in the
        // list proves that this record was used.
        table->setBibRef(Orbel::Test::articleRecord(QStringLiteral("Aalto, Eero"), QStringLiteral("Price tables"), QStringLiteral("1990")));
        idea(QStringLiteral("b"))->setText_p(QStringLiteral("<p>See %1 and %2.</p>")
                                                 .arg(m_ideas.link(QStringLiteral("tbl"), QStringLiteral("it")),
                                                      m_ideas.link(QStringLiteral("r1"), QStringLiteral("this"))));
        renumber();
        document()->prepareTextViewHtml(0, DocumentObj::LinkAnchors);
        QCOMPARE(idea(QStringLiteral("b"))->cachedPlainText().trimmed(), QStringLiteral("See tab. 1 and Okafor (2001)."));
        QVERIFY2(table->cachedPlainText().contains(QStringLiteral("Aalto")), qPrintable(table->cachedContentHtml()));
        const QString list = idea(QStringLiteral("bib"))->cachedPlainText();
        const qsizetype aalto = list.indexOf(QStringLiteral("Aalto"));
        QVERIFY2(aalto >= 0 && list.contains(QStringLiteral("Okafor")), qPrintable(list));
        // Captioned kinds carry no heading of their own.
        QVERIFY(!table->cachedShowHeading());
    }

    // Which blocks the body holds for the flags.
    void bodyBlocks()
    {
        IdeaNode* a = idea(QStringLiteral("a"));
        a->setText_p(QStringLiteral("<p>Body of A</p>"));
        // Only a loses its title; b keeps its own and serves as the counter-check in the same
        // page.
        a->setShowTitleInTextView_p(0, false);

        const QString normal = document()->textViewHtml(0, DocumentObj::LinkAnchors);
        QVERIFY2(!normal.contains(QStringLiteral("Chapter A")), qPrintable(normal));
        // With the heading left out, a line break stands directly before a paragraph.
        QVERIFY2(normal.contains(QStringLiteral("<br>\n<p")), qPrintable(normal));
        QVERIFY(normal.contains(QStringLiteral("Body of A")));
        QVERIFY(normal.contains(QStringLiteral("Chapter B")));

        // The flag overrides the setting of the single idea, so the title switched off above is
        // back.
        const QString all = document()->textViewHtml(0, DocumentObj::LinkAnchors | DocumentObj::AllIdeaTitles);
        QVERIFY(all.contains(QStringLiteral("Chapter A")));

        // Headings alone: every idea's, the table's too, and no content.
        const QString headings = document()->textViewHtml(0, DocumentObj::HeadingsOnly);
        // Chapter A is among them although its title is still switched off and AllIdeaTitles is
        // not given.
        for (const char* title : { "Central", "Chapter A", "Chapter B", "Prices", "References" })
            QVERIFY2(headings.contains(QLatin1String(title)), title);
        QVERIFY(!headings.contains(QStringLiteral("Body of A")));
        // A run for headings alone leaves no content ready, even after the full runs above;
        // whoever reads the content must prepare it again.
        QVERIFY(!a->cachedContentReady());

        // Hidden from the text view: nothing of it.
        a->setShowInTextView_p(0, false);
        // AllIdeaTitles brings back a title that is switched off, but not an idea that is hidden
        // altogether.
        const QString hidden = document()->textViewHtml(0, DocumentObj::AllIdeaTitles);
        QVERIFY(!hidden.contains(QStringLiteral("Body of A")));
        QVERIFY(!hidden.contains(QStringLiteral("Chapter A")));
    }

    // Nothing a browser would run reaches the text, whatever a body held.
    void activeContentRemoved()
    {
        idea(QStringLiteral("a"))->setText_p(QStringLiteral(
            "<p>hi<script>alert(9)</script><img src=x onerror=alert(8)><iframe src=\"http://example.invalid/\"></iframe></p>"));
        const QString html = document()->textViewHtml(0, DocumentObj::LinkAnchors | DocumentObj::StyleSheet);
        // The exact match shows that the script's text went with its element, and that the picture
        // stays with a quoted source but without its handler.
        QVERIFY(html.contains(QStringLiteral("<p>hi<img src=\"x\"></p>")));
        for (const char* part : { "<script", "onerror", "<iframe" })
            QVERIFY2(!html.contains(QLatin1String(part), Qt::CaseInsensitive), part);
    }

    // Without a bibliography style the body is empty; the page around it
    // is still written, with the document's title.
    void withoutBibliographyStyle()
    {
        // The ampersand checks that the title is escaped on this path too.
        document()->setTitle(QStringLiteral("Notes & Queries"));
        idea(QStringLiteral("a"))->setText_p(QStringLiteral("<p>Body of A</p>"));
        // The settings must notice the deletion and return null from then on, which the next line
        // checks before the page is asked for.
        delete settings()->bibStyle();
        QVERIFY(!settings()->bibStyle());
        const QString html = document()->textViewHtml(0, DocumentObj::LinkAnchors);
        QCOMPARE(html, QStringLiteral("<html><head><title>Notes &amp; Queries</title><meta http-equiv=\"Content-Type\" "
                                      "content=\"text/html; charset=utf-8\" /></head></body></html>"));
        QVERIFY(idea(QStringLiteral("a"))->cachedHeadingHtml().isEmpty());
    }

    // The filled text document holds the headings and pictures.
    void fillTextDocument()
    {
        IdeaNode* image = addIdea(QStringLiteral("img"), QStringLiteral("Photo"), IdeaNodeTypes::Image,
                                  QStringLiteral("central"));
        // Larger than the 200 by 200 pixels allowed below in both directions, so an unscaled
        // picture would fail the last check.
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        image->setImage_p(picture);
        image->updateResourceImage();
        QTextDocument text;
        // Shows that filling replaces what the document held instead of adding to it.
        text.setPlainText(QStringLiteral("old"));
        document()->fillTextDocument(&text, 0, QSize(200, 200), DocumentObj::ParagraphHeadings);
        QVERIFY(!text.toPlainText().contains(QStringLiteral("old")));
        QVERIFY(text.toPlainText().contains(QStringLiteral("Chapter B")));
        QVERIFY(!text.isUndoRedoEnabled());
        // The picture is registered under the idea's image file name. A name that was not
        // registered gives a null image here.
        const QImage registered
            = text.resource(QTextDocument::ImageResource, QUrl(image->imageFileName())).value<QImage>();
        QVERIFY(!registered.isNull());
        QVERIFY(registered.width() <= 200 && registered.height() <= 200);
    }

    // Pictures taller than half the page body are scaled to half of it.
    void paginationScalesTallPictures()
    {
        IdeaNode* image = addIdea(QStringLiteral("img"), QStringLiteral("Photo"), IdeaNodeTypes::Image,
                                  QStringLiteral("central"));
        const QRect page(0, 0, 600, 800);
        const int bodyHeight = settings()->textViewStyle()->pageBodyRect(page).height();
        // Half the body divided by twice the body is 0.25, whatever the body height: with 700
        // pixels the picture is 1400 high and is to become 350.
        QImage picture(100, 2 * bodyHeight, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        image->setImage_p(picture);
        document()->paginateTextView(page, 0);
        QCOMPARE(image->printScale(), 0.25);
        QCOMPARE(idea(QStringLiteral("central"))->pageNumber(), 1);
    }

    // A heading 150 pixels above the foot of the page goes to the next page
    // when its idea has content, and stays when it has none.
    void paginationMovesHeadingsOffTheFoot_data()
    {
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<bool>("moves");
        QTest::newRow("with content") << true << true;
        QTest::newRow("without content") << false << false;
    }
    // Measures first where the heading of b falls, then chooses a page height that puts exactly
    // this heading near the foot, so the test does not rest on fixed font heights.
    void paginationMovesHeadingsOffTheFoot()
    {
        QFETCH(bool, withContent);
        QFETCH(bool, moves);

        // Forty repetitions push the heading of b well down the page.
        idea(QStringLiteral("a"))->setText_p(QStringLiteral("<p>%1</p>").arg(QStringLiteral("Lorem ipsum dolor. ").repeated(40)));
        IdeaNode* b = idea(QStringLiteral("b"));
        if (withContent)
            b->setText_p(QStringLiteral("<p>Some words of B.</p>"));
        QCOMPARE(b->isContentEmpty(0), !withContent);

        // Where the heading of b starts on one long page.
        const QSize wide(500, 100000);
        QTextDocument probe;
        document()->fillTextDocument(&probe, 0, wide,
                                     DocumentObj::LinkAnchors | DocumentObj::ParagraphHeadings | DocumentObj::StyleSheet);
        probe.setPageSize(wide);
        const int top = headingTop(&probe, b->id());
        // -1 would mean that the anchor was not found; 0 would put b at the very top, where a
        // should be.
        QVERIFY(top > 0);

        // A page whose body ends 150 pixels below that.
        const int bodyHeight = top + 150;
        // The part of a page height that the body does not get, taken from a sample page of 1000
        // pixels and added back below. With top 420 and 80 pixels of bands the body is 570 and the
        // page 650 high.
        const int bands = 1000 - settings()->textViewStyle()->pageBodyRect(QRect(0, 0, 500, 1000)).height();
        document()->paginateTextView(QRect(0, 0, 500, bodyHeight + bands), 0);

        QCOMPARE(idea(QStringLiteral("central"))->pageNumber(), 1);
        QCOMPARE(b->pageNumber(), moves ? 2 : 1);
        QCOMPARE(b->leadingBreakCount() > 0, moves);
        // The chapter before b must stay where it is, so the break belongs to b alone.
        QCOMPARE(idea(QStringLiteral("a"))->leadingBreakCount(), 0);
    }

    // A body no taller than the band moves nothing and finishes.
    void paginationOfAShortBodyEnds()
    {
        for (const QString& name : { QStringLiteral("a"), QStringLiteral("b") })
            idea(name)->setText_p(QStringLiteral("<p>%1</p>").arg(QStringLiteral("Words and words. ").repeated(30)));
        const int bands = 1000 - settings()->textViewStyle()->pageBodyRect(QRect(0, 0, 300, 1000)).height();
        // The body is exactly 150 pixels high, so any heading on it lies within 150 pixels of the
        // foot. Moving it would put it on a page where the same holds again, without end.
        document()->paginateTextView(QRect(0, 0, 300, 150 + bands), 0);
        QCOMPARE(idea(QStringLiteral("a"))->leadingBreakCount(), 0);
        QCOMPARE(idea(QStringLiteral("b"))->leadingBreakCount(), 0);
        // Page numbers are still given out: the text of a fills more than the first page.
        QVERIFY(idea(QStringLiteral("b"))->pageNumber() > 1);
    }
};

// The .moc file included after this holds the meta-object code for the class; a Q_OBJECT class
// defined in a source file does not link without it.
ORBEL_TEST_GUILESS_MAIN(TestTextViewHtml)
#include "tst_textviewhtml.moc"

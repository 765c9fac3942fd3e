/*
 * Checks what an idea node offers for display: its content, its icon or drawn pixmap, its tooltip
 * with word counts, and the nodes its body links to. Every test gets a new document from init().
 * Tests that need icons create the icon database themselves, and cleanup() destroys the
 * singletons, so that drawnKindPixmap() can start without one. Ideas are filled through the _p
 * setters and read back through the getters, with signal spies counting what is announced.
 */
#include "core/global/ideanodetypes.h"
#include "media/icons/icondatabase.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// Words of a title: "w w w ..." with the count of words.
QString wordsTitle(int count)
{
    // Trimming removes the space left after the last word: 3 gives "w w w", and 0 gives an empty
    // title.
    return QStringLiteral("w ").repeated(count).trimmed();
}

// Pixmaps have no comparison of their own, and images of different formats do not compare equal,
// so both sides are brought to one format first. Pixel colours can then be read from the result as
// well.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestIdeaContent : public QObject
{
    Q_OBJECT

private:
    // Owns the document; the layered node below belongs to that document and is fetched again by
    // each init().
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    // Takes an IdeaNodeTypes kind. Without a parent the idea stays unlinked and is the central
    // idea of a tree of its own.
    IdeaNode* addIdea(int kind, IdeaNode* parent = nullptr)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers, kind);
        if (parent)
            Orbel::Test::addTreeLink(m_layers, parent, idea);
        return idea;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        // The fixture goes before the singletons, the reverse of the order in init().
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void hiddenIdeaHasNoContent_data()
    {
        QTest::addColumn<int>("kind");
        // The kinds are single bits, so doubling walks from Text to LOI. A new kind is covered by
        // itself only if its bit lies between those two.
        for (int kind = IdeaNodeTypes::Text; kind <= IdeaNodeTypes::LOI; kind <<= 1)
            QTest::newRow(qPrintable(IdeaNodeTypes::ideaTypeName(kind))) << kind;
    }
    void hiddenIdeaHasNoContent()
    {
        QFETCH(int, kind);
        IdeaNode* idea = addIdea(kind);
        // The title gives the idea something to show, so that an empty result is due to its being
        // hidden.
        idea->setTitle_p(QStringLiteral("Title"));
        idea->setVisible_p(0, false);
        QCOMPARE(idea->contentHtml(0, 1), QString());
        QVERIFY(idea->isContentEmpty(0));
        // A layer the idea was never shown on counts as hidden.
        QVERIFY(idea->isContentEmpty(5));
        // A negative layer must give an empty string too, and not reach into a list of layers.
        QCOMPARE(idea->contentHtml(-1, 1), QString());
    }

    void contentOfKinds()
    {
        IdeaNode* reference = addIdea(IdeaNodeTypes::BibRef);
        QCOMPARE(reference->contentHtml(0, 1), QString());
        // The two questions are independent: a new reference is empty yet counts as having a body,
        // whereas a new hyperlink is not empty and has none. Text depends on its stored body,
        // which is still missing here.
        QVERIFY(reference->isContentEmpty(0));
        QVERIFY(reference->hasBodyContent());
        QVERIFY(reference->exportAttachment(0, 0).first.isEmpty());
        QVERIFY(reference->exportAttachment(0, 0).second.isNull());

        // The link is a hyperlink's content, even before it has a target.
        IdeaNode* hyperlink = addIdea(IdeaNodeTypes::Hyperlink);
        QVERIFY(!hyperlink->isContentEmpty(0));
        QVERIFY(!hyperlink->hasBodyContent());
        QVERIFY(addIdea(IdeaNodeTypes::Bib)->hasBodyContent());
        QVERIFY(!addIdea(IdeaNodeTypes::Table)->hasBodyContent());
        QVERIFY(!addIdea(IdeaNodeTypes::Text)->hasBodyContent());
    }

    // The hyperlink icon follows the URL's scheme; names the icon set lacks
    // fall back to its one hyperlink icon.
    void hyperlinkIcons_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("icon");

        QTest::newRow("https") << "https://example.org/a" << "hyperlink";
        QTest::newRow("http") << "http://example.org/a" << "weblink";
        QTest::newRow("mailto") << "mailto:someone@example.org" << "maillink";
        QTest::newRow("file") << "file:///tmp/notes.txt" << "filelink";
        QTest::newRow("other scheme") << "ftp://example.org/" << "hyperlink";
    }
    void hyperlinkIcons()
    {
        QFETCH(QString, url);
        QFETCH(QString, icon);

        Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::SVGIconDatabase::create(2);
        IdeaNode* idea = addIdea(IdeaNodeTypes::Hyperlink);
        idea->setURL_p(QUrl(url));

        // Follows the same fall back as the idea does, so the row holds whether or not the icon
        // set has an icon of that name.
        const QPixmap own = icons->pixmap(icon);
        const QPixmap expected = own.isNull() ? icons->pixmap(QStringLiteral("hyperlink")) : own;
        QVERIFY2(!expected.isNull(), "the icon set holds a hyperlink icon");
        const QPixmap actual = idea->kindIcon();
        // Two null pixmaps would compare equal as images, so both are checked for null before the
        // comparison.
        QVERIFY(!actual.isNull());
        QCOMPARE(imageOf(actual), imageOf(expected));
        // Whatever the scheme, the kind pixmap is the icon, not the drawn
        // circle.
        const QImage scaled = expected.toImage().scaled(QSize(16, 16), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The match is pixel for pixel, so the scaling above has to use the same size, aspect mode
        // and transformation as kindPixmap(). Going through a pixmap gives the expected image the
        // same conversions as the actual one.
        QCOMPARE(imageOf(idea->kindPixmap(QSize(16, 16))), imageOf(QPixmap::fromImage(scaled)));
    }

    void kindIconsOfTheOtherKinds()
    {
        Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::SVGIconDatabase::create(2);
        IdeaNode* text = addIdea(IdeaNodeTypes::Text);
        // The expected icon is fetched by name from the same database, so a change of artwork does
        // not break the test.
        QCOMPARE(imageOf(text->kindIcon()), imageOf(icons->pixmap(QStringLiteral("text"))));
        IdeaNode* table = addIdea(IdeaNodeTypes::Table);
        QCOMPARE(imageOf(table->kindIcon()), imageOf(icons->pixmap(QStringLiteral("table"))));
    }

    // Without an icon, a kind is drawn as a white circle with its type
    // label; a table has none, so its circle is empty.
    void drawnKindPixmap()
    {
        // With an icon database present the table would have an icon and nothing would be drawn,
        // so this condition is checked first.
        QVERIFY(!Orbel::IconDB::IconDatabase::hasInstance());
        IdeaNode* table = addIdea(IdeaNodeTypes::Table);
        QVERIFY(table->kindIcon().isNull());
        QCOMPARE(table->typeLabel(), QString());
        QCOMPARE(table->cachedTypeLabel(), QString());

        const QSize size(32, 32);
        // Kept for the cacheKey() comparison below: a copy of the same pixmap shares its key,
        // while one drawn again gets a new key even if its pixels are equal.
        const QPixmap pixmap = table->kindPixmap(size);
        QCOMPARE(pixmap.size(), size);
        const QImage image = imageOf(pixmap);
        // The circle leaves the corners of the square uncovered, so they must stay fully
        // transparent.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(31, 0).alpha(), 0);
        // No text: the inside is white throughout.
        for (int x = 10; x <= 22; ++x) {
            // These 13 by 13 pixels lie within about 9 pixels of the centre of a 32 pixel square,
            // well away from the circle's outline and its smoothed edge.
            for (int y = 10; y <= 22; ++y)
                QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
        }
        // The drawn pixmap is kept for the size and redrawn for another.
        QCOMPARE(table->kindPixmap(size).cacheKey(), pixmap.cacheKey());
        QCOMPARE(table->kindPixmap(QSize(20, 20)).size(), QSize(20, 20));
        // A default QSize is invalid, so there is nothing to draw and the result must be a null
        // pixmap.
        QVERIFY(table->kindPixmap(QSize()).isNull());

        IdeaNode* text = addIdea(IdeaNodeTypes::Text);
        QCOMPARE(text->cachedTypeLabel(), QStringLiteral("T"));
        const QImage labelled = imageOf(text->kindPixmap(size));
        bool dark = false;
        // Looks for one dark pixel and stops at the first. The search keeps to the middle 16 by 16
        // pixels because a transparent pixel outside the circle has lightness 0 and would pass for
        // text.
        for (int x = 8; x < 24 && !dark; ++x) {
            for (int y = 8; y < 24 && !dark; ++y)
                dark = labelled.pixelColor(x, y).lightness() < 128;
        }
        QVERIFY2(dark, "the type label is drawn in the circle");
    }

    // The tooltip of a child whose subtree holds 50 of the 200 words of
    // its central idea's tree.
    void tooltipWordCount()
    {
        IdeaNode* central = addIdea(IdeaNodeTypes::Text);
        IdeaNode* child = addIdea(IdeaNodeTypes::Text, central);
        IdeaNode* grandchild = addIdea(IdeaNodeTypes::Text, child);
        IdeaNode* other = addIdea(IdeaNodeTypes::Text, central);
        // The titles hold all the words: 100 + 30 + 20 + 50 make 200 for the whole tree, and the
        // child with its grandchild has 30 + 20 = 50, which is 25%.
        central->setTitle_p(wordsTitle(100));
        child->setTitle_p(wordsTitle(30));
        grandchild->setTitle_p(wordsTitle(20));
        other->setTitle_p(wordsTitle(50));
        // The counts are brought up to date for all four ideas before any sum or tooltip is read.
        for (IdeaNode* idea : { central, child, grandchild, other })
            idea->updateWordCount(true);
        QCOMPARE(child->subtreeWordCount(0), 50);
        QCOMPARE(central->subtreeWordCount(0), 200);

        const QString tip = child->tooltipHtml(0, 0, true, false);
        QVERIFY2(tip.contains(QStringLiteral("Word count: 50 words, 25%<br>")), qPrintable(tip));
        QVERIFY(tip.startsWith(QStringLiteral("<html><body>") + child->titleTip()));
        QVERIFY(tip.endsWith(QStringLiteral("</body></html>")));
        QVERIFY2(!tip.contains(QStringLiteral("Type:")), "a text idea has no kind line");

        // The central idea is the whole tree, so its line carries no percentage. The third
        // argument turns the word count line on or off.
        const QString centralTip = central->tooltipHtml(0, 0, true, false);
        QVERIFY2(centralTip.contains(QStringLiteral("Word count: 200 words<br>")), qPrintable(centralTip));
        QVERIFY(!central->tooltipHtml(0, 0, false, false).contains(QStringLiteral("Word count")));

        // The tip contains markup, which must reach the tooltip as it is and not escaped.
        other->setTip_p(QStringLiteral("Look <i>here</i>"));
        // The fourth argument adds the time of the last change after the word count. Only the
        // start of that line is compared, because the time differs from run to run.
        const QString otherTip = other->tooltipHtml(0, 0, true, true);
        QVERIFY2(otherTip.contains(QStringLiteral("Word count: 50 words, 25%<br>Modified ")), qPrintable(otherTip));
        QVERIFY(otherTip.contains(QStringLiteral("Tip: <b>Look <i>here</i></b><br>")));
        QVERIFY(otherTip.endsWith(QStringLiteral("</b><br></body></html>")));

        // Hyperlink titles hold no counted words; the kind line ends the
        // tip.
        IdeaNode* link = addIdea(IdeaNodeTypes::Hyperlink, central);
        link->setTitle_p(QStringLiteral("Web"));
        const QString linkTip = link->tooltipHtml(0, 0, true, false);
        QVERIFY2(linkTip.contains(QStringLiteral("Word count: 0 words, 0%<br>")), qPrintable(linkTip));
        QVERIFY(linkTip.endsWith(QStringLiteral("Type: <b>Hyperlink</b>\n</body></html>")));
    }

    // A tree with no words yet gives no division by zero.
    void tooltipOfAnEmptyTree()
    {
        // Neither idea has a title or a body, so the share would be 0 out of 0; it has to read 0%.
        IdeaNode* central = addIdea(IdeaNodeTypes::Text);
        IdeaNode* child = addIdea(IdeaNodeTypes::Text, central);
        QVERIFY(child->tooltipHtml(0, 0, true, false).contains(QStringLiteral("Word count: 0 words, 0%<br>")));
    }

    // The stored ids follow the body's anchors on every layer, announced
    // once per layer when they change.
    void referencedIdsFollowTheBody()
    {
        // With a second layer, every change of the ids must be announced twice, which the counts
        // of 2 below rely on.
        m_layers->addLayer(0);
        QCOMPARE(m_layers->layerCount(), 2);
        IdeaNode* text = addIdea(IdeaNodeTypes::Text);
        IdeaNode* first = addIdea(IdeaNodeTypes::Text);
        IdeaNode* second = addIdea(IdeaNodeTypes::Image);
        // Builds a paragraph with one link whose target is "#" and the node's id in braces. Words
        // and target vary separately, so a body can change without its references changing.
        const auto body = [](const QString& words, const IdeaNode* target) {
            return QStringLiteral("<p>%1 <a href=\"#%2\">there</a></p>")
                .arg(words, target->id().toString(QUuid::WithBraces));
        };
        QSignalSpy changed(text, &IdeaNode::referencedNodeIdsChanged);

        text->setText_p(body(QStringLiteral("See"), first));
        QCOMPARE(changed.count(), 2);
        // The signal's second argument is the layer, and the layers are announced in rising order.
        QCOMPARE(changed.at(0).at(1).toInt(), 0);
        QCOMPARE(changed.at(1).at(1).toInt(), 1);
        QCOMPARE(text->storedReferencedNodeIds(1), QList<QUuid>{ first->id() });
        QVERIFY(text->hasBodyContent());

        changed.clear();
        // The words differ but the target is the same, so the ids stay equal and nothing may be
        // announced.
        text->setText_p(body(QStringLiteral("Look"), first));
        QCOMPARE(changed.count(), 0);

        text->setText_p(body(QStringLiteral("Look"), second));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(text->storedReferencedNodeIds(0), QList<QUuid>{ second->id() });
        // The type argument filters the result: the general idea type lets the image through, its
        // own type does as well, and the text type leaves nothing.
        QCOMPARE(text->referencedNodes(0, Node::IdeaNodeType), QList<Node*>{ second });
        QCOMPARE(text->referencedNodes(0, Node::ImageIdeaType), QList<Node*>{ second });
        QVERIFY(text->referencedNodes(0, Node::TextIdeaType).isEmpty());

        // An idea that is gone is left out.
        text->setText_p(body(QStringLiteral("Gone"), second) + body(QStringLiteral("Here"), first)
                        + QStringLiteral("<p><a href=\"#%1\">lost</a></p>").arg(QUuid::createUuid().toString()));
        // The nodes come in the order of their links in the body, second before first, and the
        // random id that belongs to no node is dropped.
        QCOMPARE(text->referencedNodes(0, Node::IdeaNodeType), (QList<Node*>{ second, first }));

        // Clearing the body must clear the stored ids too, or the idea would go on referring to
        // nodes it no longer links to.
        text->setText_p(QString());
        QVERIFY(!text->hasBodyContent());
        QVERIFY(text->storedReferencedNodeIds(0).isEmpty());
    }

    // A stored body may hold an anchor exactly when "<a" stands in it.
    void storedBodyMayHoldAnchors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("mayHold");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("an anchor") << QStringLiteral("<p>See <a href=\"#x\">there</a></p>") << true;
        QTest::newRow("an anchor first") << QStringLiteral("<a>") << true;
        QTest::newRow("other tags only") << QStringLiteral("<p><span>a</span><b>ab</b></p>") << false;
        // The check is case-sensitive and looks for a real "<" directly before the "a", so neither
        // "<A" nor an escaped "&lt;a" counts.
        QTest::newRow("upper case") << QStringLiteral("<A href=\"#x\">") << false;
        QTest::newRow("a written as text") << QStringLiteral("&lt;a <p>a</p>") << false;
        // The last "<" has no character after it, so the search must stop at the end of the text.
        // In "<<a" the second "<" counts, which a search that skips the character after the first
        // would miss.
        QTest::newRow("a tag's start at the end") << QStringLiteral("<p>x</p><") << false;
        QTest::newRow("a tag's start before the end") << QStringLiteral("text <a") << true;
        QTest::newRow("two starts together") << QStringLiteral("<<a") << true;
    }
    void storedBodyMayHoldAnchors()
    {
        QFETCH(QString, body);
        QFETCH(bool, mayHold);
        IdeaNode* idea = addIdea(IdeaNodeTypes::Text);
        // Starting from a body without anchors means the answer has to be worked out again for the
        // new one, and makes the empty row a real change.
        idea->setText_p(QStringLiteral("<p>before</p>"));
        idea->setText_p(body);
        QCOMPARE(idea->bodyMayHoldAnchors(), mayHold);
    }

    void referencedNodesOfKindsWithoutReferences()
    {
        IdeaNode* table = addIdea(IdeaNodeTypes::Table);
        QSignalSpy changed(table, &IdeaNode::referencedNodeIdsChanged);
        // Updating must do nothing for a table, for all layers at once as well as for the layer
        // number -1.
        table->updateAllReferencedNodeIds();
        table->updateReferencedNodeIds(-1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(table->referencedNodes(0, 0).isEmpty());
        QVERIFY(table->storedReferencedNodeIds(0).isEmpty());
        // Layer 40 does not exist in this document; asking for it gives an empty list.
        QVERIFY(table->storedReferencedNodeIds(40).isEmpty());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaContent)

#include "tst_ideacontent.moc"

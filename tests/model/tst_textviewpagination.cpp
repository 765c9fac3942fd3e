// Pagination of the text view: headings near a page's foot move to the next
// page, laid out once. The pages and breaks are compared with a plain
// reference that lays the whole text out again after every break, over
// documents of varied shape.
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/model/helper_namedideas.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// Where one idea ends up: page counts from 1 and is 0 for an idea that was given no page, breaks
// is the number of page breaks put before it. Both are compared, because the same page can be
// reached with a different number of breaks.
struct Placement
{
    int page = 0;
    int breaks = 0;
    bool operator==(const Placement& other) const { return page == other.page && breaks == other.breaks; }
};

// Looks at the block's own format first and then at each text fragment, as an anchor can sit on
// either. A name carried by both appears twice in the result.
QStringList anchorNamesOf(const QTextBlock& block)
{
    QStringList names;
    if (block.charFormat().isAnchor())
        names += block.charFormat().anchorNames();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isAnchor())
            names += it.fragment().charFormat().anchorNames();
    }
    return names;
}

// The reference: after each break the whole text is made and laid out
// again, and the walk starts over.
void paginateByRelayout(DocumentObj* document, const QRect& pageRect)
{
    Node* holder = document->documentNode();
    const QRect body = document->documentSettings()->textViewStyle()->pageBodyRect(pageRect);
    const int height = body.height();
    for (Node* child : holder->childNodesOfType(Node::IdeaNodeType)) {
        IdeaNode* idea = ideaNodeCast(child);
        if (!idea)
            continue;
        // The walk below builds on leadingBreakCount(), so results of an earlier run would be
        // added to if they were not cleared first.
        idea->setPrintPageNo(0);
        idea->setPrintPageBreaks(0);
        idea->setPrintScale(1.0);
        // A picture may take up at most half of the body height. With a body 200 high, a picture
        // 160 high gets the scale 0.5 * 200 / 160 = 0.625.
        if (idea->isOfType(Node::ImageIdeaType, true) && idea->image().height() > 0.5 * height)
            idea->setPrintScale(0.5 * height / idea->image().height());
    }
    // Lives outside the restart loop, so the count for each idea carries over from one layout to
    // the next and can reach its limit.
    QHash<QUuid, int> breaksAdded;
    // Ends with the first walk that adds no break. It must end, because each restart raises one
    // idea's count and no count goes past maxBreaks.
    for (bool restart = true; restart;) {
        restart = false;
        QTextDocument text;
        document->fillTextDocument(&text, 0, body.size(),
                                   DocumentObj::LinkAnchors | DocumentObj::ParagraphHeadings | DocumentObj::StyleSheet);
        text.setPageSize(body.size());
        const double lineSpacing = QFontMetricsF(text.defaultFont()).lineSpacing();
        // About as many breaks as lines fit on a page: a body 400 high with a line spacing of 16
        // allows 25. The inner maximum keeps the division away from zero, the outer one allows at
        // least one break on a very low page.
        const int maxBreaks = std::max(1, int(std::ceil(height / std::max(1.0, lineSpacing))));
        for (QTextBlock block = text.begin(); block.isValid() && !restart; block = block.next()) {
            for (const QString& name : anchorNamesOf(block)) {
                // Ideas are found by anchors that hold their id. The text form of a QUuid has more
                // than 20 characters, so shorter names are passed over without a lookup.
                IdeaNode* idea = name.size() > 20 ? ideaNodeCast(holder->childById(QUuid(name))) : nullptr;
                if (!idea)
                    continue;
                // Measured from the top of the whole text, not of the page. With a height of 400,
                // a top of 1130 lies 330 down the third page: 1130 % 400 = 330 and 1130 / 400 + 1
                // = 3.
                const int top = int(text.documentLayout()->blockBoundingRect(block).top());
                const int band = idea->isContentEmpty(0) ? 100 : 200;
                // An idea with content needs more room below its heading than an empty one. On a
                // page 400 high, a heading 250 down moves if it has content (250 > 200) and stays
                // if it has none (250 <= 300). A page no higher than the band is left alone, since
                // there nearly every position would count as near the foot.
                if (height > band && top % height > height - band && breaksAdded.value(idea->id()) < maxBreaks) {
                    breaksAdded[idea->id()] += 1;
                    // A new break shifts all that follows, so the positions of this layout are of
                    // no more use. The break statement leaves the loop over names, and the restart
                    // flag ends the loop over blocks.
                    idea->setPrintPageBreaks(idea->leadingBreakCount() + 1);
                    restart = true;
                    break;
                }
                // The first anchor decides the page. Ideas above a new break keep the number from
                // the earlier walk, as breaks further down do not move them.
                if (idea->pageNumber() == 0)
                    idea->setPrintPageNo(top / height + 1);
            }
        }
    }
}

// Copies the results out of the ideas, because both ways of paginating write to the same ones.
QHash<QUuid, Placement> placements(DocumentObj* document)
{
    QHash<QUuid, Placement> found;
    for (Node* child : document->documentNode()->childNodesOfType(Node::IdeaNodeType)) {
        if (IdeaNode* idea = ideaNodeCast(child))
            found.insert(idea->id(), { idea->pageNumber(), idea->leadingBreakCount() });
    }
    return found;
}

} // namespace

class TestTextViewPagination : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        Orbel::Test::TestTable::registerFactory();
        m_fixture = std::make_unique<DocumentFixture>();
        // m_ideas works on the fixture's document node, so it is set after the fixture is made and
        // let go before the fixture is destroyed.
        m_ideas.reset(m_fixture->document()->documentNode());
        TextViewStyle* style = m_fixture->document()->documentSettings()->textViewStyle();
        // Fixed fonts for the text and nine heading levels, so that line heights do not follow the
        // style's defaults.
        style->setTextViewTextFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        style->setTextViewHeadingFonts(QList<QFont>(9, QFont(QStringLiteral("DejaVu Sans"), 12)));
    }
    // Takes things down in the reverse order of init(), with the singletons last, after the
    // document is gone.
    void cleanup()
    {
        m_ideas.reset(nullptr);
        m_fixture.reset();
        setTableFactory({});
        Orbel::Util::Singleton::destroyAll();
    }

    void sameAsLayingOutAfterEveryBreak_data();
    void sameAsLayingOutAfterEveryBreak();

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    Orbel::Test::NamedIdeas m_ideas;
};

// The shape selects branches in the test body; an empty one gives plain chapters with short texts.
// Page heights are kept small so that even short documents run over several pages.
void TestTextViewPagination::sameAsLayingOutAfterEveryBreak_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QString>("shape");
    QTest::newRow("short bodies, small pages") << 1 << 12 << 400 << QString();
    QTest::newRow("long bodies") << 2 << 10 << 700 << QStringLiteral("long");
    QTest::newRow("empty bodies") << 3 << 30 << 350 << QStringLiteral("empty");
    QTest::newRow("hidden titles") << 4 << 16 << 450 << QStringLiteral("hidden");
    QTest::newRow("page breaks before chapters") << 5 << 10 << 500 << QStringLiteral("breaks");
    QTest::newRow("lists and tables in bodies") << 6 << 12 << 420 << QStringLiteral("lists");
    QTest::newRow("pictures and tables") << 7 << 10 << 500 << QStringLiteral("pictures");
    QTest::newRow("two trees and lone ideas") << 8 << 12 << 380 << QStringLiteral("trees");
    QTest::newRow("many headings") << 9 << 60 << 600 << QString();
}

void TestTextViewPagination::sameAsLayingOutAfterEveryBreak()
{
    QFETCH(int, seed);
    QFETCH(int, chapters);
    QFETCH(int, pageHeight);
    QFETCH(QString, shape);
    DocumentObj* document = m_fixture->document();
    // A fixed seed gives the same document on each run. Bodies and section counts draw from this
    // one generator, so an extra draw anywhere changes everything built after it.
    QRandomGenerator random{quint32(seed)};
    // The index decides what the body holds, the generator how long it is: 5 to 44 sentences for
    // long bodies, otherwise 1 to 9. With lists, index 4 gets a list, index 3 a table and index 6
    // both. An empty body returns before drawing a number.
    const auto body = [&random, &shape](int index) {
        if (shape == QLatin1String("empty") && index % 3 != 0)
            return QString();
        const int sentences = shape == QLatin1String("long") ? 5 + int(random.bounded(40)) : 1 + int(random.bounded(9));
        QString html = QStringLiteral("<p>%1</p>").arg(QStringLiteral("Words that fill a line of text. ").repeated(sentences));
        if (shape == QLatin1String("lists") && index % 2 == 0)
            html += QStringLiteral("<ul><li>one</li><li>two</li></ul>");
        if (shape == QLatin1String("lists") && index % 3 == 0)
            html += QStringLiteral("<table border=\"1\"><tr><td>a</td><td>b</td></tr></table>");
        return html;
    };
    QList<IdeaNode*> centrals;
    centrals.append(m_ideas.add(QStringLiteral("c0"), QStringLiteral("Book"), IdeaNodeTypes::Text));
    if (shape == QLatin1String("trees")) {
        centrals.append(m_ideas.add(QStringLiteral("c1"), QStringLiteral("Second book"), IdeaNodeTypes::Text));
        m_ideas.add(QStringLiteral("lone1"), QStringLiteral("Lone one"), IdeaNodeTypes::Text)->setText_p(body(1));
        m_ideas.add(QStringLiteral("lone2"), QStringLiteral("Lone two"), IdeaNodeTypes::Text);
    }
    centrals.first()->setText_p(body(0));
    for (int i = 0; i < chapters; ++i) {
        // Deals the chapters out in turn: with two centrals ch3 goes below c1, with one they all
        // go below c0.
        const QString parent = QStringLiteral("c%1").arg(i % centrals.size());
        const QString name = QStringLiteral("ch%1").arg(i);
        IdeaNode* chapter = m_ideas.add(name, QStringLiteral("Chapter %1").arg(i), IdeaNodeTypes::Text, parent);
        chapter->setText_p(body(i));
        if (shape == QLatin1String("hidden") && i % 3 == 1)
            chapter->setShowTitleInTextView_p(0, false);
        const int sections = int(random.bounded(3));
        for (int j = 0; j < sections; ++j) {
            IdeaNode* section = m_ideas.add(QStringLiteral("%1.%2").arg(name).arg(j),
                                            QStringLiteral("Section %1.%2").arg(i).arg(j), IdeaNodeTypes::Text, name);
            section->setText_p(body(i + j + 1));
            if (shape == QLatin1String("hidden") && j == 1)
                section->setShowTitleInTextView_p(0, false);
        }
        if (shape == QLatin1String("pictures") && i % 3 == 0) {
            IdeaNode* picture = m_ideas.add(QStringLiteral("img%1").arg(i), QStringLiteral("Picture %1").arg(i),
                                            IdeaNodeTypes::Image, name);
            // Heights vary with the chapter: 60, 180, 140 and 100 for chapters 0, 3, 6 and 9.
            QImage image(200, 60 + 40 * (i % 4), QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            picture->setImage_p(image);
            picture->updateResourceImage();
        }
        if (shape == QLatin1String("pictures") && i % 3 == 1)
            m_ideas.add(QStringLiteral("tbl%1").arg(i), QStringLiteral("Table %1").arg(i), IdeaNodeTypes::Table, name);
    }
    if (shape == QLatin1String("breaks")) {
        TextViewStyle* style = document->documentSettings()->textViewStyle();
        style->setInsertPageBreak(true);
        style->setInsertPageBreakLevel(2);
    }
    // Done once the trees are complete, so that the sequence is not built from half of the
    // chapters.
    for (IdeaNode* central : std::as_const(centrals))
        central->updateNeighbourSequence(0, true, false);

    const QRect page(0, 0, 500, pageHeight);
    paginateByRelayout(document, page);
    const QHash<QUuid, Placement> expected = placements(document);
    // Counts the ideas that got a break in the reference, for the check at the end that the
    // comparison covered moved headings.
    int moved = 0;
    for (const Placement& placement : expected)
        moved += placement.breaks > 0 ? 1 : 0;

    document->paginateTextView(page, 0);
    const QHash<QUuid, Placement> found = placements(document);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // An idea missing from the second result reads as page 0 with 0 breaks.
        const Placement actual = found.value(it.key());
        QVERIFY2(actual == it.value(), qPrintable(QStringLiteral("%1: page %2 breaks %3, expected page %4 breaks %5")
                                                      .arg(m_ideas.nameOf(it.key()))
                                                      .arg(actual.page)
                                                      .arg(actual.breaks)
                                                      .arg(it.value().page)
                                                      .arg(it.value().breaks)));
    }
    // The documents are shaped so that headings do move.
    QVERIFY2(moved > 0 || shape == QLatin1String("empty") || shape == QLatin1String("breaks"), "no heading moved");
}

ORBEL_TEST_GUILESS_MAIN(TestTextViewPagination)
#include "tst_textviewpagination.moc"

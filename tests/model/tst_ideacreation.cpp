#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/rowrenumberhold.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF asPoint(const Vec2D& vector)
{
    return QPointF(vector.x, vector.y);
}

// A tree whose central idea has one child, the parent, at (200, 50) laid
// out as layout; the parent's first child stands at (300, 50) with one
// child of its own at belowAt. Numbered.
struct SmallRow
{
    IdeaNode* central = nullptr;
    IdeaNode* parent = nullptr;
    IdeaNode* first = nullptr;
    IdeaNode* below = nullptr;
};

SmallRow makeSmallRow(LayeredNode* layers, int layout, const Vec2D& belowAt)
{
    SmallRow row;
    row.central = addTreeIdea(layers);
    row.parent = addTreeIdea(layers);
    addTreeLink(layers, row.central, row.parent);
    row.parent->moveTo_p(0, Vec2D(200, 50), false, true, false);
    row.first = addTreeIdea(layers);
    addTreeLink(layers, row.parent, row.first);
    row.below = addTreeIdea(layers);
    addTreeLink(layers, row.first, row.below);
    row.first->moveTo_p(0, Vec2D(300, 50), false, true, false);
    row.below->moveTo_p(0, belowAt, false, true, false);
    row.parent->setSubtreeLayout(0, layout, true);
    row.central->updateNeighbourSequence(0, false, false);
    return row;
}

} // namespace

class TestIdeaCreation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }

    // Three layers; two ideas, the higher at 3.5 on layer 1 and both below
    // 0 on layer 0.
    std::pair<IdeaNode*, IdeaNode*> highAndLow()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* high = addTreeIdea(m_layers);
        IdeaNode* low = addTreeIdea(m_layers);
        high->setZ_p(1, 3.5);
        low->setZ_p(1, 1);
        high->setZ_p(0, -2);
        low->setZ_p(0, -1);
        return { high, low };
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // On layer 2 of three: shown there alone, central on every layer, at
    // the position everywhere and level with the topmost idea of each
    // layer (0 where all lie lower), active.
    void createdOnOneLayerOfThree()
    {
        highAndLow();
        const Vec2D at(1234.5678, -0.1);

        IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Table, m_layers, 2, at);

        QVERIFY(idea);
        QCOMPARE(idea->parentNode(), static_cast<Node*>(m_layers));
        QCOMPARE(idea->ideaType(), int(IdeaNodeTypes::Table));
        QCOMPARE(idea->state(), int(Node::Active));
        QCOMPARE(idea->storedLayerCount(), 3);
        const QList<double> topmost{ 0.0, 3.5, 0.0 };
        for (int layer = 0; layer < 3; ++layer) {
            QCOMPARE(idea->isVisible(layer), layer == 2);
            QVERIFY(idea->isCentral(layer));
            QCOMPARE(idea->level(layer), 1);
            QCOMPARE(idea->priority(layer), 1);
            QCOMPARE(asPoint(idea->position(layer)), QPointF(double(float(at.x)), double(float(at.y))));
            QCOMPARE(idea->z(layer), topmost.at(layer));
        }
    }

    // A deleted idea stays a child until the event loop destroys it: its
    // height no longer counts, nor do the links between the ideas.
    void levelWithLivingIdeasOnly()
    {
        IdeaNode* kept = addTreeIdea(m_layers);
        IdeaNode* deleted = addTreeIdea(m_layers);
        IdeaNode* linked = addTreeIdea(m_layers);
        addTreeLink(m_layers, kept, linked);
        kept->setZ_p(0, 2);
        linked->setZ_p(0, 1);
        deleted->setZ_p(0, 7);
        deleteIdea(deleted);
        QCOMPARE(deleted->state(), int(Node::Zombie));

        IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, m_layers, 0, Vec2D(1, 2));

        QVERIFY(idea);
        QCOMPARE(idea->z(0), 2.0);
    }

    // Inside a creation run each new idea still levels with the topmost
    // living idea of each layer, whatever changed since the run's last
    // creation.
    void runLevelsWithTheTopmost_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : { "nothing", "raised", "topmost lowered", "topmost deleted", "deletion undone",
                                    "layer inserted", "idea under another parent" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void runLevelsWithTheTopmost()
    {
        QFETCH(QString, change);
        const auto [high, low] = highAndLow();
        low->setZ_p(2, 0.5);
        const auto topmost = [this] {
            QList<double> tops(3, 0.0);
            for (Node* child : m_layers->childNodesOfType(Node::IdeaNodeType)) {
                const IdeaNode* idea = ideaNodeCast(child);
                for (int layer = 0; idea && idea->state() != Node::Zombie && layer < 3; ++layer)
                    tops[layer] = std::max(tops.at(layer), idea->z(layer));
            }
            return tops;
        };

        const IdeaCreationRun run;
        IdeaNode* first = createIdeaUndoable(IdeaNodeTypes::Text, m_layers, 0, Vec2D(0, 0));
        QVERIFY(first);
        QCOMPARE(first->z(1), 3.5);
        if (change == QLatin1String("raised")) {
            low->setZ(2, 9);
        } else if (change == QLatin1String("topmost lowered")) {
            high->setZ(1, 0.5);
            first->setZ(1, 0.25);
        } else if (change == QLatin1String("topmost deleted") || change == QLatin1String("deletion undone")) {
            deleteIdea(high);
            deleteIdea(first);
            if (change == QLatin1String("deletion undone")) {
                stack()->undo();
                stack()->undo();
            }
        } else if (change == QLatin1String("layer inserted")) {
            high->insertLayer(0, 1);
        } else if (change == QLatin1String("idea under another parent")) {
            Node* other = Orbel::Test::addChild(m_fixture->root(), QStringLiteral("other"));
            IdeaNode* elsewhere = createIdeaUndoable(IdeaNodeTypes::Text, other, 0, Vec2D(0, 0));
            QVERIFY(elsewhere);
            elsewhere->setZ(1, 20);
        }
        const QList<double> expected = topmost();

        IdeaNode* second = createIdeaUndoable(IdeaNodeTypes::Text, m_layers, 0, Vec2D(0, 0));

        QVERIFY(second);
        for (int layer = 0; layer < 3; ++layer)
            QCOMPARE(second->z(layer), expected.at(layer));
    }

    void createdInAnEmptyDocument()
    {
        IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Text, m_layers, 0, Vec2D(5, 6));
        QVERIFY(idea);
        QCOMPARE(idea->z(0), 0.0);
        QVERIFY(idea->isVisible(0));
        QCOMPARE(asPoint(idea->position(0)), QPointF(5, 6));
    }

    // No parent gives none; a kind outside the table a text idea.
    void creationEdges()
    {
        QVERIFY(!createIdeaUndoable(IdeaNodeTypes::Text, nullptr, 0, Vec2D()));
        IdeaNode* idea = createIdeaUndoable(3, m_layers, 0, Vec2D());
        QVERIFY(idea);
        QCOMPARE(idea->type(), int(Node::TextIdeaType));
    }

    // A sub-section comes linked below the idea, selected alone, with the
    // default title of its kind, and goes again in one undo step.
    void subSectionBelowAnIdea_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("text") << int(IdeaNodeTypes::Text) << QString();
        QTest::newRow("hyperlink") << int(IdeaNodeTypes::Hyperlink) << QString();
        QTest::newRow("contents") << int(IdeaNodeTypes::TOC) << "Table of Contents";
        QTest::newRow("bibliography") << int(IdeaNodeTypes::Bib) << "Reference List";
        QTest::newRow("reference") << int(IdeaNodeTypes::BibRef) << "[Bibliographic Reference]";
        QTest::newRow("table") << int(IdeaNodeTypes::Table) << "[Table]";
        QTest::newRow("list of tables") << int(IdeaNodeTypes::LOT) << "List of Tables";
        QTest::newRow("image") << int(IdeaNodeTypes::Image) << "[Image]";
        QTest::newRow("list of images") << int(IdeaNodeTypes::LOI) << "List of Images";
    }
    void subSectionBelowAnIdea()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QVERIFY(Orbel::Test::documentCanvas(*m_fixture));
        IdeaNode* parent = addTreeIdea(m_layers);
        IdeaNode* sibling = addTreeIdea(m_layers);
        addTreeLink(m_layers, parent, sibling);
        parent->setSelected(true, false);
        const int steps = stack()->count();

        IdeaNode* idea = parent->addSubSectionIdea(0, kind);

        QVERIFY(idea);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("Add Sub-Section Idea"));
        QCOMPARE(idea->ideaType(), kind);
        QCOMPARE(idea->title(), title);
        QVERIFY(idea->isSelected());
        QCOMPARE(m_layers->selectionCount(), 1);
        QCOMPARE(idea->parentIdea(0), parent);
        QVERIFY(!idea->isCentral(0));
        QVERIFY(parent->isCentral(0));
        QCOMPARE(idea->level(0), 2);
        QCOMPARE(parent->lastDownLink(0)->toIdea(), idea);

        const QUuid id = idea->id();
        stack()->undo();
        QVERIFY(!m_layers->childById(id));
        QCOMPARE(parent->links(0).size(), 1);
    }

    // Below an idea of an image-centred tree the new text idea becomes a
    // child: the tree keeps its image at the centre.
    void subSectionKeepsTheTreesCentre()
    {
        QVERIFY(Orbel::Test::documentCanvas(*m_fixture));
        IdeaNode* image = addTreeIdea(m_layers, IdeaNodeTypes::Image);
        IdeaNode* text = addTreeIdea(m_layers);
        addTreeLink(m_layers, image, text);

        IdeaNode* idea = text->addSubSectionIdea(0, IdeaNodeTypes::Text);

        QVERIFY(idea);
        QCOMPARE(idea->parentIdea(0), text);
        QVERIFY(image->isCentral(0));
        QVERIFY(!idea->isCentral(0));
        QCOMPARE(idea->centralIdea(0), image);
        QVERIFY(idea->title().isEmpty());
    }

    // Sub-sections added one by one below an idea of each row layout: every
    // add re-lays the row, and the numbers stay those a whole renumbering
    // gives; undoing the adds takes the row back to where it was.
    void subSectionsRelayTheRow_data()
    {
        using namespace Orbel::Global::Enums;
        QTest::addColumn<int>("layout");
        QTest::newRow("star") << int(Star);
        QTest::newRow("top down") << int(TopDown);
        QTest::newRow("right to left") << int(RightToLeft);
        QTest::newRow("sideways") << int(Sideways);
        QTest::newRow("sandwich") << int(Sandwich);
    }
    void subSectionsRelayTheRow()
    {
        QFETCH(int, layout);
        QVERIFY(Orbel::Test::documentCanvas(*m_fixture));
        const SmallRow row = makeSmallRow(m_layers, layout, Vec2D(400, 50));
        IdeaNode* central = row.central;
        IdeaNode* parent = row.parent;
        IdeaNode* first = row.first;
        IdeaNode* below = row.below;
        const QPointF firstAt = asPoint(first->position(0));
        const QPointF belowAt = asPoint(below->position(0));
        const int steps = stack()->count();

        const auto shown = [&] {
            QStringList numbers;
            for (IdeaNode* idea : central->subtreeIdeas(0, false))
                numbers << idea->headingIdString(0);
            return numbers;
        };
        const int adds = 9;
        for (int add = 0; add < adds; ++add) {
            IdeaNode* idea = parent->addSubSectionIdea(0, IdeaNodeTypes::Text);
            QVERIFY(idea);
            QCOMPARE(idea->parentIdea(0), parent);
            const QStringList numbers = shown();
            central->updateNeighbourSequence(0, false, false);
            QCOMPARE(shown(), numbers);
        }
        QCOMPARE(stack()->count(), steps + adds);
        for (int add = 0; add < adds; ++add)
            stack()->undo();
        QCOMPARE(parent->subtreeIdeas(0, true).size(), 1);
        // Stored in single precision, turned there and back.
        QVERIFY(QLineF(asPoint(first->position(0)), firstAt).length() < 0.01);
        QVERIFY(QLineF(asPoint(below->position(0)), belowAt).length() < 0.01);
    }

    // Sub-sections below an idea whose children stand in a line, with a
    // grandchild below its first item: the same adds place every idea alike
    // in any document; undoing them brings back each place exactly and redo
    // gives the places of the adds again.
    void subSectionsInALine_data()
    {
        using namespace Orbel::Global::Enums;
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("held");
        const QList<std::pair<const char*, int>> layouts{
            { "list left", SimpleListLeft },
            { "list right", SimpleListRight },
            { "list alternating", SimpleListAlternating },
            { "chain left", ChainLeft },
            { "chain right", ChainRight },
            { "chain alternating", ChainAlternating },
            { "circular chain", CircularChainClockwise },
            { "top down", TopDown },
            { "star", Star },
        };
        for (const auto& [name, layout] : layouts) {
            for (const bool held : { false, true }) {
                const QByteArray row = QByteArray(name) + (held ? ", renumbering held" : "");
                QTest::newRow(row.constData()) << layout << held;
            }
        }
    }
    void subSectionsInALine()
    {
        QFETCH(int, layout);
        QFETCH(bool, held);
        const auto places = [](DocumentFixture& fixture) {
            QList<QPointF> points;
            const QList<Node*> ideas = fixture.document()->documentNode()->childNodesOfType(Node::IdeaNodeType);
            for (Node* node : ideas)
                points << asPoint(ideaNodeCast(node)->position(0));
            return points;
        };
        // The row made in the fixture's document and four sub-sections added
        // below it; the places before the adds. Each document's free-spot
        // search draws other spots.
        const auto build = [&](DocumentFixture& fixture, qint64 seed) {
            Orbel::Test::documentCanvas(fixture)->setSearchSeed(seed);
            IdeaNode* parent = makeSmallRow(fixture.document()->documentNode(), layout, Vec2D(400, 80)).parent;
            const QList<QPointF> start = places(fixture);
            for (int add = 0; add < 4; ++add) {
                // The parent's row renumbered once after the add instead.
                std::optional<HoldRowRenumbering> hold;
                if (held)
                    hold.emplace(parent, 0);
                parent->addSubSectionIdea(0, IdeaNodeTypes::Text);
            }
            return start;
        };

        const QList<QPointF> start = build(*m_fixture, 1);
        const QList<QPointF> added = places(*m_fixture);
        QCOMPARE(added.size(), 8);
        {
            DocumentFixture other;
            build(other, 2);
            QCOMPARE(places(other), added);
        }
        for (int add = 0; add < 4; ++add)
            stack()->undo();
        QCOMPARE(places(*m_fixture), start);
        for (int add = 0; add < 4; ++add)
            stack()->redo();
        QCOMPARE(places(*m_fixture), added);
    }

    // Without a layered parent nothing is made.
    void subSectionNeedsALayeredParent()
    {
        IdeaNode loose(1);
        QVERIFY(!loose.addSubSectionIdea(0, IdeaNodeTypes::Text));
    }

    // The mean of the stored positions; nulls count for nothing.
    void averagePosition_data()
    {
        QTest::addColumn<QList<QPointF>>("positions");
        QTest::addColumn<int>("nulls");
        QTest::addColumn<QPointF>("mean");
        QTest::newRow("no idea") << QList<QPointF>{} << 0 << QPointF(0, 0);
        QTest::newRow("only nulls") << QList<QPointF>{} << 2 << QPointF(0, 0);
        QTest::newRow("two and a null") << QList<QPointF>{ QPointF(0, 0), QPointF(10, 20) } << 1 << QPointF(5, 10);
        QTest::newRow("single precision") << QList<QPointF>{ QPointF(0.1, -0.1) } << 0
                                          << QPointF(double(0.1f), double(-0.1f));
    }
    void averagePosition()
    {
        QFETCH(QList<QPointF>, positions);
        QFETCH(int, nulls);
        QFETCH(QPointF, mean);
        QList<IdeaNode*> ideas(nulls, nullptr);
        for (const QPointF& position : positions) {
            IdeaNode* idea = addTreeIdea(m_layers);
            idea->moveTo_p(0, Vec2D(position.x(), position.y()), false, true, false);
            ideas << idea;
        }
        QCOMPARE(asPoint(averageIdeaPosition(0, ideas)), mean);
    }

    // The text view's body font and colour of the node's document; a
    // stated default outside a document.
    void defaultTextLook()
    {
        TextViewStyle* style = m_fixture->document()->documentSettings()->textViewStyle();
        QVERIFY(style);
        QFont font(QStringLiteral("DejaVu Serif"), 17);
        style->setTextViewTextFont(font);
        style->setTextViewTextColor(QColor(10, 20, 30));
        IdeaNode* idea = addTreeIdea(m_layers);
        QCOMPARE(defaultTextFont(idea), font);
        QCOMPARE(defaultTextColor(idea), QColor(10, 20, 30));

        const IdeaNode loose(1);
        QCOMPARE(defaultTextFont(&loose), QFont(QStringLiteral("Arial")));
        QCOMPARE(defaultTextColor(&loose), QColor(Qt::black));
        QCOMPARE(defaultTextFont(nullptr), QFont(QStringLiteral("Arial")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaCreation)

#include "tst_ideacreation.moc"

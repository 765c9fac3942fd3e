// The one-pass walks the layouts and the renumbering use in place of the
// subtree and child iterators, and the heading numbers the renumbering finds
// on its way down instead of climbing from every idea.
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::Test::titlesOf;
using Orbel::UIUtil::Vec2D;

class TestLayoutWalks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    std::vector<IdeaNode*> m_ideas;

    IdeaNode* idea(IdeaNode* parent, int kind = IdeaNodeTypes::Text)
    {
        IdeaNode* made = addTreeIdea(m_layers, kind);
        made->setTitle_p(QString::number(m_ideas.size()));
        m_ideas.push_back(made);
        if (parent)
            addTreeLink(m_layers, parent, made);
        return made;
    }

    // The shapes the layouts meet, by name; the first idea is the central
    // one. "damaged" has a hidden link and a reference link among the
    // children, which the walks pass over as the iterators do.
    void build(const QString& shape)
    {
        IdeaNode* root = idea(nullptr);
        if (shape == QLatin1String("wide")) {
            for (int i = 0; i < 40; ++i)
                idea(root);
        } else if (shape == QLatin1String("crowded")) {
            // More ideas than the walk's tables first hold, with parents
            // met again and again on the way back up.
            for (int i = 0; i < 300; ++i) {
                IdeaNode* child = idea(root);
                for (int j = 0; i % 10 == 0 && j < 3; ++j)
                    idea(child);
            }
        } else if (shape == QLatin1String("comb")) {
            IdeaNode* spine = root;
            for (int i = 0; i < 30; ++i) {
                idea(spine);
                spine = idea(spine);
            }
        } else if (shape == QLatin1String("damaged")) {
            IdeaNode* a = idea(root);
            idea(a);
            IdeaNode* hidden = idea(a);
            idea(a);
            idea(root);
            for (LinkNode* link : hidden->links(0)) {
                if (link->toIdea() == hidden)
                    link->setVisible_p(0, false);
            }
            addTreeLink(m_layers, a, m_ideas.back(), 0, true);
        } else {
            std::mt19937 random(7);
            std::uniform_int_distribution<int> fan(0, 4);
            std::vector<IdeaNode*> level{ root };
            for (int depth = 0; depth < 4; ++depth) {
                std::vector<IdeaNode*> next;
                for (IdeaNode* parent : level) {
                    for (int i = fan(random); i > 0; --i)
                        next.push_back(idea(parent));
                }
                level.swap(next);
            }
        }
        root->updateNeighbourSequence(0, true, false);
    }

private slots:
    void initTestCase() { Orbel::DocLib::DocRegistrySingleton::create(); }

    void init()
    {
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_ideas.clear();
    }

    void cleanup() { m_fixture.reset(); }

    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void walksMatchTheIterators_data()
    {
        QTest::addColumn<QString>("shape");
        for (const char* shape : { "bushy", "wide", "crowded", "comb", "damaged" })
            QTest::newRow(shape) << QString::fromLatin1(shape);
    }

    // From every idea of the tree as the root: the same ideas in the same
    // order, with each idea's parent, and the same children of each idea.
    // An idea the walk calls lone is one without children; every leaf of a
    // walk larger than its root is seen so.
    void walksMatchTheIterators()
    {
        QFETCH(QString, shape);
        build(shape);
        for (IdeaNode* root : m_ideas) {
            QList<IdeaNode*> expected;
            for (IdeaNodeSubtreeIterator it(root, 0); !it.atEnd(); it.next())
                expected << it.current();
            QList<IdeaNode*> parents;
            std::vector<char> lone;
            const QList<IdeaNode*> walked = subtreeInWalkOrder(root, 0, &parents, &lone);
            QCOMPARE(titlesOf(walked), titlesOf(expected));
            QCOMPARE(parents.size(), walked.size());
            QCOMPARE(qsizetype(lone.size()), walked.size());
            for (qsizetype i = 0; i < walked.size(); ++i) {
                QCOMPARE(parents.at(i), walked.at(i)->parentIdea(0));
                const bool leaf = walked.at(i)->childIdeaIterator(0).atEnd();
                if (lone[std::size_t(i)])
                    QVERIFY2(leaf && childLinksOf(walked.at(i), 0).isEmpty(), qPrintable(walked.at(i)->title()));
                else if (walked.size() > 1)
                    QVERIFY2(!leaf, qPrintable(walked.at(i)->title()));
            }

            QList<IdeaNode*> children;
            QList<LinkNode*> links;
            for (IdeaNodeNeighbourIterator it = root->childIdeaIterator(0); !it.atEnd(); it.next()) {
                children << it.neighbourIdea();
                links << it.currentLink();
            }
            QCOMPARE(titlesOf(childIdeasOf(root, 0)), titlesOf(children));
            const ChildLinks found = childLinksOf(root, 0);
            QCOMPARE(found.size(), children.size());
            bool anyChild = false;
            for (qsizetype i = 0; i < found.size(); ++i) {
                QCOMPARE(found.at(i).child, children.at(i));
                QCOMPARE(found.at(i).link, links.at(i));
                anyChild = anyChild || found.at(i).child;
            }
            QCOMPARE(hasChildIdea(root, 0), anyChild);
        }
    }

    void boxesUniteAsRectanglesDo_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QList<QRectF>>("rects");
        QTest::newRow("overlapping") << QRectF(0, 0, 10, 5) << QList<QRectF>{ QRectF(5, -2, 10, 3) };
        QTest::newRow("inside") << QRectF(0, 0, 10, 10) << QList<QRectF>{ QRectF(2, 2, 1, 1) };
        QTest::newRow("null box takes the rectangle")
            << QRectF(7, 9, 0, 0) << QList<QRectF>{ QRectF(-1, -2, 3, 4) };
        QTest::newRow("null rectangle keeps the box") << QRectF(1, 2, 3, 4) << QList<QRectF>{ QRectF(50, 60, 0, 0) };
        QTest::newRow("both null") << QRectF(1, 2, 0, 0) << QList<QRectF>{ QRectF(3, 4, 0, 0) };
        QTest::newRow("flat") << QRectF(0, 0, 10, 0) << QList<QRectF>{ QRectF(0, 5, 0, 4) };
        QTest::newRow("negative sizes") << QRectF(10, 10, -4, -6) << QList<QRectF>{ QRectF(-3, 20, -2, -30) };
        // Many steps whose sums round: each step must round alike.
        QList<QRectF> thirds;
        for (int i = 1; i < 60; ++i)
            thirds << QRectF(i / 3.0 - 1e7, 0.1 * i, 1.0 / 7 + i, 1e-3 * i);
        QTest::newRow("rounding steps") << QRectF(0.1, 0.2, 0.3, 0.7) << thirds;
    }

    // The layouts' box union gives QRectF's union bit for bit.
    void boxesUniteAsRectanglesDo()
    {
        QFETCH(QRectF, box);
        QFETCH(QList<QRectF>, rects);
        QRectF united = box;
        QRectF expected = box;
        for (const QRectF& rect : rects) {
            uniteInto(united, rect);
            expected = expected | rect;
            for (const auto& [got, want] : { std::pair(united.x(), expected.x()), std::pair(united.y(), expected.y()),
                                             std::pair(united.width(), expected.width()),
                                             std::pair(united.height(), expected.height()) })
                QCOMPARE(std::bit_cast<quint64>(got), std::bit_cast<quint64>(want));
        }
    }

    void centresTurnInPlaceAsTheSetterTurnsThem_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<double>("storedX");
        QTest::addColumn<double>("storedY");
        QTest::addColumn<double>("angle");
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double infinite = std::numeric_limits<double>::infinity();
        QTest::newRow("turned") << 0 << 3.0 << -4.0 << 0.7;
        QTest::newRow("no turn keeps -0") << 0 << -0.0 << 0.0 << 0.0;
        QTest::newRow("a half turn") << 0 << 1.0 / 3 << 2.0 / 7 << 3.1415926535;
        QTest::newRow("no number stays") << 0 << nan << 1.0 << 0.5;
        QTest::newRow("infinite stays") << 0 << infinite << 1.0 << 0.25;
        // The idea holds no such layer yet: setting grows its lists.
        QTest::newRow("layer not held") << 3 << 0.0 << 0.0 << 1.0;
    }

    // The layouts turn stored circle centres in place; the idea ends as
    // reading, turning and setting through setCircleCentre_p leaves it, bit
    // for bit, with the same number of layers.
    void centresTurnInPlaceAsTheSetterTurnsThem()
    {
        QFETCH(int, layer);
        QFETCH(double, storedX);
        QFETCH(double, storedY);
        QFETCH(double, angle);
        build(QStringLiteral("wide"));
        IdeaNode* inPlace = m_ideas.at(1);
        IdeaNode* set = m_ideas.at(2);
        for (IdeaNode* idea : { inPlace, set }) {
            if (layer == 0)
                idea->setCircleCentre_p(0, Vec2D(storedX, storedY));
        }
        QCOMPARE(inPlace->storedLayerCount(), set->storedLayerCount());
        const FixedTurn turn(angle);
        turnStoredCircleCentre(inPlace, layer, turn);
        const Vec2D read = set->circleCentre(layer);
        double x = read.x;
        double y = read.y;
        turn.turn(x, y);
        if (std::isfinite(x) && std::isfinite(y))
            set->setCircleCentre_p(layer, Vec2D(x, y));
        QCOMPARE(inPlace->storedLayerCount(), set->storedLayerCount());
        const Vec2D got = inPlace->circleCentre(layer);
        const Vec2D want = set->circleCentre(layer);
        QCOMPARE(std::bit_cast<quint64>(got.x), std::bit_cast<quint64>(want.x));
        QCOMPARE(std::bit_cast<quint64>(got.y), std::bit_cast<quint64>(want.y));

        // Setting a centre directly, too.
        setStoredCircleCentre(inPlace, layer, -0.0, 5.5);
        set->setCircleCentre_p(layer, Vec2D(-0.0, 5.5));
        QCOMPARE(std::bit_cast<quint64>(inPlace->circleCentre(layer).x),
                 std::bit_cast<quint64>(set->circleCentre(layer).x));
        QCOMPARE(inPlace->circleCentre(layer).y, 5.5);
    }

    // Heading numbers asked while a memo lives are those each idea's own
    // climb gives, asked children first or parents first; also where the
    // up-links go round, so that each climb gives numbers of its own, and
    // after a link taken away renumbered the tree inside the memo.
    void memoKeepsWhatEachClimbGives_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("unlink");
        for (const char* shape : { "wide", "crowded", "comb", "damaged", "circle" })
            QTest::newRow(shape) << QString::fromLatin1(shape) << false;
        QTest::newRow("a link taken away midway") << QStringLiteral("crowded") << true;
    }
    void memoKeepsWhatEachClimbGives()
    {
        QFETCH(QString, shape);
        QFETCH(bool, unlink);
        if (shape == QLatin1String("circle")) {
            // Up-links in a circle with no central idea: a file's damage.
            IdeaNode* top = idea(nullptr);
            IdeaNode* middle = idea(top);
            idea(middle);
            idea(middle);
            addTreeLink(m_layers, m_ideas.back(), top)->setReference_p(false);
            top->setCentral_p(0, false, false);
        } else {
            build(shape);
        }
        const auto numbers = [this] {
            QStringList all;
            for (IdeaNode* each : m_ideas) {
                each->setHeadingIdStale(0, true);
                all << each->headingId(0).toString();
            }
            return all;
        };
        const QStringList climbed = numbers();
        QStringList childrenFirst;
        QStringList parentsFirst;
        QStringList afterUnlink;
        {
            const HeadingNumberMemo memo;
            for (auto it = m_ideas.crbegin(); it != m_ideas.crend(); ++it)
                childrenFirst.prepend((*it)->headingId(0).toString());
            parentsFirst = numbers();
            if (unlink) {
                LinkNode::deleteLink(m_ideas.at(1)->upLink(0));
                afterUnlink = numbers();
            }
        }
        QCOMPARE(childrenFirst, climbed);
        QCOMPARE(parentsFirst, climbed);
        // Every climb round the circle gave numbers.
        if (shape == QLatin1String("circle"))
            QVERIFY2(!climbed.contains(QString()), qPrintable(climbed.join(QLatin1Char(' '))));
        if (unlink) {
            QVERIFY(afterUnlink != climbed);
            QCOMPARE(afterUnlink, numbers());
        }
    }

    // The renumbering stores and announces for every idea the number a
    // climb to the central idea gives, also below children that carry no
    // label number of their own.
    void renumberingAnnouncesClimbedNumbers()
    {
        IdeaNode* root = idea(nullptr);
        IdeaNode* first = idea(root);
        idea(root, IdeaNodeTypes::Image);
        IdeaNode* third = idea(root);
        idea(first);
        IdeaNode* deep = idea(third);
        idea(deep);
        idea(deep);

        QHash<QString, QString> announced;
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (IdeaNode* each : m_ideas)
            spies.push_back(std::make_unique<QSignalSpy>(each, &IdeaNode::headingIdChanged));
        root->updateNeighbourSequence(0, true, false);
        for (std::size_t i = 0; i < spies.size(); ++i) {
            for (const QList<QVariant>& emitted : *spies.at(i))
                announced.insert(m_ideas.at(i)->title(), emitted.at(2).toString());
        }
        QVERIFY2(!announced.isEmpty(), "no heading number was announced");

        // Computed afresh by climbing.
        root->markTreeHeadingIdsStale(0, 1);
        for (IdeaNode* each : m_ideas) {
            if (each == root)
                continue;
            QVERIFY2(each->isHeadingIdStale(0), qPrintable(each->title()));
            QCOMPARE(announced.value(each->title()), each->headingId(0).toString());
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestLayoutWalks)

#include "tst_layoutwalks.moc"

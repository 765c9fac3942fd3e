/*
 * Builds the same random tree of circular chains twice from one seed, arranges it once through the
 * ideas and once through CircularChainArrays, and compares the results. RandomChains makes the
 * tree, and valuesOf flattens its places into numbers at each stage: built, arranged, undone,
 * redone. The counter CircularChainArrays::runs() shows which way was really taken, also for trees
 * the arrays must leave to the ideas. The enabled switch is static, so cleanup turns it on again
 * after each test.
 */
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/circularchainarrays.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QTest>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// What the arrangement leaves in every idea, bit for bit.
struct Values
{
    // Seven numbers per idea, in the order of the list given to valuesOf, so a comparison makes
    // sense only between trees built in the same order.
    std::vector<double> numbers;

    bool operator==(const Values& other) const
    {
        // Comparing bytes lets a place that is no number equal itself, which == on doubles would
        // deny, and tells -0.0 from 0.0. The sizes come first because memcmp would otherwise read
        // past the end of a shorter vector.
        return numbers.size() == other.numbers.size()
               && std::memcmp(numbers.data(), other.numbers.data(), numbers.size() * sizeof(double)) == 0;
    }
};

Values valuesOf(const QList<IdeaNode*>& ideas)
{
    Values values;
    for (const IdeaNode* idea : ideas) {
        const IdeaLayerPosition stored = idea->xyz(0);
        const Vec2D centre = idea->circleCentre(0);
        const Vec2D scratch = idea->layoutPosition();
        for (const double value : { double(stored.x), double(stored.y), double(stored.z), centre.x, centre.y,
                                    scratch.x, scratch.y })
            values.numbers.push_back(value);
    }
    return values;
}

// A random tree of circular chains: clockwise or anticlockwise at random,
// the given number of ideas, each new idea below one of the last `reach`
// ideas (1 makes a comb-like spine, large values a bushy tree), places not
// whole numbers. The details add collapsed ideas, places that are no
// number and circle centres set beforehand.
struct RandomChains
{
    std::unique_ptr<LayoutFixture> fixture = std::make_unique<LayoutFixture>();
    QList<IdeaNode*> ideas;

    RandomChains(unsigned seed, int count, int reach, const QString& detail)
    {
        // Tree and details draw from this one generator in a fixed sequence, so equal arguments
        // give equal trees within one build. A draw added or moved changes what is drawn after it.
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-900.0, 900.0);
        std::uniform_int_distribution<int> kind(0, 3);
        const auto layout = [&] {
            return kind(random) == 0 ? int(Enums::CircularChainAntiClockwise) : int(Enums::CircularChainClockwise);
        };
        ideas << fixture->ideaAt(Vec2D(coordinate(random), coordinate(random)), layout());
        while (ideas.size() < count) {
            // The range is cut to the ideas that exist: with a reach of 40 and three ideas, back
            // is 1 to 3 and the parent's index 2 to 0. The first child always lands below the
            // central idea.
            const int back = std::uniform_int_distribution<int>(1, std::min<int>(reach, int(ideas.size())))(random);
            IdeaNode* parent = ideas.at(ideas.size() - back);
            ideas << fixture->childOf(parent, Vec2D(coordinate(random), coordinate(random)), layout());
        }
        // Starts at 1 to spare the central idea, and needs at least two ideas, as the lower bound
        // must not exceed the upper.
        std::uniform_int_distribution<int> pick(1, int(ideas.size()) - 1);
        if (detail.contains(QLatin1String("collapsed"))) {
            // The draws may repeat, so one to three ideas end up collapsed.
            for (int i = 0; i < 3; ++i)
                ideas.at(pick(random))->setCollapsed_p(0, true);
        }
        if (detail.contains(QLatin1String("nan"))) {
            IdeaNode* idea = ideas.at(pick(random));
            QList<IdeaLayerPosition> positions = { idea->xyz(0) };
            positions[0].y = std::numeric_limits<float>::quiet_NaN();
            idea->setPositionList(positions);
        }
        if (detail.contains(QLatin1String("centres"))) {
            for (IdeaNode* idea : std::as_const(ideas)) {
                if (kind(random) != 0)
                    idea->setCircleCentre_p(0, Vec2D(coordinate(random) / 7.0, coordinate(random) / 3.0));
            }
        }
    }
};

} // namespace

class TestCircularChainArrays : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, failed ones too. A check that fails after the nested run would
    // otherwise leave the arrays off for the rows that follow.
    void cleanup() { CircularChainArrays::setEnabled(true); }

    // The arrays give what the arrangements nested through the ideas give:
    // every stored place, circle centre and scratch position to the last
    // bit, one undoable step, and undo and redo over every position.
    void arrangesAsTheNestedArrangements_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("reach");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("skipCollapsed");
        // The arrangement's angle, and the idea arranged (0: the central one).
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("arranged");
        // The suffix U is needed: QtTest checks a value's type against its column, and a plain 1
        // is an int.
        QTest::newRow("spine") << 1U << 120 << 1 << QString() << false << 0.0 << 0;
        QTest::newRow("comb") << 2U << 160 << 2 << QString() << false << 0.0 << 0;
        QTest::newRow("bushy") << 3U << 200 << 40 << QString() << false << 0.0 << 0;
        QTest::newRow("mixed reach") << 4U << 150 << 6 << QString() << false << 0.0 << 0;
        QTest::newRow("centres set") << 5U << 150 << 3 << QStringLiteral("centres") << false << 0.0 << 0;
        QTest::newRow("collapsed, skipped") << 6U << 150 << 3 << QStringLiteral("collapsed") << true << 0.0 << 0;
        QTest::newRow("collapsed, kept") << 7U << 150 << 3 << QStringLiteral("collapsed") << false << 0.0 << 0;
        QTest::newRow("no number") << 8U << 150 << 2 << QStringLiteral("nan") << false << 0.0 << 0;
        QTest::newRow("no number, collapsed, centres")
            << 9U << 150 << 4 << QStringLiteral("nan collapsed centres") << true << 0.0 << 0;
        QTest::newRow("two ideas") << 10U << 2 << 1 << QString() << false << 0.0 << 0;
        // With a reach of 2 an idea's parent is one or two places back, so the last idea, index
        // 459, lies at least 230 levels down.
        QTest::newRow("deeper than arrangements nest")
            << 11U << 460 << 2 << QStringLiteral("centres") << false << 0.0 << 0;
        QTest::newRow("turned") << 13U << 150 << 3 << QStringLiteral("centres") << false << 0.7 << 0;
        QTest::newRow("subtree of a child") << 14U << 150 << 2 << QString() << false << 0.0 << 1;
        QTest::newRow("subtree deep inside, turned")
            << 15U << 150 << 2 << QStringLiteral("centres") << false << -1.3 << 9;
    }

    void arrangesAsTheNestedArrangements()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, count);
        QFETCH(int, reach);
        QFETCH(QString, detail);
        QFETCH(bool, skipCollapsed);
        QFETCH(double, angle);
        QFETCH(int, arranged);

        struct Run
        {
            Values before;
            Values arranged;
            Values undone;
            Values redone;
            int steps = 0;
        };
        // Each call builds its own tree, so the second run does not start from places the first
        // one left. The stack index is read after building, so that steps counts just what
        // autoArrange adds.
        const auto run = [&](bool arrays) {
            CircularChainArrays::setEnabled(arrays);
            RandomChains map(seed, count, reach, detail);
            Run result;
            result.before = valuesOf(map.ideas);
            const int start = map.fixture->stack()->index();
            map.ideas.at(arranged)->autoArrange(0, -1, skipCollapsed, angle, false);
            result.arranged = valuesOf(map.ideas);
            result.steps = map.fixture->stack()->index() - start;
            map.fixture->stack()->undo();
            result.undone = valuesOf(map.ideas);
            map.fixture->stack()->redo();
            result.redone = valuesOf(map.ideas);
            return result;
        };
        // The counter keeps growing from row to row, so the checks use its difference. No increase
        // after the nested run proves that the switch worked; otherwise the arrays might be
        // compared with themselves.
        const quint64 runsBefore = CircularChainArrays::runs();
        const Run nested = run(false);
        QCOMPARE(CircularChainArrays::runs(), runsBefore);
        const Run arrays = run(true);
        QCOMPARE(CircularChainArrays::runs(), runsBefore + 1);

        QVERIFY(arrays.before == nested.before);
        // Guards against two runs that agree because neither moved anything.
        QVERIFY(!(nested.arranged == nested.before));
        QVERIFY(arrays.arranged == nested.arranged);
        QCOMPARE(arrays.steps, 1);
        QCOMPARE(nested.steps, 1);
        QVERIFY(arrays.undone == nested.undone);
        QVERIFY(arrays.redone == nested.redone);
        QVERIFY(arrays.redone == arrays.arranged);
        // Trees with a place that is no number are held only to the agreement of both runs after
        // undo, not to a return to the start.
        if (!detail.contains(QLatin1String("nan")))
            QVERIFY(arrays.undone == arrays.before);
    }

    // A tree the arrays do not cover is arranged through the ideas: another
    // layout below, or a titled link.
    void otherTreesTakeTheNestedArrangements_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::newRow("a star below") << QStringLiteral("star");
        QTest::newRow("a titled link") << QStringLiteral("title");
    }

    void otherTreesTakeTheNestedArrangements()
    {
        QFETCH(QString, detail);
        RandomChains map(12U, 60, 3, QString());
        // With a reach of 3, index 40 lies at least 14 levels down, so looking at the upper levels
        // alone would miss the odd idea.
        IdeaNode* deep = map.ideas.at(40);
        if (detail == QLatin1String("star")) {
            deep->setSubtreeLayout_p(0, Enums::Star);
        } else {
            QVERIFY(deep->upLink(0));
            deep->upLink(0)->setTitle_p(QStringLiteral("a titled link"));
        }
        // An unchanged count tells something only while the arrays are enabled, as cleanup leaves
        // them.
        const quint64 runsBefore = CircularChainArrays::runs();
        map.ideas.first()->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(CircularChainArrays::runs(), runsBefore);
    }
};

ORBEL_TEST_MAIN(TestCircularChainArrays)

#include "tst_circularchainarrays.moc"

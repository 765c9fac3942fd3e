#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/cleanclimbs.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/idea/layouttreebuilding.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QList>
#include <QTest>

#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// What a tree holds besides ideas of the one layout, each a different way
// for the tree's nodes and the walk of its ideas to part.
enum Variant
{
    Plain,
    // Priorities out of the links' order: the rows come out sorted.
    Priorities,
    // Collapsed ideas passed over: they and what lies below follow.
    Collapsed,
    // Children of another layout placed as boxes.
    Boxes,
    // Titled links, which put spacers into the tree.
    Titles,
    // An idea stored without a place that is a number.
    NoNumber,
    // The root stored so: no target is a number and nothing moves.
    RootNoNumber,
};

// Every stored place and circle centre of the ideas, as one number.
QByteArray fingerprint(const QList<IdeaNode*>& ideas)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const IdeaNode* idea : ideas) {
        const IdeaLayerPosition at = idea->xyz(0);
        const Vec2D centre = idea->circleCentre(0);
        for (const float value : { at.x, at.y })
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
        for (const double value : { centre.x, centre.y })
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    }
    return hash.result().toHex().left(16);
}

} // namespace

// The tree directions place every idea where they always did, whichever
// way the placement takes: straight to each idea's target where the layout
// tree holds the walk of the ideas in its order, by the moves of the nearest
// placed ancestor where it does not.
class TestTreeDirectionPlacement : public QObject
{
    Q_OBJECT

private:
    // A random tree of count ideas of the layout with the variant's extras,
    // the ideas in the order they were made.
    static QList<IdeaNode*> randomTree(LayoutFixture& fixture, unsigned seed, int count, int layout, int variant)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-800.0, 800.0);
        QList<IdeaNode*> ideas{ fixture.ideaAt(Vec2D(0, 0), layout) };
        const int other = layout == Enums::TopDown ? int(Enums::LeftToRight) : int(Enums::TopDown);
        while (ideas.size() < count) {
            std::uniform_int_distribution<qsizetype> pick(0, ideas.size() - 1);
            IdeaNode* parent = ideas.at(pick(random));
            const bool boxed = variant == Boxes && ideas.size() % 9 == 4;
            ideas.append(fixture.childOf(parent, Vec2D(coordinate(random), coordinate(random)), boxed ? other : layout));
        }
        for (qsizetype i = variant == RootNoNumber ? 0 : 1; i < ideas.size(); ++i) {
            IdeaNode* idea = ideas.at(i);
            switch (variant) {
            case Priorities:
                idea->setPriority_p(0, int(random() % 7) - 3);
                break;
            case Collapsed:
                if (i % 7 == 3)
                    idea->setCollapsed_p(0, true);
                break;
            case Titles:
                if (i % 5 == 2) {
                    LinkNode* link = idea->upLink(0);
                    link->setTitle_p(QStringLiteral("title %1").arg(i));
                    link->updateTitleSize();
                }
                break;
            case NoNumber:
            case RootNoNumber:
                if (i == (variant == NoNumber ? 11 : 0)) {
                    IdeaLayerPosition lost;
                    lost.x = std::numeric_limits<float>::infinity();
                    idea->setPositionList({ lost });
                }
                break;
            default:
                break;
            }
        }
        return ideas;
    }

private slots:
    // The places of each row were taken from the placement that followed
    // every idea's ancestor in every case; undo gives back the places the
    // tree was made with and redo the arranged ones.
    void arrangesAsBefore_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArray>("expected");
        struct Row
        {
            int layout;
            int variant;
            const char* expected;
        };
        const Row rows[] = {
            { Enums::TopDown, Plain, "5e8b2bc265aeadd5" },
            { Enums::TopDown, Priorities, "4863e9ad4ccb0b89" },
            { Enums::TopDown, Collapsed, "de092d4a0a005fa7" },
            { Enums::TopDown, Boxes, "7b2e3bc0782e7880" },
            { Enums::TopDown, Titles, "2f14c804b0d0a121" },
            { Enums::TopDown, NoNumber, "5e8b2bc265aeadd5" },
            { Enums::TopDown, RootNoNumber, "d6a59158d9599488" },
            { Enums::BottomUp, Plain, "e0d0cfda39a1719a" },
            { Enums::BottomUp, Priorities, "c8ecffe1a68dcaa5" },
            { Enums::BottomUp, Collapsed, "cb87fe16c06d8883" },
            { Enums::BottomUp, Boxes, "c2aa857df746c47e" },
            { Enums::BottomUp, Titles, "59a0e6381c4ab360" },
            { Enums::BottomUp, NoNumber, "e0d0cfda39a1719a" },
            { Enums::BottomUp, RootNoNumber, "d6a59158d9599488" },
            { Enums::LeftToRight, Plain, "477d95f561f45980" },
            { Enums::LeftToRight, Priorities, "8a18ca8f9ef43c11" },
            { Enums::LeftToRight, Collapsed, "2e99b87cd94403f0" },
            { Enums::LeftToRight, Boxes, "f269ab9359c79a0a" },
            { Enums::LeftToRight, Titles, "fc495b5c4c8fa5f7" },
            { Enums::LeftToRight, NoNumber, "477d95f561f45980" },
            { Enums::LeftToRight, RootNoNumber, "d6a59158d9599488" },
            { Enums::RightToLeft, Plain, "008892c2ac40d884" },
            { Enums::RightToLeft, Priorities, "bb5f9a035484f199" },
            { Enums::RightToLeft, Collapsed, "3001e1b08f6c5f5e" },
            { Enums::RightToLeft, Boxes, "8712336a20f1477a" },
            { Enums::RightToLeft, Titles, "6eb0e2e44aa7385d" },
            { Enums::RightToLeft, NoNumber, "008892c2ac40d884" },
            { Enums::RightToLeft, RootNoNumber, "d6a59158d9599488" },
        };
        const char* const variants[] = { "plain", "priorities", "collapsed", "boxes", "titles", "no number", "root no number" };
        for (const Row& row : rows) {
            QTest::addRow("%s %s", qPrintable(Enums::subtreeLayoutToString(row.layout)), variants[row.variant])
                << row.layout << row.variant << QByteArray(row.expected);
        }
    }

    void arrangesAsBefore()
    {
        QFETCH(int, layout);
        QFETCH(int, variant);
        QFETCH(QByteArray, expected);
        LayoutFixture fixture;
        const QList<IdeaNode*> ideas = randomTree(fixture, 20261216u, 80, layout, variant);
        // A move never stores a place that is no number: undo leaves the
        // lost idea where the arrangement put it, and every other idea
        // where it was made.
        QList<IdeaNode*> restored = ideas;
        if (variant == NoNumber)
            restored.removeAt(11);
        const QByteArray made = fingerprint(restored);
        const int steps = fixture.stack()->index();

        ideas.constFirst()->autoArrange(0, -1, true, 0.0, false);
        QCOMPARE(fingerprint(ideas), expected);
        if (variant == RootNoNumber) {
            // Nothing moved, nothing to undo.
            QCOMPARE(fingerprint(ideas), made);
            QCOMPARE(fixture.stack()->index(), steps);
            return;
        }
        QCOMPARE(fixture.stack()->index(), steps + 1);
        fixture.stack()->undo();
        QCOMPARE(fingerprint(restored), made);
        fixture.stack()->redo();
        QCOMPARE(fingerprint(ideas), expected);
    }

    // The children taken into one list kept from parent to parent, leaves
    // and larger parents among them, are those a new list receives.
    void reusedListTakesEachParentsChildren_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("skipCollapsed");
        QTest::newRow("plain") << int(Plain) << true;
        QTest::newRow("priorities") << int(Priorities) << true;
        QTest::newRow("collapsed, passed over") << int(Collapsed) << true;
        QTest::newRow("collapsed, taken") << int(Collapsed) << false;
    }

    void reusedListTakesEachParentsChildren()
    {
        QFETCH(int, variant);
        QFETCH(bool, skipCollapsed);
        LayoutFixture fixture;
        const QList<IdeaNode*> ideas = randomTree(fixture, 7u, 60, Enums::TopDown, variant);
        CleanClimbs reusedClimbs(0, 8);
        QList<IdeaNode*> reused;
        std::vector<const LinkNode*> reusedUps;
        for (IdeaNode* parent : ideas) {
            CleanClimbs climbs(0, 8);
            std::vector<const LinkNode*> ups;
            const QList<IdeaNode*> fresh = layoutChildren(parent, 0, skipCollapsed, climbs, ups);
            bool upsFromIdea = true;
            layoutChildren(parent, 0, skipCollapsed, reusedClimbs, reused, reusedUps, &upsFromIdea);
            QCOMPARE(reused, fresh);
            QCOMPARE(reusedUps, ups);
            QCOMPARE(reused, layoutChildren(parent, 0, skipCollapsed));
        }
    }
};

ORBEL_TEST_MAIN(TestTreeDirectionPlacement)

#include "tst_treedirectionplacement.moc"

#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QList>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// A spine of the given depth in the layout, a leaf beside each spine idea,
// and at the bottom a small subtree of another layout whose ideas start far
// from where the spine will end.
struct DeepMap
{
    std::unique_ptr<LayoutFixture> fixture = std::make_unique<LayoutFixture>();
    IdeaNode* root = nullptr;
    IdeaNode* boxRoot = nullptr;
    QList<IdeaNode*> boxIdeas;

    DeepMap(int layout, int depth)
    {
        root = fixture->ideaAt(Vec2D(0, 0), layout);
        IdeaNode* spine = root;
        for (int level = 1; level <= depth; ++level) {
            fixture->childOf(spine, Vec2D(level * 37 % 300, level * 120.0), layout);
            spine = fixture->childOf(spine, Vec2D(-(level * 53 % 400), level * 110.0), layout);
        }
        boxRoot = fixture->childOf(spine, Vec2D(5000, -7000), Enums::TopDown);
        for (int i = 0; i < 3; ++i) {
            IdeaNode* child = fixture->childOf(boxRoot, Vec2D(9000 + 300 * i, 9000 - 200 * i), Enums::TopDown);
            boxIdeas << child << fixture->childOf(child, Vec2D(12000 + 100 * i, 500), Enums::TopDown);
        }
    }
};

// Lines nested in lines: a spine whose ideas each have a leaf, a second
// child of the given layout with two leaves, and the next spine idea. The
// places are not whole numbers, so that every level rounds them.
struct NestedLines
{
    std::unique_ptr<LayoutFixture> fixture = std::make_unique<LayoutFixture>();
    IdeaNode* root = nullptr;
    QList<IdeaNode*> ideas;

    NestedLines(int spineLayout, int otherLayout, int depth)
    {
        const auto placeOf = [this](int step) {
            const double n = double(ideas.size() + step);
            return Vec2D(std::fmod(n * 37.3, 611.1) - 300.7, std::fmod(n * 53.9, 487.3) - 200.1);
        };
        root = fixture->ideaAt(placeOf(0), spineLayout);
        ideas << root;
        IdeaNode* spine = root;
        for (int level = 1; level <= depth; ++level) {
            ideas << fixture->childOf(spine, placeOf(1), spineLayout);
            IdeaNode* other = fixture->childOf(spine, placeOf(2), otherLayout);
            ideas << other;
            ideas << fixture->childOf(other, placeOf(3), otherLayout);
            ideas << fixture->childOf(other, placeOf(4), otherLayout);
            spine = fixture->childOf(spine, placeOf(5), level % 3 == 0 ? otherLayout : spineLayout);
            ideas << spine;
        }
    }
};

// Every position and circle centre of the ideas, as one short number.
QByteArray fingerprintOf(const QList<IdeaNode*>& ideas)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const IdeaNode* idea : ideas) {
        const Vec2D at = idea->position(0);
        const Vec2D centre = idea->circleCentre(0);
        for (const double value : { at.x, at.y, centre.x, centre.y })
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    }
    return hash.result().toHex().left(16);
}

// Every position and circle centre of the map, as one short number.
QByteArray fingerprint(const Orbel::Test::GeneratedMap& map)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const IdeaNode* idea : map.ideas()) {
        const Vec2D at = idea->position(0);
        const Vec2D centre = idea->circleCentre(0);
        for (const double value : { at.x, at.y, centre.x, centre.y })
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value));
    }
    return hash.result().toHex().left(16);
}

// What each layout made of the generated maps of the benchmarks before
// arrangements were made linear in time: the places must stay the same to
// the last bit.
struct Arranged
{
    const char* shape;
    int count;
    int layout;
    const char* fingerprint;
};

const Arranged arrangedMaps[] = {
        { "bushy", 1000, Enums::Star, "b89befc776744bb4" },
        { "bushy", 1000, Enums::TopDown, "2cea41d10701d76e" },
        { "bushy", 1000, Enums::BottomUp, "a7b56a38ecc51aae" },
        { "bushy", 1000, Enums::LeftToRight, "dd11850472cd960e" },
        { "bushy", 1000, Enums::RightToLeft, "b760a56dfaca832d" },
        { "bushy", 1000, Enums::SimpleListRight, "6e0dc6403f9b4188" },
        { "bushy", 1000, Enums::ChainRight, "1eccf9b0e33e30ac" },
        { "bushy", 1000, Enums::CircularChainClockwise, "f8103d750d769e13" },
        { "bushy", 1000, Enums::Sideways, "c048ff08c407ca6a" },
        { "bushy", 1000, Enums::Sandwich, "dc7f942585268eb4" },
        { "wide", 1000, Enums::Star, "77ff25329cf2da87" },
        { "wide", 1000, Enums::TopDown, "f63b490b67b03fe1" },
        { "wide", 1000, Enums::BottomUp, "0a874a5a79f8b549" },
        { "wide", 1000, Enums::LeftToRight, "4d9bf609efefd298" },
        { "wide", 1000, Enums::RightToLeft, "aff658c5169a4bba" },
        { "wide", 1000, Enums::SimpleListRight, "e1081722e7097d11" },
        { "wide", 1000, Enums::ChainRight, "6ec7dc7298c3532a" },
        { "wide", 1000, Enums::CircularChainClockwise, "6c2bb577a0980f35" },
        { "wide", 1000, Enums::Sideways, "25101d2fc42838e6" },
        { "wide", 1000, Enums::Sandwich, "f364d749927c19a4" },
        { "comb", 1000, Enums::Star, "02abbddba25694c8" },
        { "comb", 1000, Enums::TopDown, "7ffa87f80579db8e" },
        { "comb", 1000, Enums::BottomUp, "fa876496b94821f8" },
        { "comb", 1000, Enums::LeftToRight, "6e908bc20091e28a" },
        { "comb", 1000, Enums::RightToLeft, "5c2fb389df7436a8" },
        { "comb", 1000, Enums::SimpleListRight, "3da6e6271c8762bb" },
        { "comb", 1000, Enums::ChainRight, "925d6f0bc3db02f4" },
        { "comb", 1000, Enums::CircularChainClockwise, "a14716171e5601e2" },
        { "comb", 1000, Enums::Sideways, "51664b964bcd019e" },
        { "comb", 1000, Enums::Sandwich, "c0fcd34a2def71cc" },
        { "bushy", 5000, Enums::Star, "682a0a66871c5585" },
        { "bushy", 5000, Enums::TopDown, "a7cf2e438bfd912c" },
        { "bushy", 5000, Enums::BottomUp, "ea7de1ad86b33739" },
        { "bushy", 5000, Enums::LeftToRight, "d9ae4a4c3112e64e" },
        { "bushy", 5000, Enums::RightToLeft, "0cf3aca36412d3ca" },
        { "bushy", 5000, Enums::SimpleListRight, "a23174ce1a7dd396" },
        { "bushy", 5000, Enums::ChainRight, "4fc2c8a079c1d50f" },
        { "bushy", 5000, Enums::CircularChainClockwise, "931771a0f326015f" },
        { "bushy", 5000, Enums::Sideways, "9db92782fc22b0c9" },
        { "bushy", 5000, Enums::Sandwich, "0adf6aa35c44913b" },
        { "wide", 5000, Enums::Star, "415451f8b9351783" },
        { "wide", 5000, Enums::TopDown, "915aeba46a4f10ec" },
        { "wide", 5000, Enums::BottomUp, "4b63e7db08b9a771" },
        { "wide", 5000, Enums::LeftToRight, "6c4b0dfac50c42d6" },
        { "wide", 5000, Enums::RightToLeft, "efeffbb1091757f1" },
        { "wide", 5000, Enums::SimpleListRight, "9cea34cf84e490af" },
        { "wide", 5000, Enums::ChainRight, "834123061a600756" },
        { "wide", 5000, Enums::CircularChainClockwise, "29eaf4351049b34a" },
        { "wide", 5000, Enums::Sideways, "96bc77f5138f08cc" },
        { "wide", 5000, Enums::Sandwich, "9fe4834f44543528" },
        { "comb", 5000, Enums::Star, "00ff355c5c5a3698" },
        { "comb", 5000, Enums::TopDown, "f2e804fe2cb61484" },
        { "comb", 5000, Enums::BottomUp, "02895bff951754b3" },
        { "comb", 5000, Enums::LeftToRight, "eb0a2a6bf9fd3bc6" },
        { "comb", 5000, Enums::RightToLeft, "cad14fa829dfa6e5" },
        { "comb", 5000, Enums::SimpleListRight, "29671d03460355f2" },
        { "comb", 5000, Enums::ChainRight, "e93804943f24141c" },
        { "comb", 5000, Enums::CircularChainClockwise, "0116ac5649a7ea96" },
        { "comb", 5000, Enums::Sideways, "7a06d2027d42f93d" },
        { "comb", 5000, Enums::Sandwich, "7ebfaf9a504f0f99" },
};

} // namespace

class TestDeepLayouts : public QObject
{
    Q_OBJECT

private slots:
    // Arranging a deep tree places every idea of the layout on a place of
    // its own; a subtree of another layout at the bottom has no places of
    // its own there and follows its root through every level above it,
    // keeping the shape its own arrangement gives it.
    void boxedSubtreeFollowsDeepRoot_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("star") << int(Enums::Star);
        QTest::newRow("sideways") << int(Enums::Sideways);
        QTest::newRow("sandwich") << int(Enums::Sandwich);
    }

    void boxedSubtreeFollowsDeepRoot()
    {
        QFETCH(int, layout);
        constexpr int depth = 40;

        // The subtree's own arrangement, from the same starting places.
        DeepMap alone(layout, depth);
        alone.boxRoot->autoArrange(0, -1, false, 0.0, false);
        QList<double> reaches;
        for (const IdeaNode* idea : alone.boxIdeas)
            reaches << idea->position(0).distanceTo(alone.boxRoot->position(0));

        DeepMap map(layout, depth);
        map.root->autoArrange(0, -1, false, 0.0, false);
        const Vec2D boxAt = map.boxRoot->position(0);
        QVERIFY(boxAt.distanceTo(Vec2D(5000, -7000)) > 1.0);
        for (qsizetype i = 0; i < map.boxIdeas.size(); ++i) {
            const double reach = map.boxIdeas.at(i)->position(0).distanceTo(boxAt);
            QVERIFY2(std::abs(reach - reaches.at(i)) < 0.05,
                     qPrintable(QStringLiteral("idea %1: %2 from its root instead of %3")
                                    .arg(i)
                                    .arg(reach)
                                    .arg(reaches.at(i))));
        }
    }

    // Every layout on bushy, wide and comb maps of 1,000 and 5,000 ideas
    // places every idea and circle centre exactly where it did; undo brings
    // back the generated places and redo the arranged ones.
    void generatedMapsArrangeAsBefore_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("expected");
        for (const Arranged& row : arrangedMaps) {
            QTest::addRow("%s %d layout %d", row.shape, row.count, row.layout)
                << QString::fromLatin1(row.shape) << row.count << row.layout << QByteArray(row.fingerprint);
        }
    }

    void generatedMapsArrangeAsBefore()
    {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, layout);
        QFETCH(QByteArray, expected);
        if (!Orbel::DocLib::DocRegistrySingleton::hasInstance())
            Orbel::DocLib::DocRegistrySingleton::create();
        // Rows of one map follow each other: building a map costs more than
        // arranging it.
        // The fingerprints were taken on the maps of titles alone.
        const auto titlesOnly = Orbel::Test::GeneratedMap::Content::TitlesOnly;
        if (!m_map || !m_map->is(shape, count, titlesOnly)) {
            m_map.reset();
            m_map = std::make_unique<Orbel::Test::GeneratedMap>(shape, count, titlesOnly);
        }
        QVERIFY(m_map->isComplete());
        m_map->setLayout(layout);
        const QByteArray generated = fingerprint(*m_map);
        const int steps = m_map->stack()->index();

        m_map->root()->autoArrange(0, -1, false, 0.0, false);
        QCOMPARE(fingerprint(*m_map), expected);
        QCOMPARE(m_map->stack()->index(), steps + 1);
        m_map->stack()->undo();
        QCOMPARE(fingerprint(*m_map), generated);
        m_map->stack()->redo();
        QCOMPARE(fingerprint(*m_map), expected);
        m_map->stack()->undo();
    }

    // Lines nested in lines, mixed with other layouts, with a titled link,
    // a collapsed idea passed over and a stored place that is no number
    // deep inside: every place and centre stays what it was to the last
    // bit (the numbers were taken before nested lines stopped placing every
    // idea below them again), and undo and redo give back both sets of
    // places.
    void nestedLinesArrangeAsBefore_data()
    {
        QTest::addColumn<int>("spineLayout");
        QTest::addColumn<int>("otherLayout");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("lists") << int(Enums::SimpleListRight) << int(Enums::SimpleListRight) << QString()
                               << QByteArray("5cd5333e42c0f9a7");
        QTest::newRow("chains and lists") << int(Enums::ChainRight) << int(Enums::SimpleListAlternating)
                                          << QString() << QByteArray("fc2e01f5b2f61356");
        QTest::newRow("alternating lists, stars") << int(Enums::SimpleListAlternating) << int(Enums::Star)
                                                  << QString() << QByteArray("ef1cd475c43ee90d");
        QTest::newRow("lists, circular chains") << int(Enums::SimpleListLeft) << int(Enums::CircularChainClockwise)
                                                << QString() << QByteArray("2f3fdb3d2d6642ee");
        QTest::newRow("chains, trees") << int(Enums::ChainAlternating) << int(Enums::LeftToRight) << QString()
                                       << QByteArray("dc20ae8acbfadb5f");
        QTest::newRow("lists, titled link") << int(Enums::SimpleListRight) << int(Enums::SimpleListLeft)
                                            << QStringLiteral("title") << QByteArray("71409ac0bbd5d81e");
        QTest::newRow("lists, collapsed passed over") << int(Enums::SimpleListRight) << int(Enums::ChainRight)
                                                      << QStringLiteral("collapsed") << QByteArray("6359a60877712301");
        QTest::newRow("lists, no number") << int(Enums::SimpleListRight) << int(Enums::SimpleListRight)
                                          << QStringLiteral("nan") << QByteArray("ebac4048b7539c7a");
        QTest::newRow("lists, collapsed, no number") << int(Enums::SimpleListRight) << int(Enums::SimpleListRight)
                                                     << QStringLiteral("collapsed nan") << QByteArray("7a8220abbfcf99ab");
        QTest::newRow("lists, stars, no number") << int(Enums::SimpleListRight) << int(Enums::Star)
                                                 << QStringLiteral("nan") << QByteArray("a510383be6df3120");
    }

    void nestedLinesArrangeAsBefore()
    {
        QFETCH(int, spineLayout);
        QFETCH(int, otherLayout);
        QFETCH(QString, detail);
        QFETCH(QByteArray, expected);
        arrangesAsBefore(spineLayout, otherLayout, 12, detail, expected);
    }

    // The same for circular chains nested in circular chains, each child
    // subtree boxed and carried round at every level above it, and for a
    // spine deeper than arrangements nest (the fingerprints were taken
    // before the boxes and the carry shared one pass).
    void nestedCircularChainsArrangeAsBefore_data()
    {
        QTest::addColumn<int>("spineLayout");
        QTest::addColumn<int>("otherLayout");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QByteArray>("expected");
        const int clockwise = Enums::CircularChainClockwise;
        QTest::newRow("circular chains") << clockwise << clockwise << 12 << QString() << QByteArray("ad3cf8a320b57452");
        QTest::newRow("anticlockwise, stars")
            << int(Enums::CircularChainAntiClockwise) << int(Enums::Star) << 12 << QString() << QByteArray("50bc2bb1931f0239");
        QTest::newRow("circular chains, lists")
            << clockwise << int(Enums::SimpleListRight) << 12 << QString() << QByteArray("9f0539f3312adec7");
        QTest::newRow("circular chains, trees") << clockwise << int(Enums::TopDown) << 12 << QString() << QByteArray("388ea53e0152f797");
        QTest::newRow("titled link") << clockwise << clockwise << 12 << QStringLiteral("title") << QByteArray("ad3cf8a320b57452");
        QTest::newRow("collapsed passed over")
            << clockwise << clockwise << 12 << QStringLiteral("collapsed") << QByteArray("2880153b7f27e1ce");
        QTest::newRow("no number") << clockwise << clockwise << 12 << QStringLiteral("nan") << QByteArray("3f2344408e09fabe");
        QTest::newRow("lists, collapsed, no number")
            << clockwise << int(Enums::ChainRight) << 12 << QStringLiteral("collapsed nan") << QByteArray("0ecf0dd66878d772");
        QTest::newRow("deeper than nesting, no number")
            << clockwise << clockwise << 210 << QStringLiteral("nan") << QByteArray("20c2ac873fc4a14a");
        const int anticlockwise = Enums::CircularChainAntiClockwise;
        QTest::newRow("anticlockwise in clockwise")
            << clockwise << anticlockwise << 12 << QString() << QByteArray("80816f55435b1f8a");
        QTest::newRow("anticlockwise, collapsed passed over")
            << anticlockwise << clockwise << 12 << QStringLiteral("collapsed") << QByteArray("f03e1b862eea3872");
    }

    void nestedCircularChainsArrangeAsBefore()
    {
        QFETCH(int, spineLayout);
        QFETCH(int, otherLayout);
        QFETCH(int, depth);
        QFETCH(QString, detail);
        QFETCH(QByteArray, expected);
        arrangesAsBefore(spineLayout, otherLayout, depth, detail, expected);
    }

    void cleanupTestCase()
    {
        m_map.reset();
        Orbel::Util::Singleton::destroyAll();
    }

private:
    std::unique_ptr<Orbel::Test::GeneratedMap> m_map;

    static void arrangesAsBefore(int spineLayout, int otherLayout, int depth, const QString& detail,
                                 const QByteArray& expected)
    {
        NestedLines map(spineLayout, otherLayout, depth);
        // Ideas deep inside: a leaf of a nested second child and a spine idea.
        IdeaNode* deepLeaf = map.ideas.at(map.ideas.size() - 8);
        IdeaNode* deepSpine = map.ideas.at(map.ideas.size() - 11);
        if (detail == QLatin1String("title")) {
            QVERIFY(deepLeaf->upLink(0));
            deepLeaf->upLink(0)->setTitle_p(QStringLiteral("a titled link"));
        } else if (detail == QLatin1String("collapsed")) {
            deepSpine->setCollapsed_p(0, true);
        } else if (detail.endsWith(QLatin1String("nan"))) {
            // Passed over, the idea keeps the place through every level.
            if (detail.startsWith(QLatin1String("collapsed")))
                deepLeaf->setCollapsed_p(0, true);
            QList<IdeaLayerPosition> positions = { deepLeaf->xyz(0) };
            positions[0].x = std::numeric_limits<float>::quiet_NaN();
            deepLeaf->setPositionList(positions);
        }
        const QByteArray generated = fingerprintOf(map.ideas);
        const int steps = map.fixture->stack()->index();

        map.root->autoArrange(0, -1, !detail.isEmpty(), 0.0, false);
        const QByteArray arranged = fingerprintOf(map.ideas);
        QCOMPARE(map.fixture->stack()->index(), steps + 1);
        map.fixture->stack()->undo();
        // A move never stores a place that is no number: undo leaves the
        // idea where the arrangement put it.
        if (!detail.endsWith(QLatin1String("nan")))
            QCOMPARE(fingerprintOf(map.ideas), generated);
        map.fixture->stack()->redo();
        QCOMPARE(fingerprintOf(map.ideas), arranged);
        QCOMPARE(arranged, expected);
    }
};

ORBEL_TEST_MAIN(TestDeepLayouts)

#include "tst_deeplayouts.moc"

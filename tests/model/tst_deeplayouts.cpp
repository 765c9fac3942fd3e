#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QTest>

#include <cmath>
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
};

ORBEL_TEST_MAIN(TestDeepLayouts)

#include "tst_deeplayouts.moc"

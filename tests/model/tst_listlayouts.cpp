#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::nearPoint;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

Q_DECLARE_METATYPE(Vec2D)

class TestListLayouts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;

    // A parent at the origin with children in a column below it, the first
    // at y = 100, the last lowest.
    QList<IdeaNode*> column(IdeaNode* parent, int count, int layout = Enums::Star)
    {
        QList<IdeaNode*> children;
        for (int i = 0; i < count; ++i)
            children << m_fixture->childOf(parent, Vec2D(0, 100.0 * (i + 1)), layout);
        return children;
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Five children of equal boxes along the line from the first towards
    // the last (downwards here, so that the right side is -x). The first
    // stays; lists set the middle children off by the offset distance plus
    // half a box, chains keep them half a unit beside the line.
    void fiveChildren_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<Vec2D>>("expected");
        QTest::newRow("alternating list")
            << int(Enums::SimpleListAlternating)
            << QList<Vec2D>{ Vec2D(0, 100), Vec2D(-100, 210), Vec2D(100, 270), Vec2D(-100, 330), Vec2D(0, 440) };
        QTest::newRow("left list") << int(Enums::SimpleListLeft)
                                   << QList<Vec2D>{ Vec2D(0, 100), Vec2D(100, 210), Vec2D(100, 320),
                                                    Vec2D(100, 430), Vec2D(0, 540) };
        QTest::newRow("right chain") << int(Enums::ChainRight)
                                     << QList<Vec2D>{ Vec2D(0, 100), Vec2D(-0.5, 210), Vec2D(-0.5, 320),
                                                      Vec2D(-0.5, 430), Vec2D(0, 540) };
    }
    void fiveChildren()
    {
        QFETCH(int, layout);
        QFETCH(QList<Vec2D>, expected);
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), layout);
        const QList<IdeaNode*> children = column(parent, 5);

        parent->autoArrange(0, -1, true, 0.0, false);

        for (int i = 0; i < 5; ++i) {
            QVERIFY2(nearPoint(children.at(i)->position(0), expected.at(i)),
                     qPrintable(QStringLiteral("child %1 at %2").arg(i).arg(pointText(children.at(i)->position(0)))));
            const LinkNode* up = children.at(i)->upLink(0);
            QCOMPARE(up->isFirstDownLink(), i == 0);
            QCOMPARE(up->isLastDownLink(), i == 4);
        }
    }

    // One child anchors the line and does not move.
    void oneChildStays()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::SimpleListRight);
        IdeaNode* child = m_fixture->childOf(parent, Vec2D(37, 81), Enums::Star);
        parent->autoArrange(0, -1, true, 0.0, false);
        QVERIFY(nearPoint(child->position(0), Vec2D(37, 81)));
        QVERIFY(child->upLink(0)->isFirstDownLink());
        QVERIFY(child->upLink(0)->isLastDownLink());
    }

    // A first child collapsed under skipCollapsed still anchors the line:
    // the others are placed from it, the last on the line.
    void collapsedFirstChildAnchors()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::SimpleListLeft);
        const QList<IdeaNode*> children = column(parent, 3);
        children.first()->setCollapsed_p(0, true);

        parent->autoArrange(0, -1, true, 0.0, false);

        QVERIFY(nearPoint(children.at(0)->position(0), Vec2D(0, 100)));
        QVERIFY2(nearPoint(children.at(1)->position(0), Vec2D(100, 160)), qPrintable(pointText(children.at(1)->position(0))));
        QVERIFY2(nearPoint(children.at(2)->position(0), Vec2D(0, 270)), qPrintable(pointText(children.at(2)->position(0))));
    }

    // A titled link to a middle child pushes it further to the side by the
    // title's extent across the line plus the offset distance.
    void titledMiddleChild()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::SimpleListLeft);
        const QList<IdeaNode*> children = column(parent, 3);
        LinkNode* link = children.at(1)->upLink(0);
        link->setTitle_p(QStringLiteral("for example"));
        link->updateTitleSize();
        const double titleWidth = link->titleSize().width();
        QVERIFY(titleWidth > 0);

        parent->autoArrange(0, -1, true, 0.0, false);

        QCOMPARE(children.at(1)->position(0).x, float(50 + titleWidth + 50 + 50));
    }

    // Each middle child's subtree grows away from the line on its side.
    void subtreesGrowAwayFromTheLine()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::SimpleListAlternating);
        const QList<IdeaNode*> children = column(parent, 4, Enums::TopDown);
        IdeaNode* right = m_fixture->childOf(children.at(1), Vec2D(0, 0), Enums::TopDown);
        IdeaNode* left = m_fixture->childOf(children.at(2), Vec2D(0, 0), Enums::TopDown);

        parent->autoArrange(0, -1, true, 0.0, false);

        // Right of the downward line is -x.
        QVERIFY2(right->position(0).x < children.at(1)->position(0).x - 100,
                 qPrintable(pointText(right->position(0))));
        QVERIFY2(left->position(0).x > children.at(2)->position(0).x + 100, qPrintable(pointText(left->position(0))));
    }
};

ORBEL_TEST_MAIN(TestListLayouts)

#include "tst_listlayouts.moc"

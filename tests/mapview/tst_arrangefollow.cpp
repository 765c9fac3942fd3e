// Arranging a shown map: once the items have finished moving, every idea
// item stands where its idea is stored and every link item is drawn from its
// end items as they stand, with the move bounce on (one long animated move)
// or off; while the items move, the links follow them frame by frame.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QLineF>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

class TestArrangeFollow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    QList<IdeaNode*> m_ideas;

    void useBounce(bool bounce)
    {
        QList<int> features;
        for (int id = 0; id < 254; ++id) {
            if (bounce || id != Orbel::FeatureMan::Features::IdeaMoveBounce)
                features.append(id);
        }
        Orbel::FeatureMan::FeatureManager::readjust(features, { 1, 2, 4, 8, 16, 32, 64, 128, 256 });
    }

    // A central idea with three children and two grandchildren each, placed
    // anywhere.
    void buildTree()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* centre = f.addIdea(QStringLiteral("centre"), Vec2D(0, 0));
        m_ideas = { centre };
        for (int i = 0; i < 3; ++i) {
            IdeaNode* child = f.addIdea(QStringLiteral("child %1").arg(i), Vec2D(40 * i - 300, 35 * i + 20));
            f.link(centre, child);
            m_ideas.append(child);
            for (int j = 0; j < 2; ++j) {
                IdeaNode* grandchild =
                    f.addIdea(QStringLiteral("leaf %1.%2").arg(i).arg(j), Vec2D(90 * j - 20 * i, -60 * j - 30));
                f.link(child, grandchild);
                m_ideas.append(grandchild);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 5000);
    }

    bool settled() const
    {
        for (const CanvasIdeaNode* item : m_fixture->canvas()->ideaItems()) {
            if (item && item->isMoveAnimationRunning())
                return false;
        }
        return true;
    }

    // Why an item stands elsewhere than its idea, or nothing.
    QString itemsDifferFromIdeas() const
    {
        for (const IdeaNode* idea : m_ideas) {
            const QPointF shown = m_fixture->canvas()->mapFrom3D(m_fixture->itemOf(idea)->pos());
            const QPointF stored(idea->position(0).x, idea->position(0).y);
            if (QLineF(shown, stored).length() > 0.5)
                return QStringLiteral("%1 shown at (%2, %3), stored at (%4, %5)")
                    .arg(idea->title())
                    .arg(shown.x())
                    .arg(shown.y())
                    .arg(stored.x())
                    .arg(stored.y());
        }
        return {};
    }

    // Why a link item is drawn from elsewhere than its ends stand, or
    // nothing: its drawn centre line must be the one rebuilt now.
    static QString linksDifferFromEnds(const QList<CanvasLinkNode*>& links)
    {
        for (CanvasLinkNode* link : links) {
            if (!link->hasEndItems())
                return QStringLiteral("a link without ends");
            if (link->toCentre() != link->toItem()->pos() || link->fromCentre() != link->fromItem()->pos())
                return QStringLiteral("a link drawn from old end places");
            const QPolygonF drawn = link->centreLine();
            link->refreshGeometry();
            if (link->centreLine() != drawn)
                return QStringLiteral("a link whose centre line changes when rebuilt");
        }
        return {};
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_ideas.clear();
        useBounce(true);
        Orbel::Util::Singleton::destroyAll();
    }

    void itemsAndLinksShowTheArrangement_data()
    {
        QTest::addColumn<bool>("bounce");
        QTest::addColumn<bool>("twice");
        QTest::newRow("bounce off") << false << false;
        QTest::newRow("bounce on") << true << false;
        QTest::newRow("bounce off, arranged again while moving") << false << true;
        QTest::newRow("bounce on, arranged again while moving") << true << true;
    }
    void itemsAndLinksShowTheArrangement()
    {
        QFETCH(bool, bounce);
        QFETCH(bool, twice);
        useBounce(bounce);
        buildTree();
        IdeaNode* centre = m_ideas.first();
        QVERIFY(itemsDifferFromIdeas().isEmpty());
        const QList<CanvasLinkNode*> links = m_fixture->canvas()->linkItems();
        QCOMPARE(links.size(), 9);

        centre->setSubtreeLayout(0, twice ? Orbel::Global::Enums::LeftToRight : Orbel::Global::Enums::TopDown,
                                 true);
        centre->autoArrange(0, -1, true, 0.0, false);
        QTRY_VERIFY_WITH_TIMEOUT(!settled(), 2000);
        // The arrangement moved the ideas: the items are on their way.
        QVERIFY(!itemsDifferFromIdeas().isEmpty());
        if (twice) {
            // Caught mid-way, each item starts again from where it stands.
            CanvasIdeaNode* moving = m_fixture->itemOf(m_ideas.at(1));
            const QPointF start = moving->pos();
            QTRY_VERIFY_WITH_TIMEOUT(moving->pos() != start, 2000);
            QVERIFY(!settled());
            centre->setSubtreeLayout(0, Orbel::Global::Enums::TopDown, true);
            centre->autoArrange(0, -1, true, 0.0, false);
        }
        // Between frames, every link is drawn from where its ends stand.
        CanvasIdeaNode* watched = m_fixture->itemOf(m_ideas.at(2));
        const QPointF before = watched->pos();
        QTRY_VERIFY_WITH_TIMEOUT(watched->pos() != before, 2000);
        if (!settled())
            QCOMPARE(linksDifferFromEnds(links), QString());

        QTRY_VERIFY_WITH_TIMEOUT(settled(), 5000);
        QCOMPARE(itemsDifferFromIdeas(), QString());
        QCOMPARE(linksDifferFromEnds(links), QString());
    }
};

ORBEL_TEST_MAIN(TestArrangeFollow)
#include "tst_arrangefollow.moc"

// Undoing and redoing a drag: the dragged idea and every idea that went
// along with it come back to where they were, and go again to where the
// drag put them, in one step each way; what the scene shows, once the items
// have finished moving, is what the document holds.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QLineF>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF at(const IdeaNode* idea)
{
    const Vec2D p = idea->position(0);
    return { p.x, p.y };
}

QString text(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

class TestMoveUndo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

    // Why the items and the document disagree, or nothing.
    QString sceneDiffersFromDocument(const QList<IdeaNode*>& ideas) const
    {
        for (const IdeaNode* idea : ideas) {
            const QPointF shown = m_fixture->canvas()->mapFrom3D(m_fixture->itemOf(idea)->pos());
            if (QLineF(shown, at(idea)).length() > 0.5)
                return QStringLiteral("%1 shown at %2, stored at %3").arg(idea->title(), text(shown), text(at(idea)));
        }
        return {};
    }

    QString differs(const QList<IdeaNode*>& ideas, const QList<QPointF>& expected) const
    {
        for (int i = 0; i < ideas.size(); ++i) {
            if (QLineF(at(ideas.at(i)), expected.at(i)).length() > 0.5)
                return QStringLiteral("%1 at %2, expected %3")
                    .arg(ideas.at(i)->title(), text(at(ideas.at(i))), text(expected.at(i)));
        }
        return sceneDiffersFromDocument(ideas);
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
        Orbel::Util::Singleton::destroyAll();
    }

    // A child of a star dragged with its own child, as the walk does, and a
    // central idea dragged with its tree; flat and tilted; with continuous
    // auto-arrange off and on.
    void dragUndoRedo_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("arrange");
        QTest::newRow("child with child") << 1 << 0.0 << false;
        QTest::newRow("child with child, tilted") << 1 << 2000.0 << false;
        QTest::newRow("central idea") << 0 << 0.0 << false;
        QTest::newRow("child with child, auto-arrange") << 1 << 0.0 << true;
        QTest::newRow("central idea, tilted, auto-arrange") << 0 << 2000.0 << true;
    }
    void dragUndoRedo()
    {
        QFETCH(int, dragged);
        QFETCH(double, tilt);
        QFETCH(bool, arrange);
        InputFixture& f = *m_fixture;
        IdeaNode* centre = f.addIdea(QStringLiteral("centre"), Vec2D(0, 0));
        IdeaNode* alpha = f.addIdea(QStringLiteral("alpha"), Vec2D(0, 160));
        IdeaNode* beta = f.addIdea(QStringLiteral("beta"), Vec2D(250, -100));
        IdeaNode* delta = f.addIdea(QStringLiteral("delta"), Vec2D(200, 260));
        f.link(centre, alpha);
        f.link(centre, beta);
        f.link(alpha, delta);
        const QList<IdeaNode*> ideas{ centre, alpha, beta, delta };
        IdeaNode* moved = ideas.at(dragged);
        if (tilt != 0.0) {
            f.canvas()->set3DMode(true);
            f.canvas()->setTilt(tilt);
        }
        f.canvas()->setAutoArrange(arrange);
        f.clearHistory();
        f.centreOn(f.itemOf(moved)->pos());
        QTRY_VERIFY(m_fixture->settled());
        QList<QPointF> before;
        for (const IdeaNode* idea : ideas)
            before.append(at(idea));

        const int steps = f.stack()->count();
        const QPoint from = f.viewPoint(moved);
        f.drag(from, from + QPoint(0, 120), 10);
        QTRY_VERIFY(m_fixture->settled());
        QCOMPARE(f.stack()->count(), steps + 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));
        QList<QPointF> after;
        for (const IdeaNode* idea : ideas)
            after.append(at(idea));
        QVERIFY2(QLineF(after.at(dragged), before.at(dragged)).length() > 20, qPrintable(text(after.at(dragged))));
        // The child went along with the dragged idea.
        QVERIFY2(QLineF(at(delta), before.at(3)).length() > 20, qPrintable(text(at(delta))));
        {
            const QString why = sceneDiffersFromDocument(ideas);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }

        for (int round = 0; round < 2; ++round) {
            f.stack()->undo();
            QCOMPARE(f.stack()->count() - f.stack()->index(), 1);
            QTRY_VERIFY(m_fixture->settled());
            QString why = differs(ideas, before);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("undo %1: %2").arg(round + 1).arg(why)));
            f.stack()->redo();
            QTRY_VERIFY(m_fixture->settled());
            why = differs(ideas, after);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("redo %1: %2").arg(round + 1).arg(why)));
        }
    }
};

ORBEL_TEST_MAIN(TestMoveUndo)

#include "tst_moveundo.moc"

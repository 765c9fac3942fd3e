// Undoing and redoing a drag: the dragged idea and every idea that went
// along with it come back to where they were, and go again to where the
// drag put them, in one step each way; what the scene shows, once the items
// have finished moving, is what the document holds. A click is no drag.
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

#include <QApplication>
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

    // A press and release that stay within the drag distance are a click:
    // they select, and they move and record nothing, also right after a link
    // or a drag and with the hand's jitter. A drag past the distance takes
    // the idea the whole way the pointer went.
    void clickMovesNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("jitter");
        QTest::addColumn<bool>("arrange");
        QTest::newRow("click") << QString() << 0 << false;
        QTest::newRow("click after a link") << "link" << 0 << false;
        QTest::newRow("click after a link, auto-arrange") << "link" << 0 << true;
        QTest::newRow("click after a drag") << "drag" << 0 << false;
        QTest::newRow("click with a 1-pixel jitter") << QString() << 1 << false;
        QTest::newRow("click with a jitter inside the drag distance")
            << QString() << QApplication::startDragDistance() - 1 << false;
    }
    void clickMovesNothing()
    {
        QFETCH(QString, before);
        QFETCH(int, jitter);
        QFETCH(bool, arrange);
        InputFixture& f = *m_fixture;
        IdeaNode* alpha = f.addIdea(QStringLiteral("Alpha"), Vec2D(0, 0));
        IdeaNode* beta = f.addIdea(QStringLiteral("Beta"), Vec2D(-200, 150));
        IdeaNode* gamma = f.addIdea(QStringLiteral("Gamma"), Vec2D(200, 150));
        f.link(alpha, beta);
        f.canvas()->setAutoArrange(arrange);
        f.clearHistory();
        f.centreOn(QPointF(0, 60));
        QTRY_VERIFY(f.settled());
        const QList<IdeaNode*> ideas{ alpha, beta, gamma };

        IdeaNode* clicked = gamma;
        if (before == QLatin1String("link")) {
            // Beta, then Shift on Gamma: the two are linked.
            f.click(f.viewPoint(beta));
            f.click(f.viewPoint(gamma), Qt::ShiftModifier);
            QVERIFY(gamma->isConnectedTo(0, beta));
        } else if (before == QLatin1String("drag")) {
            const QPointF start = at(gamma);
            const QPoint from = f.viewPoint(gamma);
            f.drag(from, from + QPoint(0, 40), 4);
            QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));
            // The idea went the whole way, not the way less the drag distance.
            QVERIFY2(QLineF(at(gamma), start + QPointF(0, 40)).length() < 0.5, qPrintable(text(at(gamma))));
        }
        QTRY_VERIFY(f.settled());
        f.clearHistory();
        QList<QPointF> places;
        for (const IdeaNode* idea : ideas)
            places.append(at(idea));

        const QPoint point = f.viewPoint(clicked);
        f.press(point);
        if (jitter != 0)
            f.move(point + QPoint(jitter, 0));
        f.release(point + QPoint(jitter, 0));
        QTRY_VERIFY(f.settled());

        QVERIFY(clicked->isSelected());
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY2(!f.stack()->canUndo(), qPrintable(f.stack()->undoText()));
        QVERIFY(!f.document()->isDirty());
        const QString why = differs(ideas, places);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

ORBEL_TEST_MAIN(TestMoveUndo)

#include "tst_moveundo.moc"

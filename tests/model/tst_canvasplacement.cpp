#include "core/global/enums.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/vec2d.h"
#include "core/util/settings.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodesetallcoordsop.h"
#include "model/settings/documentoptionscontainer.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPointF>
#include <QRectF>
#include <QSignalSpy>
#include <QSizeF>
#include <QTest>
#include <QTransform>
#include <QVector2D>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

// Equal to the bit, not within QRectF's fuzzy comparison.
bool fitsEqualToTheBit(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

QString fitText(const QRectF& rect)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(rect.x(), 0, 'g', 17)
        .arg(rect.y(), 0, 'g', 17)
        .arg(rect.width(), 0, 'g', 17)
        .arg(rect.height(), 0, 'g', 17);
}

} // namespace

class TestCanvasPlacement : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    CanvasNode* m_canvas = nullptr;
    std::unique_ptr<Orbel::ShapeLib::Shape> m_square;

    // An idea of the size (a stretched square) centred on the point.
    IdeaNode* addIdea(double width, double height, const Vec2D& at, int layer = 0)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        idea->setWMatrix_p(QTransform(width, 0, 0, height, 0, 0));
        idea->setShapePtr_p(m_square.get());
        idea->moveTo_p(layer, at, false, true, false);
        return idea;
    }

    // A central idea with children - 1 child ideas.
    IdeaNode* addTree(int ideas, const Vec2D& at)
    {
        IdeaNode* top = addIdea(40, 40, at);
        for (int i = 1; i < ideas; ++i)
            Orbel::Test::addTreeLink(m_layers, top, addIdea(40, 40, at));
        return top;
    }

    void setLayerCount(int count)
    {
        m_layers->ensureLayerCount(count);
        m_canvas->ensureLayerCount(count);
    }

    bool isFree(const Vec2D& spot, double spacing) const
    {
        return !m_canvas->ideaIntersecting(0, QVector2D(float(spot.x), float(spot.y)), spacing, Node::IdeaNodeType);
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_canvas = Orbel::Test::documentCanvas(*m_fixture);
        m_square = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_square.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void fittingTakesTheShownIdeasWithAMargin_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("shown") << false << false << QRectF(-150, -125, 300, 250);
        QTest::newRow("hidden") << true << false << QRectF(-100, -100, 200, 200);
        QTest::newRow("collapsed") << false << true << QRectF(-100, -100, 200, 200);
    }
    void fittingTakesTheShownIdeasWithAMargin()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, collapsed);
        QFETCH(QRectF, expected);
        IdeaNode* idea = addIdea(100, 50, Vec2D(0, 0));
        idea->setVisible_p(0, !hidden);
        idea->setCollapsed_p(0, collapsed);
        m_canvas->fitCanvasRectToIdeas(0);
        QCOMPARE(m_canvas->canvasRect(0), expected);
    }

    void fittingUnitesEveryShownIdeaAndSkipsBrokenPositions()
    {
        addIdea(100, 50, Vec2D(0, 0));
        addIdea(100, 100, Vec2D(400, -300));
        IdeaNode* broken = addIdea(100, 100, Vec2D(0, 0));
        broken->setPositionList({ IdeaLayerPosition{ float(qInf()), 0.0F, 0.0F } });
        m_canvas->fitCanvasRectToIdeas(0);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(QPointF(-150, -450), QPointF(550, 125)));
    }

    // The last release fits every layer that asked, in one walk over the
    // ideas, each as it fits alone: ideas placed apart on each layer, one
    // hidden on a layer, one folded on another, one with a position that is
    // no number, a layer with none shown.
    void aReleaseFitsEachLayerAsAlone()
    {
        setLayerCount(4);
        IdeaNode* first = addIdea(100, 50, Vec2D(0, 0));
        IdeaNode* second = addIdea(60, 60, Vec2D(-500, 300));
        IdeaNode* third = addIdea(80, 40, Vec2D(700, -200));
        for (int layer = 1; layer < 4; ++layer) {
            first->moveTo_p(layer, Vec2D(100.0 * layer, -50.0 * layer), false, true, false);
            second->moveTo_p(layer, Vec2D(-300.0 * layer, 20.0), false, true, false);
            third->moveTo_p(layer, Vec2D(40.0, 400.0 * layer), false, true, false);
        }
        IdeaNode* broken = addIdea(100, 100, Vec2D(0, 0));
        broken->setPositionList({ IdeaLayerPosition{ 10.0F, 10.0F, 0.0F }, IdeaLayerPosition{ -20.0F, 900.0F, 0.0F },
                                  IdeaLayerPosition{ float(qInf()), 0.0F, 0.0F } });
        const QList<IdeaNode*> ideas{ first, second, third, broken };
        const auto arrange = [&] {
            second->setVisible_p(1, false);
            third->setCollapsed_p(2, true);
            for (IdeaNode* idea : ideas)
                idea->setVisible_p(3, false);
        };
        arrange();
        QList<QRectF> alone;
        for (int layer = 0; layer < 4; ++layer) {
            m_canvas->fitCanvasRectToIdeas(layer);
            alone.append(m_canvas->canvasRect(layer));
        }
        QCOMPARE(alone.at(3), QRectF(-100, -100, 200, 200));

        // Every layer asks, in another order, and its rect is set apart
        // meanwhile.
        m_canvas->holdFitToIdeas();
        for (int layer : { 2, 0, 3, 1 }) {
            for (IdeaNode* idea : ideas)
                idea->setVisible_p(layer, false);
            m_canvas->setCanvasRect_p(layer, QRectF(1, 2, 3, 4));
        }
        for (int layer = 0; layer < 4; ++layer) {
            for (IdeaNode* idea : ideas)
                idea->setVisible_p(layer, true);
        }
        arrange();
        m_canvas->releaseFitToIdeas();
        for (int layer = 0; layer < 4; ++layer)
            QCOMPARE(m_canvas->canvasRect(layer), alone.at(layer));
    }

    // A merge's fit, grown by the ideas added after it began, equals a fit
    // of every idea from scratch, to the bit: with merged ideas moved,
    // hidden or on a layer that came with them, an open idea hidden or
    // gone, or open ideas changed as the merge says.
    void aMergeFitEqualsAFitFromScratch_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : { "merged ideas", "a merged idea moved", "a merged idea hidden",
                                    "an open idea hidden", "an open idea gone", "open ideas moved, as told",
                                    "a new layer" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void aMergeFitEqualsAFitFromScratch()
    {
        QFETCH(QString, change);
        setLayerCount(2);
        addTree(3, Vec2D(10.3, -7.1));
        IdeaNode* far = addIdea(100, 50, Vec2D(-400.7, 300.2));
        far->moveTo_p(1, Vec2D(250.1, 80.9), false, true, false);
        for (int layer = 0; layer < 2; ++layer)
            m_canvas->fitCanvasRectToIdeas(layer);

        const CanvasMergeFit merge(m_canvas, 0);
        QList<Node*> merged;
        merged << addIdea(60, 60, Vec2D(900.45, -200.05)) << addIdea(30, 80, Vec2D(-50.5, 700.25), 1);
        m_canvas->addMergedIdeas(merged);
        m_canvas->holdFitToIdeas();
        auto* first = static_cast<IdeaNode*>(merged.first());
        if (change == QLatin1String("a merged idea moved")) {
            first->moveTo_p(0, Vec2D(1500.3, 1500.6), false, true, false);
        } else if (change == QLatin1String("a merged idea hidden")) {
            first->setVisible_p(0, false);
        } else if (change == QLatin1String("an open idea hidden")) {
            far->setVisible_p(0, false);
        } else if (change == QLatin1String("an open idea gone")) {
            m_layers->deleteChild_p(far);
        } else if (change == QLatin1String("open ideas moved, as told")) {
            far->moveTo_p(0, Vec2D(-20.2, 10.1), false, true, false);
            m_canvas->dropMergeFit();
        } else if (change == QLatin1String("a new layer")) {
            setLayerCount(3);
            first->moveTo_p(2, Vec2D(-3000.1, 40.7), false, true, false);
        }
        m_canvas->releaseFitToIdeas();
        QList<QRectF> grown;
        for (int layer = 0; layer < m_canvas->layerCount(); ++layer) {
            m_canvas->fitCanvasRectToIdeas(layer);
            grown.append(m_canvas->canvasRect(layer));
        }
        m_canvas->endMergeFit();
        for (int layer = 0; layer < m_canvas->layerCount(); ++layer) {
            m_canvas->fitCanvasRectToIdeas(layer);
            const QRectF scratch = m_canvas->canvasRect(layer);
            const QRectF& rect = grown.at(layer);
            QVERIFY2(fitsEqualToTheBit(rect, scratch),
                     qPrintable(QStringLiteral("layer %1: %2, from scratch %3")
                                    .arg(layer)
                                    .arg(fitText(rect), fitText(scratch))));
        }
    }

    // A fit found by a walk of every idea is taken again while nothing that
    // could move it happened: after each kind of change, the fit a merge
    // starts from equals, to the bit, the rect around the ideas shown. The
    // ideas store their title shape sizes as read ones do; without that no
    // fit is kept.
    void aKeptFitFollowsEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change :
             { "nothing", "moved", "hidden", "folded", "deleted", "added", "positions set", "visibility set",
               "folding set", "stored size changed", "a new layer", "a layer deleted", "arranged" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void aKeptFitFollowsEveryChange()
    {
        QFETCH(QString, change);
        const auto stored = [](IdeaNode* idea) {
            idea->afterLoad();
            return idea;
        };
        setLayerCount(2);
        IdeaNode* top = stored(addIdea(40, 40, Vec2D(10.3, -7.1)));
        QList<IdeaNode*> children;
        for (const Vec2D& at : { Vec2D(-250.7, 120.2), Vec2D(330.1, -80.4), Vec2D(20.9, 410.6) }) {
            children.append(stored(addIdea(50, 30, at)));
            Orbel::Test::addTreeLink(m_layers, top, children.last());
        }
        IdeaNode* far = stored(addIdea(100, 50, Vec2D(-400.7, 300.2)));
        far->moveTo_p(1, Vec2D(250.1, 80.9), false, true, false);
        for (int layer = 0; layer < 2; ++layer)
            m_canvas->fitCanvasRectToIdeas(layer);

        if (change == QLatin1String("moved")) {
            far->moveTo_p(0, Vec2D(-900.2, 10.1), false, true, false);
        } else if (change == QLatin1String("hidden")) {
            far->setVisible_p(0, false);
        } else if (change == QLatin1String("folded")) {
            far->setCollapsed_p(1, true);
        } else if (change == QLatin1String("deleted")) {
            m_layers->deleteChild_p(far);
        } else if (change == QLatin1String("added")) {
            stored(addIdea(60, 60, Vec2D(1200.45, -700.05)));
        } else if (change == QLatin1String("positions set")) {
            far->setPositionList(
                { IdeaLayerPosition{ 800.5F, 800.25F, 0.0F }, IdeaLayerPosition{ -5.0F, 5.0F, 0.0F } });
        } else if (change == QLatin1String("visibility set")) {
            far->setVisibleList({ true, false });
        } else if (change == QLatin1String("folding set")) {
            far->setCollapsedList({ true, false });
        } else if (change == QLatin1String("stored size changed")) {
            far->setWMatrix_p(QTransform(700, 0, 0, 30, 0, 0));
            far->afterLoad();
        } else if (change == QLatin1String("a new layer")) {
            setLayerCount(3);
            far->moveTo_p(2, Vec2D(-3000.1, 40.7), false, true, false);
        } else if (change == QLatin1String("a layer deleted")) {
            m_layers->deleteLayer_p(0);
        } else if (change == QLatin1String("arranged")) {
            const Vec2D before = children.first()->position(0);
            top->autoArrange(0, -1, false, 0.0, false);
            QVERIFY(children.first()->position(0).x != before.x || children.first()->position(0).y != before.y);
        }

        QList<QRectF> merging;
        {
            const CanvasMergeFit merge(m_canvas, 0);
            for (int layer = 0; layer < m_canvas->layerCount(); ++layer) {
                m_canvas->fitCanvasRectToIdeas(layer);
                merging.append(m_canvas->canvasRect(layer));
            }
        }
        for (int layer = 0; layer < m_canvas->layerCount(); ++layer) {
            // The rect around the ideas shown now, widened by the margin.
            QRectF around;
            for (Node* child : m_layers->childNodesOfType(Node::IdeaNodeType)) {
                const auto* idea = static_cast<const IdeaNode*>(child);
                if (idea->state() != Node::Zombie && idea->isVisible(layer) && !idea->isCollapsed(layer))
                    around = around.united(idea->rect(layer, false));
            }
            const QRectF expected = around.adjusted(-100, -100, 100, 100);
            const QRectF& rect = merging.at(layer);
            QVERIFY2(fitsEqualToTheBit(rect, expected),
                     qPrintable(QStringLiteral("layer %1: %2, around the ideas shown %3")
                                    .arg(layer)
                                    .arg(fitText(rect), fitText(expected))));
        }
    }

    void heldFittingWaitsForTheLastRelease()
    {
        addIdea(100, 50, Vec2D(0, 0));
        IdeaNode* second = addIdea(100, 100, Vec2D(400, -300));
        m_canvas->fitCanvasRectToIdeas(0);
        const QRectF both = m_canvas->canvasRect(0);
        const QRectF firstOnly(-150, -125, 300, 250);

        m_canvas->holdFitToIdeas();
        m_canvas->holdFitToIdeas();
        second->setVisible_p(0, false);
        QCOMPARE(m_canvas->canvasRect(0), both);
        m_canvas->releaseFitToIdeas();
        QCOMPARE(m_canvas->canvasRect(0), both);
        m_canvas->releaseFitToIdeas();
        QCOMPARE(m_canvas->canvasRect(0), firstOnly);

        // A release without a hold changes nothing; unheld, a change fits
        // at once again.
        m_canvas->releaseFitToIdeas();
        second->setVisible_p(0, true);
        QCOMPARE(m_canvas->canvasRect(0), both);
    }

    // A fit held while layers are deleted or inserted (an undo that takes
    // back an added layer with its hidden ideas) fits the layer it was asked
    // for under its new number, and none for a layer that is gone: no layer
    // is fitted to another's ideas, none is added.
    void aHeldFitFollowsItsLayer_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("fittedLayer");
        QTest::newRow("a layer below deleted") << QStringLiteral("delete below") << 1;
        QTest::newRow("its layer deleted") << QStringLiteral("delete it") << -1;
        QTest::newRow("a layer inserted below") << QStringLiteral("insert below") << 3;
    }
    void aHeldFitFollowsItsLayer()
    {
        QFETCH(QString, change);
        QFETCH(int, fittedLayer);
        setLayerCount(3);
        addIdea(100, 50, Vec2D(0, 0), 2);
        IdeaNode* far = addIdea(100, 100, Vec2D(900, -700), 2);
        for (int layer = 0; layer < 3; ++layer)
            m_canvas->fitCanvasRectToIdeas(layer);
        m_canvas->holdFitToIdeas();
        far->setVisible_p(2, false);
        if (change == QLatin1String("delete below"))
            m_layers->deleteLayer_p(0);
        else if (change == QLatin1String("delete it"))
            m_layers->deleteLayer_p(2);
        else
            m_layers->insertLayer_p(0, 0);
        const int layers = m_canvas->storedLayerCount();
        QList<QRectF> before;
        for (int layer = 0; layer < layers; ++layer)
            before.append(m_canvas->canvasRect(layer));
        m_canvas->releaseFitToIdeas();
        QCOMPARE(m_canvas->storedLayerCount(), layers);
        for (int layer = 0; layer < layers; ++layer) {
            if (layer == fittedLayer)
                QCOMPARE(m_canvas->canvasRect(layer), QRectF(-150, -125, 300, 250));
            else
                QCOMPARE(m_canvas->canvasRect(layer), before.at(layer));
        }
    }

    // An undo or redo step refits the rect once, after the step, to what the
    // step leaves: the rect before the change after an undo, the rect after
    // it after a redo, each announced at most once; a rect that the step
    // itself sets is kept, as when every idea fitted at once.
    void undoAndRedoFitOnceToWhatTheStepLeaves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("setsRect");
        QTest::newRow("deleting ideas") << QStringLiteral("delete") << false;
        QTest::newRow("hiding ideas") << QStringLiteral("hide") << false;
        QTest::newRow("collapsing ideas") << QStringLiteral("collapse") << false;
        QTest::newRow("hiding, then setting the rect") << QStringLiteral("hide") << true;
    }
    void undoAndRedoFitOnceToWhatTheStepLeaves()
    {
        QFETCH(QString, change);
        QFETCH(bool, setsRect);
        // A ring of ideas: each one changed takes an edge of the rect with
        // it, so one fit per idea would announce a new rect each time.
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 8; ++i)
            ideas.append(addIdea(40 + 10 * i, 30, Vec2D(300 * std::cos(i * 0.785), 200 * std::sin(i * 0.785))));
        m_canvas->fitCanvasRectToIdeas(0);
        const QRectF before = m_canvas->canvasRect(0);
        const QRectF stated(-1000, -1000, 2000, 2000);
        {
            const Orbel::OrbelUtil::OperationHandle operation = m_layers->startOperation(QStringLiteral("step"));
            for (int i = 0; i < 8; i += 2) {
                if (change == QLatin1String("delete"))
                    m_layers->deleteChild(ideas.at(i));
                else if (change == QLatin1String("hide"))
                    ideas.at(i)->setVisible(0, false);
                else
                    ideas.at(i)->setCollapsed(0, true);
            }
            if (setsRect)
                m_layers->pushOp(new NodeSetAllCoordsOp(m_layers, 0, {}, stated), true);
        }
        const QRectF after = m_canvas->canvasRect(0);
        QVERIFY(after != before);
        QRectF shown;
        for (int i = 1; i < 8; i += 2)
            shown |= ideas.at(i)->rect(0, false);
        QCOMPARE(after, setsRect ? stated : shown.adjusted(-100, -100, 100, 100));

        // Undoing a stated rect may announce the earlier one before the fit.
        const int undoAnnouncements = setsRect ? 2 : 1;
        QSignalSpy rects(m_canvas, &CanvasNode::rectChanged);
        for (int round = 0; round < 2; ++round) {
            m_fixture->stack()->undo();
            QCOMPARE(m_canvas->canvasRect(0), before);
            QVERIFY(rects.count() >= 1 && rects.count() <= undoAnnouncements);
            QCOMPARE(rects.last().at(2).toRectF(), before);
            rects.clear();
            m_fixture->stack()->redo();
            QCOMPARE(m_canvas->canvasRect(0), after);
            QCOMPARE(rects.count(), 1);
            QCOMPARE(rects.takeFirst().at(2).toRectF(), after);
        }
        // Nothing stays held: a change fits at once again.
        ideas.at(7)->setVisible_p(0, false);
        QVERIFY(m_canvas->canvasRect(0) != after);
    }

    // Made active, every idea announces its visibility and collapsed state
    // on each layer; the canvas fits once when all have, not once for each
    // (ideas squared times layers on opening a large map). Every
    // announcement still goes out, the rectangle is the one a fit gives, and
    // nothing stays held.
    void activationFitsTheCanvasOnceAllIdeasAreActive()
    {
        m_fixture = std::make_unique<DocumentFixture>(false);
        m_layers = m_fixture->document()->documentNode();
        m_canvas = Orbel::Test::documentCanvas(*m_fixture);
        setLayerCount(2);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 12; ++i) {
            auto* idea = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType, Node::Restoring));
            QVERIFY(idea);
            idea->setWMatrix_p(QTransform(40, 0, 0, 40, 0, 0));
            idea->setShapePtr_p(m_square.get());
            idea->moveTo_p(0, Vec2D(100 * i, -50 * i), false, true, false);
            idea->moveTo_p(1, Vec2D(-30 * i, 20 * i), false, true, false);
            ideas.append(idea);
        }
        QSignalSpy rects(m_canvas, &CanvasNode::rectChanged);
        QSignalSpy shown(ideas.last(), &DrawableNode::visibilityChanged);
        QSignalSpy collapsed(ideas.first(), &DrawableNode::collapsedChanged);

        m_fixture->document()->setState(Node::Active);

        QCOMPARE(shown.count(), 2);
        QCOMPARE(collapsed.count(), 2);
        // The ideas, 40 units a side, and a margin of 100; the last rect
        // announced on each layer is the fitted one.
        const QList<QRectF> fitted = { QRectF(QPointF(-120, -670), QPointF(1220, 120)),
                                       QRectF(QPointF(-450, -120), QPointF(120, 340)) };
        QList<QRectF> announced(2);
        for (const QList<QVariant>& arguments : std::as_const(rects))
            announced[arguments.at(1).toInt()] = arguments.at(2).toRectF();
        for (int layer = 0; layer < 2; ++layer) {
            QCOMPARE(m_canvas->canvasRect(layer), fitted.at(layer));
            QCOMPARE(announced.at(layer), fitted.at(layer));
        }
        // Released: a change fits at once again.
        ideas.first()->setVisible_p(0, false);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(QPointF(-20, -670), QPointF(1220, 70)));
    }

    void sizesAreSnappedUpToTwoHundred_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("expected");
        QTest::newRow("a multiple stays") << 1000.0 << 1000.0;
        QTest::newRow("just above") << 1001.0 << 1200.0;
        QTest::newRow("between") << 1100.0 << 1200.0;
        QTest::newRow("small") << 150.0 << 200.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        // 99999 snaps to 100000, which is taken for a broken size.
        QTest::newRow("too large") << 99999.0 << 400.0;
    }
    void sizesAreSnappedUpToTwoHundred()
    {
        QFETCH(double, side);
        QFETCH(double, expected);
        m_canvas->setCanvasRect_p(0, QRectF(-190, -180, 400, 400));
        m_canvas->setCanvasSize(0, QSizeF(side, side));
        const QRectF rect = m_canvas->canvasRect(0);
        QCOMPARE(rect.size(), QSizeF(expected, expected));
        QCOMPARE(rect.center(), QPointF(10, 20));
    }

    void theInitialSizeSnapsEveryLayerAboutItsCentre()
    {
        Orbel::Util::Settings::create();
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->clearVariables();
        const DocumentOptionsContainer options(store, store->declarationTable());
        store->setVariable(QStringLiteral("initialcanvaswidth"), QString(), 1000);
        store->setVariable(QStringLiteral("initialcanvasheight"), QString(), 700);

        setLayerCount(3);
        m_canvas->setCanvasRect_p(0, QRectF(-100, -100, 200, 200));
        m_canvas->setCanvasRect_p(1, QRectF(400, 300, 200, 200));
        // Already of the snapped size: left alone.
        m_canvas->setCanvasRect_p(2, QRectF(0, 0, 1000, 800));
        QSignalSpy rects(m_canvas, &CanvasNode::rectChanged);

        m_canvas->fetchSettings(m_layers);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(-500, -400, 1000, 800));
        QCOMPARE(m_canvas->canvasRect(1), QRectF(0, 0, 1000, 800));
        QCOMPARE(m_canvas->canvasRect(2), QRectF(0, 0, 1000, 800));
        QCOMPARE(rects.count(), 2);

        // A broken setting leaves the rects as they are.
        store->setVariable(QStringLiteral("initialcanvaswidth"), QString(), 99999);
        m_canvas->fetchSettings(m_layers);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(-500, -400, 1000, 800));
        // Without a node to take the settings from nothing happens.
        store->setVariable(QStringLiteral("initialcanvaswidth"), QString(), 200);
        m_canvas->fetchSettings(nullptr);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(-500, -400, 1000, 800));
    }

    void theFirstCandidateIsTwoStepsAlongTheDirection_data()
    {
        QTest::addColumn<QVector2D>("start");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QPointF>("direction");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("from a point") << QVector2D(500, 300) << 100.0 << QPointF(1, 0) << QPointF(700, 300);
        QTest::newRow("spacing 0 acts as 100") << QVector2D(500, 300) << 0.0 << QPointF(1, 0) << QPointF(700, 300);
        QTest::newRow("direction normalised") << QVector2D(500, 300) << 50.0 << QPointF(0, -7) << QPointF(500, 200);
        // (0, 0) stands for the centre of the canvas rect.
        QTest::newRow("from the centre") << QVector2D(0, 0) << 100.0 << QPointF(1, 0) << QPointF(1200, 800);
    }
    void theFirstCandidateIsTwoStepsAlongTheDirection()
    {
        QFETCH(QVector2D, start);
        QFETCH(double, spacing);
        QFETCH(QPointF, direction);
        QFETCH(QPointF, expected);
        m_canvas->setCanvasRect_p(0, QRectF(0, 0, 2000, 1600));
        const Vec2D spot = m_canvas->findFreePosition(0, start, spacing, Vec2D(direction.x(), direction.y()));
        QCOMPARE(QPointF(spot.x, spot.y), expected);
    }

    void anOccupiedCandidateStartsAWalkToAFreeSpot()
    {
        // Covers the square of the first candidate, (700, 300) with side 100.
        addIdea(100, 100, Vec2D(720, 330));
        m_canvas->setCanvasRect_p(0, QRectF(0, 0, 1000, 800));
        QVERIFY(m_canvas->ideaIntersecting(0, QVector2D(700, 300), 100, Node::IdeaNodeType));
        for (int seed = 0; seed < 40; ++seed) {
            m_canvas->setSearchSeed(seed);
            const Vec2D spot = m_canvas->findFreePosition(0, QVector2D(500, 300), 100, Vec2D(1, 0));
            QVERIFY2(isFree(spot, 100), qPrintable(QStringLiteral("seed %1").arg(seed)));
            // The walk goes in steps of the spacing from the first candidate.
            QVERIFY(std::abs(std::remainder(spot.x - 700, 100.0)) < 1e-6);
            QVERIFY(std::abs(std::remainder(spot.y - 300, 100.0)) < 1e-6);
            // The same seed gives the same spot.
            QCOMPARE(m_canvas->findFreePosition(0, QVector2D(500, 300), 100, Vec2D(1, 0)).x, spot.x);
        }
    }

    void theRandomTriesCoverTheWholeRect()
    {
        // The walk cannot leave the first candidate: every step of 400 lands
        // beyond the rect widened by half the spacing.
        addIdea(100, 100, Vec2D(1000, 200));
        m_canvas->setCanvasRect_p(0, QRectF(-100, -100, 200, 200));
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
        for (int seed = 0; seed < 60; ++seed) {
            m_canvas->setSearchSeed(seed);
            const Vec2D spot = m_canvas->findFreePosition(0, QVector2D(), 400, Vec2D(1, 0));
            QVERIFY2(QRectF(-100, -100, 200, 200).contains(QPointF(spot.x, spot.y)),
                     qPrintable(QStringLiteral("seed %1 gave (%2, %3)").arg(seed).arg(spot.x).arg(spot.y)));
            QVERIFY(isFree(spot, 400));
            left = left || spot.x < -1;
            right = right || spot.x > 1;
            up = up || spot.y < -1;
            down = down || spot.y > 1;
        }
        QVERIFY2(left && right && up && down, "the tries reach every side of a canvas centred on the origin");
    }

    void aCrowdedCanvasAnswersAFreeSpotOrTheStart()
    {
        addIdea(600, 600, Vec2D(0, 0));
        addIdea(300, 900, Vec2D(400, 0));
        m_canvas->setCanvasRect_p(0, QRectF(-500, -500, 1000, 1000));
        int found = 0;
        for (int seed = 0; seed < 100; ++seed) {
            m_canvas->setSearchSeed(seed);
            const Vec2D spot = m_canvas->findFreePosition(0, QVector2D(), 100, Vec2D(1, 0));
            if (spot.x == 0 && spot.y == 0)
                continue;
            ++found;
            QVERIFY(isFree(spot, 100));
            QVERIFY2(QRectF(-550, -550, 1100, 1100).contains(QPointF(spot.x, spot.y)),
                     qPrintable(QStringLiteral("seed %1 gave (%2, %3)").arg(seed).arg(spot.x).arg(spot.y)));
        }
        QVERIFY(found > 50);
    }

    void withoutAParentEveryCandidateIsFree()
    {
        CanvasNode loose;
        loose.setCanvasRect_p(0, QRectF(0, 0, 400, 400));
        const Vec2D spot = loose.findFreePosition(0, QVector2D(0, 0), 100, Vec2D(0, 1));
        QCOMPARE(spot.x, 200.0);
        QCOMPARE(spot.y, 400.0);
        QCOMPARE(loose.ideaIntersecting(0, QVector2D(), 100, Node::IdeaNodeType), nullptr);
        QCOMPARE(loose.rotationCenter(0), QVector2D());
    }

    void freePositionNearAnIdeaLeadsAwayFromItsParent()
    {
        m_canvas->setCanvasRect_p(0, QRectF(-500, -500, 1000, 1000));
        // Without an idea: to the right of the rect's centre.
        Vec2D spot = m_canvas->freePositionNear(0, nullptr);
        QCOMPARE(spot.x, 200.0);
        QCOMPARE(spot.y, 0.0);

        // A central top-down idea grows downward: (0, 1) is away from the
        // side its layout calls the parent's.
        IdeaNode* idea = addIdea(40, 40, Vec2D(100, 100));
        idea->setSubtreeLayout_p(0, Enums::TopDown);
        spot = m_canvas->freePositionNear(0, idea);
        QCOMPARE(spot.x, 100.0);
        QCOMPARE(spot.y, 300.0);
    }

    void theRotationCentreIsTheBestConnectedIdea_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("chosen");
        QTest::newRow("more connected") << 3 << 5 << 1;
        QTest::newRow("ties go to the first") << 4 << 4 << 0;
        QTest::newRow("none") << 0 << 0 << -1;
    }
    void theRotationCentreIsTheBestConnectedIdea()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, chosen);
        QList<IdeaNode*> tops;
        if (first > 0)
            tops << addTree(first, Vec2D(0, 0));
        if (second > 0)
            tops << addTree(second, Vec2D(500, 0));
        // A hidden central idea with more ideas never counts.
        addTree(7, Vec2D(-500, 0))->setVisible_p(0, false);
        const QUuid before = QUuid::createUuid();
        m_canvas->setRotationCenterIdeaId_p(0, before);
        const int steps = m_fixture->stack()->count();

        m_canvas->chooseRotationCenterIdea(0);
        const QUuid expected = chosen < 0 ? QUuid() : tops.at(chosen)->id();
        QCOMPARE(m_canvas->rotationCenterIdeaId(0), expected);
        QCOMPARE(m_fixture->stack()->count(), steps + 1);
        const Vec2D at = chosen < 0 ? Vec2D() : tops.at(chosen)->position(0);
        QCOMPARE(m_canvas->rotationCenter(0), QVector2D(float(at.x), float(at.y)));
    }

    void theCanvasFollowsItsIdeas()
    {
        setLayerCount(2);
        IdeaNode* stays = addTree(2, Vec2D(0, 0));
        stays->setCentral_p(1, true, false);
        IdeaNode* centre = addIdea(100, 100, Vec2D(1000, 0), 1);
        centre->moveTo_p(0, Vec2D(1000, 0), false, true, false);
        centre->setCentral_p(1, true, false);

        // An idea that asks to be the rotation centre becomes it.
        centre->requestRotationCenter(1);
        QCOMPARE(m_canvas->rotationCenterIdeaId(1), centre->id());
        QCOMPARE(m_canvas->rotationCenter(1), QVector2D(1000, 0));
        m_canvas->setRotationCenterIdeaId_p(0, stays->id());

        // Hiding an idea refits its layer.
        centre->setVisible_p(0, false);
        QCOMPARE(m_canvas->canvasRect(0), QRectF(-120, -120, 240, 240));

        // Deleting the centre of layer 1 refits every layer and chooses anew
        // on layer 1 alone.
        centre->setVisible_p(0, true);
        m_canvas->setCanvasRect_p(1, QRectF());
        const QUuid centreId = centre->id();
        m_layers->deleteChild_p(centre);
        QCOMPARE(m_canvas->canvasRect(1), QRectF(-120, -120, 240, 240));
        QCOMPARE(m_canvas->canvasRect(0), QRectF(-120, -120, 240, 240));
        QCOMPARE(m_canvas->rotationCenterIdeaId(1), stays->id());
        QCOMPARE(m_canvas->rotationCenterIdeaId(0), stays->id());
        // A centre id that names no idea any more.
        m_canvas->setRotationCenterIdeaId_p(0, centreId);
        QCOMPARE(m_canvas->rotationCenter(0), QVector2D());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCanvasPlacement)

#include "tst_canvasplacement.moc"

// An idea item's automatic colours after a drag changes the order of ideas
// below a parent, after its undo and redo, and after a change of the colour
// algorithm: every item shows the colours an item made afresh for the map
// shows, whether the colours follow the level, the top-level branch, or the
// idea's own colours.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shapedrawdata.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QGraphicsView>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaMapStyle;
using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::ShapeLib::ShapeDrawData;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

struct Colours
{
    QColor fill;
    QColor line;
    QColor text;
    QColor title;
};

Colours coloursOf(const CanvasIdeaNode* item)
{
    const ShapeDrawData* shown = item;
    Colours colours{ shown->fillColor(), shown->lineColor(), shown->textColor(), QColor() };
    if (const Orbel::MMView::CanvasIdeaTitle* title = item->titleItem())
        colours.title = title->textColor();
    return colours;
}

// What differs, or nothing.
QString difference(const Colours& live, const Colours& fresh)
{
    if (live.fill != fresh.fill)
        return QStringLiteral("fill %1, afresh %2").arg(live.fill.name(), fresh.fill.name());
    if (live.line != fresh.line)
        return QStringLiteral("line %1, afresh %2").arg(live.line.name(), fresh.line.name());
    if (live.text != fresh.text)
        return QStringLiteral("text %1, afresh %2").arg(live.text.name(), fresh.text.name());
    if (live.title != fresh.title)
        return QStringLiteral("title text %1, afresh %2").arg(live.title.name(), fresh.title.name());
    return {};
}

} // namespace

class TestPlaceColours : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    QList<IdeaNode*> m_ideas;

    // Every idea item shows what an item of a canvas made afresh shows.
    void checkAsMadeAfresh(const char* when)
    {
        Canvas fresh(nullptr, m_fixture->layers(), nullptr, QUuid());
        QGraphicsView freshView(&fresh);
        fresh.setDocumentNode(m_fixture->layers());
        for (const IdeaNode* idea : std::as_const(m_ideas)) {
            const CanvasIdeaNode* made = fresh.canvasItemForId(idea);
            QVERIFY(made);
            const QString differs = difference(coloursOf(m_fixture->itemOf(idea)), coloursOf(made));
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("%1, %2: %3").arg(QLatin1String(when),
                                                                                   idea->title(), differs)));
        }
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_ideas.clear();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void dragThatReorders_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("text");
        QTest::newRow("by level, all automatic") << int(Enums::IdeaColorLevel) << true << true << true;
        QTest::newRow("by branch, all automatic") << int(Enums::IdeaColorPriority) << true << true << true;
        QTest::newRow("by branch, text only") << int(Enums::IdeaColorPriority) << false << false << true;
        QTest::newRow("by branch, line only") << int(Enums::IdeaColorPriority) << false << true << false;
        QTest::newRow("by branch, own colours") << int(Enums::IdeaColorPriority) << false << false << false;
    }
    void dragThatReorders()
    {
        QFETCH(int, algorithm);
        QFETCH(bool, fill);
        QFETCH(bool, line);
        QFETCH(bool, text);
        InputFixture& f = *m_fixture;
        IdeaMapStyle* style = f.layers()->documentSettings()->ideaMapStyle();
        QVERIFY(style);
        style->setIdeaColorAlgorithm(Enums::IdeaColorAlgorithm(algorithm));
        // The root's children stand on its right from top to bottom; the
        // one dragged leaves the top for the bottom, with a child below it.
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        IdeaNode* top = f.addIdea(QStringLiteral("top"), Vec2D(250, -160));
        IdeaNode* middle = f.addIdea(QStringLiteral("middle"), Vec2D(260, 0));
        IdeaNode* bottom = f.addIdea(QStringLiteral("bottom"), Vec2D(250, 160));
        IdeaNode* topChild = f.addIdea(QStringLiteral("below top"), Vec2D(430, -200));
        IdeaNode* middleChild = f.addIdea(QStringLiteral("below middle"), Vec2D(450, 10));
        m_ideas = { root, top, middle, bottom, topChild, middleChild };
        f.link(root, top);
        f.link(root, middle);
        f.link(root, bottom);
        f.link(top, topChild);
        f.link(middle, middleChild);
        for (IdeaNode* idea : std::as_const(m_ideas)) {
            idea->setUseAutomaticFillColor(fill);
            idea->setUseAutomaticLineColor(line);
            idea->setUseAutomaticTextColor(text);
        }
        QTRY_VERIFY(f.settled());
        f.clearHistory();
        checkAsMadeAfresh("before the drag");
        if (QTest::currentTestFailed())
            return;
        const int before = middle->priority(0);
        const Colours middleBefore = coloursOf(f.itemOf(middleChild));

        f.centreOn(QPointF(200, 0));
        const QPoint from = f.viewPoint(top);
        f.drag(from, from + (f.viewPoint(QPointF(300, 380)) - f.viewPoint(QPointF(250, -160))), 4);
        QTRY_VERIFY(f.settled());
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));
        // The drag changed the order below the root.
        QVERIFY(middle->priority(0) != before);
        checkAsMadeAfresh("after the drag");
        if (QTest::currentTestFailed())
            return;
        // Coloured by branch, the branch numbers moved the colours too.
        if (algorithm == int(Enums::IdeaColorPriority) && fill)
            QVERIFY(coloursOf(f.itemOf(middleChild)).fill != middleBefore.fill);

        // Undone and redone as the program's undo does it: the document
        // repairs its tree after each, which renumbers it and tells the
        // ideas below a reordered one of their branch numbers.
        f.stack()->undo();
        f.stack()->afterUndoRedo();
        QTRY_VERIFY(f.settled());
        QCOMPARE(middle->priority(0), before);
        checkAsMadeAfresh("after the undo");
        if (QTest::currentTestFailed())
            return;
        f.stack()->redo();
        f.stack()->afterUndoRedo();
        QTRY_VERIFY(f.settled());
        QVERIFY(middle->priority(0) != before);
        checkAsMadeAfresh("after the redo");
        if (QTest::currentTestFailed())
            return;

        // Another algorithm reaches every automatic colour.
        style->setIdeaColorAlgorithm(algorithm == int(Enums::IdeaColorLevel) ? Enums::IdeaColorPriority
                                                                            : Enums::IdeaColorLevel);
        checkAsMadeAfresh("after the algorithm changed");
    }
};

ORBEL_TEST_MAIN(TestPlaceColours)

#include "tst_placecolours.moc"

// An idea item comes out of its making in its final state: its title item is
// made with the colour the item shows and a later colour refresh changes
// nothing; an item that refits tells its parent item's hearers of the
// parent's size exactly when it is the parent's first child. Items made by
// attaching a map take the view options in force, as one made alone does,
// and the next attach takes them as they are then.
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "shapes/shapedrawdata.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using namespace Orbel::Global::Enums;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasIdeaTitle;
using Orbel::MMView::CanvasLinkNode;
using Orbel::ShapeLib::ShapeDrawData;
using Orbel::Test::CanvasFixture;
using Orbel::Test::ViewOptionsInForce;
using Orbel::UIUtil::Vec2D;

namespace {

// What an item and its title show, bit for bit where it counts.
struct Shown
{
    QString text;
    QFont font;
    int location = -1;
    QColor titleColor;
    QColor background;
    QRectF shapeRect;
    bool titleVisible = false;
    bool shadowShown = false;
    QColor textColor;
    QColor fillColor;
    QColor lineColor;

    static Shown of(const CanvasIdeaNode* item)
    {
        Shown out;
        const ShapeDrawData& data = *item;
        out.textColor = data.textColor();
        out.fillColor = data.fillColor();
        out.lineColor = data.lineColor();
        if (const CanvasIdeaTitle* title = item->titleItem()) {
            out.text = title->toPlainText();
            out.font = title->font();
            out.location = title->titleLocation();
            out.titleColor = title->textColor();
            out.background = title->backgroundColor();
            out.shapeRect = title->shapeRect();
            out.titleVisible = title->isVisible();
            out.shadowShown = title->shadowShown();
        }
        return out;
    }
};

void compare(const Shown& now, const Shown& then)
{
    QCOMPARE(now.text, then.text);
    QCOMPARE(now.font, then.font);
    QCOMPARE(now.location, then.location);
    QCOMPARE(now.titleColor, then.titleColor);
    QCOMPARE(now.background, then.background);
    QCOMPARE(now.shapeRect.x(), then.shapeRect.x());
    QCOMPARE(now.shapeRect.y(), then.shapeRect.y());
    QCOMPARE(now.shapeRect.width(), then.shapeRect.width());
    QCOMPARE(now.shapeRect.height(), then.shapeRect.height());
    QCOMPARE(now.titleVisible, then.titleVisible);
    QCOMPARE(now.shadowShown, then.shadowShown);
    QCOMPARE(now.textColor, then.textColor);
    QCOMPARE(now.fillColor, then.fillColor);
    QCOMPARE(now.lineColor, then.lineColor);
}

} // namespace

class TestIdeaItemMaking : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void titleItemStartsFinal_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("afterAttach");
        for (const bool after : { false, true }) {
            const char* when = after ? "followed" : "attached";
            QTest::addRow("%s, on top, automatic", when) << QStringLiteral("Plan the trip") << int(TitleOnTop) << true
                                                         << after;
            QTest::addRow("%s, on top, own colour", when)
                << QStringLiteral("Plan the trip") << int(TitleOnTop) << false << after;
            QTest::addRow("%s, underneath", when) << QStringLiteral("Plan") << int(TitleUnderneath) << true << after;
            QTest::addRow("%s, above", when) << QStringLiteral("Plan") << int(TitleAbove) << true << after;
            // Neither is fitted: the title item is made all the same.
            QTest::addRow("%s, untitled", when) << QString() << int(TitleOnTop) << true << after;
            QTest::addRow("%s, invisible title", when) << QStringLiteral("Plan") << int(TitleInvisible) << true
                                                       << after;
        }
    }

    void titleItemStartsFinal()
    {
        QFETCH(QString, title);
        QFETCH(int, location);
        QFETCH(bool, automatic);
        QFETCH(bool, afterAttach);

        CanvasFixture fixture(afterAttach);
        // A neighbour, so that the measured idea is not the map's only one.
        QVERIFY(fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0)));
        IdeaNode* idea = fixture.addIdea(title, Vec2D(240, 120));
        QVERIFY(idea);
        // Attached afterwards, the item is made from the idea as set here;
        // attached before, the item made with the idea follows the changes.
        idea->setTitleLocation(location);
        idea->setUseAutomaticTextColor(automatic);
        if (!automatic)
            idea->setTextColor(QColor(200, 30, 40));
        if (!afterAttach)
            fixture.attach();
        CanvasIdeaNode* item = fixture.itemOf(idea);
        QVERIFY(item);
        QVERIFY(item->titleItem());
        const Shown made = Shown::of(item);
        QCOMPARE(made.titleColor, made.textColor);
        if (!automatic)
            QCOMPARE(made.textColor, QColor(200, 30, 40));
        // A colour refresh (what a palette change runs) finds nothing to do.
        item->updateAutomaticColor();
        compare(Shown::of(item), made);
    }

    // The first child's size moves its parent's subtree: the parent item's
    // hearers learn of it; a later child's refit leaves them alone.
    void refitTellsParentOfFirstChild()
    {
        CanvasFixture fixture;
        IdeaNode* parent = fixture.addIdea(QStringLiteral("Parent"), Vec2D(0, 0));
        IdeaNode* first = fixture.addIdea(QStringLiteral("First"), Vec2D(300, -100));
        IdeaNode* second = fixture.addIdea(QStringLiteral("Second"), Vec2D(300, 100));
        QVERIFY(parent && first && second);
        QVERIFY(fixture.link(parent, first));
        QVERIFY(fixture.link(parent, second));
        QCOMPARE(first->parentIdea(0), parent);
        QVERIFY(first->isFirstChild(0));
        QVERIFY(!second->isFirstChild(0));
        CanvasIdeaNode* parentItem = fixture.itemOf(parent);
        QVERIFY(parentItem);

        QSignalSpy sized(parentItem, &CanvasIdeaNode::sizeChanged);
        first->setTitle(QStringLiteral("First, now with a much longer title than before"));
        QVERIFY(!sized.isEmpty());
        for (const QList<QVariant>& each : std::as_const(sized))
            QCOMPARE(each.at(0).toUuid(), parent->id());

        sized.clear();
        second->setTitle(QStringLiteral("Second, now with a much longer title than before"));
        QCOMPARE(sized.size(), 0);
    }

    void attachTakesOptionsInForce_data()
    {
        QTest::addColumn<bool>("viewOptions");
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<double>("blur");
        QTest::addColumn<QPointF>("offset");
        QTest::newRow("no view options") << false << true << 5.0 << QPointF(1.0, 1.0);
        QTest::newRow("shadow") << true << true << 3.5 << QPointF(2.0, 3.0);
        QTest::newRow("no shadow") << true << false << 7.0 << QPointF(0.0, 4.5);
    }

    // Every item an attach makes shows the options in force, as an item
    // made on its own afterwards does; attaching again after the options
    // changed shows the new ones.
    void attachTakesOptionsInForce()
    {
        QFETCH(bool, viewOptions);
        QFETCH(bool, shadow);
        QFETCH(double, blur);
        QFETCH(QPointF, offset);

        std::unique_ptr<ViewOptionsInForce> inForce;
        if (viewOptions) {
            inForce = std::make_unique<ViewOptionsInForce>();
            inForce->options().setUseDropShadowEffect(shadow);
            inForce->options().setDropShadowBlurRadius(blur);
            inForce->options().setDropShadowOffset(offset);
        }
        CanvasFixture fixture(false);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 4; ++i)
            ideas.append(fixture.addIdea(QStringLiteral("Idea %1").arg(i), Vec2D(200 * i, 80 * i)));
        for (int i = 1; i < 4; ++i)
            QVERIFY(fixture.link(ideas.at(0), ideas.at(i)));
        fixture.attach();
        // Made alone, outside any attach.
        ideas.append(fixture.addIdea(QStringLiteral("Made alone"), Vec2D(-300, 0)));
        QVERIFY(fixture.link(ideas.at(0), ideas.last()));

        const auto check = [&](bool wantShadow, double wantBlur, const QPointF& wantOffset) {
            for (const IdeaNode* idea : std::as_const(ideas)) {
                const CanvasIdeaNode* item = fixture.itemOf(idea);
                QVERIFY(item && item->titleItem());
                const CanvasIdeaTitle* title = item->titleItem();
                QVERIFY2(title->shadowShown() == wantShadow, qPrintable(idea->title()));
                QCOMPARE(title->blurRadius(), wantBlur);
                QCOMPARE(title->shadowOffset(), wantOffset);
            }
            const QList<CanvasLinkNode*> links = fixture.canvas()->linkItems();
            QCOMPARE(links.size(), 4);
            for (const CanvasLinkNode* link : links)
                QCOMPARE(link->handleSize(), CanvasDragPoint::standardSize());
        };
        check(shadow, blur, offset);
        if (QTest::currentTestFailed())
            return;
        if (!viewOptions)
            return;

        inForce->options().setUseDropShadowEffect(!shadow);
        inForce->options().setDropShadowBlurRadius(blur + 1.0);
        inForce->options().setDropShadowOffset(offset * 2.0);
        fixture.attach();
        check(!shadow, blur + 1.0, offset * 2.0);
    }
};

ORBEL_TEST_MAIN(TestIdeaItemMaking)
#include "tst_ideaitemmaking.moc"

// Link structure commands through the map view's command interface: curves
// and polygons, the arrow's way, and tree links turned into references and
// back, with undo and redo twice giving the same links.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QList<QMessageBox*> shownBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

void closeBoxes()
{
    for (QMessageBox* box : shownBoxes())
        box->close();
}

// A central idea with a chain of count - 1 ideas below it, the first of
// them the one returned second.
QList<IdeaNode*> chain(ViewFixture& fixture, const QString& name, int count, double y)
{
    QList<IdeaNode*> ideas;
    for (int i = 0; i < count; ++i) {
        ideas.append(fixture.addIdea(name + QString::number(i), Vec2D(200.0 * i, y)));
        if (i > 0)
            fixture.link(ideas.at(i - 1), ideas.at(i));
    }
    ideas.first()->setCentral(0, true);
    return ideas;
}

// A reference link between two ideas of different trees, each tree keeping
// its central idea.
LinkNode* reference(ViewFixture& fixture, IdeaNode* from, IdeaNode* to)
{
    const IdeaNode* fromCentral = from->constCentralIdea(0);
    const IdeaNode* toCentral = to->constCentralIdea(0);
    LinkNode* link = fixture.link(from, to);
    link->setReference(true);
    for (const IdeaNode* central : { fromCentral, toCentral }) {
        if (central && !central->isCentral(0))
            const_cast<IdeaNode*>(central)->setCentral(0, true);
    }
    fixture.clearHistory();
    return link;
}

// What a link is: its ends, direction and kind, and which of the given
// ideas are central.
QVariantList shape(const LinkNode* link, const QList<IdeaNode*>& ideas)
{
    QVariantList values{ link->fromIdea() ? link->fromIdea()->title() : QString(),
                         link->toIdea() ? link->toIdea()->title() : QString(), link->direction(),
                         link->isReference() };
    for (const IdeaNode* idea : ideas)
        values.append(idea->isCentral(0));
    return values;
}

} // namespace

class TestMapLinkStructure : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        closeBoxes();
        Orbel::Util::Singleton::destroyAll();
    }

    void curvesChangeLockedLinks();
    void reverseDirections_data();
    void reverseDirections();
    void treeLinkToReference();
    void referenceHangsTheSmallerTree_data();
    void referenceHangsTheSmallerTree();
    void loopsRefusedWithOneBox();
    void sideWithoutCentralKeepsTheLink();
};

void TestMapLinkStructure::curvesChangeLockedLinks()
{
    ViewFixture fixture;
    const QList<IdeaNode*> ideas = chain(fixture, QStringLiteral("A"), 3, 0);
    LinkNode* link = ideas.at(1)->upLink(0);
    link->setLocked(true);
    fixture.select({ link });
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    fixture.view()->turnLinkIntoCurve();
    QCOMPARE(link->lineStyle(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("turn links into curves"));
    fixture.view()->turnLinkIntoPolygon();
    QCOMPARE(link->lineStyle(), 0);
    QCOMPARE(log.count(), 0);
}

void TestMapLinkStructure::reverseDirections_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("expected");
    QTest::newRow("left to right") << 1 << false << 2;
    QTest::newRow("right to left") << 2 << false << 1;
    QTest::newRow("none") << 0 << false << 0;
    QTest::newRow("both ways") << 3 << false << 3;
    QTest::newRow("locked") << 1 << true << 1;
}

void TestMapLinkStructure::reverseDirections()
{
    QFETCH(int, direction);
    QFETCH(bool, locked);
    QFETCH(int, expected);
    ViewFixture fixture;
    const QList<IdeaNode*> ideas = chain(fixture, QStringLiteral("A"), 2, 0);
    LinkNode* link = ideas.at(1)->upLink(0);
    link->setDirection(direction);
    link->setLocked(locked);
    fixture.select({ link });
    fixture.clearHistory();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);
    const QVariantList before = shape(link, ideas);
    fixture.view()->reverseLinkDirection();
    QCOMPARE(link->direction(), expected);
    // The ends stay.
    QCOMPARE(link->fromIdea(), ideas.at(0));
    QCOMPARE(log.count(), 0);
    const QVariantList after = shape(link, ideas);
    for (int round = 0; round < 2; ++round) {
        fixture.stack()->undo();
        QCOMPARE(shape(link, ideas), before);
        fixture.stack()->redo();
        QCOMPARE(shape(link, ideas), after);
    }
}

void TestMapLinkStructure::treeLinkToReference()
{
    ViewFixture fixture;
    QList<IdeaNode*> ideas = chain(fixture, QStringLiteral("A"), 4, 0);
    LinkNode* link = ideas.at(2)->upLink(0);
    fixture.clearHistory();
    fixture.select({ link });
    const QVariantList before = shape(link, ideas);
    fixture.view()->changeLinkToReference();
    QVERIFY(link->isReference());
    QVERIFY(ideas.at(0)->isCentral(0));
    QVERIFY(ideas.at(2)->isCentral(0));
    QCOMPARE(ideas.at(1)->parentIdea(0), ideas.at(0));
    QCOMPARE(ideas.at(3)->parentIdea(0), ideas.at(2));
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("change link into a reference"));
    const QVariantList after = shape(link, ideas);
    fixture.stack()->undo();
    QCOMPARE(shape(link, ideas), before);
    fixture.stack()->redo();
    QCOMPARE(shape(link, ideas), after);
    fixture.stack()->undo();
    QCOMPARE(shape(link, ideas), before);
    fixture.stack()->redo();
    QCOMPARE(shape(link, ideas), after);
}

void TestMapLinkStructure::referenceHangsTheSmallerTree_data()
{
    QTest::addColumn<int>("fromSize");
    QTest::addColumn<int>("toSize");
    QTest::newRow("10 and 3") << 10 << 3;
    QTest::newRow("equal sizes") << 3 << 3;
}

// B's chain hangs under A's (or A's under B's on a tie): its old central
// idea stops being central and the links up to it turn round.
void TestMapLinkStructure::referenceHangsTheSmallerTree()
{
    QFETCH(int, fromSize);
    QFETCH(int, toSize);
    ViewFixture fixture;
    const QList<IdeaNode*> a = chain(fixture, QStringLiteral("A"), fromSize, 0);
    const QList<IdeaNode*> b = chain(fixture, QStringLiteral("B"), toSize, 600);
    IdeaNode* from = a.at(1);
    IdeaNode* to = b.last();
    LinkNode* link = reference(fixture, from, to);
    QVERIFY(link->isReference());
    QVERIFY(a.first()->isCentral(0));
    QVERIFY(b.first()->isCentral(0));
    QCOMPARE(link->fromIdea(), from);
    const QList<IdeaNode*> all = a + b;
    const QVariantList before = shape(link, all);
    fixture.select({ link });

    fixture.view()->changeLinkToLink();
    QVERIFY(shownBoxes().isEmpty());
    QVERIFY(!link->isReference());
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("turn reference into a link"));
    if (toSize < fromSize) {
        QVERIFY(!b.first()->isCentral(0));
        QVERIFY(a.first()->isCentral(0));
        QCOMPARE(link->fromIdea(), from);
        QCOMPARE(to->parentIdea(0), from);
        // B's chain now runs from its old last idea up to its old centre.
        QCOMPARE(b.first()->parentIdea(0), b.at(1));
        QCOMPARE(b.first()->centralIdea(0), a.first());
    } else {
        QVERIFY(!a.first()->isCentral(0));
        QVERIFY(b.first()->isCentral(0));
        QCOMPARE(link->fromIdea(), to);
        QCOMPARE(from->parentIdea(0), to);
        QCOMPARE(a.first()->centralIdea(0), b.first());
    }
    const QVariantList after = shape(link, all);
    for (int round = 0; round < 2; ++round) {
        fixture.stack()->undo();
        // On a tie the link itself is turned to run from the side that
        // stays: undo turns it back.
        QCOMPARE(shape(link, all), before);
        fixture.stack()->redo();
        QCOMPARE(shape(link, all), after);
    }
}

void TestMapLinkStructure::loopsRefusedWithOneBox()
{
    ViewFixture fixture;
    const QList<IdeaNode*> a = chain(fixture, QStringLiteral("A"), 5, 0);
    LinkNode* first = fixture.link(a.at(1), a.at(3));
    LinkNode* second = fixture.link(a.at(2), a.at(4));
    first->setReference(true);
    second->setReference(true);
    LinkNode* tree = a.at(1)->upLink(0);
    QVERIFY(!tree->isReference());
    fixture.clearHistory();
    fixture.select({ first, second, tree });
    const QVariantList before = shape(first, a) + shape(second, a) + shape(tree, a);
    fixture.view()->changeLinkToLink();
    QTRY_COMPARE(shownBoxes().size(), 1);
    QCOMPARE(shownBoxes().first()->windowTitle(), QStringLiteral("Failed to turn reference into link"));
    QCOMPARE(shownBoxes().first()->text(),
             QStringLiteral("Could not turn reference into link because this would result in a loop."));
    QCOMPARE(shape(first, a) + shape(second, a) + shape(tree, a), before);
}

// The side to hang has no central idea: the link keeps its ends and its
// way, and the box is shown once.
void TestMapLinkStructure::sideWithoutCentralKeepsTheLink()
{
    ViewFixture fixture;
    const QList<IdeaNode*> a = chain(fixture, QStringLiteral("A"), 3, 0);
    const QList<IdeaNode*> b = chain(fixture, QStringLiteral("B"), 3, 600);
    LinkNode* link = reference(fixture, b.at(1), a.at(2));
    link->setDirection(1);
    // Equal sizes hang the from-side, B's, whose centre is gone.
    b.first()->setCentral(0, false);
    fixture.clearHistory();
    fixture.select({ link });
    const QList<IdeaNode*> all = a + b;
    const QVariantList before = shape(link, all);
    fixture.view()->changeLinkToLink();
    QTRY_COMPARE(shownBoxes().size(), 1);
    // The ends, the way and the kind; the repair after the command gives
    // the tree without a centre one.
    QCOMPARE(shape(link, all).mid(0, 4), before.mid(0, 4));
}

ORBEL_TEST_MAIN(TestMapLinkStructure)
#include "tst_maplinkstructure.moc"

// Linking ideas: the canvas's linking check as the map's link commands meet
// it, and the canvas look-ups those commands use.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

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

} // namespace

class TestMapLink : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        closeBoxes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Kinds that the kind table refuses are collected, every refused pair
    // named in one warning; kinds it allows pass silently. Free ideas only:
    // the reference rules by parent state have their own table with the
    // canvas's linking rules.
    void kindPairs_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        QTest::newRow("text to reference list") << int(Kind::Text) << QList<int>{ int(Kind::Bib) } << true << QString();
        QTest::newRow("text to image") << int(Kind::Text) << QList<int>{ int(Kind::Image) } << true << QString();
        QTest::newRow("image to list of images")
            << int(Kind::Image) << QList<int>{ int(Kind::LOI) } << true << QString();
        QTest::newRow("hyperlink to table") << int(Kind::Hyperlink) << QList<int>{ int(Kind::Table) } << false
                                            << QStringLiteral("Linking of Hyperlink and Table not allowed.");
        QTest::newRow("table of contents to hyperlink")
            << int(Kind::TOC) << QList<int>{ int(Kind::Hyperlink) } << false
            << QStringLiteral("Linking of Table of Contents and Hyperlink not allowed.");
        QTest::newRow("two refused targets, one allowed")
            << int(Kind::Hyperlink) << QList<int>{ int(Kind::Table), int(Kind::Text), int(Kind::Image) } << false
            << QStringLiteral("Linking of Hyperlink and Table,Hyperlink and Image not allowed.");
    }
    void kindPairs()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, targets);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* fromIdea = fixture.addIdea(QStringLiteral("from"), Vec2D(0, 0), from);
        QList<CanvasIdeaNode*> targetItems;
        double x = 300;
        for (int kind : std::as_const(targets)) {
            targetItems.append(fixture.itemOf(fixture.addIdea(QStringLiteral("to"), Vec2D(x, 0), kind)));
            x += 300;
        }
        QSignalSpy logged(canvas, &Canvas::logMessage);
        QCOMPARE(canvas->canLinkIdeas(fixture.itemOf(fromIdea), targetItems), allowed);
        const QList<QMessageBox*> boxes = shownBoxes();
        if (message.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QCOMPARE(logged.count(), 0);
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Failed to Link Ideas"));
        QCOMPARE(boxes.first()->text(), message);
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged.first().at(0).toInt(), 2048);
        QCOMPARE(logged.first().at(1).toString(), message);
    }

    // A locked target or start refuses without a word, before the kinds.
    void lockedRefusesSilently()
    {
        CanvasFixture fixture;
        IdeaNode* from = fixture.addIdea(QStringLiteral("from"), Vec2D(0, 0), Kind::Hyperlink);
        IdeaNode* to = fixture.addIdea(QStringLiteral("to"), Vec2D(300, 0), Kind::Table);
        to->setLocked(true);
        QSignalSpy logged(fixture.canvas(), &Canvas::logMessage);
        QVERIFY(!fixture.canvas()->canLinkIdeas(fixture.itemOf(from), { fixture.itemOf(to) }));
        QVERIFY(shownBoxes().isEmpty());
        QCOMPARE(logged.count(), 0);
        QVERIFY(!fixture.canvas()->canLinkIdeas(nullptr, { fixture.itemOf(to) }));
    }

    // The look-ups the link commands use: items by node, the stuck-idea
    // list without duplicates, no animation while idle.
    void lookups()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        LinkNode* link = fixture.link(a, b);
        QCOMPARE(canvas->findCanvasIdea(a->id()), fixture.itemOf(a));
        QCOMPARE(canvas->canvasLinkForNode(link), fixture.itemOf(link));
        QVERIFY(!canvas->findCanvasIdea(QUuid::createUuid()));
        QVERIFY(!canvas->isAnimating());

        canvas->clearStickyIdeaIds();
        canvas->rememberStuckIdea(a->id());
        canvas->rememberStuckIdea(b->id());
        canvas->rememberStuckIdea(a->id());
        canvas->rememberStuckIdea(QUuid());
        QCOMPARE(canvas->stickyIdeaIds(), QList<QUuid>({ a->id(), b->id() }));
    }
};

ORBEL_TEST_MAIN(TestMapLink)

#include "tst_maplink.moc"

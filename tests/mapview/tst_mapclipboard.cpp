// The map view's copy, cut and delete: the clipboard forms, the map picture,
// cutting an idea out of its tree with its children handed to the parent,
// and the locks and read-only maps they respect.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The heading level of every block of the HTML as a reader takes it.
QList<int> headingLevels(const QString& html, QStringList* texts)
{
    QTextDocument document;
    document.setHtml(html);
    QList<int> levels;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        levels.append(block.blockFormat().headingLevel());
        texts->append(block.text());
    }
    return levels;
}

// Root above Middle above the two children; the links to the children have
// looks of their own.
struct Tree
{
    IdeaNode* root = nullptr;
    IdeaNode* middle = nullptr;
    IdeaNode* first = nullptr;
    IdeaNode* second = nullptr;
    LinkNode* toMiddle = nullptr;
    LinkNode* toFirst = nullptr;
    LinkNode* toSecond = nullptr;

    explicit Tree(ViewFixture& fixture)
    {
        root = fixture.addIdea(QStringLiteral("Root"), Vec2D(0, 0));
        middle = fixture.addIdea(QStringLiteral("Middle"), Vec2D(0, 200));
        first = fixture.addIdea(QStringLiteral("First"), Vec2D(-150, 400));
        second = fixture.addIdea(QStringLiteral("Second"), Vec2D(150, 400));
        toMiddle = fixture.link(root, middle);
        toFirst = fixture.link(middle, first);
        toSecond = fixture.link(middle, second);
        toFirst->setPenStyle(Qt::DashLine);
        toFirst->setLineColor(Qt::red);
        toFirst->setLineWidth(7);
        toSecond->setPenStyle(Qt::DotLine);
        toSecond->setLineColor(Qt::blue);
        toSecond->setLineWidth(3);
        fixture.clearHistory();
    }
};

IdeaNode* parentOf(IdeaNode* idea)
{
    LinkNode* up = idea->isCentral(0) ? nullptr : idea->upLink(0);
    return up ? up->fromIdea() : nullptr;
}

} // namespace

class TestMapClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        QApplication::clipboard()->clear();
        Orbel::Util::Singleton::destroyAll();
    }

    // Copy writes each selected idea's title as a line of text and as an
    // escaped HTML heading of its level, in selection order; links are not
    // copied.
    void copyTitles()
    {
        ViewFixture fixture;
        IdeaNode* central = fixture.addIdea(QStringLiteral("A & B"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("<b>C</b>"), Vec2D(0, 200));
        LinkNode* link = fixture.link(central, child);
        fixture.select({ central, link, child });
        fixture.clearHistory();
        fixture.view()->editCopy();

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("A & B\n<b>C</b>\n"));
        QVERIFY2(data->html().contains(QStringLiteral("<h1>A &amp; B</h1>")), qPrintable(data->html()));
        QStringList texts;
        QCOMPARE(headingLevels(data->html(), &texts), QList<int>({ 1, 2 }));
        QCOMPARE(texts, QStringList({ QStringLiteral("A & B"), QStringLiteral("<b>C</b>") }));
        // Copying opens no step.
        QVERIFY(!fixture.stack()->canUndo());
    }

    void copyOnlyLinksCopiesNothing()
    {
        ViewFixture fixture;
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(0, 200));
        fixture.select({ fixture.link(a, b) });
        QApplication::clipboard()->setText(QStringLiteral("before"));
        fixture.view()->editCopy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // With nothing selected the map goes on the clipboard as a picture, at
    // most 8192 pixels a side; a map that gives no picture says so.
    void copyMapPicture_data()
    {
        QTest::addColumn<QRectF>("scene");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("as it is") << QRectF(-400, -300, 800, 600) << QSize(800, 600);
        QTest::newRow("far-away idea") << QRectF(0, 0, 100000, 20000) << QSize(8192, 1638);
        QTest::newRow("no area") << QRectF(0, 0, 0.5, 0.5) << QSize();
    }
    void copyMapPicture()
    {
        QFETCH(QRectF, scene);
        QFETCH(QSize, expected);
        ViewFixture fixture;
        fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        fixture.layers()->clearSelection();
        fixture.canvas()->setSceneRect(scene);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy logged(fixture.view(), &MindmapViewImpl::logMessage);
        fixture.view()->editCopy();
        if (expected.isValid()) {
            QCOMPARE(QApplication::clipboard()->pixmap().size(), expected);
            QCOMPARE(logged.count(), 0);
            return;
        }
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged.first().at(1).toString(), QStringLiteral("Failed to copy map as image"));
    }

    // Deleting a middle idea hands its children to its parent with their
    // links' looks, in one step; undo brings back the ideas, links, looks
    // and ids.
    void deleteMiddleIdea()
    {
        ViewFixture fixture;
        Tree tree(fixture);
        const QUuid firstLinkId = tree.toFirst->id();
        fixture.select({ tree.middle });
        fixture.view()->editDelete();

        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("Delete items"));
        QCOMPARE(parentOf(tree.first), tree.root);
        QCOMPARE(parentOf(tree.second), tree.root);
        QVERIFY(tree.middle->isCentral(0));
        QCOMPARE(tree.middle->neighbourCount(0), 0);
        const LinkNode* newFirst = tree.first->upLink(0);
        QVERIFY(newFirst);
        QCOMPARE(newFirst->penStyle(), Qt::DashLine);
        QCOMPARE(newFirst->lineColor(), QColor(Qt::red));
        QCOMPARE(newFirst->lineWidth(), 7);
        QCOMPARE(tree.second->upLink(0)->penStyle(), Qt::DotLine);
        QCOMPARE(tree.second->upLink(0)->lineWidth(), 3);
        // The parent's children are numbered again, each once.
        QCOMPARE(QSet<int>({ tree.first->priority(0), tree.second->priority(0) }), QSet<int>({ 1, 2 }));

        fixture.stack()->undo();
        QCOMPARE(parentOf(tree.middle), tree.root);
        QCOMPARE(parentOf(tree.first), tree.middle);
        QCOMPARE(parentOf(tree.second), tree.middle);
        QCOMPARE(tree.first->upLink(0)->id(), firstLinkId);
        QCOMPARE(tree.first->upLink(0)->penStyle(), Qt::DashLine);
        QCOMPARE(tree.first->upLink(0)->lineColor(), QColor(Qt::red));
        fixture.stack()->redo();
        QCOMPARE(parentOf(tree.first), tree.root);
    }

    // A leaf is first detached and stays as a lone central idea; the next
    // delete removes it.
    void deleteLeafThenLoneIdea()
    {
        ViewFixture fixture;
        Tree tree(fixture);
        const QUuid id = tree.first->id();
        fixture.select({ tree.first });
        fixture.view()->editDelete();
        QVERIFY(tree.first->isCentral(0));
        QCOMPARE(tree.first->neighbourCount(0), 0);
        QVERIFY(tree.first->isSelected());
        fixture.view()->editDelete();
        Orbel::Test::flushDeletes();
        QVERIFY(!fixture.layers()->childById(id));
        QCOMPARE(fixture.stack()->count(), 2);
    }

    // A locked idea is named and left as it is.
    void deleteLockedIdea()
    {
        ViewFixture fixture;
        Tree tree(fixture);
        tree.middle->setLocked(true);
        fixture.clearHistory();
        fixture.select({ tree.middle, tree.second });
        QSignalSpy logged(fixture.view(), &MindmapViewImpl::logMessage);
        fixture.view()->editDelete();
        QCOMPARE(parentOf(tree.middle), tree.root);
        QCOMPARE(parentOf(tree.first), tree.middle);
        // The unlocked one is cut out all the same.
        QVERIFY(tree.second->isCentral(0));
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged.first().at(0).toInt(), 2048);
        QCOMPARE(logged.first().at(1).toString(),
                 QStringLiteral("Could not commit delete for Middle because the idea is locked"));
    }

    // A collapsed branch below a selected idea keeps the whole delete off.
    void deleteRefusedOverCollapsedBranch()
    {
        ViewFixture fixture;
        Tree tree(fixture);
        tree.first->setCollapsed(0, true);
        fixture.clearHistory();
        fixture.select({ tree.root });
        fixture.view()->editDelete();
        QCOMPARE(parentOf(tree.middle), tree.root);
        QVERIFY(!fixture.stack()->canUndo());
    }

    // Cut copies the titles and removes the items in one step, the idea
    // with every link of it on a map of one layer, also once more after an
    // undo brought them back; on a read-only map it only copies, and delete
    // does nothing.
    void cut_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("editable") << false;
        QTest::newRow("read-only") << true;
    }
    void cut()
    {
        QFETCH(bool, readOnly);
        ViewFixture fixture;
        Tree tree(fixture);
        QCOMPARE(fixture.layers()->layerCount(), 1);
        const QUuid id = tree.middle->id();
        const QList<QUuid> links{ tree.toMiddle->id(), tree.toFirst->id(), tree.toSecond->id() };
        fixture.select({ tree.middle });
        fixture.view()->setReadOnly(readOnly);
        if (readOnly) {
            fixture.view()->editDelete();
            QVERIFY(!fixture.stack()->canUndo());
        }
        fixture.view()->editCut();

        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("Middle\n"));
        QVERIFY(data->html().contains(QStringLiteral(">Middle</h2>")));
        if (readOnly) {
            QVERIFY(fixture.layers()->childById(id));
            QVERIFY(!fixture.stack()->canUndo());
            return;
        }
        QVERIFY(!fixture.layers()->childById(id));
        for (const QUuid& link : links)
            QVERIFY(!fixture.layers()->childById(link));
        // The children stay, without their parent.
        QVERIFY(fixture.layers()->childById(tree.first->id()));
        QCOMPARE(parentOf(tree.first), nullptr);
        QCOMPARE(parentOf(tree.second), nullptr);
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("cut items"));
        fixture.stack()->undo();
        QVERIFY(fixture.layers()->childById(id));
        for (const QUuid& link : links)
            QVERIFY(fixture.layers()->childById(link));
        IdeaNode* first = ideaNodeCast(fixture.layers()->childById(tree.first->id()));
        QVERIFY(first);
        QCOMPARE(first->neighbourCount(0), 1);
        // The idea came back with its links, which end on it again.
        QVERIFY(parentOf(first));
        QCOMPARE(parentOf(first)->id(), id);

        // The idea the undo made again is cut as the first one was.
        IdeaNode* again = ideaNodeCast(fixture.layers()->childById(id));
        QVERIFY(again);
        fixture.select({ again });
        fixture.view()->editCut();
        QVERIFY(!fixture.layers()->childById(id));
        for (const QUuid& link : links)
            QVERIFY(!fixture.layers()->childById(link));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("cut items"));
    }

    // Select all takes every idea and link, also on a read-only map, and
    // tells of the change once.
    void selectAll()
    {
        ViewFixture fixture;
        Tree tree(fixture);
        fixture.layers()->clearSelection();
        fixture.view()->setReadOnly(true);
        QSignalSpy changed(fixture.view(), &MindmapViewImpl::selectionChanged);
        fixture.view()->editSelectAll();
        QCOMPARE(fixture.layers()->selectionCount(), 7);
        QCOMPARE(changed.count(), 1);
        QVERIFY(fixture.view()->hasSelection());
        fixture.view()->editUnselectAll();
        QCOMPARE(fixture.layers()->selectionCount(), 0);
        QVERIFY(!fixture.stack()->canUndo());
    }
};

ORBEL_TEST_MAIN(TestMapClipboard)

#include "tst_mapclipboard.moc"

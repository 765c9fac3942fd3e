// A link's title on the canvas: the title item its link makes, shows, hides
// and places, and typing the title in place over it.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvaslinktitleedit.h"
#include "mapview/items/canvaslinktitletextedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasLinkTitle;
using Orbel::MMView::CanvasLinkTitleEdit;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

class TestLinkTitle : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    IdeaNode* m_from = nullptr;
    IdeaNode* m_to = nullptr;
    QUuid m_linkId;

    // Found by id: hiding an end idea and its undo make the link anew.
    LinkNode* link() const
    {
        return Orbel::Document::linkNodeCast(m_fixture->layers()->findDescendantById(m_linkId));
    }

    Canvas* canvas() const { return m_fixture->canvas(); }
    CanvasLinkNode* linkItem() const { return canvas()->canvasLinkForNode(link()); }
    CanvasLinkTitle* title() const { return linkItem() ? linkItem()->titleItem() : nullptr; }
    CanvasLinkTitleEdit* editor() const { return qobject_cast<CanvasLinkTitleEdit*>(linkItem()->titleEdit()); }
    int steps() const { return m_fixture->stack()->count(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_fixture->viewport(), Qt::Key(key), modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(m_fixture->viewport(), text); }
    bool titleSeen() const { return title() && title()->isVisible(); }

    // The open editor has the focus, the cursor at the end of the title.
    bool editorReady()
    {
        if (!QTest::qWaitFor([this] { return linkItem()->isTitleEditOpen(); }, 2000))
            return false;
        CanvasLinkTitleEdit* open = editor();
        auto ready = [&] {
            const QTextCursor cursor = open->textEdit()->textCursor();
            return open->hasFocus() && open->textEdit()->hasFocus()
                && cursor.position() == open->textEdit()->document()->characterCount() - 1;
        };
        return QTest::qWaitFor(ready, 2000);
    }

    // A double click on the title, or on the link beside it.
    bool openByDoubleClick(bool onTitle)
    {
        QPointF at = linkItem()->titlePoint();
        if (!onTitle) {
            // Along the link, clear of the title.
            const QPointF from = linkItem()->fromEnd();
            at = from + (at - from) * 0.3;
        }
        m_fixture->doubleClick(m_fixture->viewPoint(at));
        return editorReady();
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        m_fixture->view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->view()));
        m_from = m_fixture->addIdea(QStringLiteral("From"), Vec2D(-200, 0));
        m_to = m_fixture->addIdea(QStringLiteral("To"), Vec2D(200, 0));
        m_from->setSubtreeLayout(0, Enums::Star, false);
        LinkNode* made = m_fixture->link(m_from, m_to);
        QVERIFY(made);
        m_linkId = made->id();
        QVERIFY(linkItem());
        link()->setTitle(QStringLiteral("Old road"));
        m_fixture->centreOn(QPointF(0, 0));
        m_fixture->clearHistory();
    }
    void cleanup()
    {
        m_from = m_to = nullptr;
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // A titled link shows its title centred on the middle of the link, in
    // the scene on its own and above the link; an untitled link makes no
    // title item at all.
    void titleShownAndPlaced()
    {
        QVERIFY(titleSeen());
        CanvasLinkTitle* shown = title();
        QVERIFY(!shown->parentItem());
        QCOMPARE(shown->scene(), canvas());
        QCOMPARE(shown->toPlainText(), QStringLiteral("Old road"));
        QVERIFY(shown->zValue() > linkItem()->zValue());
        const QPointF middle = (linkItem()->fromEnd() + linkItem()->toEnd()) / 2;
        QVERIFY(QLineF(QPointF(linkItem()->titlePoint()), middle).length() <= 1.0);
        const QPointF centre = shown->mapToScene(shown->boundingRect().center());
        QVERIFY2(QLineF(centre, middle).length() <= 1.5,
                 qPrintable(QStringLiteral("title centre %1,%2").arg(centre.x()).arg(centre.y())));

        // The title follows its link when an end moves.
        m_to->moveTo(0, Vec2D(200, 300), false, false, false);
        QTRY_VERIFY(QLineF(shown->mapToScene(shown->boundingRect().center()),
                           (linkItem()->fromEnd() + linkItem()->toEnd()) / 2)
                        .length()
                    <= 1.5);

        IdeaNode* third = m_fixture->addIdea(QStringLiteral("Third"), Vec2D(0, -300));
        LinkNode* untitled = m_fixture->link(m_from, third);
        QVERIFY(canvas()->canvasLinkForNode(untitled));
        QVERIFY(!canvas()->canvasLinkForNode(untitled)->titleItem());
    }

    // Markup in a title is shown as typed and loads nothing.
    void titleIsPlainText()
    {
        const QString typed = QStringLiteral("<b>a</b> & <img src=\"file:///etc/passwd\">");
        link()->setTitle(typed);
        QCOMPARE(title()->toPlainText(), typed);
        QVERIFY(!title()->toHtml().contains(QStringLiteral("<img")));
    }

    // The title goes when it has nothing to show or its link is not shown,
    // and comes back when undone.
    void titleHidden_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("empty title") << 0;
        QTest::newRow("hidden location") << 1;
        QTest::newRow("collapsed link") << 2;
    }
    void titleHidden()
    {
        QFETCH(int, change);
        QVERIFY(titleSeen());
        switch (change) {
        case 0:
            link()->setTitle(QString());
            break;
        case 1:
            link()->setTitleLocation(Enums::LinkTitleHidden);
            break;
        default:
            m_from->setCollapsed(0, true);
            break;
        }
        QTRY_VERIFY(!titleSeen());
        m_fixture->stack()->undo();
        QTRY_VERIFY(titleSeen());
        QCOMPARE(title()->toPlainText(), QStringLiteral("Old road"));
    }

    // A title on another layer than the one shown is not seen.
    void titleOfAnotherLayer()
    {
        m_fixture->layers()->addLayer(0, true, false);
        canvas()->CanvasStateRoot::setCurrentLayer(1);
        QTRY_VERIFY(!titleSeen());
        canvas()->CanvasStateRoot::setCurrentLayer(0);
        QTRY_VERIFY(titleSeen());
    }

    // The title takes the link's own title colours.
    void titleColours()
    {
        link()->setTextColor(QColor(Qt::darkGreen));
        link()->setFillColor(QColor(Qt::yellow));
        link()->setTitleTextColorAlgorithm(Enums::LinkTitleTextNone);
        link()->setTitleFillColorAlgorithm(Enums::LinkTitleFillNone);
        QCOMPARE(title()->defaultTextColor(), QColor(Qt::darkGreen));
        QCOMPARE(title()->fillBrush().color(), QColor(Qt::yellow));
        link()->setTitleTextColorAlgorithm(Enums::LinkTitleTextOppositeFillColor);
        QCOMPARE(title()->defaultTextColor(), QColor(0, 0, 255));
    }

    // Opened by a double click on the link or on its title, the editor sits
    // over the title at the canvas zoom, which hides meanwhile; typing and
    // Return make one undo step through the link's title, and the title
    // shows the new text.
    void typeTitleInPlace_data()
    {
        QTest::addColumn<bool>("onTitle");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scale");
        QTest::newRow("title, 100 %") << true << 1.0 << 1.0;
        QTest::newRow("link, 100 %") << false << 1.0 << 1.0;
        QTest::newRow("title, 50 %") << true << 0.5 << 2.0;
        QTest::newRow("link, 200 %") << false << 2.0 << 1.0;
    }
    void typeTitleInPlace()
    {
        QFETCH(bool, onTitle);
        QFETCH(double, zoom);
        QFETCH(double, scale);
        canvas()->CanvasStateRoot::setZoom(zoom);
        m_fixture->centreOn(QPointF(0, 0));
        if (onTitle) {
            // The first click of the double click selects the link.
            QVERIFY(titleSeen());
        }
        QVERIFY(openByDoubleClick(onTitle));
        CanvasLinkTitleEdit* open = editor();
        QCOMPARE(open->parentItem(), linkItem());
        QCOMPARE(open->text(), QStringLiteral("Old road"));
        QVERIFY(link()->isSelected());
        QVERIFY(!titleSeen());
        QTRY_COMPARE(open->scale(), scale);
        const QPointF centre = open->mapToScene(open->boundingRect().center());
        QVERIFY2(QLineF(centre, QPointF(linkItem()->titlePoint())).length() <= 2.0,
                 qPrintable(QStringLiteral("editor centre %1,%2").arg(centre.x()).arg(centre.y())));

        const int before = steps();
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("New  road "));
        QCOMPARE(link()->title(), QStringLiteral("Old road"));
        key(Qt::Key_Return);
        QVERIFY(!linkItem()->isTitleEditOpen());
        QCOMPARE(link()->title(), QStringLiteral("New  road "));
        QCOMPARE(steps(), before + 1);
        QVERIFY(titleSeen());
        QCOMPARE(title()->toPlainText(), QStringLiteral("New  road "));
        // Back at its place among the items, the title just above its link.
        QVERIFY(linkItem()->zValue() < CanvasIdeaNode::MaxZ);
        QVERIFY(title()->zValue() > linkItem()->zValue() && title()->zValue() < linkItem()->zValue() + 1);
        QTRY_COMPARE(open->scale(), 1.0);

        m_fixture->stack()->undo();
        QCOMPARE(link()->title(), QStringLiteral("Old road"));
        QCOMPARE(title()->toPlainText(), QStringLiteral("Old road"));
        m_fixture->stack()->redo();
        QCOMPARE(link()->title(), QStringLiteral("New  road "));
        QCOMPARE(title()->toPlainText(), QStringLiteral("New  road "));
    }

    // Return on a selected link opens its editor too; the Return that
    // commits is spent and opens nothing again.
    void returnOpensTheSelectedLink()
    {
        link()->setSelected(true, true);
        key(Qt::Key_Return);
        QVERIFY(editorReady());
        type(QStringLiteral(" way"));
        key(Qt::Key_Return);
        QCOMPARE(link()->title(), QStringLiteral("Old road way"));
        QVERIFY(!linkItem()->isTitleEditOpen());
        key(Qt::Key_Return);
        QVERIFY(editorReady());
    }

    // Escape drops what was typed: nothing changes, the title is back.
    void escapeCancels()
    {
        QVERIFY(openByDoubleClick(true));
        const int before = steps();
        type(QStringLiteral("Typed"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!linkItem()->isTitleEditOpen());
        QCOMPARE(link()->title(), QStringLiteral("Old road"));
        QCOMPARE(steps(), before);
        QVERIFY(titleSeen());
        QCOMPARE(title()->toPlainText(), QStringLiteral("Old road"));
    }

    // Focus leaving the open editor takes its title once; the canvas's
    // next Return acts as usual.
    void tabCommits()
    {
        QVERIFY(openByDoubleClick(false));
        const int before = steps();
        type(QStringLiteral("!"));
        key(Qt::Key_Tab);
        QVERIFY(!linkItem()->isTitleEditOpen());
        QCOMPARE(link()->title(), QStringLiteral("Old road!"));
        QCOMPARE(steps(), before + 1);
        QVERIFY(!canvas()->returnClosedTitleEdit());
        link()->setSelected(true, true);
        key(Qt::Key_Return);
        QVERIFY(editorReady());
    }

    // Typing the first title of an untitled link makes its title item; an
    // emptied title takes it away again.
    void firstAndEmptiedTitle()
    {
        link()->setTitle(QString());
        m_fixture->clearHistory();
        QVERIFY(!titleSeen());
        QVERIFY(openByDoubleClick(false));
        type(QStringLiteral("Named"));
        key(Qt::Key_Return);
        QCOMPARE(link()->title(), QStringLiteral("Named"));
        QVERIFY(titleSeen());
        QVERIFY(openByDoubleClick(true));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        key(Qt::Key_Return);
        QCOMPARE(link()->title(), QString());
        QVERIFY(!titleSeen());
        QCOMPARE(steps(), 2);
    }

    // A pasted text enters as plain text; markup neither loads nor stays.
    void pasteIsPlainText()
    {
        QVERIFY(openByDoubleClick(true));
        key(Qt::Key_A, Qt::ControlModifier);
        auto* data = new QMimeData;
        data->setHtml(QStringLiteral("<b>Bold</b> <img src=\"file:///etc/passwd\">way"));
        QApplication::clipboard()->setMimeData(data);
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_Return);
        QCOMPARE(link()->title(), QStringLiteral("Bold way"));
    }

    // No editor opens for a locked link, the tree links of a chain or a
    // read-only canvas; the link stays as it was.
    void notOpened_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("locked") << 0;
        QTest::newRow("chain") << 1;
        QTest::newRow("circular chain") << 2;
        QTest::newRow("read-only") << 3;
    }
    void notOpened()
    {
        QFETCH(int, reason);
        switch (reason) {
        case 0:
            link()->setLocked(true);
            break;
        case 1:
            m_from->setSubtreeLayout(0, Enums::ChainLeft, false);
            break;
        case 2:
            m_from->setSubtreeLayout(0, Enums::CircularChainClockwise, false);
            break;
        default:
            canvas()->setReadOnly(true);
            break;
        }
        m_fixture->centreOn(QPointF(0, 0));
        const QPointF from = linkItem()->fromEnd();
        const QPointF at = from + (QPointF(linkItem()->toEnd()) - from) * 0.3;
        m_fixture->doubleClick(m_fixture->viewPoint(at));
        // Opening is immediate; only the focus follows later.
        QVERIFY(!linkItem()->isTitleEditOpen());
        QCOMPARE(link()->title(), QStringLiteral("Old road"));
    }

    // A link removed from the map takes its title with it; undone, the new
    // item shows it again.
    void removedLinkTakesItsTitle()
    {
        QPointer<CanvasLinkTitle> shown = title();
        QVERIFY(shown);
        canvas()->deleteNode(link());
        QVERIFY(!shown || !shown->isVisible());
        Orbel::Test::flushDeletes();
        QVERIFY(shown.isNull());
        m_fixture->stack()->undo();
        QVERIFY(link() && linkItem());
        QTRY_VERIFY(titleSeen());
        QCOMPARE(title()->toPlainText(), QStringLiteral("Old road"));
    }
};

ORBEL_TEST_MAIN(TestLinkTitle)
#include "tst_linktitle.moc"

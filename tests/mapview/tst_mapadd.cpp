// Adding ideas on the map: the canvas's routines that turn references, an
// address, a picture and an animation into ideas, and the picture drop.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/linknode.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapeimage.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QGraphicsView>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <cmath>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::CanvasFixture;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

// Every idea under the map node, in child order.
QList<IdeaNode*> ideasOf(LayeredNode* map)
{
    // The cast drops child nodes that are not ideas, so counts taken from this list concern ideas
    // alone. The list keeps child order, and the tests lean on that: insertReferences reads its
    // two ideas by index, and insertIntoLinks takes the last entry as the newly made one.
    QList<IdeaNode*> ideas;
    for (Orbel::Document::NodeVectorIterator it = map->childIterator(); !it.atEnd(); it.next(1)) {
        if (IdeaNode* idea = ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    return ideas;
}

// Makes a plain picture of exactly the asked size. The tests look at its size and texts, so one
// colour is enough.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage built from a size holds uninitialised pixels, so the fill is what gives it defined
    // content.
    image.fill(Qt::darkGreen);
    return image;
}

// Reads the size of the picture that ended up in the idea's shape, which may be smaller than the
// one passed in. For an idea whose shape is missing or is no picture the cast gives null and the
// invalid size (-1, -1) comes back, so a comparison fails with a readable value instead of a
// crash.
QSize shapePictureSize(const IdeaNode* idea)
{
    const auto* shape = qobject_cast<const Orbel::ShapeLib::ShapeImage*>(idea->shape());
    return shape ? shape->image().size() : QSize();
}

// A one-pixel GIF.
QByteArray tinyGif()
{
    // The elements are unsigned because a value such as 0xff does not fit a signed char inside a
    // braced initialiser.
    static const unsigned char bytes[] = { 'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                           0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00,
                                           0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                           0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };
    // The length is passed explicitly because the table holds zero bytes; built from the pointer
    // alone, the array would end at the first of them. The constructor copies the bytes, so
    // callers may keep or change their array freely.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

} // namespace

using Command = void (MindmapViewImpl::*)();
// The data table of addAtContextPoint stores these member pointers in a column and fetches them
// back, which goes through Qt's metatype system.
Q_DECLARE_METATYPE(Command)

class TestMapAdd : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and, for a test with a data table, before each
    // row. The services therefore exist before the function body builds its fixture.
    void init() { Orbel::Test::makeCanvasServices(); }
    // Runs after the test function has returned. The fixtures are locals of those functions, so
    // they are already gone when the singletons are destroyed; a fixture kept as a member would
    // outlive the services it uses.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // Each reference becomes a central reference idea titled with its tag,
    // one step each; the last one ends selected.
    void insertReferences()
    {
        CanvasFixture fixture;
        // The step counts below must cover the tested call alone, so whatever the fixture recorded
        // while it was set up is dropped first.
        fixture.clearHistory();
        // Built with a size, the list already holds two default references, which makes the
        // indexed writes below valid.
        QList<Orbel::BibRefLib::BibRefStruct> references(2);
        references[0].setFieldFromString(Orbel::BibRefLib::BibUtils::FieldTag, QStringLiteral("Lind98"), true);
        references[1].setFieldFromString(Orbel::BibRefLib::BibUtils::FieldTag, QStringLiteral("Ward02"), true);
        // Both references go to the same point in a single call, yet the checks below expect two
        // separate undo steps from it.
        fixture.canvas()->insertReferencesAt(references, QPointF(100, 100));

        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 2);
        QCOMPARE(ideas.at(0)->title(), QStringLiteral("Lind98"));
        QCOMPARE(ideas.at(1)->title(), QStringLiteral("Ward02"));
        for (const IdeaNode* idea : ideas) {
            // The kind is stored as a plain int, and QCOMPARE wants the same type on both sides,
            // hence the cast of the enum value.
            QCOMPARE(idea->ideaType(), int(Kind::BibRef));
            QVERIFY(idea->isCentral(0));
        }
        // Compares the whole stored reference, not just the tag that gave the title, so a field
        // lost on the way would show.
        QCOMPARE(ideas.at(1)->bibRef(), references.at(1));
        // The first idea must have lost its selection when the second was added; a selection that
        // merely grew would pass the next check but fail this one.
        QVERIFY(!ideas.at(0)->isSelected());
        QVERIFY(ideas.at(1)->isSelected());
        QCOMPARE(fixture.stack()->count(), 2);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add references"));
        // One undo takes back the second reference alone. The idea count goes from 2 to 1, which
        // would be 0 if both additions had shared a step.
        fixture.stack()->undo();
        QCOMPARE(ideasOf(fixture.layers()).size(), 1);
    }

    void insertHyperlink_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // An empty title asks the canvas to derive one. The path ends in a file name here, so that
        // name alone becomes the title.
        QTest::newRow("file name") << QUrl(QStringLiteral("https://example.org/docs/page.html")) << QString()
                                   << QStringLiteral("page.html");
        // The path ends in a slash and offers no file name. The title then falls back to host and
        // path without the scheme.
        QTest::newRow("no file name") << QUrl(QStringLiteral("https://example.org/docs/")) << QString()
                                      << QStringLiteral("example.org/docs/");
        // The title is meant for reading, so the escaped blank %20 is expected as a real blank in
        // it.
        QTest::newRow("decoded") << QUrl(QStringLiteral("https://example.org/a/my%20page.html")) << QString()
                                 << QStringLiteral("my page.html");
        // The URL is the one of the first row, where it gave "page.html". A title handed in wins
        // over the derived one.
        QTest::newRow("given title") << QUrl(QStringLiteral("https://example.org/docs/page.html"))
                                     << QStringLiteral("Docs") << QStringLiteral("Docs");
    }
    void insertHyperlink()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        CanvasFixture fixture;
        fixture.clearHistory();
        // The null image stands for a link without a picture.
        IdeaNode* idea = fixture.canvas()->insertHyperlinkAt(url, QPointF(50, 60), title, QImage());
        QVERIFY(idea);
        QCOMPARE(idea->title(), expected);
        // The address is kept as given even where the title was derived and decoded from it, so
        // the idea still opens the original target.
        QCOMPARE(idea->url(), url);
        QCOMPARE(idea->ideaType(), int(Kind::Hyperlink));
        QVERIFY(idea->isCentral(0));
        QVERIFY(idea->isSelected());
        // Creating the idea and giving it title, address and selection must be undone together,
        // hence a single step.
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add hyperlink"));
    }

    // A big picture becomes a text idea whose picture shape is held to the
    // icon size; the title comes from the argument, the picture's "Title"
    // text, or "image".
    void insertImage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("titleText");
        QTest::addColumn<QString>("expected");
        // The three rows walk down the order of precedence: a title argument first, then the text
        // stored in the picture, then the fixed word "image".
        QTest::newRow("untitled") << QString() << QString() << QStringLiteral("image");
        QTest::newRow("title text") << QString() << QStringLiteral("Harbour") << QStringLiteral("Harbour");
        // Both sources are filled here, which shows that the argument "Boats" hides the stored
        // "Harbour".
        QTest::newRow("given title") << QStringLiteral("Boats") << QStringLiteral("Harbour") << QStringLiteral("Boats");
    }
    void insertImage()
    {
        QFETCH(QString, title);
        QFETCH(QString, titleText);
        QFETCH(QString, expected);
        CanvasFixture fixture;
        fixture.clearHistory();
        // Far larger than the limit and three times as wide as high, so both the scaling and the
        // kept proportions can be measured.
        QImage image = picture(3000, 1000);
        // The key is set only when the row brings a text, so the untitled row runs with a picture
        // that has no "Title" entry at all.
        if (!titleText.isEmpty())
            image.setText(QStringLiteral("Title"), titleText);
        fixture.canvas()->insertImageAt(image, QPointF(0, 0), 1, title, false, false);

        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        IdeaNode* idea = ideas.first();
        QCOMPARE(idea->title(), expected);
        QCOMPARE(idea->ideaType(), int(Kind::Text));
        const QSize held = shapePictureSize(idea);
        // Scaled into the 512 square of the default icon size, proportions kept.
        QCOMPARE(held.width(), 512);
        // The exact height is 1000 * 512 / 3000 = 170.67. A tolerance of one pixel accepts 170 as
        // well as 171, whichever way the scaler rounds.
        QVERIFY2(std::abs(held.height() - 171) <= 1, qPrintable(QString::number(held.height())));
        QVERIFY(idea->isSelected());
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add image"));
        // The undo must remove the idea together with its picture shape, leaving the map as empty
        // as it was at the start.
        fixture.stack()->undo();
        QVERIFY(ideasOf(fixture.layers()).isEmpty());
    }

    // Snapping places the picture on the grid: (33, 47) on a 20 grid is (40, 40).
    void insertImageSnaps()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        // Distance and snapping are two separate settings, and the insertion below needs both:
        // snapping switched on, and a grid of 20 to snap to.
        canvas->setGridLineDistance(20);
        canvas->setSnapToGrid(true);
        fixture.clearHistory();
        // The two coordinates round in opposite directions: 33 / 20 = 1.65 goes up to 2 and 47 /
        // 20 = 2.35 goes down to 2. Always rounding down would give (20, 40) and always rounding
        // up (40, 60), so only rounding to the nearest line passes.
        canvas->insertImageAt(picture(40, 40), QPointF(33, 47), 1, QString(), false, false);
        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        QCOMPARE(ideas.first()->position(0).x, 40.0);
        QCOMPARE(ideas.first()->position(0).y, 40.0);
    }

    // The first frame of an animation becomes the shape of a text idea.
    void insertMovieAsText()
    {
        CanvasFixture fixture;
        fixture.clearHistory();
        // The last argument chooses the kind of idea: true asks for a text idea with a still
        // picture, while insertMovieAsImageIdea passes false. The empty title leads to the
        // fallback "animation".
        fixture.canvas()->insertMovieAt(tinyGif(), QPointF(0, 0), 1, QString(), true);
        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        QCOMPARE(ideas.first()->title(), QStringLiteral("animation"));
        QCOMPARE(ideas.first()->ideaType(), int(Kind::Text));
        // The frame stays at one by one pixel. The icon size is an upper bound: small pictures are
        // not enlarged to it.
        QCOMPARE(shapePictureSize(ideas.first()), QSize(1, 1));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add movie"));
    }

    // With the animation kind enabled the bytes become an image idea.
    void insertMovieAsImageIdea()
    {
        CanvasFixture fixture;
        fixture.clearHistory();
        // Same bytes and place as in insertMovieAsText; the false at the end and the given title
        // make the difference. The step text stays "add movie" for both kinds.
        fixture.canvas()->insertMovieAt(tinyGif(), QPointF(0, 0), 1, QStringLiteral("Spinner"), false);
        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        QCOMPARE(ideas.first()->title(), QStringLiteral("Spinner"));
        QCOMPARE(ideas.first()->ideaType(), int(Kind::Image));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add movie"));
    }

    // Each kind's command adds one idea of its kind where the context menu
    // was asked for, as one step named for the kind; text-like kinds open
    // the title editor. A read-only map gets nothing.
    void addAtContextPoint_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("titleEditor");
        QTest::addColumn<bool>("readOnly");
        // The step texts are compared letter by letter with what the undo stack reports, so a
        // changed wording in a command has to be changed in its row too.
        QTest::newRow("text") << Command(&MindmapViewImpl::addTextIdeaAtPos) << int(Kind::Text) << QStringLiteral("Add Text Idea")
                              << true << false;
        QTest::newRow("hyperlink") << Command(&MindmapViewImpl::addHyperlinkIdeaAtPos) << int(Kind::Hyperlink)
                                   << QStringLiteral("Add Hyperlink Idea") << false << false;
        QTest::newRow("table of contents") << Command(&MindmapViewImpl::addTOCIdeaAtPos) << int(Kind::TOC)
                                           << QStringLiteral("Add Table of Contents Idea") << true << false;
        QTest::newRow("reference list") << Command(&MindmapViewImpl::addBibIdeaAtPos) << int(Kind::Bib)
                                        << QStringLiteral("Add Bibliographic Idea") << true << false;
        QTest::newRow("reference") << Command(&MindmapViewImpl::addBibRefIdeaAtPos) << int(Kind::BibRef)
                                   << QStringLiteral("Add Bibliographic Refence Idea") << false << false;
        QTest::newRow("table") << Command(&MindmapViewImpl::addTableIdeaAtPos) << int(Kind::Table)
                               << QStringLiteral("Add Table Idea") << false << false;
        QTest::newRow("list of tables") << Command(&MindmapViewImpl::addLOTIdeaAtPos) << int(Kind::LOT)
                                        << QStringLiteral("Add List of Tables Idea") << false << false;
        QTest::newRow("image") << Command(&MindmapViewImpl::addImageIdeaAtPos) << int(Kind::Image)
                               << QStringLiteral("Add Image Idea") << false << false;
        QTest::newRow("list of images") << Command(&MindmapViewImpl::addLOIIdeaAtPos) << int(Kind::LOI)
                                        << QStringLiteral("Add List of Images Idea") << false << false;
        // In the two read-only rows the step and the editor flag are fillers. The test returns
        // before it compares them.
        QTest::newRow("text, read-only") << Command(&MindmapViewImpl::addTextIdeaAtPos) << int(Kind::Text) << QString() << false
                                         << true;
        QTest::newRow("image, read-only") << Command(&MindmapViewImpl::addImageIdeaAtPos) << int(Kind::Image) << QString()
                                          << false << true;
    }
    void addAtContextPoint()
    {
        QFETCH(Command, command);
        QFETCH(int, kind);
        QFETCH(QString, step);
        QFETCH(bool, titleEditor);
        QFETCH(bool, readOnly);
        // This fixture brings a complete map view, which the commands need because they are
        // methods of the view and not of the canvas.
        ViewFixture fixture;
        MindmapViewImpl* view = fixture.view();
        view->setReadOnly(readOnly);
        const QPoint menuAt(320, 180);
        view->setContextMenuPos(menuAt);
        // The menu position is in viewport pixels while ideas live in scene coordinates. The
        // target is worked out before the command runs, so a later change of the view cannot shift
        // the expected place.
        const QPointF scene = view->canvasView()->mapToScene(menuAt);
        // The mouse moves on before the entry is picked: the menu's place holds.
        QTest::mouseMove(fixture.viewport(), QPoint(10, 10));
        (view->*command)();

        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        // A read-only map must stay untouched, and that includes the history: a step that changes
        // nothing would still count as a failure here.
        if (readOnly) {
            QVERIFY(ideas.isEmpty());
            QVERIFY(!fixture.stack()->canUndo());
            return;
        }
        QCOMPARE(ideas.size(), 1);
        IdeaNode* idea = ideas.first();
        QCOMPARE(idea->ideaType(), kind);
        // Two scene units of play are allowed on each axis. On failure the message prints both
        // points, which tells a wrong mapping from a slight offset.
        QVERIFY2(std::abs(idea->position(0).x - scene.x()) <= 2 && std::abs(idea->position(0).y - scene.y()) <= 2,
                 qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                .arg(idea->position(0).x)
                                .arg(idea->position(0).y)
                                .arg(scene.x())
                                .arg(scene.y())));
        QVERIFY(idea->isSelected());
        // The history was not cleared in this test, so the count of 1 also relies on a new
        // ViewFixture starting with an empty undo stack.
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), step);
        // The in-place editors come from the factory their widgets register.
        if (Orbel::MMView::canvasTitleEditFactory())
            QCOMPARE(fixture.canvas()->canvasItemForId(idea)->isTitleEditOpen(), titleEditor);
    }

    // Snapping holds for the context-point commands too.
    void addAtContextPointSnaps()
    {
        ViewFixture fixture;
        fixture.canvas()->setGridLineDistance(20);
        fixture.canvas()->setSnapToGrid(true);
        fixture.clearHistory();
        // The point is chosen off the grid's round numbers; what counts is where it lands after
        // the mapping to the scene.
        fixture.view()->setContextMenuPos(QPoint(333, 247));
        fixture.view()->addTextIdeaAtPos();
        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        // The test does not work out the snapped point, it only asks for a multiple of 20. Qt's
        // comparison of doubles is relative, so against 0.0 it leaves no tolerance: a position of
        // 40.5 has the remainder 0.5 and fails.
        QCOMPARE(std::fmod(ideas.first()->position(0).x, 20.0), 0.0);
        QCOMPARE(std::fmod(ideas.first()->position(0).y, 20.0), 0.0);
    }

    // Two links from one idea take one new idea between, in one step; links
    // from different ideas are refused and nothing changes.
    void insertIntoLinks_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("one start idea") << true;
        QTest::newRow("two start ideas") << false;
    }
    void insertIntoLinks()
    {
        QFETCH(bool, shared);
        ViewFixture fixture;
        IdeaNode* root = fixture.addIdea(QStringLiteral("Root"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-200, 300));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(200, 300));
        // In the shared row this idea stays without any link. It is still part of the idea count,
        // so an insertion there goes from 4 to 5.
        IdeaNode* below = fixture.addIdea(QStringLiteral("Below"), Vec2D(200, 600));
        LinkNode* toLeft = fixture.link(root, left);
        // The shared row selects Root to Left and Root to Right, which start from one idea. The
        // other row selects Right to Below as the second link, so the two start ideas are Root and
        // Right.
        LinkNode* second = shared ? fixture.link(root, right) : fixture.link(right, below);
        // The link from Root to Right exists in both rows. Here it is made without being selected,
        // so Right is still part of Root's tree and the refusal comes from the selected links
        // alone.
        if (!shared)
            fixture.link(root, right);
        // Ideas and links made for the setup could otherwise be undone, and the check that a
        // refused call leaves nothing to undo would fail.
        fixture.clearHistory();
        fixture.select({ toLeft, second });
        fixture.view()->insertIdeaIntoLinks();

        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        if (!shared) {
            QCOMPARE(ideas.size(), 4);
            QVERIFY(!fixture.stack()->canUndo());
            // Besides the idea count, the old link is looked at: a refusal halfway through could
            // have moved Left away from Root already.
            QCOMPARE(left->upLink(0)->fromIdea(), root);
            return;
        }
        QCOMPARE(ideas.size(), 5);
        // Relies on a new idea being appended behind the four existing children of the map node.
        IdeaNode* inserted = ideas.last();
        // These three checks together describe the new shape on layer 0: Root leads to the new
        // idea, and the new idea leads to both Left and Right.
        QCOMPARE(left->upLink(0)->fromIdea(), inserted);
        QCOMPARE(right->upLink(0)->fromIdea(), inserted);
        QCOMPARE(inserted->upLink(0)->fromIdea(), root);
        QVERIFY(inserted->isSelected());
        // Without a registered editor factory no editor can open, so this is checked only where
        // there is one.
        if (Orbel::MMView::canvasTitleEditFactory())
            QVERIFY(fixture.canvas()->canvasItemForId(inserted)->isTitleEditOpen());
        // One new idea, one new link and two changed links make up the edit, and a single undo has
        // to cover the lot.
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("insert new idea into links"));
    }

    // Without a document the routines change nothing and do not crash.
    void insertWithoutDocument()
    {
        // Three null pointers and a null id stand in place of everything a canvas normally works
        // with. The scene lives on the stack and is destroyed at the end of the test, which has to
        // work in this state as well.
        Canvas scene(nullptr, nullptr, nullptr, QUuid());
        Canvas* canvas = &scene;
        canvas->insertImageAt(picture(10, 10), QPointF(0, 0), 1, QString(), false, false);
        canvas->insertMovieAt(tinyGif(), QPointF(0, 0), 1, QString(), false);
        // The list holds one blank reference, because an empty list would give the routine nothing
        // to do and prove little.
        canvas->insertReferencesAt({ Orbel::BibRefLib::BibRefStruct() }, QPointF(0, 0));
        // The routine that returns its idea has to report the failure with a null pointer, so
        // callers must check the result before using it.
        QVERIFY(!canvas->insertHyperlinkAt(QUrl(QStringLiteral("https://example.org/")), QPointF(), QString(),
                                           QImage()));
        QCOMPARE(canvas->ideaItemCount(), 0);
    }

    // A picture dropped on the empty canvas becomes one idea in one step.
    void dropPicture()
    {
        CanvasFixture fixture;
        fixture.view()->show();
        // Until the window is exposed the viewport may not have its final size, and the drop point
        // below is computed from that size.
        QVERIFY(QTest::qWaitForWindowExposed(fixture.view()));
        fixture.clearHistory();
        QByteArray png;
        // The buffer writes straight into the array, so png holds the encoded file as soon as the
        // save is done.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture(64, 32).save(&buffer, "PNG");
        // The drag events keep a bare pointer to this object and do not own it. It has to live
        // until the last of them has been handled.
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png);
        // A graphics view receives its drags on the viewport widget, so the events go there and
        // not to the view itself.
        QWidget* viewport = fixture.view()->viewport();
        const QPoint at(viewport->width() / 2, viewport->height() / 2);
        // Enter, move and drop are sent in the order of a real drag, so the view and its scene
        // pass through the same states as with a mouse.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        // An ignored drop would tell the drag source that nothing was taken over, even if an idea
        // had appeared.
        QVERIFY(dropped.isAccepted());
        const QList<IdeaNode*> ideas = ideasOf(fixture.layers());
        QCOMPARE(ideas.size(), 1);
        // The picture lies within the icon size and went through PNG without loss of size, so it
        // arrives as 64 by 32.
        QCOMPARE(shapePictureSize(ideas.first()), QSize(64, 32));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add image"));
    }
};

ORBEL_TEST_MAIN(TestMapAdd)

#include "tst_mapadd.moc"

// The map's pictures and the material other managers hand it: the bounded
// whole-map image, the printed page read back by poppler, the page
// orientation the map proposes, the HTML image map, clipart choices on the
// selection or at the middle of the map, the new reference idea, and the
// shape choices a chooser is offered.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentprintsettings.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/webexportstyle.h"
#include "shapes/shape.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QImage>
#include <QLineF>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::ShapeLib::Shape;
using Orbel::ShapeLib::ShapesFactory;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// A ten-point star in a 40 by 40 box. It serves as the bytes handed to svgChosen() and as the
// document drawing made by addDocumentDrawing(). The attributes use single quotes so that the C++
// string needs no escapes.
const char* const starSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
                            "<polygon points='20,2 25,15 38,15 28,24 32,38 20,30 8,38 12,24 2,15 15,15' "
                            "fill='gold'/></svg>";

// The scene point at the middle of the view's viewport.
QPointF viewportMiddle(const ViewFixture& fixture)
{
    // The centre is in viewport pixels and mapToScene() applies the scroll and zoom of the moment.
    // Callers must therefore take the point before a step that could move the view.
    const QWidget* viewport = fixture.viewport();
    return fixture.view()->canvasView()->mapToScene(viewport->rect().center());
}

// Takes the idea's map position through the canvas's own mapping, so that the result can be
// measured against viewportMiddle().
QPointF scenePosition(const ViewFixture& fixture, const IdeaNode* idea)
{
    const Vec2D at = idea->position(0);
    return fixture.canvas()->mapTo3D(QPointF(at.x, at.y));
}

// The idea the last step made: the one in the map that was not there before.
IdeaNode* newIdea(const ViewFixture& fixture, const QList<IdeaNode*>& before)
{
    // Compares pointers, so the list must be taken just before the step under test. With several
    // new ideas the first one found is returned, and with none the result is null, which the
    // refusal cases rely on.
    for (IdeaNode* idea : fixture.ideas()) {
        if (!before.contains(idea))
            return idea;
    }
    return nullptr;
}

const Shape* libraryShape(const QString& name)
{
    return Orbel::ShapeLib::shapeByName(name);
}

// A document shape the library does not hold.
Shape* addDocumentDrawing(const ViewFixture& fixture, const QString& name)
{
    // The local drawing is destroyed when this function ends. The caller therefore gets the shape
    // the node holds, not drawing.get(), which would dangle.
    const std::unique_ptr<Shape> drawing(ShapesFactory::createPictureShape(QByteArray(starSvg), name));
    ShapeNode* node = createShapeNode(fixture.view()->resourcesNode(), QString());
    if (!node || !drawing)
        return nullptr;
    node->setShape(drawing.get());
    return node->shape();
}

// Returns what the tool printed, or an empty string when it cannot be started, runs longer than 30
// seconds or exits with a code other than 0. The caller's match on the text then fails, so no
// separate error path is needed.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Each test builds its own ViewFixture as a local, so the fixture is gone before cleanup()
// destroys the singletons it works with. A fixture kept as a member would outlive them.
class TestMapPictures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row too, so rows share no services,
    // library shapes or settings.
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // Pictures of the map.
    void boundedImage_data();
    void boundedImage();
    void boundedImageDrawsAsTheWhole_data();
    void boundedImageDrawsAsTheWhole();
    void exportTextNeedsWebStyle();
    // Printing.
    void printedPage();
    void orientationMemo();
    // Clipart.
    void clipartImageAtMiddle();
    void clipartSvgAtMiddle();
    void clipartShapeOnSelection_data();
    void clipartShapeOnSelection();
    void clipartShapeAtMiddle_data();
    void clipartShapeAtMiddle();
    void clipartRefusedWhileReadOnly();
    // References.
    void referenceIdea();
    // Shape choices.
    void availableShapesOnceAndOrdered();
    void currentShape_data();
    void currentShape();
    void availableShapeById();
    void ideaStylePopup();
};

// --- Pictures of the map ---

void TestMapPictures::boundedImage_data()
{
    // An empty bound stands for the whole map, whose longer side is held to 8192. Otherwise the
    // picture must fit into the bound. Proportions are kept, sizes are cut down to whole pixels
    // and small scenes are not enlarged.
    QTest::addColumn<QSizeF>("scene");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("fractions truncated") << QSizeF(1200.7, 800.2) << QSize() << QSize(1200, 800);
    // The factor is 8192 / 100000, so the height is 50 * 0.08192 = 4.096, cut to 4.
    QTest::newRow("far-away idea") << QSizeF(100000, 50) << QSize() << QSize(8192, 4);
    // Here the height sets the factor: 300 * 8192 / 20000 = 122.88, which is cut to 122 and not
    // rounded to 123.
    QTest::newRow("tall") << QSizeF(300, 20000) << QSize() << QSize(122, 8192);
    QTest::newRow("bound: small scene not enlarged") << QSizeF(800.7, 600.2) << QSize(1024, 768) << QSize(800, 600);
    // Of 1024 / 40200 and 768 / 40200 the smaller factor counts, so both sides come out as 768.
    QTest::newRow("bound: square scene meets its height")
        << QSizeF(40200, 40200) << QSize(1024, 768) << QSize(768, 768);
    // The width sets the factor: 5000 * 1024 / 30000 = 170.67, cut to 170.
    QTest::newRow("bound: wide scene meets its width") << QSizeF(30000, 5000) << QSize(1024, 768) << QSize(1024, 170);
}

void TestMapPictures::boundedImage()
{
    QFETCH(QSizeF, scene);
    QFETCH(QSize, bound);
    QFETCH(QSize, expected);
    ViewFixture fixture;
    fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
    // The scene rectangle is set by hand, centred on the origin, so that the expected size depends
    // on the row alone and not on how large the idea is drawn.
    fixture.canvas()->setSceneRect(QRectF(QPointF(-scene.width() / 2, -scene.height() / 2), scene));
    const QImage image = fixture.view()->image(bound);
    QCOMPARE(image.size(), expected);
    QVERIFY(image.hasAlphaChannel());
    // A bounded picture comes in the form a pixmap keeps; the whole map's
    // as it always came.
    QCOMPARE(image.format(), bound.isEmpty() ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
    // The picture records the same drawing, unbounded: it holds no pixels.
    QVERIFY(!fixture.view()->picture(false).isNull());
}

void TestMapPictures::boundedImageDrawsAsTheWhole_data()
{
    // The first row is drawn at scale 1, as 900 by 500 pixels. The second passes the 8192 limit
    // and shrinks to 8192 by 2048, so scaled drawing is compared as well.
    QTest::addColumn<QSizeF>("scene");
    QTest::newRow("map at its size") << QSizeF(900.5, 500.3);
    QTest::newRow("map scaled down") << QSizeF(12000, 3000);
}

// A bound just over the whole picture's size draws the same picture by its
// faster way, but for the rounding of the premultiplied colours: a level
// where the picture is opaque, more where it lets little through. Compared
// in the whole picture's form.
void TestMapPictures::boundedImageDrawsAsTheWhole()
{
    QFETCH(QSizeF, scene);
    ViewFixture fixture;
    IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre of the map"), Vec2D(0, 0));
    QVERIFY(fixture.link(centre, fixture.addIdea(QStringLiteral("Up right"), Vec2D(300, -150))));
    QVERIFY(fixture.link(centre, fixture.addIdea(QStringLiteral("Down left"), Vec2D(-350, 170))));
    fixture.canvas()->setSceneRect(QRectF(QPointF(-scene.width() / 2, -scene.height() / 2), scene));
    MindmapViewImpl* view = fixture.view();
    const QImage whole = view->image(QSize());
    // One pixel more each way leaves the size unchanged but makes the bound non-empty, which
    // selects the bounded drawing. Converting back undoes the premultiplied colours; without that
    // the channels of half-transparent pixels could not be compared.
    const QImage bounded = view->image(whole.size() + QSize(1, 1)).convertToFormat(whole.format());
    // The loop reads both pictures with the width and height of the whole one, so equal sizes must
    // be certain before any scan line is touched.
    QCOMPARE(bounded.size(), whole.size());
    int opaque = 0;
    for (int y = 0; y < whole.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bounded.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x) {
            const int alpha = qAlpha(a[x]);
            opaque += alpha == 255 ? 1 : 0;
            // Premultiplied colours lose precision as alpha falls, so the allowance grows: 1 at
            // alpha 255, 1 + 255 / 51 = 6 at alpha 51, and 256 at alpha 0, where any colour passes
            // and alpha alone is compared. The max() keeps alpha 0 from dividing by zero.
            const int tolerance = alpha == 255 ? 1 : 1 + 255 / std::max(1, alpha);
            if (std::abs(alpha - qAlpha(b[x])) > 1 || std::abs(qRed(a[x]) - qRed(b[x])) > tolerance
                || std::abs(qGreen(a[x]) - qGreen(b[x])) > tolerance
                || std::abs(qBlue(a[x]) - qBlue(b[x])) > tolerance)
                QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 against %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(a[x], 8, 16, QLatin1Char('0'))
                                     .arg(b[x], 8, 16, QLatin1Char('0'))));
        }
    }
    // Two blank pictures would also agree pixel by pixel. Asking for more than 100 opaque pixels
    // proves that the ideas were really drawn.
    QVERIFY(opaque > 100);
}

void TestMapPictures::exportTextNeedsWebStyle()
{
    ViewFixture fixture;
    const IdeaNode* idea = fixture.addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
    MindmapViewImpl* view = fixture.view();
    QVERIFY(view->hasExportText());
    const QString html = view->exportText();
    QVERIFY2(html.startsWith(QLatin1String("<map name=\"main\">")), qPrintable(html));
    QVERIFY(html.contains(idea->id().toString(QUuid::WithBraces)));

    // Without the style the export must give an empty string and a warning. The warning is
    // announced before the call, and Qt Test fails the test if it does not come.
    delete fixture.document()->documentSettings()->webExportStyle();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no .*WebExportStyle")));
    QCOMPARE(view->exportText(), QString());
}

// --- Printing ---

void TestMapPictures::printedPage()
{
    ViewFixture fixture;
    fixture.addIdea(QStringLiteral("Printable"), Vec2D(0, 0));
    fixture.addIdea(QStringLiteral("Second"), Vec2D(300, 100));
    MindmapViewImpl* view = fixture.view();
    // Kept before pages() runs, as the page is drawn without the canvas colour and the brush has
    // to be compared with its former value.
    const QBrush background = fixture.canvas()->backgroundBrush();
    const QRect pageRect(0, 0, 641, 970);
    const QList<QPicture> pages = view->pages(pageRect, true, nullptr);
    QCOMPARE(pages.size(), 1);
    QVERIFY(!pages.first().isNull());
    // The canvas colour comes back after the page is drawn without it.
    QCOMPARE(fixture.canvas()->backgroundBrush(), background);
    QCOMPARE(view->needsPagePreparation(), false);
    QCOMPARE(view->canPrintWithAllTitles(), false);

    // The checks above need no outside tool and have already run. A machine without poppler skips
    // just the reading back of the PDF.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("map.pdf"));
    {
        // The painter is declared after the writer and so is destroyed first. Both end with this
        // block, which completes the file before pdfinfo opens it.
        QPdfWriter writer(path);
        writer.setResolution(96);
        // At 96 dots per inch a pixel is 72 / 96 = 0.75 point, so 641 by 970 pixels become 480.75
        // by 727.5 points. With no margins the page then has the size the picture was made for.
        writer.setPageSize(QPageSize(QSizeF(pageRect.size()) * 0.75, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.drawPicture(0, 0, pages.first());
    }
    const QString info = runTool(QStringLiteral("pdfinfo"), { path });
    // The multiline option lets ^ and $ match at the ends of each line, as the page count is one
    // line among several in the output.
    QVERIFY2(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)
                 .match(info)
                 .hasMatch(),
             qPrintable(info));
}

void TestMapPictures::orientationMemo()
{
    ViewFixture fixture;
    MindmapViewImpl* view = fixture.view();
    Orbel::MMView::Canvas* canvas = fixture.canvas();
    DocumentPrintSettings* settings = fixture.document()->documentSettings()->printSettings();
    namespace PrinterEnums = Orbel::UIUtil::PrinterEnums;
    // A scene of 2000 by 600 is wider than high, for which the map proposes 1, landscape. The tall
    // scene at the end gives 0, portrait.
    canvas->setSceneRect(QRectF(-1000, -300, 2000, 600));
    QCOMPARE(view->preferredOrientation(), 1);
    // The first print proposes the map's shape.
    QCOMPARE(view->printSettings(), static_cast<Orbel::UIUtil::PrintSettings*>(settings));
    QCOMPARE(settings->pageOrientation(), PrinterEnums::Landscape);
    QVERIFY(settings->isSceneSizeKnown());
    // The user's choice stays while the map keeps its size ...
    settings->setPageOrientation(PrinterEnums::Portrait);
    // Called for its effect on the settings, not for its result. The scene still has the size seen
    // at the last call, so the Portrait set above must survive.
    view->printSettings();
    QCOMPARE(settings->pageOrientation(), PrinterEnums::Portrait);
    // ... and gives way once it changes.
    canvas->setSceneRect(QRectF(-1000, -300, 2400, 600));
    // The map is still wider than high, but its width went from 2000 to 2400. The change of size
    // alone is enough for the proposal to replace the user's choice.
    view->printSettings();
    QCOMPARE(settings->pageOrientation(), PrinterEnums::Landscape);
    // The remembered height is now 2000, the number that the stored XML is searched for below. A
    // scene size that leaked into the settings would show up there.
    canvas->setSceneRect(QRectF(-300, -1000, 600, 2000));
    QCOMPARE(view->preferredOrientation(), 0);
    view->printSettings();
    QCOMPARE(settings->pageOrientation(), PrinterEnums::Portrait);
    // The memo is never part of the stored settings.
    QVERIFY(!settings->toXmlString().contains(QLatin1String("2000")));
    QCOMPARE(view->documentName(), fixture.document()->caption());
}

// --- Clipart ---

void TestMapPictures::clipartImageAtMiddle()
{
    ViewFixture fixture;
    fixture.addIdea(QStringLiteral("Existing"), Vec2D(-600, -400));
    const QList<IdeaNode*> before = fixture.ideas();
    fixture.select({});
    // Cleared after the fixture's own preparations, so that the count of 1 below covers the tested
    // step alone. The other tests keep the same order.
    fixture.clearHistory();
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Taken before the image is chosen, so that the distance is measured from the middle the user
    // saw at that moment, even if the step scrolls the view.
    const QPointF middle = viewportMiddle(fixture);
    fixture.view()->imageChosen(QStringLiteral("my.photo.png"), image);
    IdeaNode* added = newIdea(fixture, before);
    QVERIFY(added);
    // Only the last suffix is dropped from the file name: "my.photo.png" gives "my.photo", not
    // "my".
    QCOMPARE(added->title(), QStringLiteral("my.photo"));
    using Orbel::FeatureMan::FeatureManager;
    using Orbel::FeatureMan::Features;
    // The expected type follows the enabled features. It is 128 only with NewImageIdea on and
    // AlwaysDropImagesAsTextIntoMap off; the other three combinations give 1.
    const bool imageIdeas = FeatureManager::isEnabled(Features::NewImageIdea)
                            && !FeatureManager::isEnabled(Features::AlwaysDropImagesAsTextIntoMap);
    QCOMPARE(int(added->ideaType()), imageIdeas ? 128 : 1);
    QCOMPARE(fixture.ideas().size(), before.size() + 1);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add image"));
    const double away = QLineF(scenePosition(fixture, added), middle).length();
    QVERIFY2(away < 250, qPrintable(QString::number(away)));
}

void TestMapPictures::clipartSvgAtMiddle()
{
    ViewFixture fixture;
    const QList<IdeaNode*> before = fixture.ideas();
    fixture.clearHistory();
    fixture.view()->svgChosen(QStringLiteral("arrows.left.svg"), QByteArray(starSvg));
    IdeaNode* added = newIdea(fixture, before);
    QVERIFY(added);
    QCOMPARE(added->title(), QStringLiteral("arrows.left"));
    QVERIFY(added->shape());
    QCOMPARE(added->shape()->className(), QStringLiteral("ShapePicture"));
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add svg image"));
    // The new idea's title editor was committed.
    QVERIFY(!fixture.view()->undoesItself());
}

void TestMapPictures::clipartShapeOnSelection_data()
{
    QTest::addColumn<bool>("knownId");
    QTest::newRow("library shape") << true;
    // Only the id is looked up for selected ideas: a definition alone is not.
    QTest::newRow("unknown id, known definition") << false;
}

void TestMapPictures::clipartShapeOnSelection()
{
    QFETCH(bool, knownId);
    ViewFixture fixture;
    IdeaNode* first = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* second = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    const Shape* star = libraryShape(QStringLiteral("star"));
    QVERIFY(star);
    fixture.select({ first, second });
    fixture.clearHistory();
    const int ideaCount = int(fixture.ideas().size());
    // The second row passes a fresh id together with the star's full definition. Nothing may
    // change then: no new idea, no new shape and no undo step.
    fixture.view()->shapeChosen(knownId ? star->id() : QUuid::createUuid(), ShapesFactory::shapeToStringList(star));
    QCOMPARE(int(fixture.ideas().size()), ideaCount);
    if (!knownId) {
        QCOMPARE(fixture.stack()->count(), 0);
        return;
    }
    // Both ideas change in one step, so a single undo covers the whole selection.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("change idea shape"));
    QVERIFY(first->shape() && first->shape()->isEqual(star));
    QVERIFY(second->shape() && second->shape()->isEqual(star));
}

void TestMapPictures::clipartShapeAtMiddle_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("added");
    QTest::newRow("by id") << "id" << true;
    QTest::newRow("by definition") << "definition" << true;
    QTest::newRow("document shape by id") << "document" << true;
    QTest::newRow("made from a definition") << "made" << true;
    QTest::newRow("neither") << "neither" << false;
}

void TestMapPictures::clipartShapeAtMiddle()
{
    QFETCH(QString, how);
    QFETCH(bool, added);
    ViewFixture fixture;
    const Shape* star = libraryShape(QStringLiteral("star"));
    QVERIFY(star);
    // A fresh id matches no shape. Unless a branch below replaces it, the definition alone can
    // supply the shape.
    QUuid id = QUuid::createUuid();
    QStringList definition;
    QString expectedClass = star->className();
    if (how == QLatin1String("id")) {
        id = star->id();
    } else if (how == QLatin1String("definition")) {
        definition = ShapesFactory::shapeToStringList(star);
    } else if (how == QLatin1String("document")) {
        // Added before the list of ideas is taken and the history is cleared, so the preparation
        // is not mistaken for the result of shapeChosen().
        const Shape* drawing = addDocumentDrawing(fixture, QStringLiteral("mydrawing"));
        QVERIFY(drawing);
        id = drawing->id();
        expectedClass = drawing->className();
    } else if (how == QLatin1String("made")) {
        // A polygon the library does not hold.
        definition = ShapesFactory::shapeToStringList(star);
        // Lengthening the last entry by one character makes a definition that differs from the
        // star's, while the first entry, the class name, stays valid. The shape must then be built
        // instead of found.
        definition.last() += QStringLiteral("1");
        expectedClass = definition.first();
    } else {
        // An unknown class together with an unknown id leaves nothing to build from, so neither an
        // idea nor an undo step may appear.
        definition = { QStringLiteral("NoSuchShapeClass"), QStringLiteral("name"), QStringLiteral("x") };
    }
    const QList<IdeaNode*> before = fixture.ideas();
    fixture.clearHistory();
    fixture.view()->shapeChosen(id, definition);
    IdeaNode* idea = newIdea(fixture, before);
    if (!added) {
        QVERIFY(!idea);
        QCOMPARE(fixture.stack()->count(), 0);
        return;
    }
    QVERIFY(idea);
    QVERIFY(idea->shape());
    QCOMPARE(idea->shape()->className(), expectedClass);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add idea"));
    QVERIFY(!fixture.view()->undoesItself());
}

void TestMapPictures::clipartRefusedWhileReadOnly()
{
    ViewFixture fixture;
    fixture.view()->setReadOnly(true);
    fixture.clearHistory();
    // The four calls below are checked together: an idea or undo step made by any one of them
    // would upset the counts.
    const qsizetype ideaCount = fixture.ideas().size();
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    fixture.view()->imageChosen(QStringLiteral("a.png"), image);
    fixture.view()->svgChosen(QStringLiteral("b.svg"), QByteArray(starSvg));
    // The star's real id is passed, which adds an idea on a writable map. The refusal therefore
    // comes from the read-only state and not from a failed lookup.
    fixture.view()->shapeChosen(libraryShape(QStringLiteral("star"))->id(), QStringList());
    QCOMPARE(fixture.view()->addReferenceIdea(), QUuid());
    QCOMPARE(fixture.ideas().size(), ideaCount);
    QCOMPARE(fixture.stack()->count(), 0);
}

// --- References ---

void TestMapPictures::referenceIdea()
{
    ViewFixture fixture;
    IdeaNode* selected = fixture.addIdea(QStringLiteral("Source"), Vec2D(200, 100));
    fixture.select({ selected });
    fixture.clearHistory();
    // The id is the only handle the caller gets: null on refusal, otherwise the key under which
    // the layers find the new idea. After the undo the same id must find nothing.
    const QUuid id = fixture.view()->addReferenceIdea();
    QVERIFY(!id.isNull());
    IdeaNode* reference = ideaNodeCast(fixture.layers()->childById(id));
    QVERIFY(reference);
    QCOMPARE(reference->title(), QStringLiteral("[Reference Title]"));
    QCOMPARE(int(reference->ideaType()), 16);
    QVERIFY(reference->isSelected());
    // Beside the selected idea, along the x axis.
    QVERIFY(reference->position(0).x > selected->position(0).x);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add bibliography reference idea"));
    fixture.stack()->undo();
    QVERIFY(!fixture.layers()->childById(id));
    QVERIFY(fixture.view()->acceptsReferenceIdeas());
}

// --- Shape choices ---

void TestMapPictures::availableShapesOnceAndOrdered()
{
    ViewFixture fixture;
    // A copy of a library shape in the document, and a drawing of its own.
    const Shape* star = libraryShape(QStringLiteral("star"));
    QVERIFY(star);
    // Given a library name, the node has a shape object of its own, which the next check confirms.
    // The document and the library now both offer a star.
    ShapeNode* copy = createShapeNode(fixture.view()->resourcesNode(), star->name());
    QVERIFY(copy && copy->shape() && copy->shape() != star);
    const Shape* drawing = addDocumentDrawing(fixture, QStringLiteral("aaa own drawing"));
    QVERIFY(drawing);

    const QList<Shape*> shapes = fixture.view()->availableShapes();
    int stars = 0;
    for (const Shape* shape : shapes) {
        QVERIFY(shape->isSelectable());
        // Counts by content, not by pointer, so the document's copy would be counted beside the
        // library's star if both were listed.
        if (shape->isEqual(star))
            ++stars;
    }
    QCOMPARE(stars, 1);
    QVERIFY(shapes.contains(drawing));
    // Leaving out doubles must not cost any library shape, so the list is at least as long as the
    // library's selectable ones.
    QVERIFY(shapes.size() >= ShapesFactory::Instance()->selectableShapes().size());
    for (qsizetype i = 1; i < shapes.size(); ++i) {
        const Shape* previous = shapes.at(i - 1);
        const Shape* next = shapes.at(i);
        // Ordered by class name, then by name within a class. The second test is written as "not
        // smaller" so that two shapes of one class may share a name.
        QVERIFY2(previous->className() < next->className()
                     || (previous->className() == next->className() && !(next->name() < previous->name())),
                 qPrintable(previous->className() + u' ' + previous->name() + QStringLiteral(" before ")
                            + next->className() + u' ' + next->name()));
    }
}

void TestMapPictures::currentShape_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two different shapes") << "different" << "";
    QTest::newRow("nothing selected: the style's default") << "none" << "star";
    // A shapeless idea is treated differently by its place. None, ellipse, ellipse gives ellipse,
    // while ellipse, none, ellipse in the next row gives no current shape at all.
    QTest::newRow("first without a shape, the rest sharing one") << "first bare" << "ellipse";
    QTest::newRow("a later one without a shape") << "later bare" << "";
}

void TestMapPictures::currentShape()
{
    QFETCH(QString, selection);
    QFETCH(QString, expected);
    ViewFixture fixture;
    MindmapViewImpl* view = fixture.view();
    // The default differs from the ellipses and the rectangle used below, so a star in the result
    // can come only from the default.
    view->setDefaultShape(libraryShape(QStringLiteral("star"))->id());
    QList<IdeaNode*> ideas;
    for (int i = 0; i < 3; ++i) {
        IdeaNode* idea = fixture.addIdea(QStringLiteral("I%1").arg(i), Vec2D(250 * i, 0));
        idea->setShapeById(libraryShape(QStringLiteral("ellipse"))->id(), false);
        ideas.append(idea);
    }
    // An idea drawn without a shape gets its shape back before anything
    // paints it.
    IdeaNode* bare = nullptr;
    // A QPointer turns null if the shape is deleted meanwhile, so the restoring line further down
    // cannot hand back a dangling pointer.
    QPointer<Shape> bareShape;
    if (selection == QLatin1String("different")) {
        ideas.at(2)->setShapeById(libraryShape(QStringLiteral("rectangle"))->id(), false);
        fixture.select({ ideas.at(0), ideas.at(2) });
    } else if (selection == QLatin1String("first bare")) {
        bare = ideas.at(0);
        fixture.select({ ideas.at(0), ideas.at(1), ideas.at(2) });
    } else if (selection == QLatin1String("later bare")) {
        bare = ideas.at(1);
        fixture.select({ ideas.at(0), ideas.at(1), ideas.at(2) });
    } else {
        fixture.select({});
    }
    if (bare) {
        // The shape must be remembered before the idea is stripped of it, or there would be
        // nothing to put back.
        bareShape = bare->shape();
        bare->setShapePtr_p(nullptr);
    }
    // Both overloads are asked while the idea is still bare, and their results are kept. The
    // checks wait until the shape is back, because a failing QVERIFY returns at once and would
    // leave the idea without one.
    const Shape* current = view->currentShape();
    QUuid id;
    QStringList definition;
    view->currentShape(id, definition);
    if (bare)
        bare->setShapePtr_p(bareShape.data());
    if (expected.isEmpty()) {
        QVERIFY(!current);
        QVERIFY(id.isNull());
        QVERIFY(definition.isEmpty());
        return;
    }
    QVERIFY(current);
    // Compared in lower case, so the capitals in the library's shape name do not matter.
    QCOMPARE(current->name().toLower(), expected);
    QCOMPARE(id, current->id());
    QCOMPARE(definition, ShapesFactory::shapeToStringList(current));
}

void TestMapPictures::availableShapeById()
{
    ViewFixture fixture;
    const Shape* star = libraryShape(QStringLiteral("star"));
    const Shape* drawing = addDocumentDrawing(fixture, QStringLiteral("mydrawing"));
    QVERIFY(star && drawing);
    // The very same objects are expected, from the library as well as from the document, and not
    // equal copies. An unknown id and a null id both give a null pointer.
    QCOMPARE(fixture.view()->availableShapeById(star->id()), star);
    QCOMPARE(fixture.view()->availableShapeById(drawing->id()), drawing);
    QCOMPARE(fixture.view()->availableShapeById(QUuid::createUuid()), nullptr);
    QCOMPARE(fixture.view()->availableShapeById(QUuid()), nullptr);
}

void TestMapPictures::ideaStylePopup()
{
    ViewFixture fixture;
    IdeaNode* style = fixture.addIdea(QStringLiteral("Bold & blue"), Vec2D(0, 0));
    fixture.addIdea(QStringLiteral("Plain"), Vec2D(300, 0));
    fixture.select({ style });
    // Applies to the selection, which holds just the first idea. "Plain" stays an ordinary idea
    // and must be missing from the pop-up.
    fixture.view()->setIsStyleIdeas(true);
    QMenu menu;
    fixture.view()->fillIdeaStylePopup(&menu, 16);
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << action->text();
    // Qt reads a single & in a menu text as the mark of a shortcut letter. The title's & is
    // therefore doubled to be shown as itself.
    QCOMPARE(texts, QStringList({ QStringLiteral("default"), QStringLiteral("Bold && blue") }));
    QVERIFY(!menu.actions().last()->icon().isNull());
    // The action carries the idea's id as its data, so a choice can be traced to its idea even if
    // two titles are alike.
    QCOMPARE(menu.actions().last()->data().toString(), style->id().toString());
    // The link pop-up lists no ideas.
    QMenu links;
    fixture.view()->fillStylePopup(&links);
    QCOMPARE(links.actions().size(), 1);
}

ORBEL_TEST_MAIN(TestMapPictures)
#include "tst_mappictures.moc"

// Files, drawings and shapes inserted onto the map: each file by what it
// holds, one idea and one undo step each, only the new idea selected.
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

// Drives the canvas's insertion calls with URLs, SVG text and shapes, then checks the idea count,
// the newest idea, the undo stack, the selection and the title editor. The rows hold builder
// functions instead of finished URLs, because the temporary folder and the fixture do not exist
// yet when the table is filled. insertFiles runs the builder first, then clears the undo history
// and counts the ideas, so that nothing made in preparation is taken for a result of the
// insertion. The remaining tests call the canvas directly for cases that do not fit the table.
constexpr int WarningLevel = 6152;

QString dataPath(const QString& name)
{
    return Orbel::Test::testDataFolder() + QLatin1Char('/') + name;
}

QString copyAs(const QString& data, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile::copy(dataPath(data), path);
    return path;
}

// The QFile closes when the function returns, so the bytes are flushed before anyone opens the
// returned path. The folder must already exist, since opening a file creates none.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString writePng(const QString& folder, const QString& name)
{
    QImage image(40, 30, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before saving.
    image.fill(Qt::darkCyan);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path, "PNG");
    return path;
}

// Builds a drawing with the given number of grey rectangles and one circle of another colour. The
// circle keeps the drawing from being empty when count is 0.
QByteArray svgWithGrey(int count)
{
    QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">");
    // Rectangles are 4 wide and start 5 apart: a count of 2 puts them at x 0 and 5, side by side
    // without touching.
    for (int i = 0; i < count; ++i)
        svg += "<rect x=\"" + QByteArray::number(i * 5) + "\" y=\"0\" width=\"4\" height=\"4\" fill=\"#757575\"/>";
    svg += "<circle cx=\"10\" cy=\"10\" r=\"6\" fill=\"#336699\"/></svg>";
    return svg;
}

// The files of a row, made in the folder; the fixture's document is there
// for shapes it must hold.
using MakeUrls = std::function<QList<QUrl>(const QString& folder, InputFixture& fixture)>;

QList<QUrl> localFiles(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

QUuid galleryShapeId()
{
    const QList<Orbel::ShapeLib::Shape*> shapes = Orbel::ShapeLib::selectableShapes();
    // first() must not be called on an empty list, so a null id stands for having no selectable
    // shape.
    return shapes.isEmpty() ? QUuid() : shapes.first()->id();
}

} // namespace

// Lets the builder type be a test data column and be fetched by name. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeUrls)

class TestInsertContent : public QObject
{
    Q_OBJECT

private:
    // Set by init and dropped by cleanup, so it is null while a _data function runs. That is why
    // builders receive the fixture as an argument when they are called.
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        m_fixture = std::make_unique<InputFixture>();
    }
    // Runs after a failed row too, as QVERIFY and QCOMPARE only return from the test function. The
    // teardown therefore belongs here and not at the end of each test.
    void cleanup()
    {
        // The canvas and its document go before the singletons, which they may still use while
        // being destroyed.
        m_fixture.reset();
        // Windows left open by a row, such as after an early return, would otherwise still be
        // there for the next one.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row inserts its files at one point; an existing idea stands
    // selected before. Expected: how many ideas come, the newest's kind,
    // title, title location and shape class, the one undo step, and
    // whether its title editor is open.
    void insertFiles_data()
    {
        // Each row streams its values in exactly this order and with these types; QTest checks
        // both, hence the int() around the kinds.
        QTest::addColumn<MakeUrls>("make");
        QTest::addColumn<int>("added");
        // 0 means that neither the kind nor the title is compared.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        // -2 means that the row expects no particular location; 0 and 1 are compared.
        QTest::addColumn<int>("titleLocation");
        // Empty means that the shape is not looked at.
        QTest::addColumn<QString>("shapeClass");
        // The text of the undo step. A leading "not " turns the check round: the step must have
        // any text but the rest.
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("titleEditor");
        // True when the insertion must log exactly one warning; false demands none.
        QTest::addColumn<bool>("refused");

        // The builder runs long after this call has returned, so it captures both names by value.
        const auto file = [](const QString& data, const QString& name) {
            return MakeUrls([data, name](const QString& folder, InputFixture&) {
                return localFiles({ copyAs(data, folder, name) });
            });
        };
        const QString picture = QStringLiteral("Orbel::ShapeLib::ShapePicture");
        const QString polygon = QStringLiteral("Orbel::ShapeLib::ShapePolygon");
        const QString bitmap = QStringLiteral("Orbel::ShapeLib::ShapeImage");
        QTest::newRow("picture.svg") << file(QStringLiteral("svgx/sample.svg"), QStringLiteral("picture.svg")) << 1
                                     << int(Kinds::Text) << "picture" << 1 << picture << "add svg image" << true
                                     << false;
        // The same bytes with an upper-case suffix must give the same idea, so the suffix has to
        // be matched without regard to case.
        QTest::newRow("picture.SVG") << file(QStringLiteral("svgx/sample.svg"), QStringLiteral("picture.SVG")) << 1
                                     << int(Kinds::Text) << "picture" << 1 << picture << "add svg image" << true
                                     << false;
        // An idea still comes, only not by the drawing's route: kind and title are left open, and
        // the undo text must differ from "add svg image".
        QTest::newRow("picture.tar.svg is no drawing")
            << file(QStringLiteral("svgx/sample.svg"), QStringLiteral("picture.tar.svg")) << 1 << 0 << "" << -2 << ""
            << "not add svg image" << true << false;
        // The two rows differ only in the number of grey rectangles: one gives title location 0,
        // two give 1.
        for (int grey = 1; grey <= 2; ++grey) {
            QTest::addRow("#757575 %d times", grey)
                << MakeUrls([grey](const QString& folder, InputFixture&) {
                       return localFiles({ writeFile(folder, QStringLiteral("grey.svg"), svgWithGrey(grey)) });
                   })
                << 1 << int(Kinds::Text) << "grey" << (grey == 1 ? 0 : 1) << picture << "add svg image" << true
                << false;
        }
        QTest::newRow("sample.svgx") << file(QStringLiteral("svgx/sample.svgx"), QStringLiteral("sample.svgx")) << 1
                                     << int(Kinds::Text) << "sample" << -2 << picture << "add svg image" << true
                                     << false;
        // The one row that ends as an image idea; its step text also turns on the movie check in
        // insertFiles.
        QTest::newRow("animated.gif")
            << file(QStringLiteral("animatedimage/animated.gif"), QStringLiteral("animated.gif")) << 1
            << int(Kinds::Image) << "animated" << -2 << "" << "add movie" << false << false;
        // With every feature on (as here) pictures become text ideas
        // showing the picture.
        QTest::newRow("still.gif") << file(QStringLiteral("animatedimage/still.gif"), QStringLiteral("still.gif"))
                                   << 1 << int(Kinds::Text) << "still" << -2 << bitmap << "add image" << true << false;
        // The title comes from the file name without its suffix, with underscore and hyphen turned
        // into spaces: "beach_day-2.png" becomes "beach day 2".
        QTest::newRow("one PNG") << MakeUrls([](const QString& folder, InputFixture&) {
            return localFiles({ writePng(folder, QStringLiteral("beach_day-2.png")) });
        }) << 1 << int(Kinds::Text) << "beach day 2"
                                 << -2 << bitmap << "add image" << true << false;
        // The newest idea must be "two", which shows that the files are inserted in list order.
        QTest::newRow("two PNGs") << MakeUrls([](const QString& folder, InputFixture&) {
            return localFiles({ writePng(folder, QStringLiteral("one.png")), writePng(folder, QStringLiteral("two.png")) });
        }) << 2 << int(Kinds::Text) << "two"
                                  << -2 << bitmap << "add image" << true << false;
        QTest::newRow("clipart")
            << MakeUrls([](const QString& folder, InputFixture&) {
                   // The folder must exist before the picture is saved, because QImage::save
                   // creates none.
                   QDir(folder).mkdir(QStringLiteral("Clipart"));
                   return localFiles({ writePng(folder + QStringLiteral("/Clipart"), QStringLiteral("star.png")) });
               })
            << 1 << int(Kinds::Text) << "star" << -2 << bitmap << "add image" << true << false;
        QTest::newRow("kite.shape") << file(QStringLiteral("shapes/kite.shape"), QStringLiteral("kite.shape")) << 1
                                    << int(Kinds::Text) << "kite" << -2 << polygon << "add idea" << true << false;
        // The malformed content makes the file fall back to a hyperlink, whose title keeps the
        // suffix, unlike the titles of pictures and shapes.
        QTest::newRow("a .shape that does not load")
            << MakeUrls([](const QString& folder, InputFixture&) {
                   return localFiles({ writeFile(folder, QStringLiteral("broken.shape"), "<shape><<") });
               })
            << 1 << int(Kinds::Hyperlink) << "broken.shape" << -2 << "" << "add hyperlink" << false << false;
        // The shape class stays open, since whichever gallery shape comes first is used.
        QTest::newRow("gallery shape by name")
            << MakeUrls([](const QString& folder, InputFixture&) {
                   // Only the name counts: the file need not exist.
                   return localFiles({ folder + QLatin1Char('/') + galleryShapeId().toString()
                                       + QStringLiteral(".builtinshape") });
               })
            << 1 << int(Kinds::Text) << "" << -2 << "" << "add idea" << true << false;
        QTest::newRow("document shape by name")
            << MakeUrls([](const QString& folder, InputFixture& fixture) {
                   // This idea is made by the builder, thus before insertFiles counts, so the row
                   // still expects only one added.
                   IdeaNode* holder = fixture.addIdea(QStringLiteral("holder"), Vec2D(-300, -200));
                   std::unique_ptr<Orbel::ShapeLib::Shape> kite(
                       Orbel::ShapeLib::ShapesFactory::loadShapeFile(dataPath(QStringLiteral("shapes/kite.shape"))));
                   holder->setShape(kite.get(), true);
                   // The id is read from the shape the holder has, not from the loaded one,
                   // because the lookup must find the shape within the document.
                   return localFiles({ folder + QLatin1Char('/') + holder->shape()->id().toString()
                                       + QStringLiteral(".builtinshape") });
               })
            << 1 << int(Kinds::Text) << "" << -2 << polygon << "add idea" << true << false;
        // A fresh random id matches no shape, so nothing is inserted and no warning is logged.
        QTest::newRow("unknown shape name")
            << MakeUrls([](const QString& folder, InputFixture&) {
                   return localFiles(
                       { folder + QLatin1Char('/') + QUuid::createUuid().toString() + QStringLiteral(".builtinshape") });
               })
            << 0 << 0 << "" << -2 << "" << "" << false << false;
        QTest::newRow("missing file") << MakeUrls([](const QString& folder, InputFixture&) {
            return localFiles({ folder + QStringLiteral("/nothing.png") });
        }) << 0 << 0 << "" << -2 << "" << "" << false << false;
        QTest::newRow("folder") << MakeUrls([](const QString& folder, InputFixture&) {
            // The folder carries a drawing's suffix, so it must be turned away for being a folder
            // and not for its name.
            QDir(folder).mkdir(QStringLiteral("sub.svg"));
            return localFiles({ folder + QStringLiteral("/sub.svg") });
        }) << 0 << 0 << "" << -2 << "" << "" << false << false;
        QTest::newRow("17 MiB file") << MakeUrls([](const QString& folder, InputFixture&) {
            const QString path = folder + QStringLiteral("/huge.png");
            QFile big(path);
            if (big.open(QIODevice::WriteOnly))
                big.resize(17 * 1024 * 1024);
            return localFiles({ path });
        }) << 0 << 0 << "" << -2 << "" << "" << false << true;
    }
    void insertFiles()
    {
        QFETCH(MakeUrls, make);
        QFETCH(int, added);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, titleLocation);
        QFETCH(QString, shapeClass);
        QFETCH(QString, step);
        QFETCH(bool, titleEditor);
        QFETCH(bool, refused);
        // Must outlive the insertion and the undo and redo below; the folder and its files are
        // removed when the function returns.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        IdeaNode* old = m_fixture->addIdea(QStringLiteral("old"), Vec2D(300, 200));
        // Has to come before the history is cleared and the ideas are counted, as a builder may
        // add an idea of its own.
        const QList<QUrl> urls = make(folder.path(), *m_fixture);
        m_fixture->centreOn(QPointF(0, 0));
        canvas()->setItemSelected(m_fixture->itemOf(old), true);
        m_fixture->clearHistory();
        const int before = canvas()->ideaItemCount();
        // Created just before the insertion, so that messages from the preparation are not
        // counted.
        QSignalSpy messages(canvas(), &Canvas::logMessage);

        canvas()->insertUrls(urls, QPointF(0, 0), {});

        QCOMPARE(canvas()->ideaItemCount(), before + added);
        QCOMPARE(old->title(), QStringLiteral("old"));
        // Only messages whose first argument is the warning level count; others may come freely.
        int warnings = 0;
        for (const QList<QVariant>& message : std::as_const(messages))
            warnings += message.at(0).toInt() == WarningLevel ? 1 : 0;
        QCOMPARE(warnings, refused ? 1 : 0);
        // Without a new idea the last item would be an older one, so the checks below must not
        // run.
        if (added == 0) {
            QCOMPARE(m_fixture->stack()->count(), 0);
            return;
        }
        QCOMPARE(m_fixture->stack()->count(), added);
        // "not add svg image" loses its first four characters and leaves "add svg image", the text
        // that must not appear.
        if (step.startsWith(QLatin1String("not ")))
            QVERIFY(m_fixture->stack()->undoText() != step.mid(4));
        else
            QCOMPARE(m_fixture->stack()->undoText(), step);
        IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        QVERIFY(made != old);
        if (kind != 0)
            QCOMPARE(made->ideaType(), kind);
        if (kind != 0)
            QCOMPARE(made->title(), title);
        if (titleLocation != -2)
            QCOMPARE(made->titleLocation(), titleLocation);
        if (!shapeClass.isEmpty()) {
            // Ends the test before the next line would use a null shape.
            QVERIFY(made->shape());
            QCOMPARE(QString::fromLatin1(made->shape()->metaObject()->className()), shapeClass);
        }
        if (made->ideaType() == int(Kinds::Image) && step == QLatin1String("add movie"))
            QVERIFY(!made->movie().isEmpty());
        // Only the new idea is selected; the older one lost its selection.
        const QList<Orbel::MMView::CanvasIdeaNode*> selected = canvas()->selectedCanvasIdeas();
        // The size is compared first, since a mismatch returns before first() could meet an empty
        // list. After two files only the second idea may be selected.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first()->ideaNode(), made);
        QCOMPARE(canvas()->hasVisibleTitleEditor(), titleEditor);

        // One step per idea, undone and redone.
        for (int step = 0; step < added; ++step)
            m_fixture->stack()->undo();
        // As many undos as ideas must bring back exactly the earlier count: two PNGs take two.
        QCOMPARE(canvas()->ideaItemCount(), before);
        for (int step = 0; step < added; ++step)
            m_fixture->stack()->redo();
        QCOMPARE(canvas()->ideaItemCount(), before + added);
    }

    // A file that no rule reads becomes a hyperlink idea to it; the old
    // drive form "C|" is stored with a colon.
    void hyperlinkToFileKeepsItsAddress()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The folder on disk is really named "C|", so the file can be written, while the address
        // stored in the idea is expected to read "C:".
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("C|")));
        const QString path = writeFile(folder.path() + QStringLiteral("/C|"), QStringLiteral("notes.txt"), "notes");
        m_fixture->clearHistory();
        canvas()->insertUrls({ QUrl::fromLocalFile(path) }, QPointF(0, 0), {});
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("add hyperlink"));
        IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        QCOMPARE(made->ideaType(), int(Kinds::Hyperlink));
        QCOMPARE(made->title(), QStringLiteral("notes.txt"));
        QVERIFY(made->url().isLocalFile());
        QVERIFY(made->url().path().endsWith(QLatin1String("/C:/notes.txt")));
        // The test adds no other idea beforehand; the inserted one must be central.
        QVERIFY(made->isCentral(0));
    }

    // A drawing given as text, and a shape: the title location follows the
    // caller, else the drawing; without an idea nothing else changes.
    void svgAndShapeIdeas()
    {
        IdeaNode* old = m_fixture->addIdea(QStringLiteral("old"), Vec2D(300, 200));
        canvas()->setItemSelected(m_fixture->itemOf(old), true);
        m_fixture->clearHistory();
        // One grey rectangle alone would give location 0, as the table shows, so finding 1 below
        // proves that the caller's value wins.
        canvas()->insertSvgIdea(QString::fromLatin1(svgWithGrey(1)), QPointF(0, 0), QStringLiteral("Logo"), 1);
        IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        QCOMPARE(made->title(), QStringLiteral("Logo"));
        QCOMPARE(made->titleLocation(), 1);
        // The shape takes the title in lower case: "Logo" names it "logo".
        QCOMPARE(made->shape()->name(), QStringLiteral("logo"));
        QCOMPARE(m_fixture->stack()->count(), 1);

        // Nothing happens without a shape: the selection and the map stay.
        canvas()->setItemSelected(m_fixture->itemOf(old), true);
        const int ideas = canvas()->ideaItemCount();
        canvas()->insertShapeIdea(nullptr, QPointF(50, 50), QStringLiteral("none"));
        QCOMPARE(canvas()->ideaItemCount(), ideas);
        QVERIFY(m_fixture->itemOf(old)->isSelected());
    }

    // When no idea is made (a read-only canvas makes none), no older idea
    // is selected or edited in its place.
    void noIdeaMadeLeavesTheOldSelection()
    {
        IdeaNode* old = m_fixture->addIdea(QStringLiteral("old"), Vec2D(300, 200));
        m_fixture->centreOn(QPointF(0, 0));
        canvas()->setItemSelected(m_fixture->itemOf(old), true);
        // Set only after the old idea has been added and selected, so that the preparation runs on
        // a writable canvas.
        canvas()->setReadOnly(true);
        const int ideas = canvas()->ideaItemCount();
        const Orbel::ShapeLib::Shape* shape = Orbel::ShapeLib::shapeById(galleryShapeId());
        // With a null shape nothing would happen either, so the shape must exist for the test to
        // show the effect of read-only.
        QVERIFY(shape);
        canvas()->insertShapeIdea(shape, QPointF(0, 0), QStringLiteral("new"));
        canvas()->insertSvgIdea(QString::fromLatin1(svgWithGrey(0)), QPointF(0, 0), QStringLiteral("new"), -1);
        QCOMPARE(canvas()->ideaItemCount(), ideas);
        // An open editor here could only belong to an idea that was there before.
        QVERIFY(!canvas()->hasVisibleTitleEditor());
        QVERIFY(m_fixture->itemOf(old)->isSelected());
        QCOMPARE(old->title(), QStringLiteral("old"));
    }
};

// The tests show widgets, so they need the QApplication that this macro creates when the widgets
// module is in use. The include below it brings in the meta-object code, as the Q_OBJECT class is
// defined in a source file.
QTEST_MAIN(TestInsertContent)
#include "tst_insertcontent.moc"

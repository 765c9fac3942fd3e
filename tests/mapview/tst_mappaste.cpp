// Paste onto the map: which kind of clipboard data wins and what it becomes,
// copied ideas merged around the point, pictures given to the selected ideas,
// the paste choices and what the clipboard record finds in the data.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/clipboardcontent.h"
#include "mapview/view/csvmimedata.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "tables/tablesregistration.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::ClipboardContent;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

// pasteOrder expects this number as the first argument of logMessage when pasted node data cannot
// be read.
constexpr int NoticeLevel = 2048;

// The adjacent literals join into one string without line breaks, and single quotes inside the
// markup save escaping. Tests wrap it in QByteArray to get the raw bytes, either as clipboard data
// or as a file's content.
const char* const starSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
                            "<polygon points='20,2 25,15 38,15 27,24 31,38 20,29 9,38 13,24 2,15 15,15' "
                            "fill='gold'/></svg>";

// Encodes through a memory buffer, so the result is a complete PNG file. That lets the same bytes
// serve as image/png clipboard data, as the base64 part of a data URI and as the content of a file
// on disk.
QByteArray pngOf(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before it is encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the path whether or not the write succeeded; a failed open or a short write only logs a
// warning. The file is closed when the function returns, so its content is flushed before the path
// is used.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("Could not write %s", qPrintable(path));
    return path;
}

// Makes the data of one row; folder is a scratch folder for files it names,
// fixture the map the data may be copied from.
using MakeData = std::function<QMimeData*(const QString& folder, ViewFixture& fixture)>;

// The caller owns the result until offer() hands it to the clipboard. Text is added only when the
// argument is not null, and the default is a null string. A row can therefore offer its format
// alone, with no text beside it that the paste could use for a title or fall back on.
QMimeData* withFormat(const QString& format, const QByteArray& bytes, const QString& text = QString())
{
    auto* data = new QMimeData;
    data->setData(format, bytes);
    if (!text.isNull())
        data->setText(text);
    return data;
}

// What the clipboard holds now, as data of our own.
QMimeData* copyOfClipboard()
{
    // The clipboard owns the object it holds and drops it when other data is set, so that object
    // cannot be offered again. Copying format by format gives independent data, which stays empty
    // when the clipboard holds nothing.
    auto* copy = new QMimeData;
    if (const QMimeData* held = QApplication::clipboard()->mimeData()) {
        for (const QString& format : held->formats())
            copy->setData(format, held->data(format));
    }
    return copy;
}

} // namespace

// QTest keeps column values in QVariants, which need the metatype for addColumn and QFETCH. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(MakeData)

class TestMapPaste : public QObject
{
    Q_OBJECT

private:
    // Both members are made anew in init() and released in cleanup(), the map before the folder,
    // so files a map may refer to outlive it.
    std::unique_ptr<ViewFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;

    MindmapViewImpl* view() const { return m_fixture->view(); }

    // Offers the data on the clipboard (which takes it over).
    static void offer(QMimeData* data) { QApplication::clipboard()->setMimeData(data); }

private slots:
    // QTest calls this before each test function and before each data row, so no row sees ideas,
    // undo steps or files of another. The services and registrations come first, so that they are
    // in place when the fixture builds its view.
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        Orbel::TableLib::registerTablesLibrary();
        m_folder = std::make_unique<QTemporaryDir>();
        m_fixture = std::make_unique<ViewFixture>();
    }
    // QTest runs this after a failed check as well, so a test that returns early still leaves no
    // map, clipboard data or window behind. The singletons go last, once the fixture and the
    // windows that may use them have been dealt with.
    void cleanup()
    {
        QApplication::clipboard()->clear();
        m_fixture.reset();
        m_folder.reset();
        // topLevelWidgets() returns a list of its own, so deleting a box does not disturb the
        // loop's container. Message boxes are deleted even when hidden, so that none is left for
        // the next test; other windows are closed only if visible.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window))
                delete window;
            else if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row's data pasted at a point. Expected: the undo step's name
    // (empty: no step) and the number of new ideas.
    void pasteOrder_data()
    {
        // QTest calls the data function before init(), when there is no fixture or folder yet.
        // Rows therefore store a recipe that pasteOrder() runs later, not finished data. The title
        // column has three uses: an empty title is not checked, "notice" together with an empty
        // step asks for the message check, and other values are compared with the first new idea's
        // title.
        QTest::addColumn<MakeData>("make");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("newIdeas");
        QTest::addColumn<QString>("title");

        // The lambdas capture these bytes by value because they run after this function has
        // returned.
        const QByteArray svg(starSvg);
        const QString png = QStringLiteral("pic.png");
        // Only the two ideas are handed to the writer, not the link between them, and newIdeas
        // counts ideas alone, hence 2.
        QTest::newRow("copied ideas") << MakeData([](const QString&, ViewFixture& fixture) {
            IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
            IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
            fixture.link(a, b);
            fixture.clearHistory();
            auto* data = new QMimeData;
            Orbel::Document::writeNodesToMimeData(data, { a, b }, 0);
            return data;
        }) << "paste idea nodes" << 2 << "";
        // The plain text offered beside the CSV would by itself become an "add idea" step, so the
        // row shows that CSV goes before text. The quoted "c,d" holds a comma that belongs to the
        // cell.
        QTest::newRow("CSV as text/csv") << MakeData([](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("text/csv"), "a,b\n\"c,d\",e\n", QStringLiteral("a,b"));
        }) << "add table" << 1 << "[Table]";
        // Qt gives native Windows clipboard formats without a converter a name of this form, so
        // the row covers spreadsheet data there without needing Windows.
        QTest::newRow("CSV by its Windows name") << MakeData([](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("application/x-qt-windows-mime;value=\"Csv\""), "a,b\n");
        }) << "add table" << 1 << "[Table]";
        // The text beside the drawing is used as its name and not pasted as words:
        // "pictures/star.svg" loses its folder and its extension and gives the title "star".
        QTest::newRow("SVG as image/svg") << MakeData([svg](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("image/svg"), svg, QStringLiteral("pictures/star.svg"));
        }) << "add svg image" << 1 << "star";
        QTest::newRow("SVG as image/svg+xml") << MakeData([svg](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("image/svg+xml"), svg, QStringLiteral("pictures/star.svg"));
        }) << "add svg image" << 1 << "star";
        // A drawing program or xclip offers the drawing alone.
        QTest::newRow("SVG alone as image/svg+xml") << MakeData([svg](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("image/svg+xml"), svg);
        }) << "add svg image" << 1 << "";
        QTest::newRow("SVG and HTML: the drawing wins") << MakeData([svg](const QString&, ViewFixture&) {
            QMimeData* data = withFormat(QStringLiteral("image/svg"), svg, QStringLiteral("star.svg"));
            // On its own such HTML becomes an "add idea" step, as the plain HTML row shows, so the
            // expected step tells which of the two was chosen.
            data->setHtml(QStringLiteral("<p>Words</p>"));
            return data;
        }) << "add svg image" << 1 << "star";
        // The picture travels inside the address itself, so an image idea can be made without
        // reading a file or using the network.
        QTest::newRow("HTML with a data-URI picture") << MakeData([](const QString&, ViewFixture&) {
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<meta charset=\"utf-8\"><img src=\"data:image/png;base64,%1\" alt=\"Red\">")
                              .arg(QString::fromLatin1(pngOf(QSize(8, 8), Qt::red).toBase64())));
            return data;
        }) << "add image" << 1 << "";
        // Web addresses are not fetched: the picture's address makes
        // nothing, and nothing else of the HTML is pasted.
        QTest::newRow("HTML with a web picture's address") << MakeData([](const QString&, ViewFixture&) {
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<meta charset=\"utf-8\">"
                                         "<img src=\"https://example.org/cat.png\" alt=\"Cat\">"));
            return data;
        }) << "" << 0 << "";
        // The address decides here: a hyperlink is expected, not a text idea made from the words
        // "My notes". The file really exists in the scratch folder, so the link has a valid
        // target.
        QTest::newRow("HTML with a link") << MakeData([](const QString& folder, ViewFixture&) {
            const QString path = writeFile(folder, QStringLiteral("notes.txt"), "notes");
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<meta charset=\"utf-8\"><a href=\"%1\">My notes</a>")
                              .arg(QUrl::fromLocalFile(path).toString()));
            return data;
        }) << "add hyperlink" << 1 << "";
        QTest::newRow("plain HTML") << MakeData([](const QString&, ViewFixture&) {
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<p><b>Bold</b> words</p>"));
            return data;
        }) << "add idea" << 1 << "Bold words";
        QTest::newRow("a picture") << MakeData([](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("image/png"), pngOf(QSize(16, 16), Qt::green));
        }) << "add image" << 1 << "";
        // The bytes begin like a PNG signature but cannot be decoded. The paste must then go on to
        // the text instead of stopping at the first format it recognises. The hex escape ends
        // after 89 because P is not a hex digit.
        QTest::newRow("a damaged picture falls to its text") << MakeData([](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("image/png"), "\x89PNG not really", QStringLiteral("Caption"));
        }) << "add idea" << 1 << "Caption";
        QTest::newRow("a file address") << MakeData([](const QString& folder, ViewFixture&) {
            auto* data = new QMimeData;
            data->setUrls({ QUrl::fromLocalFile(writeFile(folder, QStringLiteral("plan.txt"), "plan")) });
            return data;
        }) << "add hyperlink" << 1 << "";
        QTest::newRow("a line of text") << MakeData([](const QString&, ViewFixture&) {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Just a thought"));
            return data;
        }) << "add idea" << 1 << "Just a thought";
        // The XML breaks off inside a tag. The paste must create nothing and leave no undo step,
        // and it must report the failure once.
        QTest::newRow("damaged node data") << MakeData([](const QString&, ViewFixture&) {
            return withFormat(QStringLiteral("application/orbel-space"), "<Nodes><Idea");
        }) << "" << 0 << "notice";
        // A single idea copied by the view's own command is expected back as "add idea", whereas
        // the two ideas written directly in the first row give "paste idea nodes". The selection
        // is emptied afterwards so that the copied idea is not still selected when the paste runs.
        QTest::newRow("the map's own copy") << MakeData([](const QString&, ViewFixture& fixture) {
            IdeaNode* idea = fixture.addIdea(QStringLiteral("Copied"), Vec2D(0, 0));
            fixture.select({ idea });
            fixture.view()->editCopy();
            fixture.select({});
            return copyOfClipboard();
        }) << "add idea" << 1 << "Copied";
    }
    void pasteOrder()
    {
        QFETCH(MakeData, make);
        QFETCH(QString, step);
        QFETCH(int, newIdeas);
        QFETCH(QString, title);

        // The recipe runs before the history is cleared and the ideas are listed, because it may
        // add ideas itself. In the row with the map's own copy, the source idea is thus in the old
        // list and is not counted as new. The recipe may also write to the clipboard, so the data
        // is offered after it.
        QMimeData* data = make(m_folder->path(), *m_fixture);
        m_fixture->clearHistory();
        const QList<IdeaNode*> before = m_fixture->ideas();
        offer(data);
        QSignalSpy notices(view(), SIGNAL(logMessage(int, QString)));
        // A table asks whether it becomes ideas: one table idea.
        if (step == QLatin1String("add table"))
            Orbel::Test::answerNextModalBox(QMessageBox::No);
        // The answer for a table has to be arranged before this call, because a modal box blocks
        // inside it until somebody answers.
        view()->editPasteAtPos(QPoint(40, 500));

        QList<IdeaNode*> made;
        // New ideas are told apart by pointer, so an idea with the same title as an old one still
        // counts as new.
        for (IdeaNode* idea : m_fixture->ideas()) {
            if (!before.contains(idea))
                made.append(idea);
        }
        // A mismatch ends the function here, so rows that expect one or more ideas can take the
        // first one below without finding the list empty.
        QCOMPARE(made.size(), newIdeas);
        // The Paste command is open for every data the paste takes.
        if (!step.isEmpty())
            QVERIFY(view()->canPasteMimeData(QApplication::clipboard()->mimeData()));
        // Rows without a step must leave the undo stack empty. The web picture row ends after
        // that, while the damaged data row goes on to check the message's level and words.
        if (step.isEmpty()) {
            QCOMPARE(m_fixture->stack()->count(), 0);
            if (title != QLatin1String("notice"))
                return;
            QCOMPARE(notices.count(), 1);
            QCOMPARE(notices.at(0).at(0).toInt(), NoticeLevel);
            QCOMPARE(notices.at(0).at(1).toString(), QStringLiteral("The pasted ideas could not be read."));
            return;
        }
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), step);
        if (!title.isEmpty())
            QCOMPARE(made.constFirst()->title(), title);
        // The paste must be one step that takes back all it made: after a single undo the number
        // of ideas is the old one again.
        m_fixture->stack()->undo();
        QCOMPARE(m_fixture->ideas().size(), before.size());
    }

    // Copied ideas keep their arrangement around the paste point and end up
    // exactly selected, in one step.
    void nodesAroundThePoint()
    {
        // The ideas lie 200 apart in x and 100 apart in y, two different distances, so swapped
        // axes would show in the checks at the end.
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(200, 100));
        auto* data = new QMimeData;
        QVERIFY(Orbel::Document::writeNodesToMimeData(data, { a, b }, 0));
        offer(data);
        // An idea is selected beforehand to prove that the paste replaces the selection and does
        // not add to it: 2 ideas end up selected, not 3.
        m_fixture->select({ a });
        m_fixture->clearHistory();
        const QList<IdeaNode*> before = m_fixture->ideas();

        view()->editPasteAtPos(QPoint(1000, 1000));

        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste idea nodes"));
        QList<IdeaNode*> made;
        for (IdeaNode* idea : m_fixture->ideas()) {
            if (!before.contains(idea))
                made.append(idea);
        }
        QCOMPARE(made.size(), 2);
        QCOMPARE(view()->selectedIdeaCount(), 2);
        for (IdeaNode* idea : made)
            QVERIFY(idea->isSelected());
        QVERIFY(!a->isSelected());
        const Vec2D first = made.at(0)->position(0);
        const Vec2D second = made.at(1)->position(0);
        // The order in which the new ideas are listed is not relied on, so the distances are
        // compared without their sign.
        QCOMPARE(std::abs(second.x - first.x), 200.0);
        QCOMPARE(std::abs(second.y - first.y), 100.0);
    }

    // Copied ideas onto a layer whose type does not take them: one warning,
    // nothing pasted.
    void nodesOntoAReferencesLayer()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        auto* data = new QMimeData;
        QVERIFY(Orbel::Document::writeNodesToMimeData(data, { a }, 0));
        offer(data);
        // The new layer gets index 1 and is made current, so the paste aims at it. Clearing the
        // history afterwards keeps these preparations out of the step count checked at the end.
        m_fixture->layers()->addLayer(0);
        m_fixture->layers()->setLayerType(1, Orbel::Global::Enums::AllReferencesLayer);
        m_fixture->canvas()->setCurrentLayer(1);
        m_fixture->clearHistory();
        const int ideas = m_fixture->ideas().size();

        view()->editPasteAtPos(QPoint(0, 0));

        // The paste returns while the warning is still on screen, so no answer is arranged
        // beforehand, unlike for the table question in pasteOrder().
        QMessageBox* box = Orbel::Test::shownMessageBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Failed to create Idea"));
        QVERIFY(box->text().contains(QStringLiteral("\"References\" layer")));
        box->close();

        QCOMPARE(m_fixture->ideas().size(), ideas);
        QCOMPARE(m_fixture->stack()->count(), 0);
    }

    // Paste with ideas selected: a picture goes onto the selected idea
    // through its item; with a link selected too, or text on the
    // clipboard, a new idea is made instead.
    void pasteOntoSelection_data()
    {
        // A "paste image" step changes the selected idea and adds none; the "add" steps each make
        // one new idea. The three rows change one condition at a time, so each shows what turns
        // the first outcome into the second.
        QTest::addColumn<bool>("withLink");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("newIdeas");

        QTest::newRow("a picture onto the idea") << false << true << "paste image" << 0;
        QTest::newRow("a picture with a link selected") << true << true << "add image" << 1;
        QTest::newRow("text beside the idea") << false << false << "add idea" << 1;
    }
    void pasteOntoSelection()
    {
        QFETCH(bool, withLink);
        QFETCH(bool, picture);
        QFETCH(QString, step);
        QFETCH(int, newIdeas);

        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        Orbel::Document::LinkNode* link = m_fixture->link(a, b);
        // The second idea is needed only as the other end of the link and is never selected. The
        // list holds Node pointers because it may contain both an idea and a link.
        QList<Orbel::Document::Node*> selection{ a };
        if (withLink)
            selection.append(link);
        m_fixture->select(selection);
        m_fixture->clearHistory();
        const int ideas = m_fixture->ideas().size();
        auto* data = picture ? withFormat(QStringLiteral("image/png"), pngOf(QSize(16, 16), Qt::green)) : new QMimeData;
        if (!picture)
            data->setText(QStringLiteral("Words"));
        offer(data);

        // This call takes no point, unlike editPasteAtPos(). With two ideas on the map, the first
        // row must end with 2 and the other rows with 3.
        view()->editPaste(QApplication::clipboard()->mimeData());

        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), step);
        QCOMPARE(m_fixture->ideas().size(), ideas + newIdeas);
    }

    // Read-only maps take no paste.
    void readOnlyTakesNothing()
    {
        // Plain text is data the view accepts when it is writable, as the check after
        // setReadOnly(false) confirms, so the refusal before it comes from the read-only state and
        // not from the data.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("Words"));
        offer(data);
        view()->setReadOnly(true);
        QVERIFY(!view()->canPasteMimeData(QApplication::clipboard()->mimeData()));
        view()->editPasteAtPos(QPoint(0, 0));
        view()->pasteSVGOntoSelectedIdeas(QByteArray(starSvg), QStringLiteral("Star"));
        QCOMPARE(m_fixture->stack()->count(), 0);
        view()->setReadOnly(false);
        QVERIFY(view()->canPasteMimeData(QApplication::clipboard()->mimeData()));
        QVERIFY(!view()->canPasteMimeData(nullptr));
    }

    // A drawing onto two selected ideas, one locked: the unlocked one takes
    // the picture shape, its title underneath; the locked one is named once.
    void drawingOntoSelectedIdeas()
    {
        IdeaNode* open = m_fixture->addIdea(QStringLiteral("Open"), Vec2D(0, 0));
        IdeaNode* locked = m_fixture->addIdea(QStringLiteral("Shut"), Vec2D(300, 0));
        // Locking and the title location are set before the history is cleared, so the single step
        // counted later is the paste itself. The title starts at 0 so that the move to 1 can be
        // seen.
        locked->setLocked(true);
        open->setTitleLocation(0);
        const QString lockedShape = locked->shapeName();
        m_fixture->select({ open, locked });
        m_fixture->clearHistory();
        QSignalSpy notices(view(), SIGNAL(logMessage(int, QString)));

        // The data goes straight to the view and not through the clipboard, so the test keeps
        // ownership and frees it at the end.
        const std::unique_ptr<QMimeData> data(
            withFormat(QStringLiteral("image/svg"), QByteArray(starSvg), QStringLiteral("gallery/star.svg")));
        view()->pasteOntoSelectedIdeas(data.get());

        // One step covers the whole selection, although only one of the two ideas changes.
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste image"));
        QVERIFY(open->shape());
        QCOMPARE(open->shape()->className(), QStringLiteral("ShapePicture"));
        QCOMPARE(open->titleLocation(), 1);
        QCOMPARE(locked->shapeName(), lockedShape);
        QCOMPARE(notices.count(), 1);
        QVERIFY(notices.at(0).at(1).toString().contains(QStringLiteral("Shut")));
    }

    // The image command keeps title locations; the drawing command puts
    // titles underneath.
    void titleLocations()
    {
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        idea->setTitleLocation(0);
        m_fixture->select({ idea });
        m_fixture->clearHistory();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);

        // The order matters: the image comes first, while the title location is still 0, and must
        // leave it there. The drawing then moves it to 1, and its shape replaces the image's. Each
        // command adds its own step, which makes 2.
        view()->pasteImageOntoSelectedIdeas(image);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("paste image"));
        QCOMPARE(idea->titleLocation(), 0);
        QCOMPARE(idea->shape()->className(), QStringLiteral("ShapeImage"));

        view()->pasteSVGOntoSelectedIdeas(QByteArray(starSvg), QStringLiteral("Star"));
        QCOMPARE(m_fixture->stack()->count(), 2);
        QCOMPARE(idea->titleLocation(), 1);
        QCOMPARE(idea->shape()->className(), QStringLiteral("ShapePicture"));
    }

    // The options follow from what the data holds: an image together with two addresses gives
    // three, in a fixed order, with the flag set on the first two. Text alone offers no choice,
    // and a null pointer gives an empty list.
    void pasteOptions()
    {
        QMimeData data;
        data.setImageData(QImage(4, 4, QImage::Format_RGB32));
        data.setUrls({ QUrl(QStringLiteral("https://example.org/a")), QUrl(QStringLiteral("https://example.org/b")) });
        const QList<Orbel::EditMan::EditView::PasteOption> options = view()->pasteOptions(&data);
        QCOMPARE(options.size(), 3);
        QCOMPARE(options.at(0).title, QStringLiteral("Image"));
        QCOMPARE(options.at(0).kind, 0);
        QVERIFY(options.at(0).flag);
        QCOMPARE(options.at(1).title, QStringLiteral("Hyperlinks"));
        QVERIFY(options.at(1).flag);
        QCOMPARE(options.at(2).title, QStringLiteral("Bibliographic References"));
        QVERIFY(!options.at(2).flag);
        QVERIFY(view()->pasteOptions(nullptr).isEmpty());
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QVERIFY(view()->pasteOptions(&text).isEmpty());
    }

    // What the record finds: a gallery shape's file, a picture named by
    // address in HTML, CSV under both names.
    void contentRecord()
    {
        // The file is never created, so the id can only come from its name. The new random id
        // cannot match by accident, and such an address must not count as a local file too.
        const QUuid id = QUuid::createUuid();
        QMimeData shapeFile;
        shapeFile.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/%1.builtinshape").arg(id.toString())) });
        const ClipboardContent shape(&shapeFile);
        QVERIFY(shape.hasBuiltinShape);
        QVERIFY(!shape.hasLocalFile);
        QCOMPARE(shape.builtinShapeId, id);

        QMimeData html;
        html.setHtml(
            QStringLiteral("<meta charset=\"utf-8\"><img src=\"https://example.org/pics/cat.png\" alt=\"Cat\">"));
        // The data has no list of addresses, so the single address must be found in the HTML's img
        // tag. The title is only required to be filled, whatever it was taken from.
        const ClipboardContent linked(&html);
        QVERIFY(linked.hasSingleUrl);
        QVERIFY(linked.urlIsImage);
        QVERIFY(linked.hasTitle);
        QVERIFY(!linked.title.isEmpty());

        for (const QString& format :
             { QStringLiteral("text/csv"), QStringLiteral("application/x-qt-windows-mime;value=\"Csv\"") }) {
            QMimeData csv;
            csv.setData(format, "x,\"y,z\"\n");
            const ClipboardContent table(&csv);
            QVERIFY(table.hasCsv);
            // The quoted comma must not split the field, so the row has two cells, not three.
            // value(0) gives an empty list when no row was read, so a failure shows up as a
            // mismatch and not as an invalid access.
            QCOMPARE(table.csvRows.value(0), QStringList({ QStringLiteral("x"), QStringLiteral("y,z") }));
        }
        // Data without CSV must give false and leave the caller's list as it was.
        QList<QStringList> untouched{ { QStringLiteral("keep") } };
        QVERIFY(!Orbel::MMView::csvRowsFromMimeData(&html, &untouched));
        QCOMPARE(untouched.size(), 1);
    }

    // Local files only, regular, readable and not too large; web addresses
    // are never fetched.
    void loadFileOrUrl_data()
    {
        // The refusal column says whether a reason must be given. An oversized file and a folder
        // are refused with one, while a web address is passed over silently: not loaded, yet the
        // reason stays empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("animation");
        QTest::addColumn<bool>("refusal");

        QTest::newRow("a PNG") << "png" << true << true << false << false << false;
        QTest::newRow("an animated GIF") << "gif" << true << true << false << true << false;
        // Where Qt's SVG image reader is installed a drawing reads as a
        // picture too.
        const bool svgReads = QImageReader::supportedImageFormats().contains("svg");
        QTest::newRow("an SVG") << "svg" << true << svgReads << true << false << false;
        QTest::newRow("17 MiB") << "large" << false << false << false << false << true;
        QTest::newRow("a folder") << "folder" << false << false << false << false << true;
        QTest::newRow("a web address") << "web" << false << false << false << false << false;
    }
    void loadFileOrUrl()
    {
        QFETCH(QString, kind);
        QFETCH(bool, loaded);
        QFETCH(bool, image);
        QFETCH(bool, picture);
        QFETCH(bool, animation);
        QFETCH(bool, refusal);

        const QString folder = m_folder->path();
        QUrl url;
        if (kind == QLatin1String("png")) {
            url = QUrl::fromLocalFile(writeFile(folder, QStringLiteral("dot.png"), pngOf(QSize(4, 4), Qt::red)));
        } else if (kind == QLatin1String("gif")) {
            QFile gif(Orbel::Test::testDataFolder() + QStringLiteral("/animatedimage/animated.gif"));
            if (!gif.exists())
                QSKIP("no animated GIF among the test data");
            url = QUrl::fromLocalFile(gif.fileName());
        } else if (kind == QLatin1String("svg")) {
            // An installed system icon is used when there is one, otherwise the star is written to
            // the scratch folder. The expected results are the same for both.
            const QString adwaita = QStringLiteral("/usr/share/icons/Adwaita/scalable/actions/edit-copy-symbolic.svg");
            url = QUrl::fromLocalFile(QFile::exists(adwaita)
                                          ? adwaita
                                          : writeFile(folder, QStringLiteral("star.svg"), QByteArray(starSvg)));
        } else if (kind == QLatin1String("large")) {
            // resize() sets the length without writing 17 MiB from memory, and the file is closed
            // at the end of this block, before it is loaded.
            QFile big(folder + QStringLiteral("/big.png"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(17 * 1024 * 1024));
            url = QUrl::fromLocalFile(big.fileName());
        } else if (kind == QLatin1String("folder")) {
            url = QUrl::fromLocalFile(folder);
        } else {
            url = QUrl(QStringLiteral("http://127.0.0.1:9/picture.png"));
        }
        QMimeData data;
        data.setUrls({ url });
        // The record is not const, because loading fills in its fields. The flags are therefore
        // compared only after loadFileOrUrl() has run.
        ClipboardContent content(&data);
        QString why;
        QCOMPARE(content.loadFileOrUrl(&why), loaded);
        QCOMPARE(content.hasImage, image);
        QCOMPARE(content.hasPicture, picture);
        QCOMPARE(content.isAnimation, animation);
        QCOMPARE(!why.isEmpty(), refusal);
        if (loaded)
            QVERIFY(content.hasTitle && !content.title.isEmpty());
    }

    // The CSV reader against Python's csv module on quoted commas, quotes
    // and line breaks.
    void csvAgainstPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is missing");
        // The records end in CR LF, but the break inside the quoted field is a bare LF. Python's
        // text input turns CR LF into LF, so a CR LF inside the field would make the two results
        // differ for a reason unrelated to CSV. The doubled quotes stand for one quote each: said
        // "hi".
        const QByteArray csv = "name,note\r\n\"Smith, J\",\"said \"\"hi\"\"\"\r\nplain,\"two\nlines\"\r\n";
        QProcess process;
        // splitlines(True) keeps the line ends, so the reader can rebuild the field that runs over
        // two lines.
        const QString script = QStringLiteral("import csv,sys,json;"
                                              "print(json.dumps(list(csv.reader(sys.stdin.read().splitlines(True)))))");
        process.start(python, { QStringLiteral("-c"), script });
        QVERIFY(process.waitForStarted());
        process.write(csv);
        // The script reads until end of input. Without closing the channel it would go on waiting,
        // and waitForFinished() would time out.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished());
        const QByteArray json = process.readAllStandardOutput().trimmed();
        QMimeData data;
        data.setData(QStringLiteral("text/csv"), csv);
        QList<QStringList> rows;
        QVERIFY(Orbel::MMView::csvRowsFromMimeData(&data, &rows));
        // The trailing line break gives one empty last row here.
        if (!rows.isEmpty() && rows.constLast().isEmpty())
            rows.removeLast();
        // The rows are written out the way json.dumps does by default, with a comma and a space
        // between items, so that the two results can be compared as text. The second record
        // becomes ["Smith, J", "said \"hi\""]. Only the escapes that this sample needs are
        // handled.
        QStringList encoded;
        for (const QStringList& row : std::as_const(rows)) {
            QStringList fields;
            for (const QString& field : row) {
                QString escaped = field;
                // Backslashes come first; done later, this would double the ones added for quotes
                // and line breaks.
                escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
                escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
                escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                fields.append(QLatin1Char('"') + escaped + QLatin1Char('"'));
            }
            encoded.append(QLatin1Char('[') + fields.join(QLatin1String(", ")) + QLatin1Char(']'));
        }
        QCOMPARE(QString(QLatin1Char('[') + encoded.join(QLatin1String(", ")) + QLatin1Char(']')),
                 QString::fromUtf8(json));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
ORBEL_TEST_MAIN(TestMapPaste)
#include "tst_mappaste.moc"

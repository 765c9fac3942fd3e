// A map read with ideas whose stored shapes do not fit their titles (an
// identity matrix, as a hand-written file has): each idea is shown fitted,
// and a title change with its undo and redo keeps every idea at the size it
// was shown with for each title.
#include "app/logwindowsingleton.h"
#include "core/global/enums.h"
#include "format/xmldocimporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "shapes/shapedrawdata.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QBuffer>
#include <QFont>
#include <QTest>
#include <QTransform>

#include <memory>

using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;

namespace {

// Builds the map as bytes, with %1 and %2 filled the same way in both ideas. Attributes that hold
// one value per layer list them separated by semicolons, so each has two entries to match the two
// names in layernames. For the matrix "id" and the fit "adjustsingleline", each idea ends in
// matrix="id" fittitle="adjustsingleline".
QByteArray storedMap(const QString& matrix, const QString& fit)
{
    // A central idea and one linked below it, both on two layers.
    QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Orbel version=\"1.19\" contentver=\"1.0.0\" title=\"Stored\">\n"
        "<Node id=\"00000000-0000-4000-8000-000000000001\" title=\"root\">\n"
        "<Node id=\"00000000-0000-4000-8000-000000000002\" title=\"document\" layernames=\"Map;Second\" "
        "layertype=\"normal;normal\">\n"
        "<Canvas id=\"00000000-0000-4000-8000-000000000003\" title=\"canvas\"/>\n"
        "<Text id=\"00000000-0000-4000-8000-000000000010\" title=\"Centre\" "
        "neighboursv=\"00000000-0000-4000-8000-000000000100;00000000-0000-4000-8000-000000000100\" "
        "iscentralv=\"true;true\" xyzv=\"0,0,0;0,0,0\" matrix=\"%1\"%2></Text>\n"
        "<Text id=\"00000000-0000-4000-8000-000000000011\" title=\"Branch 1\" "
        "neighboursv=\"00000000-0000-4000-8000-000000000100;00000000-0000-4000-8000-000000000100\" "
        "iscentralv=\"false;false\" xyzv=\"260,0,0;260,0,0\" matrix=\"%1\"%2></Text>\n"
        "<Link id=\"00000000-0000-4000-8000-000000000100\" title=\"\" "
        "neighboursv=\"00000000-0000-4000-8000-000000000010,00000000-0000-4000-8000-000000000011;"
        "00000000-0000-4000-8000-000000000010,00000000-0000-4000-8000-000000000011\" points=\"\"/>\n"
        "</Node>\n"
        "<Node id=\"00000000-0000-4000-8000-000000000004\" title=\"resources\"/>\n"
        "</Node>\n"
        "</Orbel>\n");
    // An empty fit leaves the fittitle attribute out altogether instead of writing an empty one.
    // The two-string form of arg() fills both places in a single pass, so text put in for %1 is
    // not searched for %2.
    return text.arg(matrix, fit.isEmpty() ? QString() : QStringLiteral(" fittitle=\"%1\"").arg(fit)).toUtf8();
}

// Gives the caller a document it owns, or null when the import fails; in that case the unique_ptr
// deletes the partly read document on return.
DocumentObj* readMap(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    auto document = std::make_unique<DocumentObj>();
    Orbel::Persistence::XMLDocImporter importer;
    importer.renewIds = false;
    DocumentObj* target = document.get();
    if (!importer.Import(&buffer, QStringLiteral("stored.vlod"), target, false))
        return nullptr;
    // Set only after a successful import, while the unique_ptr still owns the document.
    document->setState(Orbel::Document::Node::Active);
    return document.release();
}

// What the item shows of its idea's size: its shape and its title's font.
struct Shown
{
    QSizeF size;
    double points = 0;
    // QSizeF compares with a small tolerance, whereas the point size has to match exactly.
    bool operator==(const Shown& other) const { return size == other.size && points == other.points; }
};

// Returns a copy of the values at this moment, so a result kept in a variable stays as a baseline
// while the item changes. The cast makes size() and baseFont() those of ShapeDrawData, even if the
// item has members of the same names.
Shown shownOf(const CanvasIdeaNode* item)
{
    const auto* data = static_cast<const Orbel::ShapeLib::ShapeDrawData*>(item);
    return { data->size(), data->baseFont().pointSizeF() };
}

// Makes a readable failure message, such as "120 x 60 at 12 points".
QString describe(const Shown& shown)
{
    return QStringLiteral("%1 x %2 at %3 points").arg(shown.size.width()).arg(shown.size.height()).arg(shown.points);
}

} // namespace

class TestStoredFit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<MapWindowFixture>();
        // Where a read's messages go, as in the program.
        Orbel::UIUtil::LogWindowSingleton::create();
    }
    void cleanup() { m_fixture.reset(); }

    void retitleAndUndoKeepShownSizes_data();
    void retitleAndUndoKeepShownSizes();

private:
    std::unique_ptr<MapWindowFixture> m_fixture;
};

// Crosses four kinds of stored shape with the two kinds of change, which gives eight rows. The
// change is part of the row's name, as in "identity, title above", so that each row can be told
// apart and run by itself.
void TestStoredFit::retitleAndUndoKeepShownSizes_data()
{
    // The column names and types have to match the QFETCH calls in the test.
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("fit");
    // A new title, or the title placed above the idea by the map command.
    QTest::addColumn<bool>("retitle");
    for (const bool retitle : { true, false }) {
        const char* change = retitle ? "retitle" : "title above";
        QTest::addRow("identity, %s", change) << "id" << QString() << retitle;
        QTest::addRow("identity, one line, %s", change) << "id"
                                                        << "adjustsingleline" << retitle;
        QTest::addRow("fitted font, %s", change) << "120 0 0 60 0 0"
                                                 << "adjustfont" << retitle;
        // Saved by the program: the shape already fits its title.
        QTest::addRow("near its fit, %s", change) << "80 0 0 40 0 0" << QString() << retitle;
    }
}

// Takes the shown sizes once after opening and once after the change, then goes back and forth
// through the undo stack and compares each state with its own baseline.
void TestStoredFit::retitleAndUndoKeepShownSizes()
{
    QFETCH(QString, matrix);
    QFETCH(QString, fit);
    DocumentObj* document = readMap(storedMap(matrix, fit));
    QVERIFY(document);
    Orbel::DocWindowMan::DocWindow* window = MapWindowFixture::openWindow(document);
    QVERIFY(window);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view && view->canvas());
    IdeaNode* branch = nullptr;
    IdeaNode* centre = nullptr;
    for (Orbel::Document::Node* node : document->documentNode()->childNodes()) {
        // Whatever idea is not titled "Centre" becomes the branch. This works because the map
        // holds just two ideas; a third one would overwrite the pointer.
        if (IdeaNode* idea = Orbel::Document::ideaNodeCast(node))
            (idea->title() == QStringLiteral("Centre") ? centre : branch) = idea;
    }
    QVERIFY(branch && centre);
    // Both item pointers are used through all rounds below, so the test relies on undo and redo
    // keeping the same canvas items.
    const CanvasIdeaNode* item = view->canvas()->canvasItemForId(branch);
    const CanvasIdeaNode* centreItem = view->canvas()->canvasItemForId(centre);
    QVERIFY(item && centreItem);
    // Copies taken before the change, as the baseline for every undo.
    const QTransform stored = branch->wMatrix();
    const QFont storedFont = branch->font();
    const Shown opened = shownOf(item);
    const Shown centreOpened = shownOf(centreItem);
    // Without this lower bound, a shape left unfitted could serve as the baseline, and the later
    // comparisons would agree on a wrong size.
    QVERIFY2(opened.size.width() > 30 && opened.size.height() > 15, qPrintable(describe(opened)));

    QFETCH(bool, retitle);
    if (retitle) {
        // As the title editor gives the idea its new title.
        branch->setTitle(QStringLiteral("A much longer title for the first branch"));
    } else {
        // The view's command is given no idea, so the branch is made the only selected one first.
        document->documentNode()->clearSelection();
        branch->setSelected(true, false);
        view->setTitleLocation(Orbel::Global::Enums::TitleAbove);
        QCOMPARE(branch->titleLocation(), int(Orbel::Global::Enums::TitleAbove));
    }
    const Shown retitled = shownOf(item);
    // If the new title left the size as it was, the comparison after redo could not tell the two
    // states apart. Moving the title is not required to change the size.
    if (retitle)
        QVERIFY2(!(retitled == opened), qPrintable(describe(retitled)));

    Orbel::Document::DocumentUndoStack* stack = document->undoStack();
    // The second round undoes a state that redo produced, not the first edit itself, so a size
    // that drifts with each pass shows up.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(stack->canUndo());
        // A single undo has to take back the whole change. Title and location are both checked in
        // either case, since the one that was not changed must also keep its value.
        stack->undo();
        QCOMPARE(branch->title(), QStringLiteral("Branch 1"));
        QCOMPARE(branch->titleLocation(), int(Orbel::Global::Enums::TitleOnTop));
        // The document is as it was read: what it saves is unchanged.
        QCOMPARE(branch->wMatrix(), stored);
        QCOMPARE(branch->font(), storedFont);
        QVERIFY2(shownOf(item) == opened,
                 qPrintable(QStringLiteral("undo %1: %2, opened %3").arg(round).arg(describe(shownOf(item)), describe(opened))));
        // The centre is never edited, so undoing the branch's change must not resize it.
        QVERIFY(shownOf(centreItem) == centreOpened);
        QVERIFY(stack->canRedo());
        stack->redo();
        if (!retitle) {
            QCOMPARE(branch->titleLocation(), int(Orbel::Global::Enums::TitleAbove));
            // Shown fitted again, never as a dot.
            const Shown redone = shownOf(item);
            QVERIFY2(redone.size.width() > 30 && redone.size.height() > 15,
                     qPrintable(QStringLiteral("redo %1: %2").arg(round).arg(describe(redone))));
            // After a title move, the redone size is held only to the lower bounds, not to the
            // size first shown; the exact comparison below is for a new title.
            continue;
        }
        QVERIFY2(shownOf(item) == retitled,
                 qPrintable(QStringLiteral("redo %1: %2, retitled %3").arg(round).arg(describe(shownOf(item)), describe(retitled))));
    }
}

ORBEL_TEST_MAIN(TestStoredFit)
#include "tst_storedfit.moc"

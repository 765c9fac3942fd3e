// The committed document with contents, lists, pictures, a table and
// references, opened in a whole document window on an X server (Xvfb) and
// walked as a user does, with the mouse and keys sent through the server
// (xdotool):
// - in the text view each kind shows its list or editor as its body;
// - a click on a contents entry selects that idea alone on the map;
// - a double click on an entry of the list of images opens that picture's
//   window, where the animation is zoomed, played and saved as PNG;
// - a double click on a reference in the reference list opens its window,
//   where its type changes and an author is added through the person list;
// - a cell of the table idea's body is typed into and Ctrl+Z takes it back;
// - a double click on the table idea on the map opens its window, where its
//   caption changes.
// Screenshots of each step are saved beside the test executable.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/uiutil/vec2d.h"
#include "editing/docui/bibrefauthoredit.h"
#include "editing/docui/bibrefauthoreditbase.h"
#include "editing/docui/ideabibrefedit.h"
#include "editing/docui/ideabibrefeditbase.h"
#include "editing/docui/ideabibrefeditsubwindowwidget.h"
#include "editing/docui/ideaimageedit.h"
#include "editing/docui/ideaimageeditbase.h"
#include "editing/docui/ideaimageeditsubwindowwidget.h"
#include "editing/docui/ideatableeditmainwidget.h"
#include "editing/docui/ideatableeditsubwindowwidget.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/docui/ideabibreffields.h"
#include "format/xmldocimporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/models/ideabibmodel.h"
#include "model/models/idealoimodel.h"
#include "model/models/ideatocmodel.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/tableinterface.h"
#include "tables/tablesregistration.h"
#include "tests/support/mapviewof.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMovie>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Orbel;
using Document::IdeaNode;
using Test::TextWindowFixture;
namespace Bib = BibRefLib::BibUtils;

namespace {

// The row of a field in the reference editor's table; -1 when its type has
// none.
int rowOfField(const DocUI::IdeaBibRefEdit* editor, int field)
{
    const DocUI::IdeaBibRefFieldsModel* model = editor->fieldsModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->fieldAt(row) == field)
            return row;
    return -1;
}

// The screen as the user sees it, kept as <name>.png beside the test, once
// the pending paints are done.
void keepScreen(const QString& name)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/tst_ideaviews_xvfb-%1.png").arg(name);
    QVERIFY2(QGuiApplication::primaryScreen()->grabWindow(0).save(path), qPrintable(path));
}

void moveTo(const QPoint& global)
{
    Test::xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                    QString::number(global.y()) });
}

void doubleClickAt(const QPoint& global)
{
    moveTo(global);
    Test::xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                    QStringLiteral("80"), QStringLiteral("1") });
}

void clickOn(const QWidget* widget)
{
    Test::clickAt(widget->mapToGlobal(widget->rect().center()));
}

// The keyboard to the window, as a window manager would give it.
void focusWindow(QWidget* window)
{
    Test::xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window->winId()) });
    window->activateWindow();
}

// Waits until the widget stands still on the screen (views scroll
// smoothly), wholly in sight or, for one taller than the view, in part.
bool settled(const QWidget* widget, bool wholly = true)
{
    QPoint previous(-1, -1);
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
            if (!widget->isVisible())
                return false;
            // Still for a quarter of a second: an animated scroll pauses
            // between its steps.
            const QPoint now = widget->mapToGlobal(QPoint(0, 0));
            if (now != previous)
                still.restart();
            const bool same = now == previous && still.elapsed() >= 250;
            previous = now;
            // The part of it that its parents leave in sight.
            QRect seen = widget->rect();
            for (const QWidget* parent = widget; parent->parentWidget(); parent = parent->parentWidget()) {
                seen.translate(parent->pos());
                seen &= parent->parentWidget()->rect();
            }
            return same && (wholly ? seen.size() == widget->size() : !seen.isEmpty());
        },
        20000);
}

// The global centre of a table's cell, scrolled into sight.
QPoint cellCentre(QTableView* table, const QModelIndex& index)
{
    table->scrollTo(index);
    settled(table->viewport(), false);
    return table->viewport()->mapToGlobal(table->visualRect(index).center());
}

// The row of the list model whose idea is the one given; -1 when none is.
int rowOf(const QAbstractItemModel* model, const QUuid& id)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        QUuid rowId;
        if (auto* toc = qobject_cast<const Document::IdeaTOCModel*>(model))
            rowId = toc->ideaId(row);
        else if (auto* bib = qobject_cast<const Document::IdeaBibModel*>(model))
            rowId = bib->referenceIdeaId(row);
        else if (auto* list = qobject_cast<const Document::IdeaLOIModel*>(model))
            rowId = list->ideaId(row);
        if (rowId == id)
            return row;
    }
    return -1;
}

} // namespace

class tst_IdeaViewsXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void underAnXServer();
    void eachKindShowsItsBody();
    void contentsEntrySelectsItsIdea();
    void pictureWindowZoomsPlaysAndSaves();
    void referenceTypeAndPersonList();
    void tableCellTypedAndUndone();
    void tableWindowFromTheMap();

private:
    IdeaNode* idea(const QString& title) const;
    // The idea's body in the text view, scrolled into sight and standing
    // still; none when the view shows no body for it.
    TView::IdeaBodyEditor* settledBody(IdeaNode* idea);
    QWidget* editWindowOf(IdeaNode* idea) const;
    // A double click on the listed idea's title in the list idea's body, as
    // a user opens it; its window once it shows, else none.
    QWidget* openFromList(const QString& list, IdeaNode* listed);

    std::unique_ptr<TextWindowFixture> m_fixture;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    QPointer<TView::TextEditImpl> m_view;
    QTemporaryDir m_files;
};

IdeaNode* tst_IdeaViewsXvfb::idea(const QString& title) const
{
    for (Document::Node* node : m_document->documentNode()->childNodes()) {
        IdeaNode* each = Document::ideaNodeCast(node);
        if (each && each->title() == title)
            return each;
    }
    return nullptr;
}

TView::IdeaBodyEditor* tst_IdeaViewsXvfb::settledBody(IdeaNode* shown)
{
    TView::IdeaEditor* editor = shown ? m_view->findEditor(shown->id()) : nullptr;
    if (!editor || !editor->ensureParts() || !editor->bodyEditor())
        return nullptr;
    m_view->ensureVisible(shown->id());
    TView::IdeaBodyEditor* body = editor->bodyEditor();
    // The view brings the block's title into sight; the body below it is
    // scrolled to as a user scrolls on.
    QWidget* parent = body->parentWidget();
    while (parent && !qobject_cast<QScrollArea*>(parent))
        parent = parent->parentWidget();
    if (auto* area = qobject_cast<QScrollArea*>(parent)) {
        settled(body, false);
        area->ensureWidgetVisible(body, 0, 0);
    }
    return settled(body, false) ? body : nullptr;
}

QWidget* tst_IdeaViewsXvfb::editWindowOf(IdeaNode* shown) const
{
    MMView::MindmapViewImpl* map = Test::mapViewOf(m_window);
    MMView::CanvasIdeaNode* item = map && shown ? map->canvas()->findCanvasIdea(shown->id()) : nullptr;
    return item ? item->editWindow() : nullptr;
}

QWidget* tst_IdeaViewsXvfb::openFromList(const QString& list, IdeaNode* listed)
{
    TView::IdeaBodyEditor* body = settledBody(idea(list));
    auto* table = body ? body->embeddedView()->findChild<QTableView*>() : nullptr;
    const int row = table ? rowOf(table->model(), listed->id()) : -1;
    if (row < 0)
        return nullptr;
    // The title column leads to the listed idea itself.
    doubleClickAt(cellCentre(table, table->model()->index(row, 1)));
    if (!QTest::qWaitFor([&] { return editWindowOf(listed) && editWindowOf(listed)->isVisible(); }, 20000))
        return nullptr;
    return editWindowOf(listed);
}

void tst_IdeaViewsXvfb::initTestCase()
{
    if (!Test::onXcb())
        return;
    QVERIFY(m_files.isValid());
    // The program's tables, which the table idea shows.
    TableLib::registerTablesLibrary();
    m_fixture = std::make_unique<TextWindowFixture>();
    QFile file(Test::testDataFolder() + QStringLiteral("/ideaviews/evolution.vlod"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    m_document = TextWindowFixture::newDocument();
    Persistence::XMLDocImporter importer;
    importer.Import(&buffer, QStringLiteral("evolution.vlod"), m_document, false);
    m_document->setState(Document::Node::Active);
    QVERIFY(idea(QStringLiteral("Contents")));
    m_window = TextWindowFixture::openWindow(m_document);
    QVERIFY(m_window);
    m_view = TextWindowFixture::textViewOf(m_window);
    QVERIFY(m_view);
    m_window->move(0, 0);
    m_window->resize(1280, 960);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    focusWindow(m_window);
    QTRY_VERIFY(m_window->isActiveWindow());
    QTRY_VERIFY(!m_view->orderedEditors().isEmpty());
}

void tst_IdeaViewsXvfb::cleanupTestCase()
{
    if (!Test::onXcb())
        return;
    m_fixture.reset();
    Document::setTableFactory({});
}

// Headless: the same tests again on an X server of their own.
void tst_IdeaViewsXvfb::underAnXServer()
{
    Test::passesUnderXServer(QStringLiteral("tst_ideaviews_xvfb"),
                             { "tst_IdeaViewsXvfb::eachKindShowsItsBody()",
                               "tst_IdeaViewsXvfb::contentsEntrySelectsItsIdea()",
                               "tst_IdeaViewsXvfb::pictureWindowZoomsPlaysAndSaves()",
                               "tst_IdeaViewsXvfb::referenceTypeAndPersonList()",
                               "tst_IdeaViewsXvfb::tableCellTypedAndUndone()",
                               "tst_IdeaViewsXvfb::tableWindowFromTheMap()" });
}

void tst_IdeaViewsXvfb::eachKindShowsItsBody()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    const QList<QPair<QString, QString>> kinds{
        { QStringLiteral("Contents"), QStringLiteral("Orbel::DocUI::IdeaTOCView") },
        { QStringLiteral("Figures"), QStringLiteral("Orbel::DocUI::IdeaLOIView") },
        { QStringLiteral("Tables"), QStringLiteral("Orbel::DocUI::IdeaLOTView") },
        { QStringLiteral("References"), QStringLiteral("Orbel::DocUI::IdeaBibView") },
        { QStringLiteral("Beak"), QStringLiteral("Orbel::DocUI::IdeaImageEdit") },
        { QStringLiteral("Wing"), QStringLiteral("Orbel::DocUI::IdeaImageEdit") },
    };
    for (const auto& [title, viewClass] : kinds) {
        TView::IdeaBodyEditor* body = settledBody(idea(title));
        QVERIFY2(body, qPrintable(title));
        QWidget* view = body->embeddedView();
        QVERIFY2(view, qPrintable(title));
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), viewClass);
        QVERIFY2(view->isVisible(), qPrintable(title));
        keepScreen(QStringLiteral("body-") + title.toLower());
    }
    TView::IdeaBodyEditor* table = settledBody(idea(QStringLiteral("Measurements")));
    QVERIFY(table);
    QVERIFY(table->tableBody());
    QVERIFY(table->tableBody()->isVisible());
    keepScreen(QStringLiteral("body-measurements"));
}

void tst_IdeaViewsXvfb::contentsEntrySelectsItsIdea()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* finches = idea(QStringLiteral("Finches"));
    idea(QStringLiteral("Wing"))->setSelected(true, false);
    TView::IdeaBodyEditor* body = settledBody(idea(QStringLiteral("Contents")));
    QVERIFY(body);
    auto* table = body->embeddedView()->findChild<QTableView*>();
    QVERIFY(table);
    const int row = rowOf(table->model(), finches->id());
    QVERIFY(row >= 0);
    Test::clickAt(cellCentre(table, table->model()->index(row, table->model()->columnCount() - 1)));
    QTRY_VERIFY(finches->isSelected());
    QTRY_COMPARE(m_document->documentNode()->selectionCount(), 1);
    QVERIFY(!idea(QStringLiteral("Wing"))->isSelected());
    keepScreen(QStringLiteral("contents-selects"));
}

void tst_IdeaViewsXvfb::pictureWindowZoomsPlaysAndSaves()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* wing = idea(QStringLiteral("Wing"));
    QVERIFY(!wing->movie().isEmpty());
    auto* window = qobject_cast<DocUI::IdeaImageEditSubWindowWidget*>(openFromList(QStringLiteral("Figures"), wing));
    QVERIFY(window);
    DocUI::IdeaImageEdit* editor = window->editor();
    QVERIFY(editor && editor->movie());
    QVERIFY(settled(editor->form().zoomInTB));
    focusWindow(window->window());
    keepScreen(QStringLiteral("picture-window"));

    // Zoomed in by its button: the list leaves Autofit for the new factor.
    const double before = editor->zoomFactor();
    clickOn(editor->form().zoomInTB);
    QTRY_VERIFY(editor->zoomFactor() > before);
    QVERIFY(!editor->isAutofit());
    keepScreen(QStringLiteral("picture-zoomed"));

    // Played by its button until the frame moves on, then stopped.
    const int first = editor->movie()->currentFrameNumber();
    clickOn(editor->form().startStopTB);
    QTRY_VERIFY_WITH_TIMEOUT(editor->movie()->currentFrameNumber() != first, 10000);
    keepScreen(QStringLiteral("picture-playing"));
    clickOn(editor->form().startStopTB);
    QTRY_VERIFY(!editor->isPlaying());
    const int stopped = editor->movie()->currentFrameNumber();
    QTest::qWait(300);
    QCOMPARE(editor->movie()->currentFrameNumber(), stopped);

    // Saved as PNG through the file dialog, typed into as a user does.
    const QString path = m_files.filePath(QStringLiteral("wing.png"));
    bool typed = false;
    QTimer answer;
    answer.setInterval(200);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || typed || !dialog->isVisible())
            return;
        typed = true;
        focusWindow(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->selectAll();
        Test::type(path);
        Test::keys({ QStringLiteral("Return") });
    });
    answer.start();
    // The dialog comes once the program sees the click, in its own loop.
    clickOn(editor->form().saveAsTB);
    QTRY_VERIFY2_WITH_TIMEOUT(typed, "no file dialog came", 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path) && !QApplication::activeModalWidget(), 20000);
    answer.stop();
    QImageReader saved(path);
    QCOMPARE(saved.format(), QByteArray("png"));
    const QImage picture = saved.read();
    QCOMPARE(picture.size(), editor->movie()->currentImage().size());
    keepScreen(QStringLiteral("picture-saved"));
    window->close();
    QTRY_VERIFY(!editWindowOf(wing) || !editWindowOf(wing)->isVisible());
}

void tst_IdeaViewsXvfb::referenceTypeAndPersonList()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* reference = idea(QStringLiteral("Wallace 1858"));
    QVERIFY(reference);
    auto* window =
        qobject_cast<DocUI::IdeaBibRefEditSubWindowWidget*>(openFromList(QStringLiteral("References"), reference));
    QVERIFY(window);
    DocUI::IdeaBibRefEdit* editor = window->editor();
    QVERIFY(editor);
    QComboBox* types = editor->form().bibRefTypeCB;
    QVERIFY(settled(types));
    focusWindow(window->window());
    keepScreen(QStringLiteral("reference-window"));

    // Another type from the list, chosen with the mouse and the keys.
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int type = reference->refType();
    const int steps = stack->index();
    clickOn(types);
    QTRY_VERIFY(types->view()->isVisible());
    Test::keys({ QStringLiteral("Down"), QStringLiteral("Return") });
    QTRY_VERIFY(reference->refType() != type);
    QCOMPARE(stack->index(), steps + 1);
    keepScreen(QStringLiteral("reference-type"));

    // The authors through the person list, empty so far: its first cell
    // opens for typing; OK writes the list as one step.
    const int authorRow = rowOfField(editor, Bib::FieldAuthor);
    QVERIFY2(authorRow >= 0, "the new type has no author field");
    QVERIFY(reference->refFieldValue(Bib::FieldAuthor).toString().isEmpty());
    QTableView* fields = editor->form().bibRefFieldsTV;
    Test::clickAt(
        cellCentre(fields, editor->fieldsModel()->index(authorRow, DocUI::IdeaBibRefFieldsModel::ValueColumn)));
    QTRY_VERIFY(editor->personListDialog() && editor->personListDialog()->isVisible());
    QPointer<DocUI::BibRefAuthorEdit> dialog = editor->personListDialog();
    QVERIFY(settled(dialog->form().addPB));
    focusWindow(dialog);
    QTRY_VERIFY(dialog->form().authorsTV->viewport()->findChild<QLineEdit*>());
    Test::type(QStringLiteral("Wallace"));
    Test::keys({ QStringLiteral("Tab") });
    Test::type(QStringLiteral("Alfred Russel"));
    Test::keys({ QStringLiteral("Tab") });
    keepScreen(QStringLiteral("person-list"));
    // What the dialog lists is what OK writes: the typed names first.
    const QString listed = dialog->text();
    QVERIFY2(listed.startsWith(QStringLiteral("Wallace,Alfred Russel")), qPrintable(listed));
    const int beforeOk = stack->index();
    clickOn(dialog->form().buttonBox->button(QDialogButtonBox::Ok));
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(reference->refFieldValue(Bib::FieldAuthor).toString(), listed);
    QCOMPARE(stack->index(), beforeOk + 1);
    keepScreen(QStringLiteral("reference-authors"));
    window->close();
}

void tst_IdeaViewsXvfb::tableCellTypedAndUndone()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* measurements = idea(QStringLiteral("Measurements"));
    focusWindow(m_window);
    TView::IdeaBodyEditor* body = settledBody(measurements);
    QVERIFY(body);
    DocUI::IdeaTableEditWidget* table = body->tableBody();
    QVERIFY(table);
    QTableView* cells = table->findChild<QTableView*>();
    QVERIFY(cells);
    const QModelIndex corner = cells->model()->index(cells->model()->rowCount() - 1, 0);
    Test::clickAt(cellCentre(cells, corner));
    QTRY_VERIFY(cells->hasFocus() || cells->isAncestorOf(QApplication::focusWidget()));
    const QString before = corner.data().toString();
    const int steps = m_document->undoStack()->index();
    Test::type(QStringLiteral("Yield"));
    Test::keys({ QStringLiteral("Return") });
    QTRY_COMPARE(corner.data().toString(), QStringLiteral("Yield"));
    QTRY_COMPARE(m_document->undoStack()->index(), steps + 1);
    QVERIFY(measurements->tableXML().contains(QLatin1String("Yield")));
    keepScreen(QStringLiteral("table-typed"));
    Test::keys({ QStringLiteral("ctrl+z") });
    QTRY_COMPARE(m_document->undoStack()->index(), steps);
    QTRY_COMPARE(corner.data().toString(), before);
    QVERIFY(!measurements->tableXML().contains(QLatin1String("Yield")));
    keepScreen(QStringLiteral("table-undone"));
}

void tst_IdeaViewsXvfb::tableWindowFromTheMap()
{
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    IdeaNode* measurements = idea(QStringLiteral("Measurements"));
    MMView::MindmapViewImpl* map = Test::mapViewOf(m_window);
    QVERIFY(map);
    MMView::CanvasIdeaNode* item = map->canvas()->findCanvasIdea(measurements->id());
    QVERIFY(item);
    MMView::CanvasView* view = map->canvasView();
    QVERIFY(view);
    view->ensureVisible(item);
    QVERIFY(settled(view->viewport()));
    const QPoint centre = view->mapFromScene(item->mapToScene(item->drawingRect().center()));
    doubleClickAt(view->viewport()->mapToGlobal(centre));
    QTRY_VERIFY_WITH_TIMEOUT(editWindowOf(measurements) && editWindowOf(measurements)->isVisible(), 20000);
    auto* window = qobject_cast<DocUI::IdeaTableEditSubWindowWidget*>(editWindowOf(measurements));
    QVERIFY(window && window->mainWidget());
    QLineEdit* caption = window->mainWidget()->captionEdit();
    QVERIFY(caption);
    QVERIFY(settled(caption));
    focusWindow(window->window());
    keepScreen(QStringLiteral("table-window"));
    const int steps = m_document->undoStack()->index();
    Test::clickAt(caption->mapToGlobal(caption->rect().center()));
    QTRY_VERIFY(caption->hasFocus());
    Test::keys({ QStringLiteral("ctrl+a") });
    Test::type(QStringLiteral("Beak depths by year"));
    Test::keys({ QStringLiteral("Return") });
    QTRY_COMPARE(measurements->caption(), QStringLiteral("Beak depths by year"));
    QCOMPARE(m_document->undoStack()->index(), steps + 1);
    keepScreen(QStringLiteral("table-caption"));
    window->close();
}

ORBEL_TEST_MAIN(tst_IdeaViewsXvfb)
#include "tst_ideaviews_xvfb.moc"

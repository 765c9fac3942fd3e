// The list-of-images, list-of-tables, bibliography and table-of-contents
// views, embedded and in their windows: their rows are their models', the
// embedded tables fit their rows, double clicks lead only to ideas that
// exist, a click on a contents row selects that idea alone, the word-count
// menu and the contents window's layer.
#include "core/global/ideanodetypes.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/docuisubwindowwidget.h"
#include "editing/docui/ideabibview.h"
#include "editing/docui/idealistview.h"
#include "editing/docui/ideatocview.h"
#include "editing/docui/ideatocviewsubwindowwidget.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/models/ideabibmodel.h"
#include "model/models/idealoimodel.h"
#include "model/models/idealotmodel.h"
#include "model/models/ideatocmodel.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/tocstyle.h"
#include "model/tableinterface.h"
#include "tables/tablesregistration.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Orbel;
using Document::IdeaNode;
using Test::EditWindowFixture;
namespace Kinds = Document::IdeaNodeTypes;

namespace {

// The id a list model gives for a row, whichever model it is.
QUuid rowIdea(const QAbstractItemModel* model, int row)
{
    // A failed qobject_cast gives null, so the casts are tried in turn. There is no branch for the
    // list-of-tables model: the rows of "Tables" are found only because that model also answers to
    // the IdeaLOIModel cast.
    if (auto* toc = qobject_cast<const Document::IdeaTOCModel*>(model))
        return toc->ideaId(row);
    if (auto* bib = qobject_cast<const Document::IdeaBibModel*>(model))
        return bib->referenceIdeaId(row);
    if (auto* list = qobject_cast<const Document::IdeaLOIModel*>(model))
        return list->ideaId(row);
    // A model of another class, a proxy set in front of one of these included, gives the null id
    // for each of its rows.
    return QUuid();
}

// Searches from the top and returns the first match, or -1 when no row has the id. Callers check
// for -1 before they build an index. Do not pass a null id: with a model that rowIdea() does not
// know, it would match row 0.
int rowOf(const QAbstractItemModel* model, const QUuid& id)
{
    for (int row = 0; row < model->rowCount(); ++row)
        if (rowIdea(model, row) == id)
            return row;
    return -1;
}

// Builds a second model over the same list idea, apart from the one inside the view, so that a
// test can compare what the view shows with what the idea gives. The caller owns it, and it must
// go before the idea does.
std::unique_ptr<QAbstractItemModel> freshModel(IdeaNode* listIdea)
{
    switch (listIdea->ideaType()) {
    case Kinds::TOC:
        return std::make_unique<Document::IdeaTOCModel>(listIdea, 0);
    case Kinds::Bib:
        return std::make_unique<Document::IdeaBibModel>(listIdea, 0);
    case Kinds::LOT:
        return std::make_unique<Document::IdeaLOTModel>(listIdea, 0);
    // The list of images is the default, so an idea of an unexpected kind also ends here instead
    // of failing.
    default:
        return std::make_unique<Document::IdeaLOIModel>(listIdea, 0);
    }
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row gets its own window and
// document. The _data functions run before init(), when no idea exists yet; that is why their
// tables hold titles, which the test functions turn into ideas and ids through idea().
class TestIdeaListViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsAreTheModels_data();
    void rowsAreTheModels();
    void doubleClicksLeadToIdeasThatExist_data();
    void doubleClicksLeadToIdeasThatExist();
    void contentsClickSelectsThatIdeaAlone();
    void columnsFollowARetitle();
    void wordCountMenu_data();
    void wordCountMenu();
    void contentsWindowWorksOnTheFirstLayer();
    void setChoiceIsAnUndoStep();
    void rowsKeepTheHeadersOrder();
    void savedDocumentShowsItsLists();

private:
    // Gives null for a name that was never added. Deleting an idea does not take it out of the
    // map, so a test that deletes one must fetch the ids it needs beforehand.
    IdeaNode* idea(const QString& name) const { return m_ideas.value(name); }
    IdeaNode* add(IdeaNode* parent, int kind, const QString& name);
    static void addKinds();

    std::unique_ptr<EditWindowFixture> m_fixture;
    // Guarded, so it turns null if the window is destroyed; the document below is a plain pointer
    // got from that window and is not owned here.
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    // Keyed by the title given at creation. A later setTitle() does not move the entry, so
    // "Finches" still finds the idea after columnsFollowARetitle() has renamed it. The pointers do
    // not own the ideas.
    QMap<QString, IdeaNode*> m_ideas;
};

// Makes a child idea and records it under its title. If the parent gives no idea, null is returned
// and nothing is recorded. A title used twice would replace the earlier entry, so titles must
// differ.
IdeaNode* TestIdeaListViews::add(IdeaNode* parent, int kind, const QString& name)
{
    IdeaNode* made = parent->addSubSectionIdea(0, kind);
    if (made) {
        made->setTitle(name);
        m_ideas.insert(name, made);
    }
    return made;
}

// Builds the document that the tests share in shape: a central idea with a section and subsection,
// two images, a table, the four list ideas and two references. The expected rows and numbers in
// the tests below depend on this content, so a new idea or link here can change them.
void TestIdeaListViews::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_window->show();
    m_document = EditWindowFixture::documentOf(m_window);
    m_ideas.clear();
    IdeaNode* central = Test::addIdea(m_document, QStringLiteral("Evolution"), 0.0);
    QVERIFY(central);
    m_ideas.insert(QStringLiteral("Evolution"), central);
    IdeaNode* finches = add(central, Kinds::Text, QStringLiteral("Finches"));
    add(finches, Kinds::Text, QStringLiteral("Beaks in detail"));
    add(central, Kinds::Image, QStringLiteral("Beak"));
    add(central, Kinds::Image, QStringLiteral("Wing"));
    add(central, Kinds::Table, QStringLiteral("Measurements"));
    add(central, Kinds::LOI, QStringLiteral("Figures"));
    add(central, Kinds::LOT, QStringLiteral("Tables"));
    IdeaNode* bib = add(central, Kinds::Bib, QStringLiteral("References"));
    add(central, Kinds::TOC, QStringLiteral("Contents"));
    for (const char* name : { "Darwin 1859", "Wallace 1858" }) {
        IdeaNode* reference = add(bib, Kinds::BibRef, QLatin1String(name));
        QVERIFY(reference);
        reference->setRefType(BibRefLib::BibUtils::RefArticle);
        // The year is cut from the end of the title: the last four characters of "Darwin 1859"
        // give "1859".
        reference->setRefFieldValue(BibRefLib::BibUtils::FieldYear, QString::fromLatin1(name).right(4));
    }
    // Ten ideas under their own names plus the two references. An idea that could not be made, or
    // a repeated title, would leave fewer entries, and the lookups below use their results without
    // a null check.
    QVERIFY(m_ideas.size() == 12);
    // The text can only be set now, as it holds the ids of ideas made after Finches. These two
    // links make Finches the one referrer of Beak and the one citer of Darwin 1859; Wing and
    // Wallace 1858 stay without any, which the double-click tests need.
    finches->setText(QStringLiteral("<p>See <a href=\"#%1\">the beak</a> and <a href=\"#%2\">Darwin</a>.</p>")
                         .arg(idea(QStringLiteral("Beak"))->id().toString(QUuid::WithBraces),
                              idea(QStringLiteral("Darwin 1859"))->id().toString(QUuid::WithBraces)));
    QImage beak(120, 80, QImage::Format_RGB32);
    beak.fill(QColor(200, 140, 40));
    idea(QStringLiteral("Beak"))->setImage(beak);
    // Wing gets a movie where Beak gets a still picture, so the list of images has one row of each
    // sort, and the saved document can be checked for its movie bytes.
    QFile wing(Test::testDataFolder() + QStringLiteral("/ideaimage/sixframes.gif"));
    QVERIFY(wing.open(QIODevice::ReadOnly));
    idea(QStringLiteral("Wing"))->setMovie(wing.readAll());
    central->updateNeighbourSequence(0, true, false);
    // The cached lists are brought up to date last, once the images, the table idea, the
    // references and the links between them are in place.
    idea(QStringLiteral("Figures"))->updateCachedListOfImagesTable(0);
    idea(QStringLiteral("Tables"))->updateCachedListOfTablesTable(0);
    bib->updateCachedConnectedBibRefIds(0);
    // ORBEL_WRITE_FIXTURE=<path> saves this document: the committed
    // tests/data/ideaviews/evolution.vlod was written so.
    if (const QString path = qEnvironmentVariable("ORBEL_WRITE_FIXTURE"); !path.isEmpty()) {
        // The table idea is given a table with cells to type into, as a
        // user's table has; only here, as the tables library is not the
        // views' concern.
        TableLib::registerTablesLibrary();
        // A failing QVERIFY returns from init() at once. The guard clears the table factory on
        // that path too, so the tests that follow do not run with it set.
        const auto noTables = qScopeGuard([] { Document::setTableFactory({}); });
        Document::TableInterface* table = idea(QStringLiteral("Measurements"))->ensureTable();
        QVERIFY(table);
        // The size gives columns before rows: "2,3" goes with columns 0 to 1 and rows 0 to 2. Four
        // cells are filled, A1 to B2, and the third row is left blank.
        table->readFromXmlString(QStringLiteral(
            "<SpreadSheet id=\"{10000000-0000-4000-8000-0000000000b1}\" size=\"2,3\"><Rows>"
            "<Row id=\"{20000000-0000-4000-8000-0000000000b1}\" row=\"0\"/>"
            "<Row id=\"{20000000-0000-4000-8000-0000000000b2}\" row=\"1\"/>"
            "<Row id=\"{20000000-0000-4000-8000-0000000000b3}\" row=\"2\"/></Rows><Columns>"
            "<Column id=\"{30000000-0000-4000-8000-0000000000b1}\" column=\"0\"/>"
            "<Column id=\"{30000000-0000-4000-8000-0000000000b2}\" column=\"1\"/></Columns><Cells>"
            "<Cell id=\"{40000000-0000-4000-8000-0000000000b1}\" coords=\"A1\" value=\"Year\"/>"
            "<Cell id=\"{40000000-0000-4000-8000-0000000000b2}\" coords=\"B1\" value=\"Beak depth (mm)\"/>"
            "<Cell id=\"{40000000-0000-4000-8000-0000000000b3}\" coords=\"A2\" value=\"1976\"/>"
            "<Cell id=\"{40000000-0000-4000-8000-0000000000b4}\" coords=\"B2\" value=\"9.2\"/>"
            "</Cells></SpreadSheet>"));
        // Checks that the cells have reached the idea's own XML before the document is exported,
        // so a table that was not taken over cannot end up in the fixture file unnoticed.
        QVERIFY(idea(QStringLiteral("Measurements"))->tableXML().contains(QLatin1String("Beak depth")));
        Persistence::XMLStreamDocExporter exporter;
        exporter.layersEnabled = true;
        QByteArray bytes;
        QVERIFY(exporter.exportToBuffer(&bytes, QStringLiteral("evolution.vlod"), m_document));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
}

// Runs after failed tests as well. The map is emptied before the fixture goes, so it holds no
// pointers to ideas that are being destroyed.
void TestIdeaListViews::cleanup()
{
    m_ideas.clear();
    m_fixture.reset();
}

// Crosses the four lists with both ways of showing them, which makes eight rows, named for example
// "Figures embedded" and "Figures window".
void TestIdeaListViews::addKinds()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("embedded");
    for (const char* list : { "Figures", "Tables", "References", "Contents" }) {
        QTest::addRow("%s embedded", list) << QString::fromLatin1(list) << true;
        QTest::addRow("%s window", list) << QString::fromLatin1(list) << false;
    }
}

void TestIdeaListViews::rowsAreTheModels_data()
{
    addKinds();
}

// Shows the list idea in one of two ways, then runs the same checks on whichever view came out.
// Only the size check and the close check at the end differ between the two.
void TestIdeaListViews::rowsAreTheModels()
{
    QFETCH(QString, list);
    QFETCH(bool, embedded);
    IdeaNode* listIdea = idea(list);
    std::unique_ptr<QWidget> owned;
    QPointer<QWidget> view;
    QPointer<DocUI::DocUISubWindowWidget> window;
    if (embedded) {
        auto* host = new QWidget();
        // The host is owned before anything is put in it. The view is its child and goes with it,
        // also when a check fails and returns early.
        owned.reset(host);
        auto* layout = new QVBoxLayout(host);
        QWidget* made = nullptr;
        switch (listIdea->ideaType()) {
        case Kinds::TOC:
            made = DocUI::DocUIFactory::createIdeaTOCView(m_window->container(), listIdea, host, 0);
            break;
        case Kinds::Bib:
            made = DocUI::DocUIFactory::createIdeaBibView(m_window->container(), listIdea, host, 0);
            break;
        case Kinds::LOT:
            made = DocUI::DocUIFactory::createIdeaLOTView(m_window->container(), listIdea, host, 0);
            break;
        default:
            made = DocUI::DocUIFactory::createIdeaLOIView(m_window->container(), listIdea, host, 0);
        }
        layout->addWidget(made);
        view = made;
        host->resize(600, 500);
        host->show();
    } else {
        window = DocUI::DocUIFactory::createSubWindow(m_window->container(), m_window, listIdea, m_document, 0,
                                                      listIdea->title());
        QVERIFY(window);
        window->show();
        // The window hands out its inner view as its focus proxy. A window without one leaves the
        // pointer null, and the check below stops the test.
        view = window->focusProxy();
    }
    QVERIFY(view);
    // isVisible() is true only when the parents are shown too, and the heights measured further
    // down need a view that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    auto* table = view->findChild<QTableView*>();
    QVERIFY(table);
    const std::unique_ptr<QAbstractItemModel> model = freshModel(listIdea);
    // With an empty list the row comparison below would pass without comparing anything.
    QVERIFY(model->rowCount() > 0);
    QCOMPARE(table->model()->rowCount(), model->rowCount());
    QCOMPARE(table->model()->columnCount(), model->columnCount());
    // Only the presence of each id is compared, not its position, so a view that sorts its rows
    // still passes. Together with the equal row counts this catches missing rows.
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(rowOf(table->model(), rowIdea(model.get(), row)) >= 0, true);
    // The title field belongs to the window form of the view: the embedded one has it too, but
    // hidden.
    auto* title = view->findChild<QLineEdit*>(QStringLiteral("titleLE"));
    QCOMPARE(title->isVisible(), !embedded);
    auto* close = view->findChild<QPushButton*>(QStringLiteral("closePB"));
    // Not each view needs a close button; where there is one, it must be hidden when embedded.
    if (close)
        QCOMPARE(close->isVisible(), !embedded);
    if (embedded) {
        // The table is as tall as its header and rows: the text view
        // scrolls, the table never.
        QCOMPARE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Adds up the least height the table may have. With a header of 24 and two rows of 30, it
        // would have to reach 84.
        int rows = table->horizontalHeader()->height();
        for (int row = 0; row < table->model()->rowCount(); ++row)
            rows += table->rowHeight(row);
        // Retried while events are processed, as the height may settle only after a layout pass.
        QTRY_VERIFY(table->height() >= rows);
        return;
    }
    if (close) {
        QTest::mouseClick(close, Qt::LeftButton);
        // The guarded pointer turns null only when the window is destroyed, so a window that
        // merely hides on close fails here.
        QTRY_VERIFY(window.isNull());
    }
}

// "row" names the idea whose row is double clicked and "deleted" an idea removed first, if any.
// "clicked" and "opened" name the idea expected in anchorClicked and anchorDoubleClicked; an empty
// title means that signal must not come.
void TestIdeaListViews::doubleClicksLeadToIdeasThatExist_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("opened");
    // The text of Finches links to Beak, so column 0 of Beak's row must send anchorClicked with
    // the id of Finches and leave anchorDoubleClicked silent.
    QTest::newRow("figure number: its first referrer") << "Figures" << "Beak" << 0 << "" << "Finches" << "";
    QTest::newRow("figure no one refers to") << "Figures" << "Wing" << 0 << "" << "" << "";
    QTest::newRow("figure title: the figure") << "Figures" << "Wing" << 1 << "" << "" << "Wing";
    // Finches was Beak's only referrer. Once it is gone there is nowhere to lead, and neither
    // signal may come.
    QTest::newRow("referrer deleted") << "Figures" << "Beak" << 0 << "Finches" << "" << "";
    QTest::newRow("table title: the table") << "Tables" << "Measurements" << 1 << "" << "" << "Measurements";
    QTest::newRow("reference number: its citer") << "References" << "Darwin 1859" << 0 << "" << "Finches" << "";
    QTest::newRow("uncited reference number") << "References" << "Wallace 1858" << 0 << "" << "" << "";
    QTest::newRow("reference title: the reference")
        << "References" << "Wallace 1858" << 1 << "" << "" << "Wallace 1858";
    QTest::newRow("citer deleted") << "References" << "Darwin 1859" << 0 << "Finches" << "" << "";
    // Unlike the titles in the other lists, a contents title leads to its section through
    // anchorClicked, not anchorDoubleClicked.
    QTest::newRow("contents row: the section") << "Contents" << "Finches" << 2 << "" << "Finches" << "";
}

void TestIdeaListViews::doubleClicksLeadToIdeasThatExist()
{
    QFETCH(QString, list);
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(QString, deleted);
    QFETCH(QString, clicked);
    QFETCH(QString, opened);
    IdeaNode* listIdea = idea(list);
    // The ids are copied before the deletion, since the map would afterwards point to an idea that
    // no longer exists.
    const QUuid rowId = idea(row)->id();
    const QUuid clickedId = clicked.isEmpty() ? QUuid() : idea(clicked)->id();
    const QUuid openedId = opened.isEmpty() ? QUuid() : idea(opened)->id();
    QWidget* made = nullptr;
    switch (listIdea->ideaType()) {
    case Kinds::TOC:
        made = DocUI::DocUIFactory::createIdeaTOCView(m_window->container(), listIdea, nullptr, 0);
        break;
    case Kinds::Bib:
        made = DocUI::DocUIFactory::createIdeaBibView(m_window->container(), listIdea, nullptr, 0);
        break;
    case Kinds::LOT:
        made = DocUI::DocUIFactory::createIdeaLOTView(m_window->container(), listIdea, nullptr, 0);
        break;
    default:
        made = DocUI::DocUIFactory::createIdeaLOIView(m_window->container(), listIdea, nullptr, 0);
    }
    // The views are made without a parent here, so this pointer is their only owner.
    std::unique_ptr<QWidget> view(made);
    auto* table = view->findChild<QTableView*>();
    const int tableRow = rowOf(table->model(), rowId);
    QVERIFY(tableRow >= 0);
    const QModelIndex index = table->model()->index(tableRow, column);
    if (!deleted.isEmpty()) {
        Document::deleteIdea(idea(deleted));
        EditWindowFixture::flushDeletes();
    }
    // The spies start after the deletion, so signals sent by the deletion itself are not counted.
    // The factory returns a plain QWidget, hence signals and slot are looked up by name;
    // invokeMethod() returns false if the slot is not there.
    QSignalSpy clicks(view.get(), SIGNAL(anchorClicked(QUuid)));
    QSignalSpy opens(view.get(), SIGNAL(anchorDoubleClicked(QUuid)));
    if (deleted.isEmpty()) {
        // The index taken earlier is used only when nothing was deleted. A deletion can change the
        // rows, and a plain QModelIndex does not follow such changes.
        QVERIFY(QMetaObject::invokeMethod(view.get(), "onDoubleClicked", Q_ARG(QModelIndex, index)));
    } else {
        // The row may have gone with the idea; the lists' cached entries
        // may still name it.
        const int again = rowOf(table->model(), rowId);
        // If the row is gone there is nothing to click, and the test passes because the rows with
        // a deletion expect no signals.
        if (again >= 0)
            QVERIFY(QMetaObject::invokeMethod(view.get(), "onDoubleClicked",
                                              Q_ARG(QModelIndex, table->model()->index(again, column))));
    }
    // The counts are exact, so a link followed twice by one double click fails as well.
    QCOMPARE(clicks.size(), clickedId.isNull() ? 0 : 1);
    if (!clickedId.isNull())
        QCOMPARE(clicks.constFirst().constFirst().toUuid(), clickedId);
    QCOMPARE(opens.size(), openedId.isNull() ? 0 : 1);
    if (!openedId.isNull())
        QCOMPARE(opens.constFirst().constFirst().toUuid(), openedId);
}

void TestIdeaListViews::contentsClickSelectsThatIdeaAlone()
{
    std::unique_ptr<QWidget> view(DocUI::DocUIFactory::createIdeaTOCView(m_window->container(),
                                                                         idea(QStringLiteral("Contents")), nullptr,
                                                                         0));
    auto* toc = qobject_cast<DocUI::IdeaTOCView*>(view.get());
    QVERIFY(toc);
    // Two other ideas are selected first, so the click has to clear the old selection and not just
    // add Finches to it.
    idea(QStringLiteral("Wing"))->setSelected(true, false);
    idea(QStringLiteral("Evolution"))->setSelected(true, false);
    const int row = rowOf(toc->model(), idea(QStringLiteral("Finches"))->id());
    QVERIFY(row >= 0);
    toc->onClicked(toc->model()->index(row, 2));
    // Goes through the twelve ideas of the document: Finches must be selected and the other eleven
    // not. as_const keeps the loop from detaching the map.
    for (IdeaNode* each : std::as_const(m_ideas))
        QCOMPARE(each->isSelected(), each == idea(QStringLiteral("Finches")));
}

void TestIdeaListViews::columnsFollowARetitle()
{
    // With the word-count columns the title column is not the last, which
    // stretches.
    Document::TOCStyle::setShowWordCountEnabled(true);
    // The switch is static and so shared by the tests of this program; the guard turns it off
    // again even when a check returns early.
    const auto countsOff = qScopeGuard([] { Document::TOCStyle::setShowWordCountEnabled(false); });
    DocUI::IdeaTOCView view(m_window->container(), idea(QStringLiteral("Contents")), nullptr, true, 0);
    view.resize(900, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTableView* table = view.form().tableOfContentsTV;
    const int row = rowOf(view.model(), idea(QStringLiteral("Finches"))->id());
    QVERIFY(row >= 0);
    int titleColumn = -1;
    // The last column is left out because its stretched width says nothing about its contents.
    for (int column = 0; column < view.model()->columnCount() - 1; ++column) {
        if (view.model()->index(row, column).data().toString().contains(QLatin1String("Finches")))
            titleColumn = column;
    }
    QVERIFY(titleColumn >= 0);
    // The widest size hint among the rows of the title column, which is the least width that shows
    // each title in full. It is worked out anew on each call, so it follows the retitle.
    const auto widest = [&] {
        int width = 0;
        for (int each = 0; each < view.model()->rowCount(); ++each)
            width = std::max(width, table->sizeHintForIndex(view.model()->index(each, titleColumn)).width());
        return width;
    };
    const int before = table->columnWidth(titleColumn);
    QVERIFY(before >= widest());

    // A longer title widens its column at once, as resizing to contents did.
    idea(QStringLiteral("Finches"))->setTitle(QStringLiteral("Finches of the Galapagos islands, beak by beak"));
    QTRY_VERIFY(table->columnWidth(titleColumn) > before);
    QVERIFY(table->columnWidth(titleColumn) >= widest());

    // After the contents are made again, the columns fit them again.
    idea(QStringLiteral("Finches"))->setTitle(QStringLiteral("Finches"));
    view.onIdeaNodeContentsChanged();
    // Exact equality means the column must also shrink back, not only grow.
    QCOMPARE(table->columnWidth(titleColumn), before);
}

// Each row starts from a highest shown level of 1, and "after" is that level once the menu's
// action, if any, has run.
void TestIdeaListViews::wordCountMenu_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("after");
    // The style counts levels from 0, the row names from 1. Finches, level 2 here, is 1 in the
    // style, so hiding it leaves 0 as the highest shown level. Showing "Beaks in detail", level 3,
    // raises it to 2.
    QTest::newRow("level 2, hide") << "Finches" << 3 << "Hide word count at this level." << 0;
    QTest::newRow("level 3, show") << "Beaks in detail" << 5 << "Show word count at this level." << 2;
    // Without a menu nothing is triggered and the level stays at 1.
    QTest::newRow("title column: no menu") << "Finches" << 2 << "" << 1;
    QTest::newRow("number column: no menu") << "Finches" << 0 << "" << 1;
}

void TestIdeaListViews::wordCountMenu()
{
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, after);
    // The program switches the word counts on where the feature is.
    Document::TOCStyle::setShowWordCountEnabled(true);
    Document::TOCStyle* style = m_document->documentSettings()->tocStyle();
    QVERIFY(style);
    // The expected levels only make sense from this starting value, so a changed default shows up
    // here and not as a puzzling result at the end.
    QCOMPARE(style->showWordCountMaxLevel(), 1);
    DocUI::IdeaTOCView view(m_window->container(), idea(QStringLiteral("Contents")), nullptr, true, 0);
    view.resize(900, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTableView* table = view.form().tableOfContentsTV;
    const int tableRow = rowOf(table->model(), idea(row)->id());
    QVERIFY(tableRow >= 0);
    QVERIFY(column < table->model()->columnCount());
    // The menu is chosen by a point in the table, so the test needs the cell's real place; this is
    // why the view is sized and shown first.
    const QPoint point = table->visualRect(table->model()->index(tableRow, column)).center();
    // The menu is made but not popped up, which would wait for a user. It is null where the cell
    // offers none, and owned here otherwise.
    std::unique_ptr<QMenu> menu(view.createWordCountMenu(point));
    QCOMPARE(menu != nullptr, !text.isEmpty());
    if (menu) {
        QCOMPARE(menu->title(), QStringLiteral("Options"));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().constFirst()->text(), text);
        menu->actions().constFirst()->trigger();
    }
    QCOMPARE(style->showWordCountMaxLevel(), after);
    Document::TOCStyle::setShowWordCountEnabled(false);
}

// Opens the window for layer 1 and checks that both its view and the model below still work on
// layer 0, with rows to show.
void TestIdeaListViews::contentsWindowWorksOnTheFirstLayer()
{
    QPointer<DocUI::DocUISubWindowWidget> window = DocUI::DocUIFactory::createSubWindow(
        m_window->container(), m_window, idea(QStringLiteral("Contents")), m_document, 1, QStringLiteral("Contents"));
    auto* tocWindow = qobject_cast<DocUI::IdeaTOCViewSubWindowWidget*>(window);
    QVERIFY(tocWindow);
    QCOMPARE(tocWindow->view()->layer(), 0);
    QCOMPARE(tocWindow->view()->model()->layer(), 0);
    QVERIFY(tocWindow->view()->model()->rowCount() > 0);
    // Its double clicks reach the map through the window.
    QSignalSpy relayed(window.data(), &DocUI::DocUISubWindowWidget::anchorClicked);
    tocWindow->view()->onDoubleClicked(tocWindow->view()->model()->index(0, 0));
    QCOMPARE(relayed.size(), 1);
    window->close();
}

// Follows a choice of image set from the combo box to the idea and back: choosing changes the idea
// in one undo step, and undoing must bring the combo box along.
void TestIdeaListViews::setChoiceIsAnUndoStep()
{
    IdeaNode* figures = idea(QStringLiteral("Figures"));
    std::unique_ptr<QWidget> made(
        DocUI::DocUIFactory::createIdeaLOIView(m_window->container(), figures, nullptr, 0));
    auto* view = qobject_cast<DocUI::IdeaSetListView*>(made.get());
    QVERIFY(view);
    QComboBox* sets = view->setList();
    QVERIFY(sets->count() >= 1);
    // Each entry carries its set number as item data. Compare by that number, not by the entry's
    // position in the list.
    QCOMPARE(sets->currentData().toInt(), figures->imageSet());
    if (sets->count() < 2)
        QSKIP("the image style has one set");
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    sets->setCurrentIndex(1);
    QCOMPARE(figures->imageSet(), sets->itemData(1).toInt());
    // Exactly one step more, so that a single undo takes the whole choice back.
    QCOMPARE(stack->index(), steps + 1);
    stack->undo();
    QCOMPARE(sets->currentData().toInt(), figures->imageSet());
}

void TestIdeaListViews::rowsKeepTheHeadersOrder()
{
    std::unique_ptr<QWidget> made(DocUI::DocUIFactory::createIdeaLOIView(m_window->container(),
                                                                         idea(QStringLiteral("Figures")), nullptr, 0));
    auto* view = qobject_cast<DocUI::IdeaSetListView*>(made.get());
    QVERIFY(view);
    // Reads the first column in the order the view's model holds it at that moment. The two images
    // are numbered 1 and 2.
    const auto numbers = [view] {
        QList<int> shown;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown << view->model()->index(row, 0).data().toInt();
        return shown;
    };
    QCOMPARE(numbers(), QList<int>({ 1, 2 }));
    view->refresh();
    QCOMPARE(numbers(), QList<int>({ 1, 2 }));
    view->table()->sortByColumn(0, Qt::DescendingOrder);
    // A refresh must keep the sorting chosen in the header. One that fell back to the default
    // order would give 1, 2 again.
    view->refresh();
    QCOMPARE(numbers(), QList<int>({ 2, 1 }));
}

void TestIdeaListViews::savedDocumentShowsItsLists()
{
    // The committed document with contents, lists, images, a table and
    // references, read as a user opens it.
    QFile file(Test::testDataFolder() + QStringLiteral("/ideaviews/evolution.vlod"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    auto document = std::make_unique<Document::DocumentObj>();
    Persistence::XMLDocImporter importer;
    Document::DocumentObj* target = document.get();
    importer.Import(&buffer, QStringLiteral("evolution.vlod"), target, false);
    document->setState(Document::Node::Active);
    QMap<QString, IdeaNode*> read;
    // Other kinds of node give null from the cast and are skipped; ideas are found by title, as
    // their pointers are new after the import.
    for (Document::Node* node : document->documentNode()->childNodes())
        if (IdeaNode* each = Document::ideaNodeCast(node))
            read.insert(each->title(), each);
    QVERIFY(read.value(QStringLiteral("Wing")));
    QVERIFY(!read.value(QStringLiteral("Wing"))->movie().isEmpty());
    // The number of rows each list must have: Beak and Wing, Measurements, the two references. The
    // 0 for the contents stands for no exact number; there at least two rows are asked for.
    const QMap<QString, int> expected{ { QStringLiteral("Figures"), 2 }, { QStringLiteral("Tables"), 1 },
                                       { QStringLiteral("References"), 2 }, { QStringLiteral("Contents"), 0 } };
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry) {
        IdeaNode* listIdea = read.value(entry.key());
        QVERIFY2(listIdea, qPrintable(entry.key()));
        const std::unique_ptr<QAbstractItemModel> model = freshModel(listIdea);
        if (entry.value() > 0)
            QCOMPARE(model->rowCount(), entry.value());
        else
            QVERIFY(model->rowCount() >= 2);
    }
    // The models are gone by now, each at the end of its loop pass. The document is dropped here
    // and its pending deletions are carried out within this test; the pointers in "read" must not
    // be used after this.
    document.reset();
    EditWindowFixture::flushDeletes();
}

ORBEL_TEST_MAIN(TestIdeaListViews)
#include "tst_idealistviews.moc"

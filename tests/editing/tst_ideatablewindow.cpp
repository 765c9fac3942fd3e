// A table idea's editor window over a real document window: it opens from
// the map at the table editor's size over the idea's own table, its title
// and caption fields write the idea as undo steps and follow it, the
// reference button shows the reference panel, a typed title is kept when
// the window closes, links to other ideas read as their titles, and the
// window is read-only while the idea is locked.
#include "core/global/ideanodetypes.h"
#include "editing/docui/ideatableeditmainwidget.h"
#include "editing/docui/ideatableeditsubwindowwidget.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/tableinterface.h"
#include "app/appenv.h"
#include "tables/model/table.h"
#include "tables/settings/tableeditsettingscontainer.h"
#include "tables/tablesregistration.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/mapviewof.h"
#include "windows/docwindow.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using Orbel::DocUI::IdeaTableEditMainWidget;
using Orbel::DocUI::IdeaTableEditSubWindowWidget;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Test::EditWindowFixture;

namespace {

// Opens the idea's editor the way a double click on the window's map does.
IdeaTableEditSubWindowWidget* openFromMap(DocWindow* window, IdeaNode* idea)
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(window);
    // The call's own result is not used. The window is found afterwards through the idea's item on
    // the same canvas whose container id is passed here.
    idea->editAction(0, map->canvas()->containerId());
    Orbel::MMView::CanvasIdeaNode* item = map->canvas()->findCanvasIdea(idea->id());
    // Null when the idea has no item on the canvas, when no editor is open, or when the open
    // editor is not a table window. Callers check for it.
    return item ? qobject_cast<IdeaTableEditSubWindowWidget*>(item->editWindow()) : nullptr;
}

// Types into a field and leaves it, as a person does.
void typeAndLeave(QLineEdit* field, const QString& text)
{
    // QLineEdit does not emit editingFinished for setText(), so the signal is sent by hand.
    // Because setText() also works on a read-only field, this helper can try an edit on a locked
    // idea as well.
    field->setText(text);
    emit field->editingFinished();
}

// Looks the container up by its type in the application environment, so it can be used only after
// init() has registered the modules and made the fixture.
Orbel::TableEditOptionsUI::TableEditSettingsContainer* tableSettings()
{
    using Orbel::TableEditOptionsUI::TableEditSettingsContainer;
    return Orbel::OrbelBase::AppEnv::Instance()->settingsContainer<TableEditSettingsContainer>();
}

} // namespace

// Each test opens the editor through the map of a real window, then works on one side and checks
// the other: it types into the fields and reads the idea, or changes the idea and reads the
// fields. The idea always starts as a table titled "Results" with the caption "Table 1", and the
// expected values in the tests rest on these two texts.
class TestIdeaTableWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtTableEditorSizeOverTheIdeasTable();
    void titleAndCaptionAreUndoSteps_data();
    void titleAndCaptionAreUndoSteps();
    void fieldsFollowTheIdea();
    void closingKeepsATypedTitle();
    void referenceButtonTogglesThePanel();
    void lockingMakesWindowReadOnly_data();
    void lockingMakesWindowReadOnly();
    void linkToAnotherIdeaReadsAsItsTitle();

private:
    // Opens the editor for m_idea and returns its main widget, or null if no table window came up.
    IdeaTableEditMainWidget* openBody();

    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<DocWindow> m_window;
    // This pointer and the idea's are plain ones into what the fixture holds, so they are valid
    // only until cleanup() and are set again by init().
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_idea = nullptr;
};

void TestIdeaTableWindow::init()
{
    // The text and table editor options join the environment the fixture
    // makes.
    Orbel::TextEditOptionsUI::registerTextEditSettingsModule();
    Orbel::TableLib::registerTablesLibrary();
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_window->resize(900, 700);
    m_window->show();
    m_document = EditWindowFixture::documentOf(m_window);
    m_idea = Orbel::Test::addIdea(m_document, QStringLiteral("Results"), 0.0);
    QVERIFY(m_idea);
    // Set before any test opens the editor, since openFromMap() accepts only a table window.
    m_idea->setIdeaType(Orbel::Document::IdeaNodeTypes::Table);
    m_idea->setCaption(QStringLiteral("Table 1"));
    // The map may add its item only once events have run. openFromMap() looks that item up without
    // waiting, so the wait has to happen here.
    QTRY_VERIFY(Orbel::Test::mapViewOf(m_window)->canvas()->findCanvasIdea(m_idea->id()));
}

void TestIdeaTableWindow::cleanup()
{
    m_fixture.reset();
    // The table factory is set through a free function and not through the fixture, so it is
    // emptied separately, once the fixture is gone. The next init() registers the tables library
    // again.
    Orbel::Document::setTableFactory({});
}

IdeaTableEditMainWidget* TestIdeaTableWindow::openBody()
{
    IdeaTableEditSubWindowWidget* window = openFromMap(m_window, m_idea);
    return window ? window->mainWidget() : nullptr;
}

void TestIdeaTableWindow::opensAtTableEditorSizeOverTheIdeasTable()
{
    QVERIFY(tableSettings());
    // Set before the window is opened, because it is the opening that applies this size.
    tableSettings()->setInitialSize(QSize(1100, 820));
    IdeaTableEditSubWindowWidget* window = openFromMap(m_window, m_idea);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Results"));
    // expandedTo() takes the larger value for width and height separately. With a size hint of 600
    // by 900, for example, the expected size would be 1100 by 900.
    QCOMPARE(window->size(), QSize(1100, 820).expandedTo(window->sizeHint()));
    IdeaTableEditMainWidget* body = window->mainWidget();
    // The same table object is expected, not an equal one, so the editor works directly on the
    // idea's table and has no copy to write back.
    QCOMPARE(body->tableEdit()->table(), qobject_cast<Orbel::TableLib::Table*>(m_idea->ensureTable()));
    QCOMPARE(body->titleEdit()->text(), QStringLiteral("Results"));
    QCOMPARE(body->captionEdit()->text(), QStringLiteral("Table 1"));
    QVERIFY(!body->tableEdit()->isReadOnly());
}

void TestIdeaTableWindow::titleAndCaptionAreUndoSteps_data()
{
    QTest::addColumn<bool>("caption");
    QTest::addColumn<QString>("text");
    // How many entries the edit adds to the undo stack. Rows that type the text already present
    // expect 0, so merely leaving a field must not create an undo step.
    QTest::addColumn<int>("steps");
    QTest::newRow("title") << false << "Harvest" << 1;
    QTest::newRow("caption") << true << "Table 2" << 1;
    QTest::newRow("title unchanged") << false << "Results" << 0;
    QTest::newRow("caption unchanged") << true << "Table 1" << 0;
}

void TestIdeaTableWindow::titleAndCaptionAreUndoSteps()
{
    QFETCH(bool, caption);
    QFETCH(QString, text);
    QFETCH(int, steps);
    IdeaTableEditMainWidget* body = openBody();
    QVERIFY(body);
    // Counted after the editor is open, so that steps from the setup or from the opening are not
    // taken for the edit's own.
    const int count = m_document->undoStack()->count();
    typeAndLeave(caption ? body->captionEdit() : body->titleEdit(), text);
    QCOMPARE(caption ? m_idea->caption() : m_idea->title(), text);
    QCOMPARE(m_document->undoStack()->count(), count + steps);
    // With no step added, an undo would take back something done before the edit.
    if (!steps)
        return;
    // A single undo must bring back the text set in init(), which shows that the edit was recorded
    // as one complete step.
    m_document->undoStack()->undo();
    QCOMPARE(caption ? m_idea->caption() : m_idea->title(), caption ? QStringLiteral("Table 1") : QStringLiteral("Results"));
}

void TestIdeaTableWindow::fieldsFollowTheIdea()
{
    IdeaTableEditMainWidget* body = openBody();
    QVERIFY(body);
    // The idea is changed directly, not through the editor. The checks below do not wait for
    // events, so the fields and the window title must follow within the setter calls.
    m_idea->setTitle(QStringLiteral("Yields"));
    m_idea->setCaption(QStringLiteral("Yields by year"));
    QCOMPARE(body->titleEdit()->text(), QStringLiteral("Yields"));
    QCOMPARE(body->window()->windowTitle(), QStringLiteral("Yields"));
    QCOMPARE(body->captionEdit()->text(), QStringLiteral("Yields by year"));
}

void TestIdeaTableWindow::closingKeepsATypedTitle()
{
    IdeaTableEditSubWindowWidget* window = openFromMap(m_window, m_idea);
    QVERIFY(window);
    // Typed, never left: the window's close still writes it.
    window->mainWidget()->titleEdit()->setText(QStringLiteral("Harvest"));
    window->mainWidget()->captionEdit()->setText(QStringLiteral("Table 7"));
    // close() returns false if the window refuses to close. From here on only the idea is read and
    // the window is not touched again.
    QVERIFY(window->close());
    QCOMPARE(m_idea->title(), QStringLiteral("Harvest"));
    QCOMPARE(m_idea->caption(), QStringLiteral("Table 7"));
}

void TestIdeaTableWindow::referenceButtonTogglesThePanel()
{
    IdeaTableEditMainWidget* body = openBody();
    QVERIFY(body);
    // isHidden() reports the panel's own hidden state, whereas isVisible() would also depend on
    // whether its parent widgets are shown.
    QVERIFY(body->referencePanel()->isHidden());
    QCOMPARE(body->referenceButton()->toolTip(), QStringLiteral("Click to edit the reference data for this table."));
    QTest::mouseClick(body->referenceButton(), Qt::LeftButton);
    QVERIFY(!body->referencePanel()->isHidden());
    QTest::mouseClick(body->referenceButton(), Qt::LeftButton);
    QVERIFY(body->referencePanel()->isHidden());
}

void TestIdeaTableWindow::lockingMakesWindowReadOnly_data()
{
    // Locking can reach the editor in two ways: as a change while it is open, or as a state that
    // it finds when it is built. Both must end in the same read-only window.
    QTest::addColumn<bool>("lockedFirst");
    QTest::newRow("locked while open") << false;
    QTest::newRow("opened locked") << true;
}

void TestIdeaTableWindow::lockingMakesWindowReadOnly()
{
    QFETCH(bool, lockedFirst);
    if (lockedFirst)
        m_idea->setLocked(true);
    IdeaTableEditMainWidget* body = openBody();
    QVERIFY(body);
    QVERIFY(body->extraToolBar());
    if (!lockedFirst) {
        // Shows that the tool bar was there before the lock, so that its hiding below is an effect
        // of the lock.
        QVERIFY(!body->extraToolBar()->isHidden());
        m_idea->setLocked(true);
    }
    QVERIFY(body->tableEdit()->isReadOnly());
    QVERIFY(body->titleEdit()->isReadOnly());
    QVERIFY(body->captionEdit()->isReadOnly());
    QVERIFY(body->extraToolBar()->isHidden());
    // The text does get into the read-only field and the leaving signal is sent, so it is the way
    // from the field to the idea that has to hold the change back.
    typeAndLeave(body->titleEdit(), QStringLiteral("Changed"));
    QCOMPARE(m_idea->title(), QStringLiteral("Results"));
    // Unlocking must make the open window editable again without reopening it.
    m_idea->setLocked(false);
    QVERIFY(!body->tableEdit()->isReadOnly());
    QVERIFY(!body->titleEdit()->isReadOnly());
    QVERIFY(!body->extraToolBar()->isHidden());
}

void TestIdeaTableWindow::linkToAnotherIdeaReadsAsItsTitle()
{
    IdeaNode* other = Orbel::Test::addIdea(m_document, QStringLiteral("Field notes"), 400.0);
    IdeaTableEditMainWidget* body = openBody();
    QVERIFY(body);
    // anchorToolTip() is called on the idea-specific editor class, so the widget returned by
    // tableEdit() is cast to it first.
    auto* editor = qobject_cast<Orbel::DocUI::IdeaTableEditWidget*>(body->tableEdit());
    QVERIFY(editor);
    // The expected text is the title of the idea's type, a space, and the idea's own title in
    // double quotes. The type title is asked for rather than written out, so the test does not
    // depend on its wording.
    const QString expected = QStringLiteral("%1 \"Field notes\"")
                                 .arg(Orbel::Document::IdeaNodeTypes::ideaTypeTitle(other->ideaType()));
    // A link to an idea is a "#" followed by the idea's id as text.
    QCOMPARE(editor->anchorToolTip(QLatin1Char('#') + other->id().toString()), expected);
    // A newly created id belongs to no idea in the document, so the link cannot be resolved and is
    // given back unchanged, with its "#".
    const QString missing = QLatin1Char('#') + QUuid::createUuid().toString();
    QCOMPARE(editor->anchorToolTip(missing), missing);
    // An address without the leading "#" is not looked up as an idea and comes back as it is.
    QCOMPARE(editor->anchorToolTip(QStringLiteral("https://example.org")), QStringLiteral("https://example.org"));
}

ORBEL_TEST_MAIN(TestIdeaTableWindow)
#include "tst_ideatablewindow.moc"

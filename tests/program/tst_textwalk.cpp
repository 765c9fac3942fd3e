// A user's walk through the text view, in one process: the program starts as
// main starts it, a new map gets "Plan", Map|Text shows the text view beside
// the map, sub-ideas are added and titled there, a title is typed over, a
// map rename reaches the text, a body is typed, undone and redone, saved,
// and the program started again with the file shows the same text; Text and
// Map show one view each. Under a real X server (QT_QPA_PLATFORM=xcb) every
// step leaves a picture of the window beside the test executable.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/commandline.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/mapviewof.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/view/texteditimpl.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;
using Orbel::TView::IdeaEditor;
using Orbel::TView::TextEditImpl;
using Orbel::UIUtil::FileDialog;

namespace {

constexpr int startTimeoutMs = 60000;

TextEditImpl* textViewOf(const DocWindow* window)
{
    if (!window)
        return nullptr;
    for (Orbel::DocWindowMan::DocViewFrame* frame : window->viewFrames()) {
        if (auto* view = qobject_cast<TextEditImpl*>(frame))
            return view;
    }
    return nullptr;
}

} // namespace

class TestTextWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void walk();

private:
    DocWindow* start(const QStringList& arguments);
    void tearDown();
    void snapshot(const QString& step);
    // The text view's blocks as the user reads them: number and title.
    QStringList texts() const;
    IdeaEditor* blockOf(const QString& title) const;
    QTextEdit* titleOf(const QString& title) const;
    Orbel::Document::DocumentObj* document() const;
    QAction* windowCommand(const QString& name) const;
    QAction* addSubIdeaCommand() const;
    void shortcut(Qt::Key key);

    MainStartup* m_startup = nullptr;
    QPointer<DocWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_step = 0;
};

void TestTextWalk::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TestTextWalk::cleanup()
{
    FileDialog::setChooser([](const FileDialog::ChooserRequest&, QString*) { return QString(); });
    tearDown();
    FileDialog::setChooser({});
    m_folder.reset();
}

DocWindow* TestTextWalk::start(const QStringList& arguments)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"),
                          QCoreApplication::applicationVersion());
    }
    Orbel::OrbelApp::makeFirstServices();
    m_startup = new MainStartup();
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup,
        Orbel::OrbelApp::readCommandLine(QStringList{QStringLiteral("orbel")} + arguments, QDir::currentPath()));
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    if (!QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); }, startTimeoutMs))
        return nullptr;
    DocWindow* shown = nullptr;
    const bool found = QTest::qWaitFor(
        [&shown] {
            if (!DocWindowManagerSingleton::hasInstance())
                return false;
            for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
                if (window->isVisible())
                    shown = window;
            }
            return shown != nullptr;
        },
        startTimeoutMs);
    if (!found)
        return nullptr;
    m_window = shown;
    if (shown) {
        shown->activateWindow();
        if (!QTest::qWaitForWindowActive(shown))
            qWarning("the window did not become active");
    }
    return shown;
}

void TestTextWalk::tearDown()
{
    if (DocWindowManagerSingleton::hasInstance()) {
        for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            if (auto* doc = Orbel::Document::DocumentObj::toDocumentObj(window->doc()))
                doc->setClean();
            window->close();
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_startup;
    m_startup = nullptr;
    Orbel::Util::Singleton::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

void TestTextWalk::snapshot(const QString& step)
{
    ++m_step;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_window)
        return;
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("%1/tst_textwalk-%2-%3.png")
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(m_step, 2, 10, QLatin1Char('0'))
                             .arg(step);
    if (!m_window->grab().save(name))
        qWarning("could not save %s", qPrintable(name));
}

QStringList TestTextWalk::texts() const
{
    QStringList shown;
    TextEditImpl* view = textViewOf(m_window);
    if (!view)
        return shown;
    for (IdeaEditor* editor : view->orderedEditors()) {
        editor->ensureParts();
        const QString number = editor->headingIdView() ? editor->headingIdView()->numberText() : QString();
        const QString title = editor->titleTextEdit() ? editor->titleTextEdit()->toPlainText() : QString();
        shown.append(number.isEmpty() ? title : number + QLatin1Char(' ') + title);
    }
    return shown;
}

IdeaEditor* TestTextWalk::blockOf(const QString& title) const
{
    TextEditImpl* view = textViewOf(m_window);
    for (IdeaEditor* editor : view ? view->orderedEditors() : QList<IdeaEditor*>()) {
        if (editor->idea() && editor->idea()->title() == title) {
            editor->ensureParts();
            return editor;
        }
    }
    return nullptr;
}

QTextEdit* TestTextWalk::titleOf(const QString& title) const
{
    IdeaEditor* block = blockOf(title);
    return block ? block->titleTextEdit() : nullptr;
}

Orbel::Document::DocumentObj* TestTextWalk::document() const
{
    return m_window ? Orbel::Document::DocumentObj::toDocumentObj(m_window->doc()) : nullptr;
}

QAction* TestTextWalk::windowCommand(const QString& name) const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container && container->docWindowManager() ? container->docWindowManager()->command(name) : nullptr;
}

QAction* TestTextWalk::addSubIdeaCommand() const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container ? qobject_cast<QAction*>(
               container->uiWidgetRegistry()->widgetByKey(QStringLiteral("addsubideatview")))
                     : nullptr;
}

void TestTextWalk::shortcut(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.data();
    QTest::keyClick(target, key, Qt::ControlModifier);
}

void TestTextWalk::walk()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString path = m_folder->filePath(QStringLiteral("plan.vlod"));

    // A new map brainstorms: "Plan" is its first idea.
    QVERIFY(start({}));
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    QVERIFY(map);
    QTRY_VERIFY(map->canvas()->focusItem());
    QWidget* mapViewport = map->canvasView()->viewport();
    QTest::keyClicks(mapViewport, QStringLiteral("Plan"));
    QTest::keyClick(mapViewport, Qt::Key_Return);
    QTest::keyClick(mapViewport, Qt::Key_Escape);
    QTRY_COMPARE(map->canvas()->ideaItemCount(), 1);
    snapshot(QStringLiteral("plan"));

    // View > Map|Text shows the text view beside the map.
    QAction* split = windowCommand(QStringLiteral("splitviewhormt"));
    QVERIFY(split);
    QTRY_VERIFY(split->isEnabled());
    split->trigger();
    TextEditImpl* text = textViewOf(m_window);
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible() && text->width() > 100);
    QTRY_COMPARE(texts(), QStringList{QStringLiteral("Plan")});
    snapshot(QStringLiteral("mapandtext"));

    // Three sub-ideas added and titled in the text view.
    QAction* addSubIdea = addSubIdeaCommand();
    QVERIFY(addSubIdea);
    for (const char* title : {"Read", "Write", "Review"}) {
        QTest::mouseClick(titleOf(QStringLiteral("Plan"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(blockOf(QStringLiteral("Plan"))->idea()->isSelected());
        QTRY_VERIFY(addSubIdea->isEnabled());
        const int blocks = text->orderedEditors().size();
        addSubIdea->trigger();
        QTRY_COMPARE(text->orderedEditors().size(), blocks + 1);
        QTextEdit* focused = nullptr;
        const auto inNewTitle = [&focused] {
            focused = qobject_cast<QTextEdit*>(QApplication::focusWidget());
            // A new idea's title: empty, or its placeholder selected whole.
            return focused && (focused->toPlainText().isEmpty() || focused->textCursor().hasSelection());
        };
        QTRY_VERIFY(inNewTitle());
        QTest::keyClicks(focused, QString::fromLatin1(title));
    }
    QTest::mouseClick(titleOf(QStringLiteral("Plan"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(texts(), (QStringList{QStringLiteral("Plan"), QStringLiteral("1. Read"), QStringLiteral("2. Write"),
                                       QStringLiteral("3. Review")}));
    QCOMPARE(map->canvas()->ideaItemCount(), 4);
    snapshot(QStringLiteral("subideas"));

    // Clicking "Write" selects it alone on the map; "Draft" typed over it
    // renames it there once the next heading is clicked.
    QTextEdit* write = titleOf(QStringLiteral("Write"));
    QTest::mouseClick(write->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(blockOf(QStringLiteral("Write"))->idea()->isSelected());
    QCOMPARE(document()->documentNode()->selectionCount(), 1);
    write->selectAll();
    QTest::keyClicks(write, QStringLiteral("Draft"));
    QTest::mouseClick(titleOf(QStringLiteral("Review"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(blockOf(QStringLiteral("Draft")));
    snapshot(QStringLiteral("draft"));

    // Renamed on the map, renamed in the text.
    blockOf(QStringLiteral("Review"))->idea()->setTitle(QStringLiteral("Check"));
    QTRY_COMPARE(texts().last(), QStringLiteral("3. Check"));

    // Add Sub-Idea on "Draft": "2.1." with the cursor in its title.
    QTest::mouseClick(titleOf(QStringLiteral("Draft"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(addSubIdea->isEnabled());
    addSubIdea->trigger();
    QTRY_COMPARE(map->canvas()->ideaItemCount(), 5);
    QTRY_VERIFY(texts().at(3).startsWith(QLatin1String("2.1. ")));
    QTRY_VERIFY(qobject_cast<QTextEdit*>(QApplication::focusWidget()) == blockOf(texts().at(3).mid(5))->titleTextEdit());
    snapshot(QStringLiteral("subsection"));

    // A body under "Read", undone and redone.
    IdeaEditor* read = blockOf(QStringLiteral("Read"));
    QVERIFY(read->bodyTextEdit());
    read->setFocusAt(0, true);
    QTRY_VERIFY(read->bodyTextEdit()->hasFocus());
    QTest::keyClicks(read->bodyTextEdit(), QStringLiteral("Chapters one to three."));
    QTRY_COMPARE(read->idea()->textDocument()->toPlainText(), QStringLiteral("Chapters one to three."));
    snapshot(QStringLiteral("body"));
    const int index = document()->undoStack()->index();
    document()->undoStack()->undo();
    QTRY_VERIFY(read->bodyTextEdit()->toPlainText() != QStringLiteral("Chapters one to three."));
    while (document()->undoStack()->index() < index)
        document()->undoStack()->redo();
    QTRY_COMPARE(read->bodyTextEdit()->toPlainText(), QStringLiteral("Chapters one to three."));

    // Saved, quit, started again with the file: the same text.
    FileDialog::setChooser([path](const FileDialog::ChooserRequest& request, QString* selectedFilter) {
        for (const QString& filter : request.filters) {
            if (filter.contains(QStringLiteral("*.vlod"))) {
                *selectedFilter = filter;
                break;
            }
        }
        return request.kind == FileDialog::ChooserRequest::Save ? path : QString();
    });
    QTest::keyClick(mapViewport, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(path));
    QTRY_VERIFY(!document()->isDirty());
    const QStringList saved = texts();
    tearDown();
    QVERIFY(start({path}));
    windowCommand(QStringLiteral("splitviewhormt"))->trigger();
    QTRY_COMPARE(texts(), saved);
    IdeaEditor* reread = blockOf(QStringLiteral("Read"));
    QVERIFY(reread && reread->bodyTextEdit());
    QCOMPARE(reread->bodyTextEdit()->toPlainText(), QStringLiteral("Chapters one to three."));
    snapshot(QStringLiteral("reopened"));

    // View > Text and View > Map show one view each.
    text = textViewOf(m_window);
    map = Orbel::Test::mapViewOf(m_window);
    windowCommand(QStringLiteral("textview"))->trigger();
    QTRY_VERIFY(text->isVisible() && text->width() > 0 && (!map->isVisible() || map->width() == 0));
    snapshot(QStringLiteral("textonly"));
    windowCommand(QStringLiteral("mindmapview"))->trigger();
    QTRY_VERIFY(map->isVisible() && map->width() > 0 && (!text->isVisible() || text->width() == 0));
    snapshot(QStringLiteral("maponly"));
}

ORBEL_TEST_MAIN(TestTextWalk)
#include "tst_textwalk.moc"

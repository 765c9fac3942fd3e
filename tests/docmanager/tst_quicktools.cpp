// The quick tool bar of a real window as a user meets it: Autosave
// Information tells the autosave state in the window's status bar, and the
// Save there stays offered while the File command Save (and with it Ctrl+S)
// follows the document's unsaved changes, also right after opening.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/logwindowimpl.h"
#include "app/logwindowsingleton.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/buttonfor.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonquicktoolbar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::DocWindowMan::DocWindow;
using Orbel::OrbelBase::AppEnv;
using Orbel::RibbonLib::RibbonButton;
using Orbel::Test::DocManagerServices;
using Orbel::UIUtil::LogWindowImpl;
using Orbel::UIUtil::LogWindowSingleton;

namespace {

// Null when the key leads to something that is not a QAction, so callers check the result before
// they use it.
QAction* commandOf(DocWindow* window, const QString& key)
{
    return qobject_cast<QAction*>(window->container()->uiWidgetRegistry()->widgetByKey(key));
}

// The quick tool bar's button for the command of the key.
RibbonButton* quickButtonFor(DocWindow* window, const QString& key)
{
    // The button is found through its action, not its position. Without a ribbon manager the
    // search is given a null tool bar.
    Orbel::RibbonMan::RibbonManager* ribbon = window->container()->ribbonManager();
    return Orbel::Test::buttonFor<RibbonButton>(ribbon ? ribbon->ribbonWidgets().quickToolbar.data() : nullptr,
                                                commandOf(window, key));
}

// A file that cannot be opened reads as empty, so a search for text in it fails the test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test opens a real window, fetches its commands by key and clicks the quick tool bar's
// buttons with the mouse. The results are read where a user would see them: the status bar, the
// window title, the enabled state of the commands and the file on disk.
class TestQuickTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void autoSaveInformationInTheStatusBar_data();
    void autoSaveInformationInTheStatusBar();
    void saveFollowsUnsavedChanges();

private:
    std::unique_ptr<LogWindowImpl> m_logWindow;
    std::unique_ptr<DocManagerServices> m_services;
};

void TestQuickTools::init()
{
    // Status-bar messages reach the windows through the log window, as in
    // the program; it must be there before the windows and their managers.
    LogWindowSingleton::create();
    // Owned by the test; the singleton is handed the bare pointer.
    m_logWindow = std::make_unique<LogWindowImpl>(QStringLiteral("Log"), nullptr, -1);
    LogWindowSingleton::setLogWindow(m_logWindow.get());
    m_services = std::make_unique<DocManagerServices>(true, true);
    // Set before each row, because the "optionoff" row turns the option off and does not turn it
    // back on.
    AppEnv::Instance()->setAutoSaveFiles(true);
}

void TestQuickTools::cleanup()
{
    m_logWindow.reset();
    m_services.reset();
}

void TestQuickTools::autoSaveInformationInTheStatusBar_data()
{
    // A keyword that the test body compares to decide how to prepare the document; it is not a
    // value of the program.
    QTest::addColumn<QString>("state");
    // Being a regular expression, the text needs its full stops and brackets escaped.
    QTest::addColumn<QString>("message"); // a pattern; %1 the name shown

    // The seconds left depend on when the click comes, so any number is accepted.
    QTest::newRow("changes waiting") << "changed"
                                     << "Autosave is enabled for \"%1\", next autosave in \\d+ seconds\\.";
    // Shared by two rows: a document just opened and one just autosaved both have nothing new to
    // write.
    const QString nothingWaiting =
        QStringLiteral("Autosave is enabled for \"%1\", but file has not changed since last autosave\\.");
    QTest::newRow("just opened") << "opened" << nothingWaiting;
    QTest::newRow("just autosaved") << "autosaved" << nothingWaiting;
    QTest::newRow("off in the options") << "optionoff"
                                        << "Autosave property is enabled for \"%1\", but disabled in options "
                                           "\\(check Tools->Options->General->AutoSave\\)\\.";
    QTest::newRow("off for the document") << "documentoff"
                                          << "Autosave is disabled for \"%1\"\\. Enable autosave by uploading the "
                                             "file\\.";
    QTest::newRow("untitled document") << "untitled"
                                       << "Autosave is enabled for \"%1\", next autosave in \\d+ seconds\\.";
}

void TestQuickTools::autoSaveInformationInTheStatusBar()
{
    QFETCH(QString, state);
    QFETCH(QString, message);

    DocWindow* window = nullptr;
    if (state == QLatin1String("untitled")) {
        window = Orbel::Test::blankWindow(m_services->manager());
    } else {
        const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("info.vlod"));
        QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
        window = Orbel::Test::fileWindow(m_services->manager(), path);
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // All states but "opened" get a change. The "autosaved" row needs it too, as there must be
    // something to write before nothing is left waiting.
    if (state != QLatin1String("opened"))
        Orbel::Test::addIdeas(doc, { QStringLiteral("Not autosaved yet") });
    if (state == QLatin1String("autosaved")) {
        // Called directly instead of waiting for the interval to pass. The copy lies beside the
        // file with a tilde added, info.vlod~ for info.vlod.
        doc->callAutoSave();
        QVERIFY(QFileInfo::exists(doc->fileName() + QLatin1Char('~')));
    }
    // Both switches are turned off after the change, so the message must name the switch although
    // there is something to save.
    if (state == QLatin1String("optionoff"))
        AppEnv::Instance()->setAutoSaveFiles(false);
    if (state == QLatin1String("documentoff"))
        doc->setAutoSaveEnabled(false);
    // The document's file, or the caption the title shows for one that has
    // none.
    const QString shown = doc->fileName().isEmpty() ? doc->caption() : doc->fileName();
    // An empty name would let the pattern match a message that names no document.
    QVERIFY(!shown.isEmpty());

    RibbonButton* button = quickButtonFor(window, QStringLiteral("fileautosavequicktoolbardocman"));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    // Confirms that the lookup by key reached the intended button before it is clicked.
    QCOMPARE(button->toolTip(), QStringLiteral("Autosave Information"));
    // Cleared before the spy exists, since clearing may itself emit messageChanged and would then
    // be taken for the answer.
    window->statusBar()->clearMessage();
    QSignalSpy shownMessages(window->statusBar(), &QStatusBar::messageChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!shownMessages.isEmpty());
    // The first message counts; a later change, such as the text being cleared again, does not
    // disturb the check.
    const QString text = shownMessages.first().first().toString();
    // The name is escaped before it goes into the pattern, or the dot in info.vlod would match any
    // character. Anchoring makes the whole message count, with no text before or after it.
    const QRegularExpression expected(
        QRegularExpression::anchoredPattern(message.arg(QRegularExpression::escape(shown))));
    QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
}

void TestQuickTools::saveFollowsUnsavedChanges()
{
    const QString path = QDir(m_services->documentsFolder()).filePath(QStringLiteral("opened.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(3)));
    DocWindow* window = Orbel::Test::fileWindow(m_services->manager(), path);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The File command and the quick tool bar's Save have different keys and so are separate
    // actions, which is how one can be off while the other stays on.
    QAction* save = commandOf(window, QStringLiteral("filesavedocman"));
    RibbonButton* quickSave = quickButtonFor(window, QStringLiteral("filesavequicktoolbardocman"));
    QVERIFY(save && quickSave);

    // Just opened: nothing to save, so the File command Save (and with it
    // Ctrl+S) is off; the quick tool bar's Save stays offered all the same.
    QVERIFY(!doc->isDirty());
    QVERIFY(!window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY(!save->isEnabled());
    QVERIFY(quickSave->isEnabled());

    Orbel::Test::addIdeas(doc, { QStringLiteral("Changed") });
    // Waits, as the command may follow the change only after events have run.
    QTRY_VERIFY(save->isEnabled());
    // The point lies a quarter of the width from the left edge at half the height. Without a
    // point, mouseClick would take the centre of the button.
    QTest::mouseClick(quickSave, Qt::LeftButton, {}, QPoint(quickSave->width() / 4, quickSave->height() / 2));
    QTRY_VERIFY(!doc->isDirty());
    // The clean flag alone would not prove a save, so the new text is looked for in the file
    // itself.
    QVERIFY(readFile(path).contains("Changed"));
    // Back to the state after opening: the command is off again, the title has lost its mark, and
    // the quick Save is still on.
    QTRY_VERIFY(!save->isEnabled());
    QVERIFY(!window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY(quickSave->isEnabled());
}

ORBEL_TEST_MAIN(TestQuickTools)

#include "tst_quicktools.moc"

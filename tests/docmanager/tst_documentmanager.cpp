// The document manager of a window: made by the window's container as
// manager 1 and found by the document, following the focused document view,
// the gates of the document's autosave request, and the "Save Document?"
// prompt when a window closes.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/docview/docview.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentmanagerdocif.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::Test::DocManagerServices;

namespace {

// A document view as the map and text views are one.
class TestView : public QLineEdit, public Orbel::DocMan::DocView
{
    Q_OBJECT

public:
    // The container and the widget parent are separate: the first goes to the document view half,
    // the second to QLineEdit. A view made without a widget parent is not deleted by any widget,
    // so the test has to do it.
    explicit TestView(QObject* container, QWidget* parent = nullptr)
        : QLineEdit(parent)
        , Orbel::DocMan::DocView(container)
    {
    }

    // receivers() is protected in QObject, so the view itself has to expose it. The count covers
    // every connection to the signal, which is how a test sees the manager connect and let go.
    int selectionReceivers() const { return receivers(SIGNAL(selectionChanged())); }
    int stateReceivers() const { return receivers(SIGNAL(stateChanged())); }

signals:
    void stateChanged();
};

// A file that cannot be opened gives empty bytes, the same as an empty file, so a comparison of
// two reads needs a file known to exist.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDocumentManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyWindowHasItsManager();
    void lockNoticesAreSignals();
    void focusTracking();
    void focusWidgetMakesItsViewCurrent();
    void autoSaveGates_data();
    void autoSaveGates();
    void closePrompt_data();
    void closePrompt();
    void saveAfterTheWindowClosedDoesNothing();
    void recentFilesMenu();
    void saveActionInMenus();
    void gettingStartedSwitch();

private:
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }

    std::unique_ptr<DocManagerServices> m_services;
    // Borrowed from m_services and valid only between init() and cleanup(), which clears it before
    // the services go.
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestDocumentManager::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
}

void TestDocumentManager::cleanup()
{
    m_manager = nullptr;
    m_services.reset();
}

void TestDocumentManager::everyWindowHasItsManager()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QVERIFY(manager);
    QCOMPARE(manager->objectName(), QStringLiteral("DocumentManager"));
    QCOMPARE(manager->id(), 1);
    // The container is the manager's QObject parent, so the manager is deleted with it. The lines
    // below must reach that one object through the container and through the document.
    QCOMPARE(manager->parent(), window->container());
    QCOMPARE(window->container()->documentManager(), manager);
    QCOMPARE(window->container()->documentManagerDocIF(), static_cast<Orbel::DocLib::DocumentManagerDocIF*>(manager));
    // The document finds the manager through the container it was shown in.
    QCOMPARE(Orbel::DocLib::DocumentManagerDocIF::fromContainer(window->doc()->windowContainer()),
             static_cast<Orbel::DocLib::DocumentManagerDocIF*>(manager));
    QVERIFY(manager->attachedWindows().contains(window));
    QCOMPARE(manager->window(), window);
}

void TestDocumentManager::lockNoticesAreSignals()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    // The spies must be in place before the lock, as a signal sent earlier is lost to them. One
    // lock and one unlock give exactly one signal each, the first carrying the document's registry
    // index and the key.
    QSignalSpy locked(manager, &DocumentManager::docLocked);
    QSignalSpy unlocked(manager, &DocumentManager::docUnlocked);
    Orbel::DocLib::Doc* doc = window->doc();
    QVERIFY(doc->lockWithKey(QStringLiteral("Presenter")));
    QVERIFY(doc->unlockWithKey(QStringLiteral("Presenter")));
    QCOMPARE(locked.count(), 1);
    QCOMPARE(locked.at(0).at(0).toInt(), doc->registryIndex());
    QCOMPARE(locked.at(0).at(1).toString(), QStringLiteral("Presenter"));
    QCOMPARE(unlocked.count(), 1);
}

void TestDocumentManager::focusTracking()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    auto* view = new TestView(window->container());
    QLineEdit plain;
    // A line edit may listen to its own selection.
    const int ownReceivers = view->selectionReceivers();

    // Activated twice on purpose: the second call must not connect again. The selection signal
    // then has one receiver more than before and not two, and stateChanged() has one.
    manager->onObjectFocusActivated(view);
    manager->onObjectFocusActivated(view);
    QCOMPARE(manager->currentDocViewObject(), view);
    QCOMPARE(manager->currentDocView(), static_cast<Orbel::DocMan::DocView*>(view));
    QCOMPARE(view->selectionReceivers(), ownReceivers + 1);
    QCOMPARE(view->stateReceivers(), 1);

    // Not a document view: the current one stays.
    manager->onObjectFocusActivated(&plain);
    QCOMPARE(manager->currentDocViewObject(), view);

    // Another view takes over; the first is let go.
    auto* second = new TestView(window->container());
    manager->onObjectFocusActivated(second);
    QCOMPARE(manager->currentDocViewObject(), second);
    QCOMPARE(view->selectionReceivers(), ownReceivers);
    QCOMPARE(view->stateReceivers(), 0);
    QCOMPARE(second->stateReceivers(), 1);

    manager->onObjectFocusDeactivated(second);
    QVERIFY(!manager->currentDocViewObject());
    QCOMPARE(second->stateReceivers(), 0);

    // The current view is destroyed while the manager still has it as current. Both accessors must
    // turn null, the QObject one and the DocView one, or their next user would reach a deleted
    // object.
    manager->onObjectFocusActivated(view);
    delete view;
    QVERIFY(!manager->currentDocViewObject());
    QVERIFY(!manager->currentDocView());
    delete second;
}

void TestDocumentManager::focusWidgetMakesItsViewCurrent()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QWidget top;
    auto* layout = new QHBoxLayout(&top);
    auto* view = new TestView(window->container(), &top);
    auto* focus = new QLineEdit(&top);
    auto* outside = new QLineEdit(&top);
    layout->addWidget(view);
    layout->addWidget(focus);
    layout->addWidget(outside);
    // View first, then its focus widget: swapped, the focus widget would
    // become the "view" and the manager would never see a document view.
    view->registerFocusWidget(view, focus, false);
    top.show();
    // A widget has the keyboard focus only while its window is active, so the checks below would
    // fail before this.
    QVERIFY(QTest::qWaitForWindowActive(&top));
    // Parked on an unrelated widget first, so that the later setFocus() is a real change of focus
    // and sends its events even if the window opened with the focus already there.
    outside->setFocus();
    QTRY_VERIFY(outside->hasFocus());
    focus->setFocus();
    QTRY_COMPARE(manager->currentDocViewObject(), view);
}

void TestDocumentManager::autoSaveGates_data()
{
    // Only the busy and modal states are refused with a warning in the log; the other refusals
    // must be silent, and changed is the one state that is written.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("logLine"); // empty: no line

    QTest::newRow("no document") << "null" << false << QString();
    QTest::newRow("empty and clean") << "empty" << false << QString();
    QTest::newRow("clean with ideas") << "clean" << false << QString();
    QTest::newRow("undo running") << "busy" << false << "Autosave: Cannot autosave now";
    QTest::newRow("modal dialog open") << "modal" << false
                                       << "Autosave: Cannot autosave while there is a settings or options window open";
    QTest::newRow("saving switched off") << "featureOff" << false << QString();
    QTest::newRow("changed") << "changed" << true << QString();
}

void TestDocumentManager::autoSaveGates()
{
    QFETCH(QString, state);
    QFETCH(bool, written);
    QFETCH(QString, logLine);

    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    // The null state gets ideas too, so that its path belongs to a document with changes and only
    // the null pointer handed over below stops the write.
    if (state != QLatin1String("empty"))
        QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Worth keeping") }).isEmpty());
    if (state == QLatin1String("clean"))
        doc->setClean();
    QSignalSpy log(manager, &DocumentManager::logMessage);

    QDialog modal;
    // Set only after the ideas are in, and taken back right after autoSave(), before a failing
    // check could leave the function with the undo stack still busy.
    if (state == QLatin1String("busy"))
        doc->undoStack()->setBusy(true);
    if (state == QLatin1String("modal")) {
        // show() and not exec(), which would block here until the dialog closes. autoSave() has to
        // run while the dialog is up.
        modal.setModal(true);
        modal.show();
        QTRY_VERIFY(QApplication::activeModalWidget());
    }
    if (state == QLatin1String("featureOff")) {
        // The list carries over every feature that is enabled now except SaveFile, so this row
        // differs from the others by that one feature.
        QList<int> enabled;
        for (int id = 0; id < Orbel::FeatureMan::Features::BitCount; ++id) {
            if (id != Orbel::FeatureMan::Features::SaveFile && Orbel::FeatureMan::FeatureManager::isEnabled(id))
                enabled.append(id);
        }
        Orbel::FeatureMan::FeatureManager::readjust(enabled, {});
    }

    const QString path = m_manager->autoSavePathFor(doc);
    const bool result = manager->autoSave(state == QLatin1String("null") ? nullptr : doc);
    if (state == QLatin1String("busy"))
        doc->undoStack()->setBusy(false);

    QCOMPARE(result, written);
    QCOMPARE(QFileInfo::exists(path), written);
    if (logLine.isEmpty()) {
        QCOMPARE(log.count(), 0);
    } else {
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.at(0).at(0).toInt(), int(DocumentManagerSingleton::LogWarning));
        QCOMPARE(log.at(0).at(1).toString(), logLine);
    }
}

void TestDocumentManager::closePrompt_data()
{
    // The text is the prompt's message with %1 still open, which closePrompt() fills with the
    // file's path. The column closed tells whether the window is gone in the end, saved whether
    // the file's bytes have changed.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("button"); // 0: no prompt expected
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");

    const QString changed = QStringLiteral("The document has changed.");
    const QString named = QStringLiteral("The document \"%1\" has changed.");
    QTest::newRow("clean") << "clean" << 0 << QString() << true << false;
    QTest::newRow("clean with an unused resource") << "unusedResource" << 0 << QString() << true << false;
    // The title calls it changed, so the close asks.
    QTest::newRow("empty with changes") << "emptyChanged" << int(QMessageBox::Discard) << changed << true << false;
    // The document stays open in the second window, so closing the first loses nothing and asks
    // nothing.
    QTest::newRow("shown in two windows") << "twoWindows" << 0 << QString() << true << false;
    QTest::newRow("changed, unnamed, Cancel") << "unnamed" << int(QMessageBox::Cancel) << changed << false << false;
    QTest::newRow("changed, named, Discard") << "named" << int(QMessageBox::Discard) << named << true << false;
    QTest::newRow("changed, named, Save") << "named" << int(QMessageBox::Save) << named << true << true;
    QTest::newRow("changed, unnamed, Save cancelled") << "unnamed" << int(QMessageBox::Save) << changed << false
                                                      << false;
    QTest::newRow("no saving on close") << "dontSave" << 0 << QString() << true << false;
}

void TestDocumentManager::closePrompt()
{
    QFETCH(QString, state);
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    const QString path = documentPath(QStringLiteral("prompt.vlod"));
    // Unnamed states start from a blank window, the others from a file on disk. Rows without a
    // file skip the byte comparison, as there is nothing to compare.
    const bool isNamed = state != QLatin1String("unnamed") && state != QLatin1String("emptyChanged");
    DocWindow* window = nullptr;
    if (isNamed) {
        QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
        window = Orbel::Test::fileWindow(m_manager, path);
    } else {
        window = Orbel::Test::blankWindow(m_manager);
    }
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QPointer<DocWindow> other;
    if (state == QLatin1String("unusedResource")) {
        QVERIFY(!doc->addData(QStringLiteral("unused.bin"), QByteArray("not shown anywhere")).isEmpty());
        // Marked clean again after the resource went in, so the document holds data no idea shows
        // but no change, and the close must not ask.
        doc->setClean();
    } else if (state == QLatin1String("emptyChanged")) {
        doc->setDirty();
    } else if (state != QLatin1String("clean")) {
        QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Unsaved") }).isEmpty());
    }
    if (state == QLatin1String("twoWindows")) {
        other = DocWindowManagerSingleton::Instance()->createWindow(doc, path, QRect(), false);
        QVERIFY(other);
        other->show();
    }
    if (state == QLatin1String("dontSave"))
        doc->setDontSaveOnClosed(true);
    const QByteArray before = readFile(path);

    // The window may be deleted by its close, so from here on the raw pointer is used once more
    // for close() and the guarded one for every check.
    QPointer<DocWindow> guarded = window;
    // An unnamed save is cancelled.
    Orbel::Test::SaveDialogAnswer dialog { QString(), QString() };
    // The question does not block: close() returns false at once with the box still up, and the
    // window goes later, when a button is clicked. Without a question it returns true. A changed,
    // named document answered with Save gives false here, then the click, then a hidden or deleted
    // window and a changed file.
    const bool closedAtOnce = window->close();
    QCOMPARE(closedAtOnce, button == 0);
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QCOMPARE(box != nullptr, button != 0);
    if (box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Save Document?"));
        QCOMPARE(box->text(), text.contains(QLatin1String("%1")) ? text.arg(path) : text);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Save));
        QVERIFY(box->button(QMessageBox::Discard) && box->button(QMessageBox::Cancel));
        QAbstractButton* clicked = box->button(QMessageBox::StandardButton(button));
        QVERIFY(clicked);
        clicked->click();
    }
    // A window that closes may be hidden or already deleted, so either will do, and the wait gives
    // the answer time to take effect. One that stays is checked at once.
    if (closed)
        QTRY_VERIFY(!guarded || !guarded->isVisible());
    else
        QVERIFY(guarded && guarded->isVisible());
    if (isNamed)
        QCOMPARE(readFile(path) != before, saved);
    // The file dialog must come up once for an unnamed document answered with Save and never
    // otherwise. As it is cancelled there, nothing is saved and the window stays open.
    QCOMPARE(dialog.asked(), state == QLatin1String("unnamed") && button == QMessageBox::Save ? 1 : 0);
    if (other)
        QVERIFY(other->isVisible());
}

void TestDocumentManager::saveAfterTheWindowClosedDoesNothing()
{
    const QString path = documentPath(QStringLiteral("gone.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
    DocWindow* window = Orbel::Test::fileWindow(m_manager, path);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Unsaved") }).isEmpty());
    QVERIFY(!window->close());
    // Guarded, as the box may be deleted together with its window before it is answered.
    QPointer<QMessageBox> box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    const QByteArray before = readFile(path);

    // The window goes another way before the answer.
    QPointer<DocWindow> guarded = window;
    // forceClose() gets past the question that held up close(), and the flush below then carries
    // out pending deletions, so a Save clicked afterwards meets a window that is really gone.
    window->forceClose();
    QTRY_VERIFY(!guarded || !guarded->isVisible());
    Orbel::Test::flushDeferredDeletes();
    // The question may have gone with its window; when it stays, its Save
    // finds no window.
    if (box)
        box->button(QMessageBox::Save)->click();
    QCOMPARE(readFile(path), before);
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestDocumentManager::recentFilesMenu()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QMenu menu;
    // The manager keeps a pointer to this local menu, which is why the last line sets it back to
    // null before the menu dies.
    manager->actions().recentFilesMenu = &menu;
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    env->clearRecentFiles();

    // With the preview dialog the menu stays as it is.
    manager->recentFilesMenuAboutToShow();
    QVERIFY(menu.actions().isEmpty());
    QList<int> enabled;
    for (int id = 0; id < Orbel::FeatureMan::Features::BitCount; ++id) {
        if (id != Orbel::FeatureMan::Features::OpenFilePreviewDialog && Orbel::FeatureMan::FeatureManager::isEnabled(id))
            enabled.append(id);
    }
    Orbel::FeatureMan::FeatureManager::readjust(enabled, {});

    manager->recentFilesMenuAboutToShow();
    // An empty list still gives one entry, the command to clear it, which is disabled as there is
    // nothing to clear.
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("C&lear Menu"));
    QVERIFY(!menu.actions().at(0)->isEnabled());

    env->addRecentFile(documentPath(QStringLiteral("older.vlod")));
    env->addRecentFile(documentPath(QStringLiteral("newer.vlod")));
    // Opened twice in a row: the menu must be filled anew each time and not added to. Two files, a
    // separator and the clear command make 4 entries; adding would give more.
    manager->recentFilesMenuAboutToShow();
    manager->recentFilesMenuAboutToShow();
    const QList<QAction*> entries = menu.actions();
    QCOMPARE(entries.size(), 4);
    // The file added last comes first, and each entry's data is its place in that list: 0 for
    // newer.vlod, 1 for older.vlod.
    QCOMPARE(entries.at(0)->text(), QDir::toNativeSeparators(documentPath(QStringLiteral("newer.vlod"))));
    QCOMPARE(entries.at(0)->data(), QVariant(0));
    QCOMPARE(entries.at(1)->data(), QVariant(1));
    QVERIFY(entries.at(2)->isSeparator());
    QVERIFY(entries.at(3)->isEnabled());
    entries.at(3)->trigger();
    QVERIFY(env->recentFiles().isEmpty());
    manager->actions().recentFilesMenu = nullptr;
}

void TestDocumentManager::saveActionInMenus()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    // Without a Save command there is nothing to add.
    delete manager->actions().save.data();
    QMenu menu;
    // Save is added only when a Save action exists and the first argument is true. The three calls
    // on the same menu cover no action, then false, then both met, which adds a separator and the
    // action.
    manager->addToContextMenu(true, &menu);
    QVERIFY(menu.actions().isEmpty());
    auto* save = new QAction(QStringLiteral("Save"), manager);
    manager->actions().save = save;
    manager->addToContextMenu(false, &menu);
    QVERIFY(menu.actions().isEmpty());
    manager->addToContextMenu(true, &menu);
    QCOMPARE(menu.actions().size(), 2);
    QVERIFY(menu.actions().at(0)->isSeparator());
    QCOMPARE(menu.actions().at(1), save);
}

void TestDocumentManager::gettingStartedSwitch()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QAction toggle;
    toggle.setCheckable(true);
    manager->actions().loadGettingStarted = &toggle;
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    // Read and not assumed, because the setting lives in the AppEnv singleton. The two toggles
    // together put it back as it was.
    const bool before = env->loadStartupFile();

    manager->toggleLoadGettingStartedDocument();
    QCOMPARE(env->loadStartupFile(), !before);
    QCOMPARE(toggle.isChecked(), !before);
    manager->toggleLoadGettingStartedDocument();
    QCOMPARE(env->loadStartupFile(), before);
    QCOMPARE(toggle.isChecked(), before);
    // No getting-started document here: nothing to offer.
    QVERIFY(!Orbel::Test::shownMessageBox());
    manager->actions().loadGettingStarted = nullptr;

    // Its Yes opens the document in a window of its own.
    const QString path = documentPath(QStringLiteral("Getting_Started-Guide.vlod"));
    QVERIFY(Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(2)));
    manager->doOpenStartupFile(path);
    // Opening may need turns of the event loop, so the check waits up to 10 seconds for the
    // manager to know the file as open.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isFileOpen(path), 10000);
}

ORBEL_TEST_MAIN(TestDocumentManager)
#include "tst_documentmanager.moc"

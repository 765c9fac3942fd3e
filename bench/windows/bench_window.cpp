// Document windows: making one on a new document through the registry,
// showing it and closing it, beside making and deleting the same document
// without a window; the memory kept over 20 such cycles; and the widget
// registry forgetting 2000 destroyed actions at once.
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/base/manager.h"
#include "app/base/uiwidgetregistry.h"
#include "app/containerimpl.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/singleton.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "tests/support/programoptionsfixture.h"
#include "tests/support/testenvironment.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;

namespace {

// Measures what a document window costs from creation to close, and what the widget registry adds
// when actions die. newDocument supplies a fresh active document; windowCycle gives it to a new
// window, shows that window and closes it, and the window timing and memory tests repeat the
// cycle. The cycle relies on initTestCase having created the singletons, registered both libraries
// and installed the container factory. Goals are printed, not checked, so a slow run still passes.
Orbel::Document::DocumentObj* newDocument()
{
    auto* document = new Orbel::Document::DocumentObj();
    document->createDefaultNodes();
    document->setState(Orbel::Document::Node::Active);
    return document;
}

// The second field of statm is the resident set in pages, turned into KiB by taking a page as 4
// KiB: 25000 pages give 100000. A file that cannot be opened or has too few fields gives -1.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4 : -1;
}

// Sorts its own copy, so the caller's list keeps its order. An even count yields the upper of the
// two middle values: 4 values give index 2. An empty list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Creates, shows and closes one window; returns the two times in ms.
std::pair<double, double> windowCycle()
{
    QElapsedTimer timer;
    timer.start();
    DocWindow* window =
        DocWindowManagerSingleton::Instance()->createWindow(newDocument(), QStringLiteral("bench"), QRect(), false);
    window->show();
    // Delivers what creating and showing only posted, so that this work counts in the first time.
    QCoreApplication::processEvents();
    const double created = double(timer.nsecsElapsed()) / 1e6;
    // QPointer turns null when the window is destroyed, so the check below never touches a dead
    // pointer.
    QPointer<DocWindow> guard(window);
    timer.restart();
    window->close();
    // A deletion put off with deleteLater waits for an event loop, and none runs here; sending the
    // event by hand puts the deletion inside the closing time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double closed = double(timer.nsecsElapsed()) / 1e6;
    if (guard)
        qFatal("the window outlived its close");
    return {created, closed};
}

} // namespace

class BenchWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void createShowAndClose();
    void documentWithoutWindow();
    void memoryOverTwentyCycles();
    void slowestManagers();
    void registryForgetsDestroyedActions();
    void destroyedActionsWithoutRegistry();

private:
    std::unique_ptr<Orbel::Test::ProgramOptionsFixture> m_options;
    // Installed by address, so it has to outlive its use; cleanupTestCase withdraws it while this
    // object still exists.
    Orbel::OrbelApp::ContainerFactoryImpl m_factory;
};

void BenchWindow::initTestCase()
{
    m_options = std::make_unique<Orbel::Test::ProgramOptionsFixture>();
    Orbel::IconDB::SVGIconDatabase::create(Orbel::UIUtil::IconSizeEnum::Tiny);
    Orbel::IconDB::PixmapDatabaseImpl::create();
    Orbel::UIUtil::WidgetActivationSwitcherQueue::create();
    Orbel::DocLib::DocRegistrySingleton::create();
    DocWindowManagerSingleton::create();
    // Every manager creator that exists.
    Orbel::OrbelApp::registerAppLibrary();
    Orbel::DocWindowMan::registerWindowsLibrary();
    Orbel::OrbelBase::setContainerFactory(&m_factory);
    windowCycle(); // warm up icons and styles
}

void BenchWindow::cleanupTestCase()
{
    Orbel::OrbelBase::setContainerFactory(nullptr);
    m_options.reset();
    Orbel::Util::Singleton::destroyAll();
}

void BenchWindow::createShowAndClose()
{
    QList<double> created;
    QList<double> closed;
    QBENCHMARK {
        const auto [made, gone] = windowCycle();
        created.append(made);
        closed.append(gone);
    }
    qInfo("window: create+show median %.2f ms (goal 150), close median %.2f ms (goal 50), %lld runs",
          median(created), median(closed), qint64(created.size()));
}

void BenchWindow::documentWithoutWindow()
{
    QBENCHMARK {
        delete newDocument();
    }
}

void BenchWindow::memoryOverTwentyCycles()
{
    // Unmeasured cycles first, so that what early windows allocate once and keep does not count as
    // growth.
    for (int i = 0; i < 3; ++i)
        windowCycle();
    const qint64 before = residentKiB();
    for (int i = 0; i < 20; ++i)
        windowCycle();
    const qint64 after = residentKiB();
    qInfo("resident memory over 20 create-and-close cycles: %lld KiB -> %lld KiB (+%lld KiB, goal 5120)", before,
          after, after - before);
}

void BenchWindow::slowestManagers()
{
    // Each manager's own making and starting, by slot.
    QList<std::pair<double, int>> times;
    for (const auto& entry : Orbel::OrbelApp::ContainerImpl::setupTable()) {
        if (!Orbel::OrbelApp::ContainerImpl::hasManagerCreator(entry.slot))
            continue;
        // With every other creator cleared, the containers below have just this slot's manager to
        // make and start.
        for (int slot = 0; slot < Orbel::OrbelApp::ContainerImpl::slotCount; ++slot)
            if (slot != entry.slot)
                Orbel::OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 50; ++i) {
            Orbel::OrbelApp::ContainerSDIImpl container(nullptr);
            container.setupManagers();
            container.startManagers();
        }
        // Puts the cleared creators back; without this the next entry's slot would have none and
        // the loop would skip it.
        Orbel::OrbelApp::registerAppLibrary();
        Orbel::DocWindowMan::registerWindowsLibrary();
        times.append({double(timer.nsecsElapsed()) / 1e6 / 50, entry.slot});
    }
    std::sort(times.begin(), times.end(), std::greater<>());
    for (const auto& [ms, slot] : times)
        qInfo("manager slot %d: %.3f ms to make and start", slot, ms);
}

// The actions belong to owner, so resetting it destroys all 2000 while the registry is still alive
// and has to drop each one. The inner timer starts after the registration and covers that
// destruction alone; a count other than 0 ends the program.
void BenchWindow::registryForgetsDestroyedActions()
{
    QBENCHMARK {
        Orbel::OrbelBase::UIWidgetRegistry registry;
        auto owner = std::make_unique<QObject>();
        for (int i = 0; i < 2000; ++i)
            registry.registerAction(new QAction(QStringLiteral("a"), owner.get()), QStringLiteral("group"),
                                    QStringLiteral("action%1").arg(i));
        QElapsedTimer timer;
        timer.start();
        owner.reset();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (registry.count() != 0)
            qFatal("the registry kept destroyed actions");
        qInfo("2000 registered actions destroyed at once: %.3f ms (goal 5)", ms);
    }
}

// The same teardown with no registry holding the actions, so the difference from the test above is
// the registry's share. The actions are not leaked: owner deletes them.
void BenchWindow::destroyedActionsWithoutRegistry()
{
    QBENCHMARK {
        auto owner = std::make_unique<QObject>();
        for (int i = 0; i < 2000; ++i)
            new QAction(QStringLiteral("a"), owner.get());
        QElapsedTimer timer;
        timer.start();
        owner.reset();
        qInfo("2000 actions destroyed without a registry: %.3f ms", double(timer.nsecsElapsed()) / 1e6);
    }
}

ORBEL_TEST_MAIN(BenchWindow)
#include "bench_window.moc"

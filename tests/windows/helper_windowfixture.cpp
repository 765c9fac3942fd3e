/*
 * Sets up the services a document window needs and takes them down again, with small views and
 * view managers in the place of real ones. The fixture registers a creator for each wanted view
 * manager by slot; that manager registers itself with its container's window manager under a view
 * key, and is then asked for frames over a document. All of this is global state, so two fixtures
 * must not be alive at once, and the destructor has to undo it in its given order.
 */
#include "tests/windows/helper_windowfixture.h"

#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "core/util/singleton.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/ops/documentundostack.h"
#include "tests/support/programoptionsfixture.h"
#include "core/uiutil/sizehelpers.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"
#include "model/document/docguard.h"

#include <QCoreApplication>

namespace Orbel::Test {

namespace {
// Handed out by address, so it has static storage and outlasts each fixture.
Orbel::OrbelApp::ContainerFactoryImpl factory;
}

// With managed false only the focus view gets a null container; the frame and the undo view still
// get the real one.
TestViewFrame::TestViewFrame(QWidget* parent, const char* name, QObject* container, DocLib::Doc* document,
                             bool framed, bool managed)
    : DocWindowMan::DocViewFrame(parent, name, Qt::WindowFlags(), container, framed)
    , OpMan::UndoView(container)
    , ViewMan::ManagedFocusView(managed ? container : nullptr)
    , m_document(document)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(10, 10);
    // Two of the bases have a registerFocusWidget, so each call names its base.
    OpMan::UndoView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
}

TestViewFrame::~TestViewFrame() = default;

// Null when there is no document, when it has been deleted (the QPointer is then null) or when it
// is not a DocumentObj.
OrbelUtil::OperationStack* TestViewFrame::operationStack() const
{
    auto* document = qobject_cast<Document::DocumentObj*>(m_document.data());
    return document ? document->undoStack() : nullptr;
}

TestViewManager::TestViewManager(int slot, const QString& key, OrbelBase::Container* container)
    : OrbelBase::Manager(slot, container)
    , m_key(key)
{
}

TestViewManager::~TestViewManager() = default;

// Registers in pass 0 alone, so further passes do not repeat it.
void TestViewManager::createActions(int pass, QMainWindow*)
{
    if (pass == 0 && container() && container()->docWindowManager())
        container()->docWindowManager()->registerViewCreator(m_key, this);
}

// The window flags and the layer are not used; each call makes a new framed, managed view.
DocWindowMan::DocViewFrame* TestViewManager::createFrame(QWidget* parent, const char* name, Qt::WindowFlags,
                                                         QObject* container, DocLib::Doc* const& document, int)
{
    return new TestViewFrame(parent, name, container, document, true, true);
}

WindowFixture::WindowFixture(bool mapView, bool textView)
    : m_options(std::make_unique<ProgramOptionsFixture>())
{
    IconDB::SVGIconDatabase::create(UIUtil::IconSizeEnum::Tiny);
    IconDB::PixmapDatabaseImpl::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    DocLib::DocRegistrySingleton::create();
    DocWindowMan::DocWindowManagerSingleton::create();
    OrbelApp::registerAppLibrary();
    DocWindowMan::registerWindowsLibrary();
    if (mapView)
        OrbelApp::ContainerImpl::registerManagerCreator(15, [](OrbelApp::ContainerImpl* container) {
            // The slot is given both to the registry and to the manager, and the two must agree.
            return static_cast<OrbelBase::Manager*>(
                new TestViewManager(15, QStringLiteral("mmview"), container));
        });
    if (textView)
        OrbelApp::ContainerImpl::registerManagerCreator(16, [](OrbelApp::ContainerImpl* container) {
            return static_cast<OrbelBase::Manager*>(
                new TestViewManager(16, QStringLiteral("tview"), container));
        });
    OrbelBase::setContainerFactory(&factory);
}

WindowFixture::~WindowFixture()
{
    // Windows close and delete themselves; let the deferred deletes run.
    for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
        delete window;
    // Deferred deletes wait for an event loop, which may not run again here. They are sent now,
    // while the services and options that the dying objects may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OrbelBase::setContainerFactory(nullptr);
    // Clears every slot, so that a later fixture made without a map or text view does not find the
    // creator of this one.
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
    DocLib::DocGuard::setCurrentDocResolver(nullptr);
    // Reset by hand, because a member is otherwise destroyed after the destructor's body, which
    // would be after the singletons.
    m_options.reset();
    Util::Singleton::destroyAll();
}

// A test that does not pass the document on to a window has to delete it itself.
Document::DocumentObj* WindowFixture::newDocument()
{
    auto* document = new Document::DocumentObj();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    return document;
}

} // namespace Orbel::Test

/*
 * Builds the process-wide surroundings a document window needs, and takes them down again. The
 * constructor creates the singletons, registers the libraries and then installs the container
 * factory; after that windows can be opened and their documents and edit managers looked up. The
 * destructor works from the windows down to the singletons, because the windows depend on
 * everything beneath them. As this state is global, two fixtures must not be alive at once.
 */
#include "tests/editing/helper_editwindow.h"

#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "docmanager/documentmanager.h"
#include "editing/editingregistration.h"
#include "editing/editman/editmanager.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "media/icons/cursordatabaseimpl.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docguard.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "shapes/shapesfactory.h"
#include "tests/support/programoptionsfixture.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QCoreApplication>
#include <QEvent>

namespace Orbel::Test {

namespace {
// Installed by address, so it has to outlive every fixture; at namespace scope it lasts as long as
// the process.
OrbelApp::ContainerFactoryImpl factory;
}

EditWindowFixture::EditWindowFixture()
    : m_options(std::make_unique<ProgramOptionsFixture>())
{
    FeatureMan::FeatureManager::create();
    IconDB::SVGIconDatabase::create(2);
    IconDB::MarkerDatabaseImpl::create();
    IconDB::CursorDatabaseImpl::create();
    IconDB::PixmapDatabaseImpl::create();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    // The environment may exist already, so it is created only when absent.
    if (!OrbelBase::AppEnv::hasInstance())
        OrbelBase::AppEnv::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    DocWindowMan::DocWindowManagerSingleton::create();
    OrbelApp::registerAppLibrary();
    DocWindowMan::registerWindowsLibrary();
    DocMan::registerDocManagerLibrary();
    MMView::registerMapViewLibrary();
    EditMan::registerEditingLibrary();
    // Comes last, once the singletons exist and the libraries are registered.
    OrbelBase::setContainerFactory(&factory);
}

EditWindowFixture::~EditWindowFixture()
{
    // Windows go first, while the singletons and the factory are still in place.
    for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
        delete window;
    // Runs the pending deletions now, before the singletons are destroyed.
    flushDeletes();
    OrbelBase::setContainerFactory(nullptr);
    // Empties every creator slot, so that no registration carries over into the next fixture.
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
    DocLib::DocGuard::setCurrentDocResolver(nullptr);
    // Reset by hand: as a member it would otherwise be destroyed after this body, and so after
    // destroyAll().
    m_options.reset();
    Util::Singleton::destroyAll();
}

DocWindowMan::DocWindow* EditWindowFixture::openWindow()
{
    auto* document = new Document::DocumentObj();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    return DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(document, QStringLiteral("test"),
                                                                             QRect(), false);
}

Document::DocumentObj* EditWindowFixture::documentOf(const DocWindowMan::DocWindow* window)
{
    return window ? Document::DocumentObj::toDocumentObj(window->doc()) : nullptr;
}

EditMan::EditManager* EditWindowFixture::editManagerOf(const DocWindowMan::DocWindow* window)
{
    // A null window or a window without a container gives null instead of a crash, so tests can
    // check the result.
    OrbelBase::Container* container = window ? window->container() : nullptr;
    return container ? container->editManager() : nullptr;
}

// Deferred deletions normally wait for the event loop, which a test may not reach in time. The
// null receiver covers all objects of this thread, and a round with nothing pending does nothing.
void EditWindowFixture::flushDeletes()
{
    // Deleting a node defers the deletion of its children, so repeat.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Document::IdeaNode* addIdea(Document::DocumentObj* document, const QString& title, double x)
{
    // Held in a named variable until the function returns, so the creation and the title both fall
    // within the one operation.
    const OrbelUtil::OperationHandle operation =
        document->documentNode()->startOperation(QStringLiteral("add idea"));
    Document::IdeaNode* idea = Document::createIdeaUndoable(1, document->documentNode(), 0, UIUtil::Vec2D(x, 0.0));
    // A failed creation is passed on to the caller as null.
    if (idea)
        idea->setTitle(title);
    return idea;
}

} // namespace Orbel::Test

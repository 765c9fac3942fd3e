/*
 * Sets up the services and library registrations that document windows stand on, opens windows
 * through the window manager singleton and takes everything down again. The constructor and
 * destructor change state shared by the whole process, such as the singletons, the container
 * factory and the manager creator slots. openWindow() is static but asks the manager that the
 * constructor creates, so a fixture has to be alive when it is called.
 */
#include "tests/mapview/helper_mapwindow.h"

#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "core/ops/operationhandle.h"
#include "core/util/singleton.h"
#include "docmanager/documentmanager.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "model/document/docguard.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/mapviewof.h"
#include "tests/support/programoptionsfixture.h"
#include "widgets/anim/smoothscrollareaanimation.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QCoreApplication>
#include <QVariantAnimation>

namespace Orbel::Test {

namespace {
// Outlives each fixture, because the constructor registers its address; the destructor takes it
// out again by setting null.
OrbelApp::ContainerFactoryImpl factory;
}

MapWindowFixture::MapWindowFixture()
    : m_options(std::make_unique<ProgramOptionsFixture>())
{
    makeCanvasServices();
    if (!OrbelBase::AppEnv::hasInstance())
        OrbelBase::AppEnv::create();
    IconDB::PixmapDatabaseImpl::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    DocWindowMan::DocWindowManagerSingleton::create();
    OrbelApp::registerAppLibrary();
    DocWindowMan::registerWindowsLibrary();
    DocMan::registerDocManagerLibrary();
    MMView::registerMapViewLibrary();
    OrbelBase::setContainerFactory(&factory);
}

MapWindowFixture::~MapWindowFixture()
{
    // Windows go first, while the services ended further down still exist. They take their
    // documents with them.
    for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
        delete window;
    flushDeletes();
    OrbelBase::setContainerFactory(nullptr);
    // Empties each slot from 0 to slotCount - 1, so no creator registered for this fixture carries
    // over into the next.
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
    DocLib::DocGuard::setCurrentDocResolver(nullptr);
    // Released by hand because the member's own destructor would run only after destroyAll() had
    // ended the singletons.
    m_options.reset();
    Util::Singleton::destroyAll();
}

Document::DocumentObj* MapWindowFixture::newDocument()
{
    // A plain pointer that the caller has to look after until a window takes the document over.
    auto* document = new Document::DocumentObj();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    return document;
}

DocWindowMan::DocWindow* MapWindowFixture::openWindow(Document::DocumentObj* document)
{
    if (!document)
        document = newDocument();
    return DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(document, QStringLiteral("test"),
                                                                             QRect(), false);
}

MMView::MindmapViewImpl* MapWindowFixture::mapViewOf(const DocWindowMan::DocWindow* window)
{
    return Test::mapViewOf(window);
}

bool MapWindowFixture::isScrolling(const MMView::MindmapViewImpl* view)
{
    if (!view)
        return false;
    // The search covers the whole object tree below the view, so nested scroll areas count as
    // well. A scroll object without a QVariantAnimation child is taken as still.
    const auto scrolls = view->findChildren<UIUtil::SmoothScrollAreaAnimation*>();
    for (const UIUtil::SmoothScrollAreaAnimation* scroll : scrolls) {
        const auto* animation = scroll->findChild<QVariantAnimation*>();
        if (animation && animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

Document::IdeaNode* MapWindowFixture::addIdea(Document::DocumentObj* document, const QString& title, double x,
                                              double y)
{
    // One undo step for the idea and its title.
    const OrbelUtil::OperationHandle operation = document->documentNode()->startOperation(QStringLiteral("add idea"));
    // The operation handle stays in scope until the return, which is what draws the title into the
    // same step as the creation.
    Document::IdeaNode* idea
        = Document::createIdeaUndoable(1, document->documentNode(), 0, UIUtil::Vec2D(x, y));
    if (idea)
        idea->setTitle(title);
    return idea;
}

} // namespace Orbel::Test

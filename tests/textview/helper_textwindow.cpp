/*
 * Sets up the process-wide singletons and library registrations that document windows rely on, and
 * takes them down again. The static methods work on that shared state, so a fixture must be alive
 * while they are used. A test typically opens a window through showTextView(), fills its document
 * with addIdea() and addSubIdea(), and compares blockTexts() with what it expects. Deletions in
 * the model are partly deferred, and flushDeletes() carries them out without a running event loop.
 */
#include "tests/textview/helper_textwindow.h"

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
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/manager/textviewmanager.h"
#include "textview/view/texteditimpl.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTextEdit>

namespace Orbel::Test {

namespace {
// Registered by address, so it has static storage and outlives every fixture that hands it out.
OrbelApp::ContainerFactoryImpl factory;
}

// The options store is made in the initializer list, so it exists before the first singleton is
// created. The singletons come next, then the library registrations, and the container factory
// last.
TextWindowFixture::TextWindowFixture()
    : m_options(std::make_unique<ProgramOptionsFixture>())
{
    FeatureMan::FeatureManager::create();
    IconDB::SVGIconDatabase::create(2);
    IconDB::MarkerDatabaseImpl::create();
    IconDB::CursorDatabaseImpl::create();
    IconDB::PixmapDatabaseImpl::create();
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    // Created only when there is none yet, unlike the other singletons here.
    if (!OrbelBase::AppEnv::hasInstance())
        OrbelBase::AppEnv::create();
    UIUtil::WidgetActivationSwitcherQueue::create();
    DocWindowMan::DocWindowManagerSingleton::create();
    OrbelApp::registerAppLibrary();
    DocWindowMan::registerWindowsLibrary();
    DocMan::registerDocManagerLibrary();
    MMView::registerMapViewLibrary();
    EditMan::registerEditingLibrary();
    TView::registerTextViewLibrary();
    OrbelBase::setContainerFactory(&factory);
}

// Goes from the users to what they use: windows, deferred deletions, registered hooks, options,
// and the singletons last.
TextWindowFixture::~TextWindowFixture()
{
    for (DocWindowMan::DocWindow* window : DocWindowMan::DocWindowManagerSingleton::Instance()->windows())
        delete window;
    // Objects still waiting for deletion run their destructors here, while the singletons and the
    // container factory still exist.
    flushDeletes();
    OrbelBase::setContainerFactory(nullptr);
    // Clears every slot, so no manager creator registered for this fixture stays behind for the
    // next one.
    for (int slot = 0; slot < OrbelApp::ContainerImpl::slotCount; ++slot)
        OrbelApp::ContainerImpl::registerManagerCreator(slot, nullptr);
    DocLib::DocGuard::setCurrentDocResolver(nullptr);
    // Reset by hand because a member is otherwise destroyed after this body, which would put it
    // after destroyAll().
    m_options.reset();
    Util::Singleton::destroyAll();
}

// The caller holds the raw pointer until it passes it to openWindow().
Document::DocumentObj* TextWindowFixture::newDocument()
{
    auto* document = new Document::DocumentObj();
    document->createDefaultNodes();
    document->setState(Document::Node::Active);
    return document;
}

DocWindowMan::DocWindow* TextWindowFixture::openWindow(Document::DocumentObj* document)
{
    if (!document)
        document = newDocument();
    // The rectangle is left empty; the size is set below, once the window is known to exist.
    DocWindowMan::DocWindow* window = DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(
        document, QStringLiteral("test"), QRect(), false);
    if (window) {
        window->resize(1280, 800);
        window->setSplitStyleHorMT();
    }
    return window;
}

// Null when no window was made or when it was not exposed within QTest's default timeout, so
// callers should check the result before using it.
TView::TextEditImpl* TextWindowFixture::showTextView(Document::DocumentObj* document)
{
    DocWindowMan::DocWindow* window = openWindow(document);
    if (!window)
        return nullptr;
    window->show();
    return QTest::qWaitForWindowExposed(window) ? textViewOf(window) : nullptr;
}

Document::DocumentObj* TextWindowFixture::documentOf(const DocWindowMan::DocWindow* window)
{
    return window ? Document::DocumentObj::toDocumentObj(window->doc()) : nullptr;
}

// Takes the first frame that is a text view; qobject_cast gives null for the other kinds, which
// are passed over. A null window gives null.
TView::TextEditImpl* TextWindowFixture::textViewOf(const DocWindowMan::DocWindow* window)
{
    if (!window)
        return nullptr;
    for (DocWindowMan::DocViewFrame* frame : window->viewFrames()) {
        if (auto* view = qobject_cast<TView::TextEditImpl*>(frame))
            return view;
    }
    return nullptr;
}

// Naming the DeferredDelete type has those events delivered at once, for all objects. The 64
// rounds are a fixed bound, and a round with nothing queued does nothing.
void TextWindowFixture::flushDeletes()
{
    // Deleting a node defers the deletion of its children, so repeat.
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Document::IdeaNode* addIdea(Document::DocumentObj* document, const QString& title, double x)
{
    // The handle lives until the function returns, so creating the idea and setting its title fall
    // into the same operation.
    const OrbelUtil::OperationHandle operation =
        document->documentNode()->startOperation(QStringLiteral("add idea"));
    Document::IdeaNode* idea = Document::createIdeaUndoable(1, document->documentNode(), 0, UIUtil::Vec2D(x, 0.0));
    if (idea)
        idea->setTitle(title);
    return idea;
}

// A null parent gives null, so the result of a failed addIdea() can be passed straight in. No
// operation is started here, unlike in addIdea().
Document::IdeaNode* addSubIdea(Document::IdeaNode* parent, const QString& title)
{
    Document::IdeaNode* child = parent ? parent->addSubSectionIdea(0, 1) : nullptr;
    if (child)
        child->setTitle(title);
    return child;
}

// ensureParts() comes first, since the number and title views are asked for only after it
// succeeds. Number "2." and title "Plan" give "2. Plan"; with an empty number the result is
// "Plan", without a leading space.
QString blockText(TView::IdeaEditor* editor)
{
    if (!editor || !editor->ensureParts())
        return QString();
    const QString number = editor->headingIdView() ? editor->headingIdView()->numberText() : QString();
    const QString title = editor->titleTextEdit() ? editor->titleTextEdit()->toPlainText() : QString();
    return number.isEmpty() ? title : number + QLatin1Char(' ') + title;
}

// Adds one entry per editor, even an empty one when blockText() has nothing to return, so
// positions match orderedEditors(). A null view gives an empty list.
QStringList blockTexts(TView::TextEditImpl* view)
{
    QStringList texts;
    if (!view)
        return texts;
    for (TView::IdeaEditor* editor : view->orderedEditors())
        texts.append(blockText(editor));
    return texts;
}

} // namespace Orbel::Test

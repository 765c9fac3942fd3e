#include "editing/editingregistration.h"

#include "app/containerimpl.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/docuisubwindowwidget.h"
#include "editing/editman/editmanager.h"
#include "editing/findlib/findertoolbar.h"
#include "editing/findlib/findstringssingleton.h"
#include "editing/findman/findmanager.h"
#include "editing/ideastatusman/ideastatusmanager.h"
#include "editing/tableman/tablemanager.h"
#include "editing/texteditoptions/texteditoptionsdialog.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "windows/dock/dockwidgetmainwidget.h"

namespace Orbel::EditMan {

namespace {

template <typename ManagerClass, typename Setter>
void registerCreator(Setter setter)
{
    OrbelApp::ContainerImpl::registerManagerCreator(ManagerClass::managerId,
                                                    [setter](OrbelApp::ContainerImpl* container) {
                                                        auto* manager = new ManagerClass(container);
                                                        (container->*setter)(manager, manager);
                                                        return static_cast<OrbelBase::Manager*>(manager);
                                                    });
}

// The map's way to an idea's editor window: the factory makes the window of
// the idea's kind, whose idea links lead back to the map's item.
QWidget* createMapEditWindow(MMView::CanvasIdeaNode* item, QWidget* docWindow, OrbelBase::Container* container,
                             int layer)
{
    Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
    if (!idea)
        return nullptr;
    auto* resources = dynamic_cast<UIUtil::ResourceContainer*>(idea->document());
    DocUI::DocUISubWindowWidget* window =
        DocUI::DocUIFactory::createSubWindow(container, docWindow, idea, resources, layer, idea->title());
    if (!window)
        return nullptr;
    QObject::connect(window, &DocUI::DocUISubWindowWidget::anchorClicked, item,
                     &MMView::CanvasIdeaNode::handleAnchorClicked, Qt::UniqueConnection);
    QObject::connect(window, &DocUI::DocUISubWindowWidget::anchorDoubleClicked, item,
                     &MMView::CanvasIdeaNode::handleAnchorDoubleClicked, Qt::UniqueConnection);
    return window;
}

} // namespace

void registerEditingLibrary()
{
    // The idea editor windows and the map's way to them.
    DocUI::DocUIFactory::create();
    MMView::CanvasIdeaNode::setEditWindowCreator(&createMapEditWindow);
    // The recent search texts are shared by every finder tool bar.
    FindLib::FindStringsSingleton::create();
    // The text editor options and their "Text Editor" settings page.
    TextEditOptionsUI::registerTextEditSettingsModule();
    TextEditOptionsUI::TextEditOptionsSubDialogFactory::create();
    registerCreator<EditManager>(&OrbelBase::Container::setEditManager);
    registerCreator<FindMan::FindManager>(&OrbelBase::Container::setFindManager);
    registerCreator<IdeaStatusMan::IdeaStatusManager>(&OrbelBase::Container::setIdeaStatusManager);
    registerCreator<TableMan::TableManager>(&OrbelBase::Container::setTableManager);
    // The search bar of the side panels.
    DockWidgetMan::setFinderToolBarFactory([](QWidget* parent, const QString& title, bool closeButton, int iconSize) {
        return static_cast<QToolBar*>(new FindLib::FinderToolBar(parent, title, closeButton, iconSize));
    });
}

} // namespace Orbel::EditMan

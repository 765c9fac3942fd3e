#include "editing/editingregistration.h"

#include "app/containerimpl.h"
#include "editing/editman/editmanager.h"
#include "editing/findlib/findertoolbar.h"
#include "editing/findlib/findstringssingleton.h"
#include "editing/findman/findmanager.h"
#include "editing/ideastatusman/ideastatusmanager.h"
#include "editing/tableman/tablemanager.h"
#include "editing/texteditoptions/texteditoptionsdialog.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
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

} // namespace

void registerEditingLibrary()
{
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

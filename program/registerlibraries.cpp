#include "program/registerlibraries.h"

#include "app/appregistration.h"
#include "docmanager/documentmanager.h"
#include "editing/editingregistration.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "tables/tablesregistration.h"
#include "textview/manager/textviewmanager.h"
#include "windows/docwindowmanagersingleton.h"

namespace Orbel::OrbelApp {

void registerLibraries()
{
    // The settings modules and manager creators of the libraries join here
    // as their libraries are written.
    registerAppLibrary();
    Orbel::DocWindowMan::registerWindowsLibrary();
    Orbel::DocMan::registerDocManagerLibrary();
    Orbel::TableLib::registerTablesLibrary();
    Orbel::MMView::registerMapViewLibrary();
    Orbel::EditMan::registerEditingLibrary();
    Orbel::TView::registerTextViewLibrary();
}

} // namespace Orbel::OrbelApp

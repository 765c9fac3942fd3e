/*
 * Supplies the table editor's options page and its settings container to the program's settings
 * framework through one factory object. createInstance() makes that object, and its constructor
 * hands the file's instance holder to the base class. Title and icon are looked up at each call,
 * and each page or container asked for is a new object.
 */
#include "tables/settings/tableeditoptionssubdialogfactory.h"

#include "media/icons/icondatabase.h"
#include "tables/settings/tableeditoptionsdialog.h"
#include "tables/settings/tableeditsettingscontainer.h"

#include <QCoreApplication>

namespace Orbel::TableEditOptionsUI {

namespace {

Orbel::Util::SingletonInstance<TableEditOptionsSubDialogFactory> instance("TableEditOptionsSubDialogFactory");

} // namespace

// Passing the holder to the base class is the one link made here between the new object and
// instance.
TableEditOptionsSubDialogFactory::TableEditOptionsSubDialogFactory()
    : SettingsSubDialogFactory(instance)
{
}

TableEditOptionsSubDialogFactory::~TableEditOptionsSubDialogFactory() = default;

TableEditOptionsSubDialogFactory* TableEditOptionsSubDialogFactory::createInstance()
{
    // The maker given to get() returns null because this branch runs when a factory already
    // exists, so nothing has to be made.
    return instance.exists() ? instance.get([] { return static_cast<TableEditOptionsSubDialogFactory*>(nullptr); })
                             : new TableEditOptionsSubDialogFactory();
}

bool TableEditOptionsSubDialogFactory::hasInstance()
{
    return instance.exists();
}

QString TableEditOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::TableEditOptionsUI::TableEditOptionsSubDialogFactory", "Table Editor");
}

QPixmap TableEditOptionsSubDialogFactory::icon() const
{
    // Without an icon database the page gets a null pixmap, and Instance() is not called.
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QPixmap();
    Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::IconDatabase::Instance();
    return icons->pixmap(QStringLiteral("tableedit"), icons->iconSize());
}

Orbel::OrbelUtil::SettingsSubDialog* TableEditOptionsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
    Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent)
{
    return new TableEditOptionsDialog(container, document, host, parent, Qt::Dialog);
}

std::unique_ptr<Orbel::UIUtil::SettingsContainer> TableEditOptionsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations)
{
    return std::make_unique<TableEditSettingsContainer>(store, declarations);
}

} // namespace Orbel::TableEditOptionsUI

/*
 * Supplies the title, icon and page widget for the table reference settings through a single
 * factory kept in a file-local singleton slot. createInstance makes the factory on first use, its
 * constructor passes the slot to the base class, and createPage builds a new page on each call.
 */
#include "tables/settings/tablestylesettingssubdialogfactory.h"

#include "media/icons/icondatabase.h"
#include "tables/settings/tablestylesettingsdialog.h"

#include <QCoreApplication>

namespace Orbel::TableStyleSettingsUI {

namespace {

Orbel::Util::SingletonInstance<TableStyleSettingsSubDialogFactory> instance("TableStyleSettingsSubDialogFactory");

// Handed to get only after exists has returned true, when there is nothing left to create.
TableStyleSettingsSubDialogFactory* none()
{
    return nullptr;
}

} // namespace

TableStyleSettingsSubDialogFactory::TableStyleSettingsSubDialogFactory()
    : SettingsSubDialogFactory(instance)
{
}

TableStyleSettingsSubDialogFactory::~TableStyleSettingsSubDialogFactory() = default;

TableStyleSettingsSubDialogFactory* TableStyleSettingsSubDialogFactory::createInstance()
{
    return instance.exists() ? instance.get(&none) : new TableStyleSettingsSubDialogFactory();
}

bool TableStyleSettingsSubDialogFactory::hasInstance()
{
    return instance.exists();
}

QString TableStyleSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::TableStyleSettingsUI::TableStyleSettingsSubDialogFactory", "Table Refs");
}

QPixmap TableStyleSettingsSubDialogFactory::icon() const
{
    // Without an icon database the result is a null pixmap, and Instance is not called.
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QPixmap();
    Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::IconDatabase::Instance();
    return icons->pixmap(QStringLiteral("tableref"), icons->iconSize());
}

Orbel::OrbelUtil::SettingsSubDialog* TableStyleSettingsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer*, Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
    QWidget* parent)
{
    return new TableStyleSettingsDialog(document, host, parent, Qt::Dialog);
}

std::unique_ptr<Orbel::UIUtil::SettingsContainer> TableStyleSettingsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer*, Orbel::UIUtil::VariableDeclarationTable*)
{
    // There are no setting variables to hold, because the page works on the document's table
    // style.
    return nullptr;
}

} // namespace Orbel::TableStyleSettingsUI

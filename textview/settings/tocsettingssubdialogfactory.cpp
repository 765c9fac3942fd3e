/*
 * Offers the table of contents page to the settings dialog, with its title, its icon and whether
 * it is available. One shared factory is reached through Instance(), which hands create() to the
 * instance holder as the way to make it; the constructor passes the same holder to the base class.
 */
#include "textview/settings/tocsettingssubdialogfactory.h"

#include "core/features/featuremanager.h"
#include "media/icons/icondatabase.h"
#include "textview/settings/tocsettingsdialog.h"

#include <QCoreApplication>

namespace Orbel::TOCSettingsUI {

namespace {
Orbel::Util::SingletonInstance<TOCSettingsSubDialogFactory> instance("TOCSettingsSubDialogFactory");
}

TOCSettingsSubDialogFactory::TOCSettingsSubDialogFactory()
    : SettingsSubDialogFactory(instance)
{
}

TOCSettingsSubDialogFactory::~TOCSettingsSubDialogFactory() = default;

// An existing factory is returned through Instance(); the constructor runs just when there is none
// yet.
TOCSettingsSubDialogFactory* TOCSettingsSubDialogFactory::create()
{
    return hasInstance() ? Instance() : new TOCSettingsSubDialogFactory();
}

TOCSettingsSubDialogFactory* TOCSettingsSubDialogFactory::Instance()
{
    return instance.get(&create);
}

bool TOCSettingsSubDialogFactory::hasInstance()
{
    return instance.exists();
}

QString TOCSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::TOCSettingsUI::TOCSettingsSubDialogFactory", "Table of Contents");
}

QPixmap TOCSettingsSubDialogFactory::icon() const
{
    // The icon database is not brought into being for this: if there is none, the icon is an empty
    // pixmap.
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QPixmap();
    Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::IconDatabase::Instance();
    return icons->pixmap(QStringLiteral("toc"), icons->iconSize());
}

// A missing feature manager counts as the feature being off.
bool TOCSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::hasInstance()
           && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::ViewTableOfContents);
}

Orbel::OrbelUtil::SettingsSubDialog* TOCSettingsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer*, Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
    QWidget* parent)
{
    return new TOCSettingsDialog(document, host, parent, nullptr, Qt::Dialog);
}

std::unique_ptr<Orbel::UIUtil::SettingsContainer> TOCSettingsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer*, Orbel::UIUtil::VariableDeclarationTable*)
{
    // There is no container for this page, so callers have to expect null.
    return nullptr;
}

} // namespace Orbel::TOCSettingsUI

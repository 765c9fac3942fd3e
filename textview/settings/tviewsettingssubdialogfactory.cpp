/*
 * Supplies the settings dialog with the text view's page: its title, icon, enabled state and the
 * page widget. One factory object is held in a file-local singleton holder, which the constructor
 * hands to the base class. The page gets the document itself, so no settings container is made for
 * it.
 */
#include "textview/settings/tviewsettingssubdialogfactory.h"

#include "core/features/featuremanager.h"
#include "media/icons/icondatabase.h"
#include "textview/settings/tviewsettingsdialog.h"

#include <QCoreApplication>

namespace Orbel::TViewSettingsUI {

namespace {
Orbel::Util::SingletonInstance<TViewSettingsSubDialogFactory> instance("TViewSettingsSubDialogFactory");
}

TViewSettingsSubDialogFactory::TViewSettingsSubDialogFactory()
    : SettingsSubDialogFactory(instance)
{
}

TViewSettingsSubDialogFactory::~TViewSettingsSubDialogFactory() = default;

TViewSettingsSubDialogFactory* TViewSettingsSubDialogFactory::create()
{
    // Instance() passes this function to the holder as the maker, so the new branch serves the
    // first request and later calls get the existing factory.
    return hasInstance() ? Instance() : new TViewSettingsSubDialogFactory();
}

TViewSettingsSubDialogFactory* TViewSettingsSubDialogFactory::Instance()
{
    return instance.get(&create);
}

bool TViewSettingsSubDialogFactory::hasInstance()
{
    return instance.exists();
}

QString TViewSettingsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::TViewSettingsUI::TViewSettingsSubDialogFactory", "Text View");
}

QPixmap TViewSettingsSubDialogFactory::icon() const
{
    // Asking first means Instance() is called only on an existing database; without one the page
    // has an empty pixmap.
    if (!Orbel::IconDB::IconDatabase::hasInstance())
        return QPixmap();
    Orbel::IconDB::IconDatabase* icons = Orbel::IconDB::IconDatabase::Instance();
    return icons->pixmap(QStringLiteral("textview"), icons->iconSize());
}

bool TViewSettingsSubDialogFactory::isEnabled() const
{
    // With no feature manager the page counts as disabled.
    return FeatureMan::FeatureManager::hasInstance()
           && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::EditTextView);
}

Orbel::OrbelUtil::SettingsSubDialog* TViewSettingsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer*, Orbel::Document::DocumentObj* document, Orbel::OrbelUtil::SettingsBaseDialog* host,
    QWidget* parent)
{
    return new TViewSettingsDialog(document, host, parent, nullptr, Qt::Dialog);
}

std::unique_ptr<Orbel::UIUtil::SettingsContainer> TViewSettingsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer*, Orbel::UIUtil::VariableDeclarationTable*)
{
    // Null because createPage() ignores its container argument.
    return nullptr;
}

} // namespace Orbel::TViewSettingsUI

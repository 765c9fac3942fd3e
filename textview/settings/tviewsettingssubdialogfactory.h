#pragma once

#include "widgets/settings/settingssubdialogfactory.h"

namespace Orbel::TViewSettingsUI {

// Makes the "Text View" page of the document settings.
class TViewSettingsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    ~TViewSettingsSubDialogFactory() override;

    // Makes the one factory unless it exists.
    static TViewSettingsSubDialogFactory* create();
    static TViewSettingsSubDialogFactory* Instance();
    static bool hasInstance();

    QString title() const override;
    QPixmap icon() const override;
    // Only while the text view can be edited.
    bool isEnabled() const override;
    // The container is not used: the page edits the document.
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    int order() const override { return 4; }
    bool isOptionsPage() const override { return false; }

private:
    TViewSettingsSubDialogFactory();
};

} // namespace Orbel::TViewSettingsUI

// The registry of settings pages: one factory singleton per page kind,
// made by its module at start-up, which the settings dialogs ask for their
// pages without knowing any of them.
#pragma once

#include "core/uiutil/variabledeclaration.h"
#include "core/util/singleton.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <memory>

class QWidget;

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::Util {
class VariableContainer;
}

namespace Orbel::UIUtil {
class SettingsContainer;
} // namespace Orbel::UIUtil

namespace Orbel::OrbelUtil {

class SettingsBaseDialog;
class SettingsSubDialog;

class SettingsSubDialogFactory : public Orbel::Util::Singleton
{
public:
    // Removes the factory from the registry; its slot stays, empty, for the
    // next factory.
    ~SettingsSubDialogFactory() override;

    // The translated page title, on the page's selector and in the group
    // box title.
    virtual QString title() const = 0;
    virtual QPixmap icon() const = 0;
    // Whether the page is offered at all.
    virtual bool isEnabled() const = 0;
    // A new page that keeps the document and the host; the container
    // (null for document pages) stays the host's. The caller owns the page
    // through its widget().
    virtual SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                          Orbel::Document::DocumentObj* document, SettingsBaseDialog* host,
                                          QWidget* parent) = 0;
    // A program-options page's typed container over the host's store and
    // declaration table; null for document pages.
    virtual std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) = 0;
    // The host closes; nothing by default.
    virtual void dialogClosing();
    // The page's place in the host (ascending), and the number by which a
    // caller asks for the page.
    virtual int order() const = 0;
    // A program-options page (true) or a document-settings page (false).
    virtual bool isOptionsPage() const = 0;

    // In registry order, empty slots skipped: the factories of program
    // options (true) or of document settings (false).
    static QList<SettingsSubDialogFactory*> factories(bool optionsPages);

protected:
    // A factory singleton records itself in its class's slot as well.
    template <typename T>
    explicit SettingsSubDialogFactory(Orbel::Util::SingletonInstance<T>& slot)
        : Singleton(slot)
    {
        registerFactory();
    }
    SettingsSubDialogFactory();

private:
    void registerFactory();
};

} // namespace Orbel::OrbelUtil

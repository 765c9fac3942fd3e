#pragma once

#include "core/uiutil/settingscontainer.h"

#include <QSize>

namespace Orbel::TableEditOptionsUI {

// The settings group of the table editor.
constexpr int tableEditOptionsGroup = 15;
// The table editor's place among the modules that join the application
// environment.
constexpr int tableEditSettingsModuleOrder = 9;

// Typed access to the table editor window's program-wide settings: its
// initial size, which tool bars it shows, its button size, whether it uses
// a menu bar and where its tool bars sit.
class TableEditSettingsContainer : public Orbel::UIUtil::SettingsContainer
{
public:
    // Declares the sixteen settings with their defaults; a value the store
    // already holds stays.
    TableEditSettingsContainer(Orbel::Util::VariableContainer* store,
                               Orbel::UIUtil::VariableDeclarationTable* declarations);
    ~TableEditSettingsContainer() override;

    // Phase 0 declares the defaults again; later phases do nothing.
    void addDefaults(int phase);

    QSize initialSize() const;
    // Writes both sides when either differs, width first.
    void setInitialSize(const QSize& size);
    bool toolbarsAtBottom() const;
    void setToolbarsAtBottom(bool on);
    bool useMenuBar() const;
    void setUseMenuBar(bool on);
    bool showFileToolbar() const;
    void setShowFileToolbar(bool on);
    bool showEditToolbar() const;
    void setShowEditToolbar(bool on);
    bool showFormatToolbar() const;
    void setShowFormatToolbar(bool on);
    bool showStyleToolbar() const;
    void setShowStyleToolbar(bool on);
    bool showFontToolbar() const;
    void setShowFontToolbar(bool on);
    bool showVAlignToolbar() const;
    void setShowVAlignToolbar(bool on);
    bool showExtraToolbar() const;
    void setShowExtraToolbar(bool on);
    bool showFindToolbar() const;
    void setShowFindToolbar(bool on);
    bool showLinksToolbar() const;
    void setShowLinksToolbar(bool on);
    bool showUndoToolbar() const;
    void setShowUndoToolbar(bool on);
    bool showTableToolbar() const;
    int buttonSize() const;
    void setButtonSize(int size);

    // Removes the stored values of every setting but
    // "tableeditshowtabletoolbar", so that their defaults apply again.
    void removeStoredValues();
};

// Enters the sixteen declarations in the declaration catalogue.
void registerTableEditVariableDefs();

} // namespace Orbel::TableEditOptionsUI

// Typed access to the text editor options: the initial window size, the
// tool bars, automatic bullet lists, the button size and what pasting text
// into an idea does.
#pragma once

#include "core/uiutil/settingscontainer.h"

#include <QSize>

namespace Orbel::TextEditOptionsUI {

class TextEditSettingsContainer : public Orbel::UIUtil::SettingsContainer
{
public:
    // Declares the options with their defaults; one the store already
    // declares keeps its default.
    TextEditSettingsContainer(Orbel::Util::VariableContainer* store,
                              Orbel::UIUtil::VariableDeclarationTable* declarations);
    ~TextEditSettingsContainer() override;

    // With false declares the options as the constructor does; with true
    // does nothing.
    void ensureVariables(bool alreadyAdded);

    QSize initialSize() const;
    void setInitialSize(const QSize& size);
    bool toolBarsAtBottom() const;
    void setToolBarsAtBottom(bool on);
    bool useMenuBar() const;
    void setUseMenuBar(bool on);
    bool showFileToolBar() const;
    void setShowFileToolBar(bool on);
    bool showEditToolBar() const;
    void setShowEditToolBar(bool on);
    bool showFormatToolBar() const;
    void setShowFormatToolBar(bool on);
    bool showStyleToolBar() const;
    void setShowStyleToolBar(bool on);
    bool showFontToolBar() const;
    void setShowFontToolBar(bool on);
    bool showVAlignToolBar() const;
    void setShowVAlignToolBar(bool on);
    bool showExtraToolBar() const;
    void setShowExtraToolBar(bool on);
    bool showFindToolBar() const;
    void setShowFindToolBar(bool on);
    bool showLinksToolBar() const;
    void setShowLinksToolBar(bool on);
    bool showUndoToolBar() const;
    void setShowUndoToolBar(bool on);
    bool autoBulletList() const;
    void setAutoBulletList(bool on);
    int buttonSize() const;
    void setButtonSize(int size);
    // A PasteTextBehaviour; 0 while nothing is stored.
    int pasteTextBehaviour() const;
    void setPasteTextBehaviour(int behaviour);

    // Removes the declared options from the store; the paste behaviour
    // stays as it is.
    void restoreDefaults();
};

// The environment's text editor container; none while the environment or
// the module is not there.
TextEditSettingsContainer* textEditSettings();

// Joins the text editor options to the application environment (order 8);
// nothing once the environment is made.
void registerTextEditSettingsModule();

} // namespace Orbel::TextEditOptionsUI

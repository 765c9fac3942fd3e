// The "Text Editor" page of the program's settings and the factory that
// makes it.
#pragma once

#include "widgets/settings/settingssubdialog.h"
#include "widgets/settings/settingssubdialogfactory.h"

#include <QWidget>

// Forward declarations suffice for the pointers below; a source that uses the widgets has to
// include their Qt headers itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace Orbel::TextEditOptionsUI {

class TextEditSettingsContainer;

// One settings page that is both the form and the object the host talks to. QWidget must stay the
// first base, since moc requires the QObject side to come first.
class TextEditOptionsDialog : public QWidget, public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    TextEditOptionsDialog(Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
                          Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent);
    ~TextEditOptionsDialog() override;

    void setSettingsContainer(Orbel::UIUtil::SettingsContainer* container) override;
    void load() override;
    void store() override;
    void restoreDefaults() override;
    // A host that holds only the SettingsSubDialog side gets the widget from here.
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return 0; }

    // The form's widgets, by their names.
    QGroupBox* pasteTextBehaviourGB = nullptr;
    // The widget pointers are set in setupForm() and valid once the constructor is done; Qt
    // deletes the widgets with the page, so do not delete them elsewhere.
    QComboBox* pasteTextBehaviourCB = nullptr;
    QGroupBox* autoFormattingGB = nullptr;
    QCheckBox* textEditAutoBulletListCB = nullptr;
    QGroupBox* initialiSizeGB = nullptr;
    // Accepts 100 to 5000; the arrows step by 10, but typed values in between are kept.
    QSpinBox* initialTextEditWidthSpinBox = nullptr;
    QSpinBox* initialTextEditHeightSpinBox = nullptr;
    QGroupBox* toolbarsShownGB = nullptr;
    QCheckBox* textEditShowFileToolbar = nullptr;
    QCheckBox* textEditShowVAlignToolbar = nullptr;
    QCheckBox* textEditShowEditToolbar = nullptr;
    QCheckBox* textEditShowLinksToolbar = nullptr;
    QCheckBox* textEditShowStyleToolbar = nullptr;
    QCheckBox* textEditShowExtraToolbar = nullptr;
    QCheckBox* textEditShowFindToolbar = nullptr;
    QCheckBox* textEditShowUndoToolbar = nullptr;
    QCheckBox* textEditShowFontToolbar = nullptr;
    QCheckBox* textEditShowFormatToolbar = nullptr;
    QGroupBox* buttonSizeGB = nullptr;
    // Exactly one of the three is checked once load() has read a container.
    QRadioButton* smallButtonSizeRB = nullptr;
    QRadioButton* mediumButtonSizeRB = nullptr;
    QRadioButton* largeButtonSizeRB = nullptr;
    // Hidden by the constructor, but still loaded and stored.
    QCheckBox* textEditUseMenuBarCheckBox = nullptr;
    QGroupBox* toolBarPositionBG = nullptr;
    QRadioButton* textEditToolBarsAtTopRB = nullptr;
    QRadioButton* textEditToolBarsAtBottomRB = nullptr;

private:
    void setupForm();

    // Borrowed, not deleted here. Null when the container given is null or of another type.
    TextEditSettingsContainer* m_container = nullptr;
};

// Makes the page and its container. The constructor is private, so the one instance is reached
// through the static methods.
class TextEditOptionsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    static TextEditOptionsSubDialogFactory* create();
    static TextEditOptionsSubDialogFactory* Instance();
    // Only asks; makes no factory.
    static bool hasInstance();

    QString title() const override;
    QPixmap icon() const override;
    bool isEnabled() const override { return true; }
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    int order() const override { return 19; }
    bool isOptionsPage() const override { return true; }

private:
    TextEditOptionsSubDialogFactory();
};

} // namespace Orbel::TextEditOptionsUI

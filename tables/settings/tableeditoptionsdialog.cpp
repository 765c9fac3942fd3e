/*
 * Moves the table editor's options between a settings container and the controls of a page. load()
 * fills the controls, store() writes their values back, and restoreDefaults() drops the stored
 * values and loads again. All three do nothing while no container of the right type is set.
 * Setting a container does not fill the controls; that takes a call to load().
 */
#include "tables/settings/tableeditoptionsdialog.h"

#include "tables/settings/tableeditsettingscontainer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

namespace Orbel::TableEditOptionsUI {

TableEditOptionsDialog::TableEditOptionsDialog(Orbel::UIUtil::SettingsContainer* container,
                                               Orbel::Document::DocumentObj* document,
                                               Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent,
                                               Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , SettingsSubDialog(document, host)
{
    // The controls exist only after this call, and load() needs both them and the container, which
    // fixes the order of the steps here.
    setupUi(this);
    // The window has neither a menu bar choice nor tool bars at the bottom
    // yet; the values pass through unchanged.
    tableEditUseMenuBarCheckBox->hide();
    toolBarPositionBG->hide();
    setSettingsContainer(container);
    load();
}

// m_settings is not deleted here, so the container must last as long as the page uses it.
TableEditOptionsDialog::~TableEditOptionsDialog() = default;

void TableEditOptionsDialog::setSettingsContainer(Orbel::UIUtil::SettingsContainer* container)
{
    m_settings = dynamic_cast<TableEditSettingsContainer*>(container);
}

QString TableEditOptionsDialog::helpPage() const
{
    return tr("TableEdit_options.html");
}

void TableEditOptionsDialog::load()
{
    if (!m_settings)
        return;
    // The spin boxes limit what they show to 100 to 5000, so a stored width of 50 appears as 100
    // and store() then writes 100.
    const QSize size = m_settings->initialSize();
    initialTableEditWidthSpinBox->setValue(size.width());
    initialTableEditHeightSpinBox->setValue(size.height());
    tableEditUseMenuBarCheckBox->setChecked(m_settings->useMenuBar());
    tableEditShowFileToolbar->setChecked(m_settings->showFileToolbar());
    tableEditShowEditToolbar->setChecked(m_settings->showEditToolbar());
    tableEditShowFormatToolbar->setChecked(m_settings->showFormatToolbar());
    tableEditShowStyleToolbar->setChecked(m_settings->showStyleToolbar());
    tableEditShowFontToolbar->setChecked(m_settings->showFontToolbar());
    tableEditShowVAlignToolbar->setChecked(m_settings->showVAlignToolbar());
    tableEditShowExtraToolbar->setChecked(m_settings->showExtraToolbar());
    tableEditShowFindToolbar->setChecked(m_settings->showFindToolbar());
    tableEditShowLinksToolbar->setChecked(m_settings->showLinksToolbar());
    tableEditShowUndoToolbar->setChecked(m_settings->showUndoToolbar());
    // Each branch checks a button, because unchecking the checked one of an exclusive pair has no
    // effect.
    if (m_settings->toolbarsAtBottom())
        tableEditToolBarsAtBottomRB->setChecked(true);
    else
        tableEditToolBarsAtTopRB->setChecked(true);
    // Sizes between the choices go up to the next one and larger ones come down: 20 selects medium
    // and is stored as 24, 48 selects large and is stored as 32.
    const int buttonSize = m_settings->buttonSize();
    if (buttonSize <= 16)
        smallButtonSizeRB->setChecked(true);
    else if (buttonSize <= 24)
        mediumButtonSizeRB->setChecked(true);
    else
        largeButtonSizeRB->setChecked(true);
}

void TableEditOptionsDialog::store()
{
    if (!m_settings)
        return;
    m_settings->setInitialSize(QSize(initialTableEditWidthSpinBox->value(), initialTableEditHeightSpinBox->value()));
    m_settings->setUseMenuBar(tableEditUseMenuBarCheckBox->isChecked());
    m_settings->setShowFileToolbar(tableEditShowFileToolbar->isChecked());
    m_settings->setShowEditToolbar(tableEditShowEditToolbar->isChecked());
    m_settings->setShowFormatToolbar(tableEditShowFormatToolbar->isChecked());
    m_settings->setShowStyleToolbar(tableEditShowStyleToolbar->isChecked());
    m_settings->setShowFontToolbar(tableEditShowFontToolbar->isChecked());
    m_settings->setShowVAlignToolbar(tableEditShowVAlignToolbar->isChecked());
    m_settings->setShowExtraToolbar(tableEditShowExtraToolbar->isChecked());
    m_settings->setShowFindToolbar(tableEditShowFindToolbar->isChecked());
    m_settings->setShowLinksToolbar(tableEditShowLinksToolbar->isChecked());
    m_settings->setShowUndoToolbar(tableEditShowUndoToolbar->isChecked());
    m_settings->setToolbarsAtBottom(tableEditToolBarsAtBottomRB->isChecked());
    // With none of the three checked, as before any load(), the stored size stays.
    if (smallButtonSizeRB->isChecked())
        m_settings->setButtonSize(16);
    else if (mediumButtonSizeRB->isChecked())
        m_settings->setButtonSize(24);
    else if (largeButtonSizeRB->isChecked())
        m_settings->setButtonSize(32);
}

void TableEditOptionsDialog::restoreDefaults()
{
    if (!m_settings)
        return;
    // Has to come first, or load() would read the old values again.
    m_settings->removeStoredValues();
    load();
}

} // namespace Orbel::TableEditOptionsUI

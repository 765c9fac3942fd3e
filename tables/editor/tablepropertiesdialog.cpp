/*
 * Lets the user edit a table's title, notes, borders and default colours and font, and writes them
 * out only on Apply or OK. setTable loads the values; each later edit marks its page with a
 * changed flag and a star in the tab title. applyChanges reads those flags to choose what to write
 * and groups the table's share in one macro. Title and notes go to setTitle and setNotes, not to
 * the table.
 */
#include "tables/editor/tablepropertiesdialog.h"

#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/model/table.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/fit/fonttexts.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace Orbel::TableEditUI {

TablePropertiesDialog::TablePropertiesDialog(QWidget* parent, bool showGeneralPage)
    : QDialog(parent)
{
    setModal(true);
    setupUi(this);
    // The titles are read before a page can be removed; afterwards indexOf would give -1 and the
    // text would be empty.
    const auto titleOf = [this](QWidget* page) { return propertiesTW->tabText(propertiesTW->indexOf(page)); };
    m_generalTabTitle = titleOf(generalTab);
    m_borderTabTitle = titleOf(borderTab);
    m_defaultsTabTitle = titleOf(defaultsTab);
    // removeTab does not delete the page, so its title and notes fields still exist and setTable
    // can fill them.
    if (!showGeneralPage)
        propertiesTW->removeTab(propertiesTW->indexOf(generalTab));

    // textEdited fires for typing only, whereas the textChanged of the notes also fires when the
    // program sets the text.
    connect(tableTitleLE, &QLineEdit::textEdited, this, &TablePropertiesDialog::handleGeneralChanged);
    connect(tableNotesPTE, &QPlainTextEdit::textChanged, this, &TablePropertiesDialog::handleGeneralChanged);
    connect(chooseFontPB, &QPushButton::clicked, this, &TablePropertiesDialog::handleChooseFontClicked);
    connect(chooseBackgroundColorPB, &QPushButton::clicked, this,
            &TablePropertiesDialog::handleChooseBackgroundColorClicked);
    connect(chooseTextColorPB, &QPushButton::clicked, this, &TablePropertiesDialog::handleChooseTextColorClicked);
    connect(chooseBorderColorPB, &QPushButton::clicked, this, &TablePropertiesDialog::handleChooseBorderColorClicked);
    connect(borderWidthSB, qOverload<int>(&QSpinBox::valueChanged), this, &TablePropertiesDialog::handleBorderChanged);
    connect(cellPaddingSB, qOverload<int>(&QSpinBox::valueChanged), this, &TablePropertiesDialog::handleBorderChanged);
    connect(buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &TablePropertiesDialog::handleApplyClicked);
    connect(buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &TablePropertiesDialog::handleOkClicked);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &TablePropertiesDialog::handleCancelClicked);
}

TablePropertiesDialog::~TablePropertiesDialog() = default;

void TablePropertiesDialog::setTable(Orbel::TableLib::Table* table, const QString& title, const QString& notes)
{
    m_table = table;
    updateFromTable();
    // Without the blockers, filling in the notes would mark the general page as changed.
    const QSignalBlocker titleBlocker(tableTitleLE);
    const QSignalBlocker notesBlocker(tableNotesPTE);
    m_title = title;
    tableTitleLE->setText(title);
    m_notes = notes;
    tableNotesPTE->setPlainText(notes);
}

void TablePropertiesDialog::updateFromTable()
{
    const Orbel::TableLib::Table* table = m_table.data();
    // With no table, the widgets and the change marks stay as they are.
    if (!table)
        return;
    clearChangeMarks();
    {
        // setValue emits valueChanged, which would set the border mark again right after it was
        // cleared.
        const QSignalBlocker width(borderWidthSB);
        const QSignalBlocker padding(cellPaddingSB);
        borderWidthSB->setValue(table->borderLineWidth());
        m_borderColor = table->borderColor();
        paintSwatch(borderColorTL, m_borderColor);
        cellPaddingSB->setValue(table->cellPadding());
    }
    // The members are set directly, because setBackgroundColor, setTextColor and takeFont would
    // mark the page as changed.
    m_defaultBackgroundColor = table->defaultBackgroundColor();
    paintSwatch(backgroundColorTL, m_defaultBackgroundColor);
    m_defaultColor = table->defaultColor();
    paintSwatch(textColorTL, m_defaultColor);
    m_defaultFont = table->defaultFont();
    fontLE->setText(UIUtil::fontToPrettyString(m_defaultFont));
}

void TablePropertiesDialog::applyChanges()
{
    Orbel::TableLib::Table* table = m_table.data();
    // An Apply that changes nothing of the table opens no macro, which
    // would stand in the document's history as an empty step.
    const bool bordersDiffer = m_borderChanged && table
                               && (table->borderLineWidth() != borderWidthSB->value()
                                   || table->borderColor() != m_borderColor
                                   || table->cellPadding() != cellPaddingSB->value());
    const bool defaultsDiffer = m_defaultsChanged && table
                                && (table->defaultColor() != m_defaultColor
                                    || table->defaultBackgroundColor() != m_defaultBackgroundColor
                                    || table->defaultFont() != m_defaultFont);
    // From here on the local pointer doubles as the switch for writing to the table. A width moved
    // from 1 to 3 and back to 1 leaves the flag set but differs in nothing, so the table is left
    // alone.
    if (!bordersDiffer && !defaultsDiffer)
        table = nullptr;
    if (table)
        table->beginMacro(tr("Change settings"));
    if (m_generalChanged) {
        setTitle(tableTitleLE->text());
        setNotes(tableNotesPTE->toPlainText());
    }
    // The dialog's own values are updated even when the table needs no write.
    if (m_borderChanged) {
        setBorderLineWidth(borderWidthSB->value());
        setBorderLineColor(m_borderColor);
        setCellPadding(cellPaddingSB->value());
        if (table) {
            table->setBorderLineWidth(borderWidthSB->value());
            table->setBorderColor(m_borderColor);
            table->setCellPadding(cellPaddingSB->value());
        }
    }
    if (m_defaultsChanged && table) {
        table->setDefaultColor(m_defaultColor);
        table->setDefaultBackgroundColor(m_defaultBackgroundColor);
        table->setDefaultFont(m_defaultFont);
    }
    // The pointer has not changed since beginMacro, so each macro opened is also closed.
    if (table)
        table->endMacro();
}

void TablePropertiesDialog::clearChangeMarks()
{
    m_generalChanged = m_defaultsChanged = m_borderChanged = false;
    const auto restore = [this](QWidget* page, const QString& title) {
        const int index = propertiesTW->indexOf(page);
        // The index is -1 for a general page that the constructor removed.
        if (index >= 0)
            propertiesTW->setTabText(index, title);
    };
    restore(generalTab, m_generalTabTitle);
    restore(borderTab, m_borderTabTitle);
    restore(defaultsTab, m_defaultsTabTitle);
}

void TablePropertiesDialog::markPage(QWidget* page, const QString& title, bool* flag)
{
    *flag = true;
    const int index = propertiesTW->indexOf(page);
    // Built from the stored title, not from the tab's current text, so repeated edits keep "Title
    // *" and do not pile up stars.
    if (index >= 0)
        propertiesTW->setTabText(index, QStringLiteral("%1 *").arg(title));
}

void TablePropertiesDialog::takeFont(const QFont& font)
{
    m_defaultFont = font;
    fontLE->setText(UIUtil::fontToPrettyString(font));
    handleDefaultsChanged();
}

void TablePropertiesDialog::handleChooseFontClicked()
{
    auto* dialog = new QFontDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setCurrentFont(m_defaultFont);
    // open() returns at once, so the choice arrives through this signal; a cancelled dialog does
    // not send it, and the font stays as it was.
    connect(dialog, &QFontDialog::fontSelected, this, &TablePropertiesDialog::takeFont);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void TablePropertiesDialog::handleChooseBorderColorClicked()
{
    // The slot is matched by its text at run time: renaming setBorderColor would still compile but
    // cut the connection.
    UIUtil::openColorDialog(this, tr("Select Border Color"), m_borderColor, this, SLOT(setBorderColor(QColor)));
}

void TablePropertiesDialog::setBorderColor(const QColor& color)
{
    // Only held here; the table gets the colour in applyChanges.
    m_borderColor = color;
    paintSwatch(borderColorTL, color);
    handleBorderChanged();
}

void TablePropertiesDialog::handleChooseBackgroundColorClicked()
{
    UIUtil::openColorDialog(this, tr("Select Background Color"), m_defaultBackgroundColor, this,
                            SLOT(setBackgroundColor(QColor)));
}

void TablePropertiesDialog::setBackgroundColor(const QColor& color)
{
    m_defaultBackgroundColor = color;
    paintSwatch(backgroundColorTL, color);
    handleDefaultsChanged();
}

void TablePropertiesDialog::handleChooseTextColorClicked()
{
    UIUtil::openColorDialog(this, tr("Select Text Color"), m_defaultColor, this, SLOT(setTextColor(QColor)));
}

void TablePropertiesDialog::setTextColor(const QColor& color)
{
    m_defaultColor = color;
    paintSwatch(textColorTL, color);
    handleDefaultsChanged();
}

void TablePropertiesDialog::handleApplyClicked()
{
    // Must come before the marks are cleared, since applyChanges decides by them what to write.
    applyChanges();
    clearChangeMarks();
}

void TablePropertiesDialog::handleOkClicked()
{
    applyChanges();
    accept();
}

void TablePropertiesDialog::handleCancelClicked()
{
    // Nothing needs undoing, because unapplied edits live only in the dialog; what an earlier
    // Apply wrote stays in the table.
    reject();
}

void TablePropertiesDialog::handleGeneralChanged()
{
    markPage(generalTab, m_generalTabTitle, &m_generalChanged);
}

void TablePropertiesDialog::handleBorderChanged()
{
    markPage(borderTab, m_borderTabTitle, &m_borderChanged);
}

void TablePropertiesDialog::handleDefaultsChanged()
{
    // Font, background colour and text colour share this one flag, so a change to one of them
    // makes applyChanges compare all three.
    markPage(defaultsTab, m_defaultsTabTitle, &m_defaultsChanged);
}

} // namespace Orbel::TableEditUI

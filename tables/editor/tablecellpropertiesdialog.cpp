/*
 * Edits the properties of the cells under a table cursor. setTableCursor stores the cursor and
 * loads its values into the widgets with signals held back; later edits reach a handler that sets
 * the page's changed flag and stars its tab. Apply and OK both go through applyChanges, which
 * writes the flagged pages back through the cursor. The uniform flags taken while loading tell it
 * where the cells disagreed, so that such a value is written even if it equals the one shown.
 */
#include "tables/editor/tablecellpropertiesdialog.h"

#include "core/global/alignmentenum.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/fit/fonttexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace Orbel::TableEditUI {

using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursorConst;

namespace {

// The frame-line choices, the cursor's line styles as data.
void fillFrameStyleCombo(QComboBox* combo)
{
    if (!combo)
        return;
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("Orbel::TableEditUI::TableCellPropertiesDialog", text);
    };
    combo->addItem(tr("None"), 0);
    combo->addItem(tr("Single"), 1);
    combo->addItem(tr("Double"), 2);
}

void selectData(QComboBox* combo, int value)
{
    // A value missing from the list gives index -1, which leaves the box with nothing selected.
    combo->setCurrentIndex(combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

int currentData(const QComboBox* combo)
{
    // Nothing selected counts as 0, the value of None in the frame lists and no bits at all in an
    // alignment.
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

// A box the cells disagree on shows a partial tick.
void fillTriState(QCheckBox* box, bool value, bool uniform)
{
    // Filling the box must not look like a click: stateChanged would set the touched flag and mark
    // the protection page.
    const QSignalBlocker blocker(box);
    box->setTristate(!uniform);
    // The value is ignored when the cells differ. The partial state is also what applyChanges
    // takes as leave alone.
    box->setCheckState(!uniform ? Qt::PartiallyChecked : (value ? Qt::Checked : Qt::Unchecked));
}

} // namespace

void paintSwatch(QLabel* label, const QColor& color)
{
    if (!label)
        return;
    // The pixmap takes the label's size at this moment, and keeps it until the swatch is painted
    // again.
    QPixmap pixmap(label->size());
    pixmap.fill(color);
    label->setPixmap(pixmap);
}

TableCellPropertiesDialog::TableCellPropertiesDialog(QWidget* parent)
    : QDialog(parent)
    , m_cursor(nullptr)
{
    setModal(true);
    setupUi(this);
    // Titles are read before any tab is removed or starred. They are the clean text that
    // clearChangeMarks restores and markPage builds on; a removed page would have no tab to read
    // from.
    const auto titleOf = [this](QWidget* page) { return propertiesTW->tabText(propertiesTW->indexOf(page)); };
    m_generalTabTitle = titleOf(generalTab);
    m_alignmentTabTitle = titleOf(alignmentTab);
    m_fontTabTitle = titleOf(fontTab);
    m_borderTabTitle = titleOf(borderTab);
    m_colorTabTitle = titleOf(colorTab);
    m_spanTabTitle = titleOf(spanTab);
    m_protectionTabTitle = titleOf(protectionTab);

    for (int type : TableCell::displayTypes())
        displayTypeCB->addItem(TableCell::displayTypeName(type), type);
    // The masks split an alignment into two parts: 30 covers the bits 2 to 16, 224 the bits 32 to
    // 128. A value of 4 goes to the horizontal list, 128 to the vertical one.
    for (int value : UIUtil::alignmentValues()) {
        if (value & 30)
            horizontalAlignmentCB->addItem(UIUtil::alignmentDisplayText(value), value);
        if (value & 224)
            verticalAlignmentCB->addItem(UIUtil::alignmentDisplayText(value), value);
    }
    // The lists are filled before their signals are connected, because the first item added to an
    // empty box changes its current index and would mark the page.
    for (QComboBox* combo : frameLists())
        fillFrameStyleCombo(combo);
    // The frame lines are filled and applied, but not offered.
    propertiesTW->removeTab(propertiesTW->indexOf(borderTab));
    fontLE->setReadOnly(true);

    connect(chooseFontPB, &QPushButton::clicked, this, &TableCellPropertiesDialog::handleChooseFontClicked);
    connect(chooseBackgroundColorPB, &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handleChooseBackgroundColorClicked);
    connect(chooseTextColorPB, &QPushButton::clicked, this, &TableCellPropertiesDialog::handleChooseTextColorClicked);
    connect(presetBorderNonePB, &QPushButton::clicked, this, &TableCellPropertiesDialog::handlePresetBorderNoneClicked);
    connect(presetBorderOutlinePB, &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handlePresetBorderOutlineClicked);
    connect(presetBorderInsidePB, &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handlePresetBorderInsideClicked);
    for (QComboBox* combo : frameLists()) {
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &TableCellPropertiesDialog::handleBorderSelected);
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &TableCellPropertiesDialog::handleBorderChanged);
    }
    // button returns null for a standard button the box lacks, so the form has to provide Apply,
    // Ok and Cancel.
    connect(buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handleApplyClicked);
    connect(buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handleOkClicked);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &TableCellPropertiesDialog::handleCancelClicked);
    connect(displayTypeCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TableCellPropertiesDialog::handleGeneralChanged);
    connect(horizontalAlignmentCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TableCellPropertiesDialog::handleAlignmentChanged);
    connect(verticalAlignmentCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TableCellPropertiesDialog::handleAlignmentChanged);
    // Both boxes share one page flag, so each also records its own touch; otherwise a click on one
    // would write the other as well.
    connect(cellsLockedCB, &QCheckBox::stateChanged, this, [this] {
        m_lockedTouched = true;
        handleProtectionChanged();
    });
    connect(cellsHiddenCB, &QCheckBox::stateChanged, this, [this] {
        m_hiddenTouched = true;
        handleProtectionChanged();
    });
    connect(rowSpanSB, qOverload<int>(&QSpinBox::valueChanged), this, &TableCellPropertiesDialog::handleSpanChanged);
    connect(colSpanSB, qOverload<int>(&QSpinBox::valueChanged), this, &TableCellPropertiesDialog::handleSpanChanged);
}

TableCellPropertiesDialog::~TableCellPropertiesDialog() = default;

// The order matters: updateFromCursor pairs this list by position with its array of cursor edges.
// Change both together.
QList<QComboBox*> TableCellPropertiesDialog::frameLists() const
{
    return { borderLeftCB, borderVerticalInsideCB, borderRightCB, borderTopCB, borderHorizontalInsideCB, borderBottomCB };
}

// Loading discards edits not yet applied, as the widgets are filled anew and the change marks
// cleared. A cursor without a table or cells is stored too, but leaves the widgets as they were.
void TableCellPropertiesDialog::setTableCursor(const Orbel::TableLib::TableCursor& cursor)
{
    m_cursor = cursor;
    updateFromCursor();
}

void TableCellPropertiesDialog::updateFromCursor()
{
    if (!m_cursor.editTable() || m_cursor.cellCount() == 0)
        return;
    // Marks are cleared first, and the blockers below keep the loading from setting them again.
    clearChangeMarks();
    selectedCellsLE->setText(m_cursor.toString());
    {
        const QSignalBlocker blocker(displayTypeCB);
        // The call returns the value to show and reports through the pointer whether the cells
        // agree on it; the colours, spans and font below work the same way.
        selectData(displayTypeCB, m_cursor.displayType(&m_displayTypeUniform));
    }
    {
        const QSignalBlocker horizontal(horizontalAlignmentCB);
        const QSignalBlocker vertical(verticalAlignmentCB);
        const int alignment = m_cursor.alignment();
        // An alignment of 132 splits into 4 for the horizontal list and 128 for the vertical one.
        selectData(horizontalAlignmentCB, alignment & 30);
        selectData(verticalAlignmentCB, alignment & 224);
    }
    m_cellBackgroundColor = m_cursor.backgroundColor(&m_backgroundUniform);
    m_cellTextColor = m_cursor.color(&m_textColorUniform);
    paintSwatch(backgroundColorTL, m_cellBackgroundColor);
    paintSwatch(textColorTL, m_cellTextColor);
    {
        const QSignalBlocker rows(rowSpanSB);
        const QSignalBlocker columns(colSpanSB);
        rowSpanSB->setValue(m_cursor.rowSpan(&m_rowSpanUniform));
        colSpanSB->setValue(m_cursor.colSpan(&m_colSpanUniform));
    }
    m_cellFont = m_cursor.font(&m_fontUniform);
    fontLE->setText(UIUtil::fontToPrettyString(m_cellFont));
    {
        // The six lists are silenced together, since each is connected to handleBorderChanged.
        // They must be released again below, or later choices would go unnoticed.
        const QList<QComboBox*> lists = frameLists();
        for (QComboBox* combo : lists)
            combo->blockSignals(true);
        // Inside lines exist only between neighbours, so they need at least two columns or two
        // rows.
        borderVerticalInsideCB->setEnabled(m_cursor.columnCount() > 1);
        borderHorizontalInsideCB->setEnabled(m_cursor.rowCount() > 1);
        borderTabWS->setCurrentIndex(m_cursor.isRectangular() ? 0 : 1);
        const int positions[] = { TableCursorConst::LeftEdge,  TableCursorConst::InnerVertical,
                                  TableCursorConst::RightEdge, TableCursorConst::TopEdge,
                                  TableCursorConst::InnerHorizontal, TableCursorConst::BottomEdge };
        for (int i = 0; i < lists.size(); ++i) {
            // One list serves to find the index for all six, which holds only while
            // fillFrameStyleCombo gives them the same items in the same order. A style outside 0
            // to 2 gives -1 and selects nothing.
            const int index = borderLeftCB->findData(m_cursor.frameStyle(positions[i]), Qt::UserRole,
                                                     Qt::MatchExactly | Qt::MatchCaseSensitive);
            lists.at(i)->setCurrentIndex(index);
        }
        for (QComboBox* combo : lists)
            combo->blockSignals(false);
    }
    const bool one = m_cursor.cellCount() == 1;
    cellsLockedCB->setText(one ? tr("Cell locked") : tr("Cells locked"));
    cellsHiddenCB->setText(one ? tr("Cell hidden") : tr("Cells hidden"));
    // The boxes show what the cells hold, partly ticked where they differ,
    // so that an untouched box never changes them.
    bool lockedUniform = true;
    bool hiddenUniform = true;
    const bool locked = m_cursor.locked(&lockedUniform);
    const bool hidden = m_cursor.hidden(&hiddenUniform);
    fillTriState(cellsLockedCB, locked, lockedUniform);
    fillTriState(cellsHiddenCB, hidden, hiddenUniform);
    // Touched flags belong to one loading of the cursor; a flag left over from earlier cells would
    // let applyChanges write to these.
    m_lockedTouched = false;
    m_hiddenTouched = false;
}

void TableCellPropertiesDialog::clearChangeMarks()
{
    m_generalChanged = m_alignmentChanged = m_fontChanged = m_borderChanged = m_colorChanged = m_spanChanged =
        m_protectionChanged = false;
    const auto restore = [this](QWidget* page, const QString& title) {
        const int index = propertiesTW->indexOf(page);
        // The border page has no tab, so its index is -1 and there is no title to restore.
        if (index >= 0)
            propertiesTW->setTabText(index, title);
    };
    restore(generalTab, m_generalTabTitle);
    restore(alignmentTab, m_alignmentTabTitle);
    restore(fontTab, m_fontTabTitle);
    restore(borderTab, m_borderTabTitle);
    restore(colorTab, m_colorTabTitle);
    restore(spanTab, m_spanTabTitle);
    restore(protectionTab, m_protectionTabTitle);
}

// The star is added to the saved title, not to the tab's present text, so repeated changes still
// show one star: "Font" becomes "Font *" and stays so. The flag is set even for a page without a
// tab.
void TableCellPropertiesDialog::markPage(QWidget* page, const QString& title, bool* flag)
{
    *flag = true;
    const int index = propertiesTW->indexOf(page);
    if (index >= 0)
        propertiesTW->setTabText(index, QStringLiteral("%1 *").arg(title));
}

void TableCellPropertiesDialog::applyChanges()
{
    // A value is written where it differs from the cells' common one, and
    // wherever the cells did not agree on it.
    if (m_generalChanged) {
        // The page flag only says that something was touched. Choosing another type and then the
        // first one again sets it, yet writes nothing when the cells agree on that type.
        const int type = currentData(displayTypeCB);
        if (!m_displayTypeUniform || type != m_cursor.displayType())
            m_cursor.setDisplayType(type);
    }
    if (m_colorChanged) {
        // Both colours share one page flag, so each is compared by itself: picking a text colour
        // does not rewrite a background the cells agree on.
        if (!m_backgroundUniform || m_cursor.backgroundColor() != m_cellBackgroundColor)
            m_cursor.setBackgroundColor(m_cellBackgroundColor);
        if (!m_textColorUniform || m_cursor.color() != m_cellTextColor)
            m_cursor.setColor(m_cellTextColor);
    }
    if (m_fontChanged && (!m_fontUniform || m_cursor.font() != m_cellFont))
        m_cursor.setFont(m_cellFont);
    if (m_protectionChanged) {
        // A box clicked round to the partial state again is touched but has no single value to
        // give, so the cells keep their own.
        if (m_lockedTouched && cellsLockedCB->checkState() != Qt::PartiallyChecked)
            m_cursor.setLocked(cellsLockedCB->checkState() == Qt::Checked);
        if (m_hiddenTouched && cellsHiddenCB->checkState() != Qt::PartiallyChecked)
            m_cursor.setHidden(cellsHiddenCB->checkState() == Qt::Checked);
    }
    if (m_alignmentChanged)
        m_cursor.setAlignment(currentData(horizontalAlignmentCB) | currentData(verticalAlignmentCB));
    if (m_spanChanged) {
        // Rows and columns are judged separately, and the column span is read from the cursor
        // after the row span has been written.
        if (!m_rowSpanUniform || m_cursor.rowSpan() != rowSpanSB->value())
            m_cursor.setRowSpan(rowSpanSB->value());
        if (!m_colSpanUniform || m_cursor.colSpan() != colSpanSB->value())
            m_cursor.setColSpan(colSpanSB->value());
    }
    if (m_borderChanged) {
        // Frame styles are written for all six positions without comparing them first, unlike the
        // values above.
        m_cursor.setFrameStyle(TableCursorConst::LeftEdge, currentData(borderLeftCB));
        m_cursor.setFrameStyle(TableCursorConst::InnerVertical, currentData(borderVerticalInsideCB));
        m_cursor.setFrameStyle(TableCursorConst::RightEdge, currentData(borderRightCB));
        m_cursor.setFrameStyle(TableCursorConst::TopEdge, currentData(borderTopCB));
        m_cursor.setFrameStyle(TableCursorConst::InnerHorizontal, currentData(borderHorizontalInsideCB));
        m_cursor.setFrameStyle(TableCursorConst::BottomEdge, currentData(borderBottomCB));
    }
}

// Runs when a font is accepted. The font is only kept and shown here; the cells get it from
// applyChanges.
void TableCellPropertiesDialog::takeFont(const QFont& font)
{
    m_cellFont = font;
    fontLE->setText(UIUtil::fontToPrettyString(font));
    handleFontChanged();
}

void TableCellPropertiesDialog::handleChooseFontClicked()
{
    auto* dialog = new QFontDialog(this);
    // open returns at once, so the dialog cannot live on the stack. It deletes itself when closed,
    // and each click makes a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setCurrentFont(m_cellFont);
    // fontSelected comes only when the user accepts, so cancelling leaves m_cellFont and the
    // page's mark alone.
    connect(dialog, &QFontDialog::fontSelected, this, &TableCellPropertiesDialog::takeFont);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

// The presets leave signals on, so each list that really changes marks the border page through
// handleBorderChanged; lists already at the value stay silent.
void TableCellPropertiesDialog::handlePresetBorderNoneClicked()
{
    for (QComboBox* combo : frameLists())
        selectData(combo, 0);
}

// Sets the four outer edges to single lines and leaves the two inside lists as they are.
void TableCellPropertiesDialog::handlePresetBorderOutlineClicked()
{
    for (QComboBox* combo : { borderLeftCB, borderRightCB, borderTopCB, borderBottomCB })
        selectData(combo, 1);
}

void TableCellPropertiesDialog::handlePresetBorderInsideClicked()
{
    selectData(borderVerticalInsideCB, 1);
    selectData(borderHorizontalInsideCB, 1);
}

void TableCellPropertiesDialog::handleBorderSelected(int) {}

void TableCellPropertiesDialog::handleChooseBackgroundColorClicked()
{
    // The slot is named as text and looked up at run time: renaming setBackgroundColor or changing
    // its parameter still compiles but breaks the connection. The same holds for setTextColor.
    UIUtil::openColorDialog(this, tr("Select Background Color"), m_cellBackgroundColor, this,
                            SLOT(setBackgroundColor(QColor)));
}

// Picking the colour already shown marks the page too; the comparison in applyChanges then decides
// whether anything is written.
void TableCellPropertiesDialog::setBackgroundColor(const QColor& color)
{
    m_cellBackgroundColor = color;
    paintSwatch(backgroundColorTL, color);
    handleColorChanged();
}

void TableCellPropertiesDialog::handleChooseTextColorClicked()
{
    UIUtil::openColorDialog(this, tr("Select Text Color"), m_cellTextColor, this, SLOT(setTextColor(QColor)));
}

void TableCellPropertiesDialog::setTextColor(const QColor& color)
{
    m_cellTextColor = color;
    paintSwatch(textColorTL, color);
    handleColorChanged();
}

void TableCellPropertiesDialog::handleApplyClicked()
{
    applyChanges();
}

void TableCellPropertiesDialog::handleOkClicked()
{
    // Changes are written before accept, so whoever reacts to the dialog's acceptance finds the
    // cells already updated.
    applyChanges();
    accept();
}

void TableCellPropertiesDialog::handleCancelClicked()
{
    // Drops edits not yet applied. What an earlier Apply wrote stays in the cells, as nothing here
    // takes it back.
    reject();
}

void TableCellPropertiesDialog::handleGeneralChanged()
{
    markPage(generalTab, m_generalTabTitle, &m_generalChanged);
}

void TableCellPropertiesDialog::handleAlignmentChanged()
{
    markPage(alignmentTab, m_alignmentTabTitle, &m_alignmentChanged);
}

void TableCellPropertiesDialog::handleFontChanged()
{
    markPage(fontTab, m_fontTabTitle, &m_fontChanged);
}

void TableCellPropertiesDialog::handleBorderChanged()
{
    markPage(borderTab, m_borderTabTitle, &m_borderChanged);
}

void TableCellPropertiesDialog::handleColorChanged()
{
    markPage(colorTab, m_colorTabTitle, &m_colorChanged);
}

// Reached through the two check box lambdas, which set their own touched flag first; calling it
// alone marks the page but gives applyChanges nothing to write.
void TableCellPropertiesDialog::handleProtectionChanged()
{
    markPage(protectionTab, m_protectionTabTitle, &m_protectionChanged);
}

void TableCellPropertiesDialog::handleSpanChanged()
{
    markPage(spanTab, m_spanTabTitle, &m_spanChanged);
}

} // namespace Orbel::TableEditUI

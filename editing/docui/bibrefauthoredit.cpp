/*
 * Lets the user edit an author string as rows of a table. The model splits the string on entry and
 * joins it again for text(), so the table's rows are the only state in between. Buttons change the
 * model relative to the view's current row, then selectCell() moves the current cell and refreshes
 * which buttons are enabled.
 */
#include "editing/docui/bibrefauthoredit.h"

#include "editing/docui/ideaviewsupport.h"
#include "model/bibref/bibrefauthorsmodel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace Orbel::DocUI {

BibRefAuthorEdit::BibRefAuthorEdit(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_model(new BibRefLib::BibRefAuthorsModel(this))
{
    m_ui.setupUi(this);
    m_model->setAuthorsString(text);
    grabTouchScrolling(m_ui.authorsTV);
    m_ui.authorsTV->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_ui.addPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleAddClicked);
    connect(m_ui.deletePB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleDeleteClicked);
    connect(m_ui.moveUpPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleMoveUpClicked);
    connect(m_ui.moveDownPB, &QPushButton::clicked, this, &BibRefAuthorEdit::handleMoveDownClicked);
    m_ui.authorsTV->setModel(m_model);
    m_ui.authorsTV->horizontalHeader()->setStretchLastSection(true);
    m_ui.authorsTV->verticalHeader()->hide();
    connect(m_ui.authorsTV, &QTableView::activated, this, &BibRefAuthorEdit::handleItemActivated);
    connect(m_ui.authorsTV, &QTableView::clicked, this, &BibRefAuthorEdit::handleItemActivated);
    // An empty list opens with one row ready for typing. This has to follow setModel(), because
    // adding selects and edits a cell through the view.
    if (m_model->rowCount() == 0)
        handleAddClicked();
    updateButtons();
}

BibRefAuthorEdit::~BibRefAuthorEdit() = default;

QString BibRefAuthorEdit::text() const
{
    return m_model->authorsString();
}

int BibRefAuthorEdit::currentRow() const
{
    const QModelIndex current = m_ui.authorsTV->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// With no current row this is true only for an empty table, where -1 >= -1 holds.
bool BibRefAuthorEdit::isLastRow() const
{
    return currentRow() >= m_model->rowCount() - 1;
}

void BibRefAuthorEdit::selectCell(int row, int column)
{
    if (row < 0 || row > m_model->rowCount() || column > 2)
        return;
    m_ui.authorsTV->setCurrentIndex(m_model->index(row, column));
    updateButtons();
}

void BibRefAuthorEdit::updateButtons()
{
    const int row = currentRow();
    m_ui.deletePB->setEnabled(row >= 0 && row < m_model->rowCount());
    m_ui.moveUpPB->setEnabled(row > 0);
    m_ui.moveDownPB->setEnabled(!isLastRow());
    m_ui.addPB->setEnabled(true);
}

// Inserts before the current row, except on the last one, where it appends: of three rows, current
// row 1 gives a new row 1, current row 2 a new row 3. An empty table gets row 0.
void BibRefAuthorEdit::handleAddClicked()
{
    const int row = isLastRow() ? m_model->rowCount() : currentRow();
    m_model->insertRows(row, 1);
    selectCell(row, 0);
    m_ui.authorsTV->edit(m_model->index(row, 0));
}

void BibRefAuthorEdit::handleDeleteClicked()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Deleting row 2 of three leaves two, so min(2, 1) selects row 1. Deleting the only row gives
    // -1, which selectCell() ignores without touching the buttons, hence the separate update.
    m_model->removeRows(row, 1);
    // The row that took its place, or the new last one.
    selectCell(std::min(row, m_model->rowCount() - 1), 0);
    updateButtons();
}

void BibRefAuthorEdit::handleMoveUpClicked()
{
    const int row = currentRow();
    if (row <= 0)
        return;
    m_model->moveRows(QModelIndex(), row, 1, QModelIndex(), row - 1);
    selectCell(row - 1, 0);
}

void BibRefAuthorEdit::handleMoveDownClicked()
{
    const int row = currentRow();
    m_model->moveRows(QModelIndex(), row, 1, QModelIndex(), row + 1);
    selectCell(row + 1, 0);
}

// Serves both clicks and activation, so the buttons follow the cell the user picked.
void BibRefAuthorEdit::handleItemActivated(const QModelIndex& index)
{
    if (index.isValid())
        selectCell(index.row(), index.column());
}

} // namespace Orbel::DocUI

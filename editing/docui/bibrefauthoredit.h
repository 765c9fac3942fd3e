// The person list dialog: a name-list field of a reference (authors,
// editors and the like) as a table of one person per row. It edits its own
// copy; the caller writes the list text back when the dialog is accepted.
#pragma once

#include "editing/docui/bibrefauthoreditbase.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

namespace Orbel::BibRefLib {
class BibRefAuthorsModel;
}

namespace Orbel::DocUI {

class BibRefAuthorEdit : public QDialog
{
    Q_OBJECT

public:
    BibRefAuthorEdit(const QString& text, QWidget* parent);
    ~BibRefAuthorEdit() override;

    // The persons as a field's list text, in its normal form.
    QString text() const;
    BibRefLib::BibRefAuthorsModel* model() const { return m_model; }
    const Ui::BibRefAuthorEditBase& form() const { return m_ui; }

signals:
    void authorEdit(const QModelIndex& index, const QString& text);

public slots:
    void handleAddClicked();
    void handleDeleteClicked();
    void handleMoveUpClicked();
    void handleMoveDownClicked();
    void handleItemActivated(const QModelIndex& index);

private:
    // -1 without a current index.
    int currentRow() const;
    bool isLastRow() const;
    void selectCell(int row, int column);
    void updateButtons();

    BibRefLib::BibRefAuthorsModel* m_model = nullptr;
    Ui::BibRefAuthorEditBase m_ui;
};

} // namespace Orbel::DocUI

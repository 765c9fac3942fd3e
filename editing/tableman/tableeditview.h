#pragma once

#include <QPointer>

class QObject;
class QWidget;

namespace Orbel::TableMan {

// What the table commands of a window ask of the focused view that edits a
// table. A second base beside the implementer's widget, found by a run-time
// cast. The implementing object declares the signals selectionChanged() and
// stateChanged() and emits one whenever an answer may have changed.
class TableEditView
{
public:
    // container: the window's container; kept guarded.
    explicit TableEditView(QObject* container);
    virtual ~TableEditView();

    TableEditView(const TableEditView&) = delete;
    TableEditView& operator=(const TableEditView&) = delete;

    QObject* tableContainer() const { return m_container.data(); }

    // Focus entering the widget (with children: any widget inside it) makes
    // the view the table commands' target. Nothing once the container is
    // gone.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);

    virtual bool canAddRow() const = 0;
    virtual bool canRemoveRow() const = 0;
    virtual bool canMoveRowUp() const = 0;
    virtual bool canMoveRowDown() const = 0;
    virtual bool canAddColumn() const = 0;
    virtual bool canRemoveColumn() const = 0;
    virtual bool canMoveColumnLeft() const = 0;
    virtual bool canMoveColumnRight() const = 0;
    virtual bool canEditCellProperties() const = 0;
    virtual bool canEditTableProperties() const = 0;
    virtual void addRow() = 0;
    virtual void removeRow() = 0;
    virtual void moveRowUp() = 0;
    virtual void moveRowDown() = 0;
    virtual void addColumn() = 0;
    virtual void removeColumn() = 0;
    virtual void moveColumnLeft() = 0;
    virtual void moveColumnRight() = 0;
    virtual void cellProperties() = 0;
    virtual void tableProperties() = 0;

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::TableMan

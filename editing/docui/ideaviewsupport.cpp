/*
 * Helpers that set up widgets from program-wide state and keep table columns wide enough. The
 * combo box functions block signals while they refill or select, and match entries by the set
 * number stored as item data. Column fitting hangs one ColumnFitter on each table as a named
 * child, which listens to the model and is found again on later calls. The helpers reading the
 * options accept that none are loaded.
 */
#include "editing/docui/ideaviewsupport.h"

#include "core/options/optionssettingscontainer.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScroller>
#include <QHeaderView>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableView>
#include <QWidget>

namespace Orbel::DocUI {

QIcon docUIIcon(const QString& name)
{
    if (!IconDB::IconDatabase::hasInstance())
        return QIcon();
    return IconDB::IconDatabase::Instance()->icon(name);
}

void applyTextFieldFont(QWidget* widget)
{
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (widget && options)
        widget->setFont(options->textFieldFont());
}

void fillSetList(QComboBox* combo, const QStringList& names, int currentSet)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int index = 0; index < names.size(); ++index)
        combo->addItem(names.at(index), index);
    // Adding to an empty combo box selects its first entry, so the selection is set last. An
    // unknown set gives -1 from findData, which clears it.
    combo->setCurrentIndex(combo->findData(currentSet));
}

void selectSetEntry(QComboBox* combo, int set)
{
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(combo->findData(set));
}

bool restrictedFileDialogs()
{
    // Without loaded options the answer is false.
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return options && options->restrictFileDialog();
}

void grabTouchScrolling(QAbstractScrollArea* area)
{
    // TouchGesture leaves the left mouse button alone, so dragging with the mouse still selects.
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
}

namespace {

// Of more changed rows than this only those shown are measured.
constexpr int rowsMeasuredOneByOne = 50;

// Owned by its table and dies with it. Full fits can narrow columns; widenFor never does.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QTableView* table)
        : QObject(table)
        , m_table(table)
    {
        setObjectName(QStringLiteral("columnFitter"));
    }

    void attach()
    {
        // Old connections go first: attaching twice to the same model would otherwise run each
        // handler twice per change.
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections.clear();
        m_model = m_table->model();
        if (m_model) {
            m_connections << connect(m_model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fitAll)
                          << connect(m_model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fitAll)
                          << connect(m_model, &QAbstractItemModel::dataChanged, this,
                                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                                         widenFor(topLeft.row(), bottomRight.row(), topLeft.column(),
                                                  bottomRight.column());
                                     })
                          << connect(m_model, &QAbstractItemModel::rowsInserted, this,
                                     [this](const QModelIndex& parent, int first, int last) {
                                         if (!parent.isValid())
                                             widenFor(first, last, 0, m_model->columnCount() - 1);
                                     });
        }
        fitAll();
    }

private:
    void fitAll() { m_table->resizeColumnsToContents(); }

    // Widens the columns for changed cells. Of many changed rows (a total
    // that changes every row's share) only those shown are measured.
    void widenFor(int first, int last, int firstColumn, int lastColumn)
    {
        // Invalid indexes arrive as row or column -1.
        if (!m_model || first < 0 || firstColumn < 0)
            return;
        // A difference of 50 means 51 rows. With rows 0 to 999 changed and 200 to 229 shown, only
        // 200 to 229 are measured. If no changed row is shown, first ends up above last and
        // nothing is resized.
        if (last - first >= rowsMeasuredOneByOne) {
            const int top = std::max(0, m_table->rowAt(0));
            int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
            // rowAt gives -1 when the rows end above the viewport's bottom edge, so the last row
            // of the model is the limit.
            if (bottom < 0)
                bottom = m_model->rowCount() - 1;
            first = std::max(first, top);
            last = std::min(last, bottom);
        }
        QHeaderView* header = m_table->horizontalHeader();
        // The grid line takes one pixel of the section, which the size hint leaves out.
        const int grid = m_table->showGrid() ? 1 : 0;
        for (int column = firstColumn; column <= lastColumn && column < m_model->columnCount(); ++column) {
            if (m_table->isColumnHidden(column))
                continue;
            int width = 0;
            for (int row = first; row <= last; ++row)
                width = std::max(width, m_table->sizeHintForIndex(m_model->index(row, column)).width() + grid);
            if (width > header->sectionSize(column))
                header->resizeSection(column, width);
        }
    }

    QTableView* m_table;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace

void fitColumnsToContents(QTableView* table)
{
    // ColumnFitter has no Q_OBJECT, so it is looked up by object name and cast statically. No
    // other direct child of the table may carry that name.
    auto* fitter = static_cast<ColumnFitter*>(
        table->findChild<QObject*>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly));
    if (!fitter) {
        fitter = new ColumnFitter(table);
        // Fixed stops the header from measuring contents itself and the user from dragging, while
        // resizeSection still works.
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    fitter->attach();
}

} // namespace Orbel::DocUI

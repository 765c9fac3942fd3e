#include "widgets/fit/tableviewautoresizer.h"

#include "widgets/widgetslog.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace Orbel::UIUtil {

namespace {

void setVerticalPolicy(QAbstractScrollArea& area, Qt::ScrollBarPolicy policy)
{
    if (area.verticalScrollBarPolicy() != policy)
        area.setVerticalScrollBarPolicy(policy);
}

} // namespace

TableViewAutoResizer::TableViewAutoResizer(QTableView* view, bool setMinimumWidth, bool setMinimumHeight,
                                           bool setMaximumWidth, bool setMaximumHeight, bool countHorizontalHeader,
                                           bool countVerticalHeader, bool reserveHorizontalScrollBar,
                                           bool reserveVerticalScrollBar, bool fitWithinEnclosingScrollArea,
                                           int extraHeight, int extraWidth)
    : QObject(view)
    , m_view(view)
    , m_model(view ? view->model() : nullptr)
    , m_setMinimumWidth(setMinimumWidth)
    , m_setMinimumHeight(setMinimumHeight)
    , m_setMaximumWidth(setMaximumWidth)
    , m_setMaximumHeight(setMaximumHeight)
    , m_countHorizontalHeader(countHorizontalHeader)
    , m_countVerticalHeader(countVerticalHeader)
    , m_reserveHorizontalScrollBar(reserveHorizontalScrollBar)
    , m_reserveVerticalScrollBar(reserveVerticalScrollBar)
    , m_fitWithinEnclosingScrollArea(fitWithinEnclosingScrollArea)
    , m_extraHeight(extraHeight)
    , m_extraWidth(extraWidth)
{
    if (!view)
        return;
    if (fitWithinEnclosingScrollArea) {
        if (setMinimumHeight)
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (setMinimumWidth)
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        view->setVerticalScrollBarPolicy(setMinimumHeight ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        view->setHorizontalScrollBarPolicy(setMinimumWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    if (m_model) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &TableViewAutoResizer::modelChanged);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &TableViewAutoResizer::modelChanged);
    }
    // The table editor announces its changes with this signal.
    QObject* parent = view->parent();
    if (parent && parent->metaObject()->indexOfSignal("tableChanged()") >= 0)
        connect(parent, SIGNAL(tableChanged()), this, SLOT(modelChanged()));
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged);
    modelChanged();
}

TableViewAutoResizer::~TableViewAutoResizer() = default;

void TableViewAutoResizer::modelChanged()
{
    if (!m_model || !m_view || m_fitting)
        return;
    m_fitting = true;
    ++m_fitCount;
    QTableView& view = *m_view;
    const bool followHeight = m_setMinimumHeight || m_setMaximumHeight;
    const bool followWidth = m_setMinimumWidth || m_setMaximumWidth;

    int height = 0;
    if (followHeight) {
        if (m_countHorizontalHeader)
            height += view.horizontalHeader()->height();
        const QScrollBar* bar = view.horizontalScrollBar();
        if ((m_firstFit && m_reserveHorizontalScrollBar)
            || (bar->isVisible() && bar->minimum() < bar->maximum()))
            height += bar->height();
        // The sum of the row heights, which the header keeps.
        height += view.verticalHeader()->length();
    }
    int width = 0;
    if (followWidth) {
        if (m_countVerticalHeader)
            width += view.verticalHeader()->width();
        const QScrollBar* bar = view.verticalScrollBar();
        if ((m_firstFit && m_reserveVerticalScrollBar) || bar->isVisible())
            width += bar->width();
        width += view.horizontalHeader()->length();
    }

    if (m_setMinimumHeight) {
        if (!m_fitWithinEnclosingScrollArea) {
            if (view.minimumHeight() != height + m_extraHeight)
                view.setMinimumHeight(height + m_extraHeight);
        } else {
            QAbstractScrollArea* area = nullptr;
            for (QWidget* ancestor = view.parentWidget(); ancestor && !area; ancestor = ancestor->parentWidget())
                area = qobject_cast<QAbstractScrollArea*>(ancestor);
            if (!area) {
                qCWarning(lcWidgets) << "TableViewAutoResizer::modelChanged(): failed to find QAbstractScrollArea";
            } else {
                int available = area->viewport()->height();
                if (available > 50)
                    available -= 50;
                const int limit = height < available ? height : available;
                setVerticalPolicy(view, height < available ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
                if (view.minimumHeight() != limit + m_extraHeight)
                    view.setMinimumHeight(limit + m_extraHeight);
            }
        }
    }
    if (m_setMinimumWidth && view.minimumWidth() != width + m_extraWidth)
        view.setMinimumWidth(width + m_extraWidth);
    if (m_setMaximumHeight && view.maximumHeight() != height + m_extraHeight)
        view.setMaximumHeight(height + m_extraHeight);
    if (m_setMaximumWidth && view.maximumWidth() != width + m_extraWidth)
        view.setMaximumWidth(width + m_extraWidth);
    m_firstFit = false;
    m_fitting = false;
}

} // namespace Orbel::UIUtil

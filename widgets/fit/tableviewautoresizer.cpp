/*
 * Sizes a table view by writing its minimum and maximum limits from the lengths of its headers.
 * Signals from the model, the parent and the scroll bars lead to modelChanged(), which guards
 * against re-entry and calls fit() for the actual measuring. State kept between fits remembers the
 * last content extent and whether a scroll bar was counted for it, so that the size settles
 * instead of swinging back and forth.
 */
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

// The model is taken from the view once, here, so it has to be set on the view before this object
// is created. A null view leaves an object without parent or connections that does nothing.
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
    // Inside an enclosing scroll area the view may end up shorter than its rows, so its bars stay
    // available. Otherwise a direction whose minimum follows the content has its bar switched off.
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
    // The signal is looked up by name, so this class needs no knowledge of the parent's type. A
    // parent without it is skipped, where a string-based connect would print a warning.
    if (parent && parent->metaObject()->indexOfSignal("tableChanged()") >= 0)
        connect(parent, SIGNAL(tableChanged()), this, SLOT(modelChanged()));
    // Queued: the view shows or hides a bar only after its range changed,
    // so the fit must come after that to see it.
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged,
            Qt::QueuedConnection);
    connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TableViewAutoResizer::modelChanged,
            Qt::QueuedConnection);
    modelChanged();
}

TableViewAutoResizer::~TableViewAutoResizer() = default;

void TableViewAutoResizer::modelChanged()
{
    if (!m_model || !m_view)
        return;
    // A fit shows or hides scroll bars, which ask for another fit: that
    // one runs once this one is done, never inside it.
    if (m_fitting) {
        m_fitAgain = true;
        return;
    }
    m_fitting = true;
    // Requests that arrive during a pass are merged into one further pass. Three passes are the
    // limit, so a model or parent that signals on each fit cannot hold the loop; a request still
    // open after the third is dropped. Range changes are queued and start a new call later.
    for (int pass = 0; pass < 3; ++pass) {
        m_fitAgain = false;
        fit();
        // The pointers are checked again because a pass can set off outside code that deletes the
        // view or the model.
        if (!m_fitAgain || !m_view || !m_model)
            break;
    }
    m_fitting = false;
}

void TableViewAutoResizer::fit()
{
    // Counts passes, so one modelChanged() call can add up to three.
    ++m_fitCount;
    QTableView& view = *m_view;
    const bool followHeight = m_setMinimumHeight || m_setMaximumHeight;
    const bool followWidth = m_setMinimumWidth || m_setMaximumWidth;

    // A bar that the fit has counted stays counted while the rows and
    // columns stay as they are: otherwise the room made for it can let it
    // go, which takes the room away, which brings it back, for ever.
    int height = 0;
    if (followHeight) {
        const int content = (m_countHorizontalHeader ? view.horizontalHeader()->height() : 0)
            + view.verticalHeader()->length();
        // New content releases the counted bar. For example, a 25 pixel header and ten rows of 30
        // give 325; once a 15 pixel bar has shown, the height stays 340 even if the bar hides
        // again, until the 325 changes.
        if (content != m_contentHeight) {
            m_contentHeight = content;
            m_heightKeepsBar = false;
        }
        const QScrollBar* bar = view.horizontalScrollBar();
        // The range is tested too, so a visible bar with nothing to scroll adds no height.
        const bool shown = bar->isVisible() && bar->minimum() < bar->maximum();
        m_heightKeepsBar = m_heightKeepsBar || shown;
        height = content;
        if ((m_firstFit && m_reserveHorizontalScrollBar) || m_heightKeepsBar)
            height += bar->height();
    }
    int width = 0;
    if (followWidth) {
        const int content = (m_countVerticalHeader ? view.verticalHeader()->width() : 0)
            + view.horizontalHeader()->length();
        if (content != m_contentWidth) {
            m_contentWidth = content;
            m_widthKeepsBar = false;
        }
        const QScrollBar* bar = view.verticalScrollBar();
        // Visibility alone decides here: the enclosing-area branch below can set this bar to
        // always on, and then it takes up width even with nothing to scroll.
        m_widthKeepsBar = m_widthKeepsBar || bar->isVisible();
        width = content;
        if ((m_firstFit && m_reserveVerticalScrollBar) || m_widthKeepsBar)
            width += bar->width();
    }

    // The limits in force, read once.
    const QSize minimum = view.minimumSize();
    if (m_setMinimumHeight) {
        int limit = height;
        if (m_fitWithinEnclosingScrollArea) {
            QAbstractScrollArea* area = nullptr;
            // The search starts at the parent because the view is itself a QAbstractScrollArea and
            // would find itself.
            for (QWidget* ancestor = view.parentWidget(); ancestor && !area; ancestor = ancestor->parentWidget())
                area = qobject_cast<QAbstractScrollArea*>(ancestor);
            if (!area) {
                qCWarning(lcWidgets) << "TableViewAutoResizer::modelChanged(): failed to find QAbstractScrollArea";
                // A negative limit skips the minimum height below and leaves the old one in force;
                // the other limits are still updated.
                limit = -1;
            } else {
                int available = area->viewport()->height();
                // Holds back 50 pixels of a viewport taller than that. With a viewport of 400, 350
                // are available: a height of 325 is used whole with the bar off, while 600 is cut
                // to 350 with the bar on. A height of exactly 350 also turns the bar on.
                if (available > 50)
                    available -= 50;
                limit = height < available ? height : available;
                setVerticalPolicy(view, height < available ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
            }
        }
        if (limit >= 0 && minimum.height() != limit + m_extraHeight)
            view.setMinimumHeight(limit + m_extraHeight);
    }
    if (m_setMinimumWidth && minimum.width() != width + m_extraWidth)
        view.setMinimumWidth(width + m_extraWidth);
    if (m_setMaximumHeight || m_setMaximumWidth) {
        const QSize maximum = view.maximumSize();
        // The maximum takes the full height, not the one cut to the enclosing area, so the view
        // can still be given more room than its minimum.
        if (m_setMaximumHeight && maximum.height() != height + m_extraHeight)
            view.setMaximumHeight(height + m_extraHeight);
        if (m_setMaximumWidth && maximum.width() != width + m_extraWidth)
            view.setMaximumWidth(width + m_extraWidth);
    }
    // Reserved bar room counts in the first pass only. Later passes include a bar only once it has
    // been seen showing.
    m_firstFit = false;
}

} // namespace Orbel::UIUtil

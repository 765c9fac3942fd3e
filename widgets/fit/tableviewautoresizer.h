#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QTableView;

namespace Orbel::UIUtil {

// Keeps a table view the size of its rows and columns: the chosen minimum
// and maximum limits follow the sum of the row heights and column widths,
// with the headers and scroll bars as asked. A child of the view.
//
// The fit runs when the model resets or changes its layout, when the view's
// parent emits tableChanged() and when a scroll bar's range changes. Since
// a fit that changes the height can show or hide a scroll bar, which starts
// another fit, a fit never runs inside another, leaves every limit and
// policy that is already right untouched, and keeps counting a bar it has
// counted until the rows or columns change.
class TableViewAutoResizer : public QObject
{
    Q_OBJECT

public:
    // countHorizontalHeader and countVerticalHeader add the headers;
    // reserveHorizontalScrollBar and reserveVerticalScrollBar count a bar on
    // the first fit whether or not it shows; fitWithinEnclosingScrollArea
    // limits the height to the viewport of the nearest enclosing scroll
    // area. Fits once at once.
    TableViewAutoResizer(QTableView* view, bool setMinimumWidth, bool setMinimumHeight, bool setMaximumWidth,
                         bool setMaximumHeight, bool countHorizontalHeader, bool countVerticalHeader,
                         bool reserveHorizontalScrollBar, bool reserveVerticalScrollBar,
                         bool fitWithinEnclosingScrollArea, int extraHeight, int extraWidth);
    ~TableViewAutoResizer() override;

    // How many fits have run, for diagnostics.
    int fitCount() const { return m_fitCount; }

public slots:
    // The fit; nothing once the view or its model has gone.
    void modelChanged();

private:
    void fit();

    QPointer<QTableView> m_view;
    QPointer<QAbstractItemModel> m_model;
    bool m_setMinimumWidth;
    bool m_setMinimumHeight;
    bool m_setMaximumWidth;
    bool m_setMaximumHeight;
    bool m_countHorizontalHeader;
    bool m_countVerticalHeader;
    bool m_reserveHorizontalScrollBar;
    bool m_reserveVerticalScrollBar;
    bool m_fitWithinEnclosingScrollArea;
    bool m_firstFit = true;
    bool m_fitting = false;
    bool m_fitAgain = false;
    // The rows' and columns' own extent at the last fit, and whether a
    // bar has been counted for it.
    int m_contentHeight = -1;
    int m_contentWidth = -1;
    bool m_heightKeepsBar = false;
    bool m_widthKeepsBar = false;
    int m_extraHeight;
    int m_extraWidth;
    int m_fitCount = 0;
};

} // namespace Orbel::UIUtil

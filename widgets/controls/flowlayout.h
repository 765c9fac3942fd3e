// A layout that places its items one after another in rows, starting a new
// row when the next item does not fit, and mirrors the rows for a
// right-to-left parent.
#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QLayoutItem;
class QWidget;

namespace Orbel::UIUtil {

class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget* parent, const QMargins& margins, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    // One pass over the items: their geometries set unless measureOnly; the
    // size the rows take.
    QSize layoutItems(const QRect& rect, bool measureOnly) const;

    QList<QLayoutItem*> m_items;
};

} // namespace Orbel::UIUtil

#pragma once

#include <QAccessible>
#include <QPointer>
#include <QTextEdit>

class QGraphicsTextItem;
class QMimeData;

namespace Orbel::MMView {

class CanvasLinkNode;

// The text widget of a link's in-place title editor. It edits plain text
// and grows with it in steps that keep width = 1.6 × height, about its
// centre, up to the canvas view's viewport; beyond that the text scrolls.
// The link's title item, when the link has one, takes the new width as its
// text width.
class CanvasLinkTitleTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr double Ratio = 1.6;

    explicit CanvasLinkTitleTextEdit(CanvasLinkNode* link, QWidget* parent = nullptr);
    ~CanvasLinkTitleTextEdit() override;

    CanvasLinkNode* linkItem() const { return m_linkItem; }
    QGraphicsTextItem* titleItem() const;
    void setTitleItem(QGraphicsTextItem* item);

    virtual void selectMisspelledWordAt(const QPoint& point);
    virtual QString accessibleTitleName() const;
    virtual QString accessibleTitleDescription() const;
    virtual QAccessible::State accessibleTitleState() const;
    // A new interface on the widget, asked through the canvas's
    // accessibility factory.
    virtual QAccessibleInterface* createAccessibleInterface();
    // The widget's interface, made on the first request and kept by its id.
    QAccessibleInterface* accessibleInterface();
    QSize growthLimit() const;

public slots:
    void onAccessibleXYZChanged();
    void onAssessibleTitleEditOpenChanged(bool open);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void setTitleTextWidth(double width);

    CanvasLinkNode* m_linkItem = nullptr;
    QPointer<QGraphicsTextItem> m_titleItem;
    QAccessible::Id m_accessibleId = 0;
};

} // namespace Orbel::MMView

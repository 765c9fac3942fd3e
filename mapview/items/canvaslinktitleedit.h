#pragma once

#include "mapview/items/canvastitleedit.h"

#include <QPointer>
#include <QTime>

namespace Orbel::MMView {

class CanvasLinkNode;
class CanvasLinkTitleTextEdit;

// The in-place title editor of a link: a child of the link item, which it
// raises in front of everything while open and puts back when closed.
// Return always commits, and so does the focus leaving the open editor;
// Escape drops what was typed. Link titles are kept exactly as typed.
class CanvasLinkTitleEdit : public CanvasTitleEdit
{
    Q_OBJECT

public:
    explicit CanvasLinkTitleEdit(CanvasLinkNode* link);
    ~CanvasLinkTitleEdit() override;

    CanvasLinkTitleTextEdit* textEdit() const;
    CanvasLinkNode* linkItem() const;
    QTime openTime() const { return m_openTime; }
    double savedLinkZValue() const { return m_savedLinkZValue; }

    void showEdit() override;
    void hideEdit() override;
    bool isEditVisible() const override;
    void setEditFont(const QFont& font) override;
    void setEditColors(const QColor& background, const QColor& selectionBackground, const QColor& selectedText,
                       const QColor& text) override;
    void setEditBackgroundColor(const QColor& color) override;
    void setEditTextColor(const QColor& color) override;
    void setEditMinimumSize(const QSizeF& size) override;
    void setEditMaximumSize(const QSizeF& size) override;
    void setEditMinimumWidth(int width) override;
    void setEditMaximumWidth(int width) override;
    QSizeF editSize() const override;
    void setEditGeometry(const QRectF& rect) override;
    void setText(const QString& text) override;
    QString text() const override;
    void setReadOnly(bool readOnly) override;
    // Link titles wrap as the widget grows.
    void setWordWrap(bool) override {}
    QMenu* createContextMenu(const QPoint& point) override;

public slots:
    void setTitleEditFocus() override;
    void onTextChanged();
    void handleTitleEditSizeChangeRequest(const QSize& size);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    QPointer<CanvasLinkTitleTextEdit> m_textEdit;
    QPointer<CanvasLinkNode> m_linkItem;
    double m_savedLinkZValue = 0.0;
    QTime m_openTime;
};

} // namespace Orbel::MMView

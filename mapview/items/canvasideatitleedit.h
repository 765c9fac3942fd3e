#pragma once

#include "mapview/items/canvastitleedit.h"

#include <QPointer>
#include <QTime>

namespace Orbel::MMView {

class CanvasIdeaNode;
class CanvasIdeaTitleTextEdit;

// The in-place title editor of an idea: a child of the idea's item, in front
// of everything while open, with the idea's shape painted behind the text.
// Return reports a commit (another idea follows in brainstorm modes),
// Ctrl+Return a drill-down in focused brainstorming; focus leaving the open
// editor by the keyboard commits too.
class CanvasIdeaTitleEdit : public CanvasTitleEdit
{
    Q_OBJECT

public:
    CanvasIdeaTitleEdit(CanvasIdeaNode* item, bool iconInBackground, double iconBrightness);
    ~CanvasIdeaTitleEdit() override;

    CanvasIdeaTitleTextEdit* textEdit() const;
    QTime openTime() const { return m_openTime; }

    void showEdit() override;
    void hideEdit() override;
    bool isEditVisible() const override;
    void setEditFont(const QFont& font) override;
    void setEditColors(const QColor& background, const QColor& selectionBackground, const QColor& selectedText,
                       const QColor& text) override;
    void setEditBackgroundColor(const QColor& color) override;
    void setEditTextColor(const QColor& color) override;
    void setEditFrameStyle(int style) override;
    void setEditLineWidth(int width) override;
    void setEditMinimumSize(const QSizeF& size) override;
    void setEditMaximumSize(const QSizeF& size) override;
    void setEditMinimumWidth(int width) override;
    void setEditMaximumWidth(int width) override;
    QSizeF editSize() const override;
    void setEditGeometry(const QRectF& rect) override;
    // Titles are plain text, both ways.
    void setText(const QString& text) override;
    // The text with runs of white space collapsed and the ends trimmed.
    QString text() const override;
    void setReadOnly(bool readOnly) override;
    void setWordWrap(bool wrap) override;
    QMenu* createContextMenu(const QPoint& point) override;

public slots:
    void setTitleEditFocus() override;
    void onTextChanged();
    // Gives the editor the size, keeping its centre.
    void handleTitleEditSizeChangeRequest(const QSize& size);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CanvasIdeaTitleTextEdit> m_textEdit;
    QPointer<CanvasIdeaNode> m_item;
    QTime m_openTime;
    bool m_recentring = false;
};

} // namespace Orbel::MMView

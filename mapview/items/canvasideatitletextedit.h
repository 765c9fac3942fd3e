#pragma once

#include <QAccessible>
#include <QPointer>
#include <QTextEdit>

class QMimeData;

namespace Orbel::ShapeLib {
class Shape;
}

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;

// The plain text of pasted or dropped data: its text, else the text of its
// HTML (pictures and other objects left out, nothing loaded).
QString titleTextFromMimeData(const QMimeData* source);
// The largest size a title editor's text widget grows to: the viewport of
// the canvas's first view (when there is one), never beyond maxSide device
// pixels a side.
QSize titleEditSizeLimit(const QWidget* edit, const Canvas* canvas, int maxSide);

// The text widget of an idea's in-place title editor. It edits plain text,
// grows with the text in the proportions of the idea's shape instead of
// scrolling, and paints the idea's shape, fill and picture behind the text.
//
// Growth stops at the canvas view's viewport (and at 4096 × 4096 device
// pixels for the background picture); a longer title scrolls inside the
// widget, so a long stored or pasted title never asks for a huge widget or
// pixmap.
class CanvasIdeaTitleTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // The largest side, in device pixels, of the background picture.
    static constexpr int MaxBackgroundSide = 4096;

    CanvasIdeaTitleTextEdit(CanvasIdeaNode* owner, bool iconInBackground, double iconBrightness,
                            QWidget* parent = nullptr);
    ~CanvasIdeaTitleTextEdit() override;

    CanvasIdeaNode* ownerItem() const;
    bool iconInBackground() const { return m_iconInBackground; }
    double iconBrightness() const { return m_iconBrightness; }

    // Selects the word under the point when nothing is selected and the
    // spell adapter calls it misspelled; without an adapter nothing is.
    virtual void selectMisspelledWordAt(const QPoint& point);
    virtual QString accessibleTitleName() const;
    virtual QString accessibleTitleDescription() const;
    virtual QAccessible::State accessibleTitleState() const;
    // A new interface on the widget, asked through the canvas's
    // accessibility factory.
    virtual QAccessibleInterface* createAccessibleInterface();
    // The widget's interface, made on the first request and kept by its id.
    QAccessibleInterface* accessibleInterface();

    // Paints the owner's shape and picture into the viewport's background
    // (or the plain background colour without "ideaiconinbackground").
    void updateBackground();
    // The solid background colour of the widget and of its text area.
    static void setWidgetBackgroundColor(QWidget* widget, const QColor& color);
    // The largest size the widget grows to: the canvas view's viewport,
    // and never beyond the background picture's limit.
    QSize growthLimit() const;

public slots:
    void onAccessibleXYZChanged();
    void onAssessibleTitleEditOpenChanged(bool open);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Titles are text: pasted or dropped rich text enters as its plain text.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    ShapeLib::Shape* ownerShape() const;
    double ownerAspectRatio() const;
    // Fixes the widget at the size, held to the growth limit; beyond the
    // limit the text scrolls.
    void applyFixedSize(QSize size);

    QPointer<CanvasIdeaNode> m_ownerItem;
    QAccessible::Id m_accessibleId = 0;
    bool m_iconInBackground = true;
    double m_iconBrightness = 0.7;
};

} // namespace Orbel::MMView

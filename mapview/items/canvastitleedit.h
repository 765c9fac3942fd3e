#pragma once

#include "mapview/canvas/canvasstate.h"

#include <QGraphicsProxyWidget>
#include <QPointer>
#include <QSizeF>

#include <memory>

class QFont;
class QGraphicsView;
class QMenu;
class QRegion;

namespace Orbel::UIUtil {
class VariantAnimation;
}

namespace Orbel::MMView {

class CanvasItem;

// The in-place editor of an item's title: a text widget embedded over the
// item. It reports what the user does (Return, Ctrl+Return, text changes)
// and offers the operations through which the owning item styles, fills and
// reads it; the owner decides when a title is committed.
class CanvasTitleEdit : public QGraphicsProxyWidget, public CanvasState
{
    Q_OBJECT

public:
    CanvasTitleEdit(CanvasStateRoot* root, QGraphicsItem* parent);
    ~CanvasTitleEdit() override;

    // A factor of at most 1 scales the editor to 1/factor, animated, so a
    // zoomed-out map shows it at its normal size; larger factors change
    // nothing.
    virtual void setEditZoom(double factor);
    virtual void dispose();
    virtual void showEdit() = 0;
    virtual void hideEdit() = 0;
    virtual bool isEditVisible() const = 0;
    virtual void setEditFont(const QFont& font) = 0;
    virtual void setEditColors(const QColor& background, const QColor& selectionBackground,
                               const QColor& selectedText, const QColor& text) = 0;
    virtual void setEditBackgroundColor(const QColor& color) = 0;
    virtual void setEditTextColor(const QColor& color) = 0;
    virtual void setEditFrameStyle(int) {}
    virtual void setEditLineWidth(int) {}
    virtual void setEditMinimumSize(const QSizeF& size) = 0;
    virtual void setEditMaximumSize(const QSizeF& size) = 0;
    virtual void setEditMinimumWidth(int) {}
    virtual void setEditMaximumWidth(int) {}
    virtual QSizeF editSize() const = 0;
    virtual void setEditGeometry(const QRectF& rect) = 0;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // Whether long titles wrap; titles that must stay on one line do not.
    virtual void setWordWrap(bool wrap) = 0;
    // The text widget's own menu for the point (widget coordinates); none
    // without a widget. The caller owns it.
    virtual QMenu* createContextMenu(const QPoint&) { return nullptr; }

    // The widget's rectangle with a margin of 10 on every side.
    QRectF boundingRect() const override;

    double zoomFactor() const { return m_zoomFactor; }

    // CanvasState: editors follow the view through their owner.
    void canvasStateChanged(int) override {}
    void canvasModeChanged() override {}
    void displayOptionsChanged(int) override {}

public slots:
    virtual void setTitleEditFocus() = 0;
    void handleZoomAnimationChanged(const QVariant& value);

protected:
    // Embeds the editing widget, the proxy refusing hover (the canvas hands
    // it hover as the scene would: see CanvasHover).
    void embed(QWidget* content);
    // While open, the editor watches the views of its scene: a repaint that
    // lies within its opaque widget is drawn from the editor alone (see
    // paintAlone), so typing does not repaint the map beneath it.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // The wheel scrolls and zooms the map under the editor.
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    // Focus leaving the open editor (by the keyboard or the program, not a
    // click, a window switch or a popup) takes its title once, as Return
    // would; a closed editor reports nothing.
    void focusOutEvent(QFocusEvent* event) override;
    // The editor holds one text: Tab leaves it, which takes the title, and
    // the view moves the focus on as usual.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

signals:
    void textChanged(const QString& text);
    void launchDoAction();
    void returnPressed(bool makeAnother);
    void ctrlReturnPressed();

private:
    class ViewWatcher;
    friend class ViewWatcher;
    class BlinkRepaint;
    friend class BlinkRepaint;

    void watchViews(bool watch);
    // Paints the region of the view's viewport from this editor alone, and
    // says whether it did. It does so only when the region lies within the
    // pixels the editor's opaque widget covers (allowing the view's margin
    // of a few pixels, whose old pixels stay), when nothing in the scene is
    // stacked above the editor there and when the editor is drawn plainly
    // (opaque, no effect, no rotation): then what lies beneath is hidden
    // and need not be painted.
    bool paintAlone(QGraphicsView* view, const QRegion& region);
    bool coveredFromAbove(const QRectF& sceneArea) const;
    // The answer of coveredFromAbove for the area, from the areas already
    // looked up where it follows from them (a part of an area found clear,
    // more than an area found covered), until the scene's selection (which
    // raises items on a map) changes, the view repaints anything else or
    // the editor closes.
    bool coveredFromAboveKept(const QRectF& sceneArea);
    // Whether a blink of the text cursor may be repainted by asking the
    // views for the cursor's area alone (see BlinkRepaint): the editor is
    // shown and painted plainly, with no cache or effect of its own.
    bool blinksAlone() const;
    // Asks every view of the scene to repaint the area of the text widget's
    // viewport given (its coordinates) that a blink changed.
    void repaintBlink(const QWidget* textViewport, const QRect& area);

    UIUtil::VariantAnimation* m_zoomAnimation = nullptr;
    std::unique_ptr<ViewWatcher> m_viewWatcher;
    std::unique_ptr<BlinkRepaint> m_blinkRepaint;
    QRectF m_clearArea;
    QRectF m_coveredArea;
    bool m_areaChecked = false;
    double m_zoomFactor = 1.0;
    bool m_destroying = false;
};

// Makes the title editor of an item; the editors of ideas and links plug
// themselves in here. None is made while no factory is set.
using CanvasTitleEditFactory = CanvasTitleEdit* (*)(CanvasItem* owner);
void setCanvasTitleEditFactory(CanvasTitleEditFactory factory);
CanvasTitleEditFactory canvasTitleEditFactory();

} // namespace Orbel::MMView

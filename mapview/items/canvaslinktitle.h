#pragma once

#include "mapview/canvas/canvasstate.h"
#include "mapview/items/selectionpulse.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsTextItem>
#include <QPoint>
#include <QPointer>
#include <QPolygonF>
#include <QUuid>

namespace Orbel::Document {
class LinkNode;
}

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;
class CanvasLinkNode;

// The title of one link on the canvas. It stands in the scene on its own
// (no parent item): its link item fills it, places it and shows or hides it.
// It follows the link's title, font, colours and selection, scales its font
// with the 3D view, and turns clicks into requests to the link item: open
// the title editor, show the selection menu.
//
// Titles are plain text: the link item hands them over escaped, so markup
// typed into a title is shown as typed and never loads anything.
class CanvasLinkTitle : public QGraphicsTextItem, public CanvasState, public SelectionPulse::Member
{
    Q_OBJECT

public:
    CanvasLinkTitle(Canvas* canvas, Document::LinkNode* link, int layer, const QPolygonF& centreLine);
    ~CanvasLinkTitle() override;

    Document::LinkNode* linkNode() const;
    CanvasLinkNode* linkItem() const;
    int layer() const { return m_layer; }
    int titleLocation() const { return m_titleLocation; }
    bool isGraduated() const { return m_graduated; }
    QColor titleFillColor() const { return m_titleFillColor; }
    QColor canvasBackgroundColor() const { return m_canvasBackgroundColor; }
    int titleFillColorAlgorithm() const { return m_titleFillColorAlgorithm; }
    int titleTextColorAlgorithm() const { return m_titleTextColorAlgorithm; }
    QFont baseFont() const { return m_baseFont; }
    const QPolygonF& centreLine() const { return m_centreLine; }
    // The fill drawn behind the text, by the fill colour algorithm.
    QBrush fillBrush() const;

    virtual void showTitleItem() { setVisible(true); }
    virtual void hideTitleItem() { setVisible(false); }
    virtual void storeTitleSize();
    virtual void setTitlePos(const QPoint& position) { setPos(position); }
    virtual void setTitleZValue(double z) { setZValue(z); }
    virtual void setTextFont(const QFont& font) { QGraphicsTextItem::setFont(font); }
    virtual void setTitleTextColor(const QColor& color) { setDefaultTextColor(color); }
    virtual void setTitleHtml(const QString& html) { setHtml(html); }
    virtual QPointF titlePos() const { return pos(); }

    void setLinkItem(CanvasLinkNode* item);
    void setEndItems(CanvasIdeaNode* fromItem, CanvasIdeaNode* toItem);
    void setCentreLine(const QPolygonF& line);
    // Keeps the font and applies it scaled by the view's depth at the title.
    void setTitleFont(const QFont& font);
    void updateColors();
    void setCanvasBackgroundColor(const QColor& color);
    void emitSelectedChanged(bool selected);

    // The centred, escaped form of a plain title that the item shows.
    static QString titleHtml(const QString& title);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- Written along the link (canvaslinktitle_along.cpp) ---------------
    // Lays the title's glyphs on the centre line, shortened with dots where
    // the link is too short; a link with no room keeps the last layout.
    void layoutTitle();
    // The text laid out, and per character its centre (scene coordinates),
    // its turn in degrees and its font; the band behind the glyphs.
    const QString& displayText() const { return m_displayText; }
    const QPolygonF& glyphPositions() const { return m_glyphPositions; }
    const QList<double>& glyphAngles() const { return m_glyphAngles; }
    const QList<QFont>& glyphFonts() const { return m_glyphFonts; }
    const QPolygonF& titleBand() const { return m_titleBand; }
    // The pulse's value while it runs, else 1.
    double selectionPulseValue() const;

    // CanvasState.
    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override {}
    void displayOptionsChanged(int) override {}

signals:
    void showLinkTitleEdit();
    void selectedChanged(const QUuid& id, bool selected);
    void showSelectionContextMenu(const QPoint& screenPos);

public slots:
    void handleLinkTitleChanged(const QUuid& id, const QString& title);
    void handleLinkFontChanged(const QUuid& id, const QFont& font);
    void handleLinkTextColorChanged(const QUuid& id, const QColor& color);
    void handleLinkFillColorChanged(const QUuid& id, const QColor& color);
    void handleLinkTitleLocationChanged(const QUuid& id, int layer, int location);
    void handleIsSelectedChanged(const QUuid& id, bool selected);
    void handleIsLockedChanged(const QUuid&, bool) {}
    void handleTitleFillColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void handleTitleTextColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void handleLineWidthStyleChanged(const QUuid& id, int layer, int style);
    void handleLineWidthChanged(const QUuid& id, int width);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // The view's depth factor at the title; 1 without a view state.
    double depthFactor() const;
    double depthFactorAt(const QPointF& scenePoint) const;
    // Starts the selection pulse unless it runs.
    void pulse();
    bool pulseGoesOn() const override;
    void pulseStepped() override;
    void paintAlong(QPainter* painter) const;
    QFont perspectiveFont(double depth) const;
    // Whether the title is drawn at all: live link on this layer, not
    // collapsed, its location not hidden, not a tree link of a chain.
    bool drawn() const;
    bool isTreeLinkOfChain() const;

    QPointer<Document::LinkNode> m_linkNode;
    QPointer<CanvasLinkNode> m_linkItem;
    QColor m_canvasBackgroundColor;
    QColor m_titleFillColor;
    int m_titleFillColorAlgorithm = 0;
    int m_titleTextColorAlgorithm = 0;
    int m_layer = 0;
    bool m_graduated = false;
    QPolygonF m_centreLine;
    QFont m_baseFont;
    QPointer<CanvasIdeaNode> m_toItem;
    QPointer<CanvasIdeaNode> m_fromItem;
    int m_titleLocation = 0;
    QString m_displayText;
    QPolygonF m_titleBand;
    QPolygonF m_glyphPositions;
    QList<double> m_glyphAngles;
    QList<QFont> m_glyphFonts;
    // What the text was last fitted with (storeTitleSize): its font and the
    // width the fit gave; stale once the text changes.
    QFont m_fittedFont;
    double m_fittedWidth = -1.0;
    bool m_fitStale = true;
    bool m_selectionAnimationEnabled = true;
};

} // namespace Orbel::MMView

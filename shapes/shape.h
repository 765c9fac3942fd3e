#pragma once

#include "core/util/iditem.h"
#include "shapes/connections.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QColor;
class QDomNode;
class QFont;
class QPainter;
class QTransform;

namespace Orbel::ShapeLib {

class ShapeActor;
class ShapeDrawData;

// Abstract base of every idea shape. One shape object serves every idea that
// uses it: the shape holds what those ideas share (names, default title
// location, connection points, its class's content) and everything per idea
// arrives with each call in a ShapeDrawData.
//
// A shape describes itself in a unit space centred on the origin: outlines
// and connection points lie within -0.5..0.5 on both axes (y downwards), and
// draw() works in a box of 256 by 256 units centred on the origin. The
// drawing data's transform maps the shape into the idea item's coordinates.
class Shape : public QObject, public Util::IDItem
{
    Q_OBJECT

public:
    // A null id is replaced by a new one.
    explicit Shape(const QUuid& id = QUuid());
    ~Shape() override;

    // Class name without namespace, exactly as the class is called.
    virtual QString className() const = 0;
    virtual void accept(ShapeActor* actor) = 0;
    // The attributes shared by all shapes: "id", "name", "longname",
    // "dispname", "connections".
    virtual void readAttributes(const QDomNode& element);
    virtual int titleLocation() const;
    // Equal name, title location and connection points; subclasses also
    // require the other to be of their own class.
    virtual bool isEqual(const Shape* other) const;
    // A new shape of the same class with a new id; belongs to the caller.
    virtual Shape* clone() const = 0;
    // Key and value pairs "type", "disp", "long", "txtl", "init", then the
    // class's own; the full string-list form is className() followed by these.
    virtual QStringList attributeList() const;
    virtual void setAttributeList(const QStringList& pairs);
    // Where the link segment from-to (item's parent coordinates, item at
    // itemPos) crosses the outline.
    virtual bool intersectLine(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                               double scale, const ShapeDrawData* data, QPointF* out) const;
    // The first segment of a line of points that crosses the outline at a
    // finite point, as intersectLine answers segment by segment (backward:
    // each segment taken from its later point to its earlier one); its
    // index, or -1. A walk of a class's own must answer as its
    // intersectLine does: a subclass that overrides intersectLine
    // overrides this too.
    virtual qsizetype intersectLineAlong(const QPolygonF& line, bool backward, const QPointF& itemPos,
                                         double scale, const ShapeDrawData* data, QPointF* out) const;
    virtual QPolygonF outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const;
    // 0: proportions may change; 1: the shape keeps its proportions.
    virtual int aspectRatioMode() const;
    virtual bool titleFits(double scale, const ShapeDrawData* data) const;
    virtual bool isBelowMinimumSize(double scale, const ShapeDrawData* data) const;
    // Sizes the item for the title at a scale; false when the title does not
    // fit or the transform maps the shape to an invalid size (outputs then
    // untouched). Null outputs are allowed.
    virtual bool layoutTitle(double scale, const ShapeDrawData* data, QSizeF* itemSize,
                             QPointF* shapeOffset, QSizeF* shapeSize) const;
    // Runs layoutTitle and stores item size, shape offset and shape size in data.
    virtual void applyTitleLayout(double scale, ShapeDrawData* data) const;
    // For shapes whose own content carries colours.
    virtual void updateColors(ShapeDrawData* data) const;
    virtual void normalizePoints();
    virtual bool isValid() const;
    // Rescales data's transform so that the title fits, for the fit options
    // "adjustshape" and "adjustsingleline". False, with the transform as it
    // was, when no scale within reach makes the title fit.
    virtual bool fitTitle(ShapeDrawData* data) const;
    // The shape drawn alone into a transparent image of data's item size.
    virtual QImage renderImage(const ShapeDrawData* data) const;
    virtual QImage iconImage(int size) const;
    virtual QImage previewImage() const;
    virtual double boundingRadius(const ShapeDrawData* data) const;
    virtual QRectF boundingRect(const ShapeDrawData* data) const;
    virtual void limitImageSize(bool enabled, int maxSide, bool makeTransparent);
    virtual void makeBackgroundTransparent();
    virtual QSize minimumSize() const;
    virtual bool isSelectable() const;
    // The outline in unit space as a smooth convex closed path.
    virtual QPainterPath unitOutlinePath() const;
    // Draws through draw() in the 256-unit box, with data's transform scaled
    // to map that box onto the item.
    virtual void paint(QPainter* painter, const ShapeDrawData* data, const double& scale,
                       bool selected, bool iconMode, bool antialias, bool fullOpacity,
                       double shadowScale, bool extraFlag) const;
    // Width divided by height of the shape's natural proportions; data may be null.
    virtual double aspectRatio(const ShapeDrawData* data) const;
    virtual bool hidesSelectionFrame() const;
    // The region the title is laid out in, for a rectangle in shape space.
    virtual QPainterPath titleAreaPath(const QRectF& rect) const;
    // The class's own drawing. shadowScale differs from 1.0 when the canvas
    // is tilted: a ground shadow squashed by that factor is drawn first.
    virtual void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                      const double& scale, bool selected, bool iconMode, bool antialias,
                      bool fullOpacity, double shadowScale, bool extraFlag) const = 0;
    virtual QPainterPath unitBoundingPath() const;
    virtual QString name() const;
    // Stored lower-cased.
    virtual void setName(const QString& name);
    virtual QString displayName() const;
    virtual QString longName() const;
    // Stored without a range test.
    virtual void setTitleLocation(int location);

    // Copies title location, connections, the three names and the
    // initialized flag; not the id.
    void copyFrom(const Shape& other);
    const Connections& connections() const { return m_connections; }
    void setConnections(const Connections& points);
    // Whether the shape's own content is present.
    bool initialized() const { return m_initialized; }

    // Lays the title out line by line inside the title area of rect, centred
    // on the area's centroid, shortening it with an ellipsis when it does not
    // fit; draws it when a painter is given. True when all of the text was
    // placed without shortening.
    bool layoutTitleText(const QString& text, const QRectF& rect, const ShapeDrawData* data,
                         int flags, const QFont& font, QPainter* painter,
                         QRectF* boundingRect) const;
    // Where a link meets the idea: the outline when the title sits on top or
    // is invisible, the item's rectangle when it sits above or underneath,
    // nowhere when it sits left or right.
    bool linkAttachPoint(const QPointF& from, const QPointF& to, const QPointF& itemPos,
                         double scale, const ShapeDrawData* data, QPointF* out) const;
    // The first segment of line that linkAttachPoint finds a finite point
    // on, walked as intersectLineAlong walks; its index, or -1.
    qsizetype linkAttachPointAlong(const QPolygonF& line, bool backward, const QPointF& itemPos, double scale,
                                   const ShapeDrawData* data, QPointF* out) const;
    // Draws the shape at a size without a client.
    void drawAt(QPainter* painter, const QPointF& offset, const QSizeF& size, const QColor& fill,
                const QImage& image, bool selected, bool iconMode, bool antialias,
                bool fullOpacity, double shadowScale) const;

    // The rectangle centred on centre whose half sides are the sides cut to
    // whole numbers and halved by integer division.
    static QRectF centredRect(const QPointF& centre, const QSizeF& size);
    // Re-sets the painter's brush with data's inverse transform as brush
    // transform, so the caller's gradient or pattern is not distorted.
    static void applyBrushTransform(QPainter* painter, const ShapeDrawData* data);
    // Squashes y by s about the line y = size.height / 2.
    static QTransform shadowTransform(const QSizeF& size, double shadowScale);

signals:
    void changed();

protected:
    // Stored lower-cased.
    void setLongName(const QString& name);
    void setDisplayName(const QString& name);
    void setInitialized(bool initialized);

private:
    int m_titleLocation = 0;
    Connections m_connections;
    QString m_name;
    QString m_longName;
    QString m_displayName;
    bool m_initialized = true;
};

} // namespace Orbel::ShapeLib

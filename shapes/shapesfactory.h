#pragma once

#include "core/util/singleton.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Orbel::ShapeLib {

class Shape;
class ShapePicture;
class ShapePolygon;

// The registry of every shape the program offers: the built-in geometric
// shapes, a star, the shapes drawn from the SVG files under ":/shapes" (one
// folder per palette category) and a few shapes taken from the icon set. It
// finds them by name, id or attribute list, groups them into categories and
// makes new shapes.
//
// Ownership: the registered shapes live until the program ends; the factory
// holds them through guarded pointers and never deletes them. Everything a
// create or load operation returns belongs to the caller.
class ShapesFactory : public Util::Singleton
{
public:
    using CategoryEntry = QPair<QString, QPointer<Shape>>;

    // Builds the factory once (start-up, after the icon database, whose
    // icons it takes a few shapes from); later calls return it.
    static ShapesFactory* create();
    static ShapesFactory* Instance();
    static bool hasInstance();

    ~ShapesFactory() override;

    // The registered shape of that name (compared lower-cased); null when
    // there is none or it has been deleted. Not for the caller to delete.
    Shape* findShape(const QString& name) const;
    Shape* findShapeById(const QUuid& id) const;
    // The first registered shape whose attribute list equals the list; the
    // list may also start with the shape's class name (its string-list form).
    Shape* findShapeByAttributes(const QStringList& attributes) const;
    // The registered circle, the shape of ideas that name none. Owned by the
    // factory: never delete it; see createDefaultShape for a copy.
    Shape* defaultShape() const;
    QList<Shape*> selectableShapes() const;
    // Categories in key order, each in the order its entries were added; a
    // deleted shape gives a null entry.
    QList<Shape*> categorizedShapes() const;
    void addToCategory(const QString& category, const QString& name, Shape* shape);

    // A title location forced onto every registered shape; -1 forces none
    // (and restores nothing).
    void setDefaultTitleLocation(int location);
    int defaultTitleLocation() const { return m_defaultTitleLocation; }
    void applyDefaultTitleLocation();

    // The create and load operations below return shapes the caller owns.

    // A clone of the shape registered under the name, else of the last
    // registered shape whose class name matches it (both lower-cased).
    Shape* createShape(const QString& name) const;
    // A clone of the registered circle, owned by the caller (unlike defaultShape).
    Shape* createDefaultShape() const;
    // From the string-list form: class name, then the attribute pairs.
    Shape* createShapeFromStringList(const QStringList& list) const;
    // The class name followed by the attribute list; empty for no shape.
    static QStringList shapeToStringList(const Shape* shape);
    static ShapePicture* createPictureShape(const QByteArray& svg, const QString& name);
    // By suffix: "svg", "svgx" or "shape" in any letter case.
    static Shape* loadShapeFile(const QString& path);
    static ShapePicture* loadSvgFile(const QString& path);
    static ShapePicture* loadSvgxFile(const QString& path);
    // A shape file: XML with a "name", "point" elements (connection points)
    // and an "svg:polygon" outline, all in unit coordinates and used as they
    // are. Read from data when given, else from the file.
    static ShapePolygon* readShapeXml(const QString& path, const QByteArray* data);

private:
    ShapesFactory();

    void registerShape(const QString& key, Shape* shape);
    void loadResourceShapes();
    void loadIconShapes();

    QMap<QString, QPointer<Shape>> m_shapes;
    int m_defaultTitleLocation = -1;
    QMap<QString, QList<CategoryEntry>> m_categories;
};

// Registers the compiled-in pictures under ":/shapes" (the folders arrows,
// callouts, geometric and stars). Static initialisation already does this;
// start-up calls it again, which counts once.
void registerShapeResources();

// Lookups in the factory's registry (ShapesFactory::Instance()); the shapes
// belong to the factory.
Shape* shapeByName(const QString& name);
Shape* shapeById(const QUuid& id);
// Accepts the attribute list with or without the leading class name.
Shape* shapeByAttributeList(const QStringList& attributes);
QList<Shape*> selectableShapes();

} // namespace Orbel::ShapeLib

/*
 * Keeps one registered shape per key and hands out copies by name, by class or from a stored
 * string list. The constructor fills the registry in order: built-in classes, the star, pictures
 * from the compiled-in artwork, then icon shapes. Lookups return the registered shape itself,
 * which stays the factory's, while the create functions return clones or new shapes that belong to
 * the caller. Keys are lower case, because findShape and createShape lower the name they are
 * given. Categories point at the registered shapes. Separate loaders turn SVG, SVGX and SHAPE
 * files into shapes.
 */
#include "shapes/shapesfactory.h"

#include "core/util/pathutils.h"
#include "core/util/textcsv.h"
#include "media/icons/svgicondatabase.h"
#include "media/images/svgx.h"
#include "shapes/shape.h"
#include "shapes/shapebox.h"
#include "shapes/shapebubble.h"
#include "shapes/shapecircle.h"
#include "shapes/shapecube.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapeellipsoid.h"
#include "shapes/shapeimage.h"
#include "shapes/shapeimagedummy.h"
#include "shapes/shapeoverlaidpolygonsurfaces.h"
#include "shapes/shapepicture.h"
#include "shapes/shapepolygon.h"
#include "shapes/shapepolysurface.h"
#include "shapes/shaperectangle.h"
#include "shapes/shaperoundedbox.h"
#include "shapes/shaperoundedcube.h"
#include "shapes/shaperoundedrect.h"
#include "shapes/shaperoundedsquare.h"
#include "shapes/shaperoundedsquaregradient.h"
#include "shapes/shapesquare.h"

#include <QDirIterator>
#include <QSet>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointF>
#include <QtDebug>

#include <functional>

// The shape pictures are part of the program's artwork bundle; the macro
// must be used outside any namespace.
static void initArtworkResources()
{
    Q_INIT_RESOURCE(orbel_artwork);
}

namespace Orbel::ShapeLib {

namespace {

Util::SingletonInstance<ShapesFactory> instance("ShapesFactory");

constexpr int kMaxSvgLines = 100000;

// The icon set's file for an icon; empty before the icon database exists
// (start-up creates it before the factory) or for an unknown icon.
QString iconBaseLayerFile(const QString& iconName)
{
    return IconDB::SVGIconDatabase::baseLayerFile(iconName);
}

QString readSvgText(const QString& path)
{
    return Util::readTextFileLines(path, kMaxSvgLines).join(QLatin1Char('\n'));
}

// The text of a compiled-in picture, read once: the factory reads its
// pictures every time it is made.
QString resourceSvgText(const QString& path)
{
    static QMutex lock;
    static QHash<QString, QString> texts;
    // Held across the read as well, so two threads asking for the same picture do not both read
    // it. An empty result is stored too and is not read again.
    const QMutexLocker locker(&lock);
    const auto found = texts.constFind(path);
    if (found != texts.constEnd())
        return *found;
    const QString text = readSvgText(path);
    texts.insert(path, text);
    return text;
}

// A shape of each concrete class, for string lists whose class has no
// registered shape to clone.
Shape* newShapeOfClass(const QString& className)
{
    static const QMap<QString, std::function<Shape*()>> makers = {
        {QStringLiteral("ShapeImage"), [] { return new ShapeImage(); }},
        {QStringLiteral("ShapeImageDummy"), [] { return new ShapeImageDummy(); }},
        {QStringLiteral("ShapePolygon"), [] { return new ShapePolygon(); }},
        {QStringLiteral("ShapeOverlaidPolygonSurfaces"),
         [] { return new ShapeOverlaidPolygonSurfaces(); }},
        {QStringLiteral("ShapePicture"), [] { return new ShapePicture(); }},
        // Classes the registry holds no shape of: without these their string
        // lists, as documents and undo keep them, could not be read back.
        {QStringLiteral("ShapePolySurface"), [] { return new ShapePolySurface(); }},
        {QStringLiteral("ShapeCube"), [] { return new ShapeCube(); }},
        {QStringLiteral("ShapeBox"), [] { return new ShapeBox(); }},
        {QStringLiteral("ShapeRoundedCube"), [] { return new ShapeRoundedCube(); }},
        {QStringLiteral("ShapeRoundedBox"), [] { return new ShapeRoundedBox(); }},
        // Registered classes too, in case their registered shape is gone.
        {QStringLiteral("ShapeBubble"), [] { return new ShapeBubble(); }},
        {QStringLiteral("ShapeEllipsoid"), [] { return new ShapeEllipsoid(); }},
        {QStringLiteral("ShapeCircle"), [] { return new ShapeCircle(); }},
        {QStringLiteral("ShapeEllipse"), [] { return new ShapeEllipse(); }},
        {QStringLiteral("ShapeRectangle"), [] { return new ShapeRectangle(); }},
        {QStringLiteral("ShapeSquare"), [] { return new ShapeSquare(); }},
        {QStringLiteral("ShapeRoundedRectangle"), [] { return new ShapeRoundedRect(); }},
        {QStringLiteral("ShapeRoundedSquare"), [] { return new ShapeRoundedSquare(); }},
        {QStringLiteral("ShapeRoundedSquareGradient"),
         [] { return new ShapeRoundedSquareGradient(); }},
    };
    // The lookup is exact and case matters: the keys are className() texts, not registry keys. A
    // class missing from both this table and the registry cannot be restored from its string list.
    const auto it = makers.constFind(className);
    return it == makers.constEnd() ? nullptr : (*it)();
}

// "x,y" pairs separated by single blanks; empty parts and parts that are not
// exactly two items are skipped.
UIUtil::Vec2DList shapeFilePoints(const QString& text)
{
    // For example "0,-0.5  0.5,0.5 1,2,3" gives two points: the double blank yields an empty part
    // and the last part has three items. A number that cannot be read counts as 0.
    UIUtil::Vec2DList points;
    const QStringList parts = text.split(QLatin1Char(' '));
    for (const QString& part : parts) {
        const QStringList items = part.split(QLatin1Char(','));
        if (items.size() == 2)
            points.append(UIUtil::Vec2D(items.at(0).toDouble(), items.at(1).toDouble()));
    }
    return points;
}

} // namespace

ShapesFactory* ShapesFactory::create()
{
    // A second call hands back the existing factory instead of building another registry.
    return hasInstance() ? Instance() : new ShapesFactory();
}

ShapesFactory* ShapesFactory::Instance()
{
    return instance.get(&create);
}

bool ShapesFactory::hasInstance()
{
    return instance.exists();
}

// The base records the factory before the shapes are made, so that a shape
// reaching the factory from its own constructor finds this one.
ShapesFactory::ShapesFactory()
    : Singleton(instance)
{
    registerShape(QStringLiteral("bubble"), new ShapeBubble());
    registerShape(QStringLiteral("ellipsoid"), new ShapeEllipsoid());
    registerShape(QStringLiteral("circle"), new ShapeCircle());
    registerShape(QStringLiteral("ellipse"), new ShapeEllipse());
    registerShape(QStringLiteral("image"), new ShapeImage());
    registerShape(QStringLiteral("rectangle"), new ShapeRectangle());
    registerShape(QStringLiteral("square"), new ShapeSquare());

    auto* placeholder = new ShapeImageDummy();
    const QString placeholderFile = iconBaseLayerFile(QStringLiteral("image"));
    // Without a file the placeholder gets an empty picture text; it is registered either way.
    placeholder->setSvg(placeholderFile.isEmpty() ? QString() : readSvgText(placeholderFile),
                        false);
    // Replaces the ShapeImage registered under the same key above, which registerShape then frees.
    registerShape(QStringLiteral("image"), placeholder);

    registerShape(QStringLiteral("roundedrectangle"), new ShapeRoundedRect());
    registerShape(QStringLiteral("roundedsquare"), new ShapeRoundedSquare());
    registerShape(QStringLiteral("roundedsquaregradient"), new ShapeRoundedSquareGradient());

    const QString geometric = QStringLiteral("geometric");
    // Runs after the registrations above, because value() would give a null pointer for a key not
    // yet present. The category entries share the registered shapes and are not copies.
    for (const char* key : {"bubble", "ellipsoid", "circle", "ellipse", "rectangle", "square",
                            "roundedrectangle", "roundedsquare", "roundedsquaregradient"}) {
        const QString name = QString::fromLatin1(key);
        addToCategory(geometric, name, m_shapes.value(name));
    }

    auto* star = new ShapePolygon();
    UIUtil::Vec2DList starPoints;
    // The bottom tip is listed twice.
    static const QPointF starCorners[] = {{0, -0.5},  {0.12, -0.12}, {0.5, 0},  {0.12, 0.12},
                                          {0, 0.5},   {0, 0.5},      {-0.12, 0.12}, {-0.5, 0},
                                          {-0.12, -0.12}, {0, -0.5}};
    // Unit coordinates with y downwards: (0, -0.5) is the top tip, the corners at 0.12 lie between
    // the tips, and the last point repeats the first.
    for (const QPointF& corner : starCorners)
        starPoints.append(UIUtil::Vec2D(corner.x(), corner.y()));
    star->setPoints(starPoints);
    star->setName(QStringLiteral("star"));
    registerShape(QStringLiteral("star"), star);
    addToCategory(QStringLiteral("stars"), QStringLiteral("star"), star);

    // Has to precede the walk over the resource folder, which may find nothing until the artwork
    // is registered.
    registerShapeResources();
    loadResourceShapes();
    loadIconShapes();
    // Comes last so that it reaches every registered shape; a default other than -1 also overrides
    // the location set by loadIconShapes.
    applyDefaultTitleLocation();
}

// The factory owns every shape it made; a shape may stand under several keys
// and categories, so each is freed once.
ShapesFactory::~ShapesFactory()
{
    QSet<Shape*> owned;
    for (const QPointer<Shape>& shape : std::as_const(m_shapes)) {
        if (shape)
            owned.insert(shape.data());
    }
    for (const QList<CategoryEntry>& entries : std::as_const(m_categories)) {
        for (const CategoryEntry& entry : entries) {
            if (entry.second)
                owned.insert(entry.second.data());
        }
    }
    // Emptied before the deletion, so a lookup made while shapes are being destroyed finds none of
    // them.
    m_shapes.clear();
    m_categories.clear();
    qDeleteAll(owned);
}

void ShapesFactory::registerShape(const QString& key, Shape* shape)
{
    // Only the constructor registers, so a shape replaced under its key is
    // referenced nowhere else and would otherwise never be freed.
    const QPointer<Shape> previous = m_shapes.value(key);
    m_shapes.insert(key, QPointer<Shape>(shape));
    // The comparison protects a shape registered again under its own key. Category entries for a
    // deleted shape turn null through their QPointer.
    if (previous && previous != shape)
        delete previous.data();
}

void ShapesFactory::loadResourceShapes()
{
    const QString root = QStringLiteral(":/shapes");
    QDirIterator it(root, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString folder = info.path();
        // Subfolders come up in the walk too; without an SVG suffix they drop out here like other
        // files.
        if (Util::fileSuffix(info.fileName()).toUpper() != QLatin1String("SVG"))
            continue;
        // A file ":/shapes/arrows/Left.svg" would go into the category "arrows" under the key
        // "left" with the name "Left". baseName() ends at the first dot, so "a.b.svg" has the key
        // "a".
        const QString category = QString(folder).remove(root + QLatin1Char('/'));
        const QString key = info.baseName().toLower();
        Shape* shape = createPictureShape(resourceSvgText(info.filePath()).toUtf8(), info.baseName());
        registerShape(key, shape);
        addToCategory(category, key, shape);
    }
}

void ShapesFactory::loadIconShapes()
{
    // These names serve as registry keys unchanged, so they must be lower case. Icons without a
    // file are skipped, and the shapes join no category.
    for (const char* icon : {"toc", "bibref", "bib", "listofimagerefs", "table",
                             "listoftablerefs", "hyperlink"}) {
        const QString name = QString::fromLatin1(icon);
        const QString path = iconBaseLayerFile(name);
        if (path.isEmpty())
            continue;
        Shape* shape = loadShapeFile(path);
        if (!shape)
            continue;
        shape->setTitleLocation(1);
        registerShape(name, shape);
    }
}

Shape* ShapesFactory::findShape(const QString& name) const
{
    // Gives the registered shape itself, or null for an unknown name; createShape gives a copy
    // that may be changed freely.
    return m_shapes.value(name.toLower()).data();
}

Shape* ShapesFactory::findShapeById(const QUuid& id) const
{
    for (const QPointer<Shape>& shape : m_shapes) {
        if (shape && shape->id() == id)
            return shape.data();
    }
    return nullptr;
}

Shape* ShapesFactory::findShapeByAttributes(const QStringList& attributes) const
{
    for (const QPointer<Shape>& shape : m_shapes) {
        if (!shape)
            continue;
        const QStringList own = shape->attributeList();
        if (own == attributes)
            return shape.data();
        // Also accepts the form shapeToStringList writes, with the class name in front. The size
        // test comes first and guarantees that first() has an element to return.
        if (attributes.size() == own.size() + 1 && attributes.first() == shape->className()
            && attributes.mid(1) == own)
            return shape.data();
    }
    return nullptr;
}

Shape* ShapesFactory::defaultShape() const
{
    return findShape(QStringLiteral("circle"));
}

QList<Shape*> ShapesFactory::selectableShapes() const
{
    QList<Shape*> list;
    for (const QPointer<Shape>& shape : m_shapes) {
        if (shape && shape->isSelectable())
            list.append(shape.data());
    }
    return list;
}

QList<Shape*> ShapesFactory::categorizedShapes() const
{
    QList<Shape*> list;
    for (const QList<CategoryEntry>& entries : m_categories) {
        // A shape standing in several categories appears once per entry, and an entry whose shape
        // is gone gives a null pointer.
        for (const CategoryEntry& entry : entries)
            list.append(entry.second.data());
    }
    return list;
}

void ShapesFactory::addToCategory(const QString& category, const QString& name, Shape* shape)
{
    // Opens the category on first use; a name added twice is listed twice.
    m_categories[category].append(CategoryEntry(name, QPointer<Shape>(shape)));
}

void ShapesFactory::setDefaultTitleLocation(int location)
{
    // Reaches the registered shapes only: clones handed out before keep their location. Storing -1
    // changes nothing on the shapes, which keep the last one applied.
    m_defaultTitleLocation = location;
    applyDefaultTitleLocation();
}

void ShapesFactory::applyDefaultTitleLocation()
{
    if (m_defaultTitleLocation == -1)
        return;
    for (const QPointer<Shape>& shape : std::as_const(m_shapes)) {
        if (shape)
            shape->setTitleLocation(m_defaultTitleLocation);
    }
}

Shape* ShapesFactory::createShape(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    const QString key = name.toLower();
    if (Shape* shape = m_shapes.value(key).data())
        return shape->clone();
    // A registry key goes before a class name. Several registered shapes can share a class, as
    // pictures do; the loop runs on to the end, so the last one met is cloned.
    Shape* match = nullptr;
    for (const QPointer<Shape>& shape : m_shapes) {
        if (shape && shape->className().toLower() == key)
            match = shape.data();
    }
    return match ? match->clone() : nullptr;
}

Shape* ShapesFactory::createDefaultShape() const
{
    return createShape(QStringLiteral("circle"));
}

Shape* ShapesFactory::createShapeFromStringList(const QStringList& list) const
{
    if (list.isEmpty())
        return nullptr;
    const QString& className = list.first();
    Shape* shape = nullptr;
    // The first registered shape of the class serves as the start, and the attributes from the
    // list are then applied to its clone, not to the registered shape.
    for (const QPointer<Shape>& registered : m_shapes) {
        if (registered && registered->className() == className) {
            shape = registered->clone();
            break;
        }
    }
    if (!shape)
        shape = newShapeOfClass(className);
    if (!shape)
        return nullptr;
    // Drops the class name, leaving the key and value pairs in the form attributeList() gives.
    shape->setAttributeList(list.mid(1));
    return shape;
}

// Counterpart of createShapeFromStringList; null gives an empty list, which that function turns
// back into null.
QStringList ShapesFactory::shapeToStringList(const Shape* shape)
{
    if (!shape)
        return QStringList();
    return QStringList(shape->className()) + shape->attributeList();
}

ShapePicture* ShapesFactory::createPictureShape(const QByteArray& svg, const QString& name)
{
    auto* shape = new ShapePicture();
    shape->setSvg(QString::fromUtf8(svg), true);
    shape->setName(name);
    // The names a user sees follow the given name, not the class's default.
    shape->setAttributeList({QStringLiteral("long"), name, QStringLiteral("disp"), name});
    return shape;
}

Shape* ShapesFactory::loadShapeFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    // Upper case makes the tests ignore the case of the suffix, so "a.Svg" loads as SVG; a suffix
    // not tested below gives null.
    const QString suffix = info.suffix().toUpper();
    if (suffix == QLatin1String("SVG"))
        return loadSvgFile(path);
    if (suffix == QLatin1String("SVGX"))
        return loadSvgxFile(path);
    if (suffix == QLatin1String("SHAPE"))
        return readShapeXml(path, nullptr);
    return nullptr;
}

ShapePicture* ShapesFactory::loadSvgFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    // Read from the file itself, not through the cache of resourceSvgText, so an edited file is
    // picked up on the next load.
    ShapePicture* shape = createPictureShape(readSvgText(path).toUtf8(), info.baseName());
    return shape;
}

ShapePicture* ShapesFactory::loadSvgxFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    return createPictureShape(UIUtil::readSvgxFile(path), info.baseName());
}

ShapePolygon* ShapesFactory::readShapeXml(const QString& path, const QByteArray* data)
{
    QByteArray bytes;
    // With data given, path plays no part. The raw bytes go to the parser, which can then heed the
    // encoding the XML declares.
    if (data) {
        bytes = *data;
    } else {
        QFile file(path);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return nullptr;
        bytes = file.readAll();
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, &message, &line, &column)) {
        const QString text = message + QStringLiteral(", line ") + QString::number(line)
            + QStringLiteral(", column ") + QString::number(column);
        // Passed as an argument to "%s", because a percent sign in the parser's message would
        // otherwise be taken as a format.
        qWarning("%s", text.toLocal8Bit().constData());
        return nullptr;
    }

    // Namespaces are not processed, so the tag is matched as written, prefix included; only the
    // first polygon is used.
    const QDomNodeList polygons = document.elementsByTagName(QStringLiteral("svg:polygon"));
    if (polygons.isEmpty() || !polygons.at(0).isElement())
        return nullptr;
    const UIUtil::Vec2DList outline =
        shapeFilePoints(polygons.at(0).toElement().attribute(QStringLiteral("points")));

    const QDomNodeList names = document.elementsByTagName(QStringLiteral("name"));
    // A missing name is accepted and leaves the shape with an empty one.
    const QString name = names.isEmpty() ? QString() : names.at(0).toElement().text();

    Connections connections;
    const QDomNodeList points = document.elementsByTagName(QStringLiteral("point"));
    for (int i = 0; i < points.count(); ++i) {
        // A missing or unreadable coordinate counts as 0.
        const QDomElement point = points.at(i).toElement();
        connections.append(UIUtil::Vec2D(point.attribute(QStringLiteral("x")).toDouble(),
                                         point.attribute(QStringLiteral("y")).toDouble()));
    }

    // Made only once all the tests have passed, so the early returns above have nothing to free.
    auto* shape = new ShapePolygon();
    shape->setName(name);
    shape->setPoints(outline);
    shape->setConnections(connections);
    return shape;
}

void registerShapeResources()
{
    initArtworkResources();
}

Shape* shapeByName(const QString& name)
{
    // Builds the factory on first use. The result belongs to the factory and must not be deleted
    // by the caller.
    return ShapesFactory::Instance()->findShape(name);
}

Shape* shapeById(const QUuid& id)
{
    return ShapesFactory::Instance()->findShapeById(id);
}

Shape* shapeByAttributeList(const QStringList& attributes)
{
    return ShapesFactory::Instance()->findShapeByAttributes(attributes);
}

QList<Shape*> selectableShapes()
{
    return ShapesFactory::Instance()->selectableShapes();
}

} // namespace Orbel::ShapeLib

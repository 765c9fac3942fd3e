/*
 * Keeps marker pictures in a hash under lower-case keys and answers lookups by name, falling back
 * to the icon database and then to the general pixmap database. The constructor loads the fixed
 * file list through addMarker(), addPixmap() and setPixmap(), which ends in store(). One picture
 * may be owned under two keys, so whatever frees pictures has to compare pointers, not names.
 */
#include "media/icons/markerdatabaseimpl.h"

#include "media/icons/icondatabase.h"
#include "media/icons/picturefiles.h"
#include "media/icons/pixmapdatabaseimpl.h"

#include <QImage>
#include <QSet>
#include <QtDebug>

namespace Orbel::IconDB {

namespace {

const char* const markerFiles[] = {
    "Bug.png",     "Bulb_Off.png",    "Bulb_On.png",     "Checkmark_Green.png", "Error.png",
    "Favorite.png", "Flag_Green.png", "Flag_Red.png",    "Flag_Yellow.png",     "Heart.png",
    "Hyperlink.png", "Information.png", "Lightning.png", "No_Entry.png",        "Question.png",
    "Smiley_Face.png", "Unhappy_Face.png", "Warning.png", "Wrench.png",
};

Orbel::Util::SingletonInstance<MarkerDatabaseImpl> markerDatabaseImplInstance("MarkerDatabaseImpl");

} // namespace

MarkerDatabase* MarkerDatabaseImpl::create()
{
    return hasInstance() ? Instance() : new MarkerDatabaseImpl();
}

MarkerDatabase* MarkerDatabaseImpl::Instance()
{
    return markerDatabaseImplInstance.get(&create);
}

bool MarkerDatabaseImpl::hasInstance()
{
    return markerDatabaseImplInstance.exists();
}

MarkerDatabaseImpl::MarkerDatabaseImpl()
    : Singleton(markerDatabaseImplInstance)
{
    for (const char* file : markerFiles)
        addMarker(QString::fromLatin1(file));
}

MarkerDatabaseImpl::~MarkerDatabaseImpl()
{
    // One picture may stand under two names.
    const QList<QPixmap*> all = m_pixmaps.values();
    qDeleteAll(QSet<QPixmap*>(all.cbegin(), all.cend()));
}

void MarkerDatabaseImpl::addMarker(const QString& fileName)
{
    // "Flag_Red.png" becomes the name "Flag_Red", read from ":/Markers/Flag_Red.png" and stored
    // under "flag_red".
    QString name = fileName;
    name.remove(QLatin1String(".png"), Qt::CaseSensitive);
    addPixmap(name, QStringLiteral(":/Markers/%1").arg(fileName));
}

void MarkerDatabaseImpl::addPixmap(const QString& name, const QString& fileName)
{
    // A file that can't be read still leaves a null picture under its name: contains() then says
    // true, and pixmap(name) returns that null picture without trying the other databases.
    auto* pixmap = new QPixmap(readPixmapFile(fileName));
    if (pixmap->isNull())
        qWarning("MarkerDatabaseImpl::addPixmap() failed to find pixmap \"%s\"", fileName.toLocal8Bit().constData());
    setPixmap(name, pixmap);
}

void MarkerDatabaseImpl::store(const QString& key, QPixmap* pixmap)
{
    // The old pointer has to be read before the insert overwrites it, and the search for its other
    // name has to follow the insert, or this key itself would keep it alive.
    QPixmap* previous = m_pixmaps.value(key);
    m_pixmaps.insert(key, pixmap);
    // A replaced picture may still stand under its other name.
    if (previous && previous != pixmap && !m_pixmaps.values().contains(previous))
        delete previous;
}

void MarkerDatabaseImpl::setPixmap(const QString& name, QPixmap* pixmap)
{
    // A dotted name also answers to its first part: "Flag.Red" is stored under "flag.red" and
    // "flag". A later "Flag.Blue" takes over "flag", while the first picture lives on under
    // "flag.red".
    store(name.toLower(), pixmap);
    const QStringList parts = name.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() > 1)
        store(parts.first().toLower(), pixmap);
}

bool MarkerDatabaseImpl::contains(const QString& name)
{
    // Neither spaces nor the fallback databases are considered, so pixmap() may still find a
    // picture for a name that gets false here.
    return m_pixmaps.contains(name) || m_pixmaps.contains(name.toLower());
}

QPixmap MarkerDatabaseImpl::pixmap(const QString& name)
{
    const QString key = name.toLower();
    // "Book Mark" is looked up as "book mark" first and then as "bookmark"; underscores stay
    // significant.
    QString keyWithoutSpaces = key;
    keyWithoutSpaces.remove(QLatin1Char(' '));
    if (!m_pixmaps.contains(key) && !m_pixmaps.contains(keyWithoutSpaces)) {
        // The fallbacks get the name as the caller wrote it, since the lower-casing belongs to
        // this hash's keys.
        if (IconDatabase::hasInstance()) {
            const QPixmap raster = IconDatabase::Instance()->rasterPixmap(name);
            if (!raster.isNull())
                return raster;
        }
        PixmapDatabase* pictures = PixmapDatabaseImpl::Instance();
        if (pictures->contains(name))
            return pictures->pixmap(name);
        qWarning("MarkerDatabase Internal: Failed to find pixmap \"%s\".", name.toLocal8Bit().constData());
        return QPixmap();
    }
    const QPixmap* stored = m_pixmaps.value(key);
    if (!stored)
        stored = m_pixmaps.value(keyWithoutSpaces);
    if (!stored) {
        qWarning("MarkerDatabase Internal: Found entry but no pixmap for pixmap \"%s\".",
                 name.toLocal8Bit().constData());
        return QPixmap();
    }
    return *stored;
}

QPixmap MarkerDatabaseImpl::pixmap(const QString& name, const QSize& size)
{
    // Spaces are not removed at this step, so a spaced name goes to the icon database before
    // pixmap(name) at the end tries it without them.
    const QPixmap* stored = m_pixmaps.value(name);
    if (!stored)
        stored = m_pixmaps.value(name.toLower());
    if (stored) {
        if (stored->size() == size)
            return *stored;
        return stretchedPixmap(*stored, size);
    }
    if (IconDatabase::hasInstance()) {
        const QPixmap raster = IconDatabase::Instance()->rasterPixmap(name, size.width());
        if (!raster.isNull())
            return raster;
    }
    return stretchedPixmap(pixmap(name), size);
}

QPixmap MarkerDatabaseImpl::pixmap(const QString& name, int side)
{
    return pixmap(name, QSize(side, side));
}

} // namespace Orbel::IconDB

/*
 * Keeps raster pictures in a hash from name to owned pixmap, filled at construction from a fixed
 * table of resource files. A lookup tries the hash first, then the raster pictures of IconDatabase
 * if that database exists, and ends in a null pixmap. The sized lookups add stretching on top of
 * the same path.
 */
#include "media/icons/pixmapdatabaseimpl.h"

#include "media/icons/icondatabase.h"
#include "media/icons/picturefiles.h"

#include <QImage>
#include <QtDebug>

namespace Orbel::IconDB {

namespace {

struct PictureRow
{
    const char* name;
    const char* file;
};

const PictureRow pictureRows[] = {
    { "audiodoc", ":/Images/audiodoc.png" },
    { "autofillcolorlevel", ":/Images/autofill_colorlevel.png" },
    { "autofillcolorchapter", ":/Images/autofill_colorchapter.png" },
    { "blankdoc", ":/Images/blankdoc.png" },
    { "folder", ":/Images/folder.png" },
    { "highlighterpenred", ":/Images/highlighterpenred.png" },
    { "layoutchainalternating", ":/Images/layout_chainalternating.png" },
    { "layoutchainleft", ":/Images/layout_chainleft.png" },
    { "layoutchainright", ":/Images/layout_chainright.png" },
    { "layoutbottomtotop", ":/Images/layout_bottomup.png" },
    { "layouttopdown", ":/Images/layout_topdown.png" },
    { "layoutrighttoleft", ":/Images/layout_righttoleft.png" },
    { "layoutlefttoright", ":/Images/layout_lefttoright.png" },
    { "layoutsandwich", ":/Images/layout_sandwich.png" },
    { "layoutsideways", ":/Images/layout_sideways.png" },
    { "layoutstar", ":/Images/layout_star.png" },
    { "layoutcircle", ":/Images/layout_circle.png" },
    { "layoutcirclecc", ":/Images/layout_circle_cc.png" },
    { "layoutlistalternating", ":/Images/layout_listalternating.png" },
    { "layoutlistleft", ":/Images/layout_listleft.png" },
    { "layoutlistright", ":/Images/layout_listright.png" },
    { "moviedoc", ":/Images/moviedoc.png" },
    { "musicdoc", ":/Images/musicdoc.png" },
    { "obkdoc", ":/Images/obkdoc.png" },
    { "obqdoc", ":/Images/obqdoc.png" },
    { "textdoc", ":/Images/textdoc.png" },
    { "webdoc", ":/Images/webdoc.png" },
};

Orbel::Util::SingletonInstance<PixmapDatabaseImpl> pixmapDatabaseImplInstance("PixmapDatabaseImpl");

} // namespace

PixmapDatabase* PixmapDatabaseImpl::create()
{
    // The test comes first because Instance() hands this function to the holder as the maker;
    // calling Instance() unconditionally could make the two call each other.
    return hasInstance() ? Instance() : new PixmapDatabaseImpl();
}

PixmapDatabase* PixmapDatabaseImpl::Instance()
{
    return pixmapDatabaseImplInstance.get(&create);
}

bool PixmapDatabaseImpl::hasInstance()
{
    return pixmapDatabaseImplInstance.exists();
}

PixmapDatabaseImpl::PixmapDatabaseImpl()
    : Singleton(pixmapDatabaseImplInstance)
{
    for (const PictureRow& row : pictureRows)
        addPixmap(QString::fromLatin1(row.name), QString::fromLatin1(row.file));
}

PixmapDatabaseImpl::~PixmapDatabaseImpl()
{
    // The hash owns its pixmaps, so the same pointer must not be stored under two names, or it
    // would be deleted twice here.
    qDeleteAll(m_pixmaps);
}

void PixmapDatabaseImpl::addPixmap(const QString& name, const QString& fileName)
{
    // A file that cannot be read still gets an entry, holding a null pixmap. contains() then
    // answers true for the name, and lookups return that null pixmap without asking IconDatabase.
    auto* pixmap = new QPixmap(readPixmapFile(fileName));
    if (pixmap->isNull())
        qWarning("PixmapDatabaseImpl::addPixmap() failed to find pixmap \"%s\"", fileName.toLocal8Bit().constData());
    setPixmap(name, pixmap);
}

void PixmapDatabaseImpl::setPixmap(const QString& name, QPixmap* pixmap)
{
    QPixmap* previous = m_pixmaps.value(name);
    m_pixmaps.insert(name, pixmap);
    // Setting the same pointer again under its name must not delete it, since the hash still holds
    // it.
    if (previous != pixmap)
        delete previous;
}

bool PixmapDatabaseImpl::contains(const QString& name)
{
    return m_pixmaps.contains(name);
}

// Tries the exact name, then the name without spaces, so "text doc" finds "textdoc". Letter case
// must match.
QPixmap PixmapDatabaseImpl::pixmap(const QString& name)
{
    QString withoutSpaces = name;
    withoutSpaces.remove(QLatin1Char(' '));
    auto found = m_pixmaps.constFind(name);
    if (found == m_pixmaps.cend())
        found = m_pixmaps.constFind(withoutSpaces);
    if (found == m_pixmaps.cend()) {
        if (IconDatabase::hasInstance()) {
            const QPixmap raster = IconDatabase::Instance()->rasterPixmap(withoutSpaces);
            if (!raster.isNull())
                return raster;
        }
        qWarning("PixmapDatabase Internal: Failed to find pixmap %s.", withoutSpaces.toLocal8Bit().constData());
        return QPixmap();
    }
    const QPixmap* stored = found.value();
    // The entry can hold a null pointer if setPixmap() was given one; the name without spaces then
    // gets a second chance.
    if (!stored)
        stored = m_pixmaps.value(withoutSpaces);
    if (!stored) {
        qWarning("PixmapDatabase Internal: Found has entry but no map for pixmap %s.",
                 withoutSpaces.toLocal8Bit().constData());
        return QPixmap();
    }
    return stored->copy();
}

QPixmap PixmapDatabaseImpl::pixmap(const QString& name, const QSize& size)
{
    // Only the exact name is tried here. "text doc" misses, goes to IconDatabase, and reaches
    // "textdoc" only through pixmap(name) at the end, whose result is then stretched; a null
    // result stays null.
    if (const QPixmap* stored = m_pixmaps.value(name)) {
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

QPixmap PixmapDatabaseImpl::pixmap(const QString& name, int side)
{
    return pixmap(name, QSize(side, side));
}

} // namespace Orbel::IconDB

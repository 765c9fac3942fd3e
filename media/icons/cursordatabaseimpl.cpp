/*
 * Builds the cursors once from a fixed table and then answers lookups from a hash of owned
 * pointers. The constructor sends each row through setCursor(), so start-up and later replacements
 * share one ownership rule. A name may stand in the hash with a null cursor, which cursor()
 * reports apart from an unknown name.
 */
#include "media/icons/cursordatabaseimpl.h"

#include "media/icons/picturefiles.h"

#include <QBitmap>
#include <QtDebug>

namespace Orbel::IconDB {

namespace {

struct CursorRow
{
    const char* name;
    const char* file;
    int hotX;
    int hotY;
};

// The last two numbers are the hot spot, counted from the top left: the pencil's 3, 29 puts it
// near the left edge, 29 pixels down.
const CursorRow cursorRows[] = {
    { "pencil", ":/Cursors/Pencil.bmp", 3, 29 },
    { "eraser", ":/Cursors/Eraser.bmp", 10, 22 },
    { "linkstart", ":/Cursors/LinkStart.bmp", 2, 2 },
    { "linkend", ":/Cursors/LinkEnd.bmp", 30, 30 },
    { "rotateandtilt", ":/Cursors/RotateAndTilt.bmp", 15, 15 },
};

} // namespace

CursorDatabase* CursorDatabaseImpl::create()
{
    return hasInstance() ? Instance() : new CursorDatabaseImpl();
}

CursorDatabaseImpl::CursorDatabaseImpl()
{
    for (const CursorRow& row : cursorRows) {
        const QPixmap picture = readPixmapFile(QString::fromLatin1(row.file));
        // A missing bitmap leaves the name without cursor data; asking for it
        // then answers the arrow.
        QCursor* cursor = nullptr;
        if (!picture.isNull()) {
            const QBitmap bitmap = QBitmap::fromPixmap(picture);
            const QBitmap mask = picture.createHeuristicMask(true);
            cursor = new QCursor(bitmap, mask, row.hotX, row.hotY);
        }
        setCursor(QString::fromLatin1(row.name), cursor);
    }
}

CursorDatabaseImpl::~CursorDatabaseImpl()
{
    qDeleteAll(m_cursors);
}

void CursorDatabaseImpl::setCursor(const QString& name, QCursor* cursor)
{
    // An unknown name gives null here, which is harmless to delete. Storing the same pointer again
    // must not free it. The destructor deletes once per name, so a cursor may stand under one name
    // only.
    QCursor* previous = m_cursors.value(name);
    m_cursors.insert(name, cursor);
    if (previous != cursor)
        delete previous;
}

QCursor CursorDatabaseImpl::cursor(const QString& name)
{
    const auto found = m_cursors.constFind(name);
    if (found == m_cursors.cend()) {
        qWarning("CursorDatabase Internal: Failed to find cursor %s.", name.toLocal8Bit().constData());
        return QCursor();
    }
    if (!found.value()) {
        qWarning("CursorDatabase Internal: Failed to find cursor data %s.", name.toLocal8Bit().constData());
        return QCursor();
    }
    return *found.value();
}

} // namespace Orbel::IconDB

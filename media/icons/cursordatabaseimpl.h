// The five drawing cursors (pencil, eraser, link start and end, rotate) made
// from the one-bit bitmaps of ":/Cursors".
#pragma once

#include "media/icons/cursordatabase.h"

#include <QHash>

namespace Orbel::IconDB {

class CursorDatabaseImpl : public CursorDatabase
{
public:
    // Makes the instance once; later calls return it.
    static CursorDatabase* create();

    ~CursorDatabaseImpl() override;

    QCursor cursor(const QString& name) override;
    void setCursor(const QString& name, QCursor* cursor) override;

private:
    CursorDatabaseImpl();

    QHash<QString, QCursor*> m_cursors;
};

} // namespace Orbel::IconDB

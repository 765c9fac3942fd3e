// The program's custom mouse cursors by name: the interface and its
// process-wide instance, which the start-up makes with CursorDatabaseImpl::create.
#pragma once

#include "core/util/singleton.h"

#include <QCursor>
#include <QString>

namespace Orbel::IconDB {

class CursorDatabase : public Orbel::Util::Singleton
{
public:
    // A copy of the cursor (exact case); the arrow when there is none.
    virtual QCursor cursor(const QString& name) = 0;
    // Stores the cursor; the database takes ownership.
    virtual void setCursor(const QString& name, QCursor* cursor) = 0;
    ~CursorDatabase() override;

    static CursorDatabase* Instance();
    static bool hasInstance();

protected:
    CursorDatabase();
};

} // namespace Orbel::IconDB

// The program's custom mouse cursors by name: the interface and its
// process-wide instance.
#pragma once

#include <QCursor>
#include <QString>

namespace Orbel::IconDB {

class CursorDatabase
{
public:
    // A copy of the cursor (exact case); the arrow when there is none.
    virtual QCursor cursor(const QString& name) = 0;
    // Stores the cursor; the database takes ownership.
    virtual void setCursor(const QString& name, QCursor* cursor) = 0;
    virtual ~CursorDatabase();

    // The instance, made on first use.
    static CursorDatabase* Instance();
    static void deleteInstance();

protected:
    CursorDatabase() = default;
    CursorDatabase(const CursorDatabase&) = delete;
    CursorDatabase& operator=(const CursorDatabase&) = delete;

private:
    static CursorDatabase*& instancePointer();
};

} // namespace Orbel::IconDB

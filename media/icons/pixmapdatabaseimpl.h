// The pictures of the ":/Images" resource folder that the program asks for by
// name (document types, subtree layouts, autofill colours, folder, pen).
#pragma once

#include "core/util/singleton.h"
#include "media/icons/pixmapdatabase.h"

#include <QHash>

namespace Orbel::IconDB {

class PixmapDatabaseImpl : public PixmapDatabase, public Orbel::Util::Singleton
{
public:
    // Makes the instance once; later calls return it.
    static PixmapDatabase* create();
    static PixmapDatabase* Instance();
    static bool hasInstance();

    QPixmap pixmap(const QString& name, int side) override;
    QPixmap pixmap(const QString& name, const QSize& size) override;
    QPixmap pixmap(const QString& name) override;
    void setPixmap(const QString& name, QPixmap* pixmap) override;
    bool contains(const QString& name) override;
    ~PixmapDatabaseImpl() override;
    // Loads the file and stores it under the name, null when it cannot be read.
    virtual void addPixmap(const QString& name, const QString& fileName);

private:
    PixmapDatabaseImpl();

    QHash<QString, QPixmap*> m_pixmaps;
};

} // namespace Orbel::IconDB

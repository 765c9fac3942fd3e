// The 19 idea status markers of the ":/Markers" resource folder, found by
// name in any letter case ("Question", "flag_red").
#pragma once

#include "core/util/singleton.h"
#include "media/icons/markerdatabase.h"

#include <QHash>

namespace Orbel::IconDB {

class MarkerDatabaseImpl : public MarkerDatabase, public Orbel::Util::Singleton
{
public:
    // Makes the instance once; later calls return it.
    static MarkerDatabase* create();
    static MarkerDatabase* Instance();
    static bool hasInstance();

    QPixmap pixmap(const QString& name, int side) override;
    QPixmap pixmap(const QString& name, const QSize& size) override;
    QPixmap pixmap(const QString& name) override;
    void addMarker(const QString& fileName) override;
    // Stored under the lower-case name, and for a dotted name also under its
    // first part ("flag.red" and "flag").
    void setPixmap(const QString& name, QPixmap* pixmap) override;
    bool contains(const QString& name) override;
    ~MarkerDatabaseImpl() override;
    virtual void addPixmap(const QString& name, const QString& fileName);

private:
    MarkerDatabaseImpl();

    void store(const QString& key, QPixmap* pixmap);

    QHash<QString, QPixmap*> m_pixmaps;
};

} // namespace Orbel::IconDB

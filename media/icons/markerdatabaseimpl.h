// The 19 idea status markers of the ":/Markers" resource folder, found by
// name in any letter case ("Question", "flag_red").
#pragma once

#include "media/icons/markerdatabase.h"

#include <QHash>

namespace Orbel::IconDB {

class MarkerDatabaseImpl : public MarkerDatabase
{
public:
    // The instance; made with a warning when the start-up has not made it.
    static MarkerDatabase* Instance();
    static void createInstance();
    static void deleteInstance();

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

    static MarkerDatabaseImpl*& instancePointer();
    void store(const QString& key, QPixmap* pixmap);

    QHash<QString, QPixmap*> m_pixmaps;
};

} // namespace Orbel::IconDB

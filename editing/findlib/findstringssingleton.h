#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QStringList>

namespace Orbel::FindLib {

// The recent search texts of the program run, shared by every finder tool
// bar: sorted case-sensitively, without duplicates, kept nowhere.
class FindStringsSingleton : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~FindStringsSingleton() override;

    static FindStringsSingleton* create();
    static FindStringsSingleton* Instance();
    static bool hasInstance();

    QStringList strings() const { return m_strings; }
    // Nothing for an empty text or one already listed (case-sensitive).
    void addString(const QString& text);

signals:
    void stringsChanged(const QStringList& strings);

private:
    FindStringsSingleton();

    QStringList m_strings;
};

} // namespace Orbel::FindLib

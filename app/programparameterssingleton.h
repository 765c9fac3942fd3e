#pragma once

#include "core/util/singleton.h"

#include <QMap>
#include <QString>

namespace Orbel::UIUtil {

// Named parameters handed to the program from outside the command line
// ("openFile": one more file to open at start-up). Empty unless something
// sets them.
class ProgramParametersSingleton : public Orbel::Util::Singleton
{
public:
    ~ProgramParametersSingleton() override;

    static ProgramParametersSingleton* create();
    static ProgramParametersSingleton* Instance();
    static bool hasInstance();

    // Empty for a name never set.
    QString value(const QString& name) const;

private:
    ProgramParametersSingleton();

    QMap<QString, QString> m_values;
};

} // namespace Orbel::UIUtil

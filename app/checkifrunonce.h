#pragma once

#include "core/util/singleton.h"
#include "core/util/versionid.h"

namespace Orbel::UIUtil {

// Which program version last ran for this user: the user setting
// "SubVersionRun", read when made and set to the running version when the
// program ends. The first run of a version therefore sees the previous
// version's record.
class CheckIfRunOnce : public Orbel::Util::Singleton
{
public:
    ~CheckIfRunOnce() override;

    // Reads the record; 0.0.0 when there is none.
    static CheckIfRunOnce* create();
    static CheckIfRunOnce* Instance();
    static bool hasInstance();

    Orbel::Util::VersionId version() const { return m_version; }
    // The recorded major number is below the running one.
    bool isFirstRunOfMajorVersion() const;
    // The recorded version is below the running one.
    bool isFirstRunOfThisVersion() const;

    // Records the running version.
    void shutdown() override;

private:
    CheckIfRunOnce();

    Orbel::Util::VersionId m_version;
};

} // namespace Orbel::UIUtil

#pragma once

#include "core/util/singleton.h"

#include <QSettings>

#include <memory>

namespace Orbel::Util {

class VersionId;

// Opens the program's two persistent stores and hands them out: the main
// store (machine-wide when the machine holds settings for this version, the
// user's own otherwise) and the user store (always the user's own). Both are
// INI files: <scope folder>/<organisation>/<application>.ini, inside the
// group "<major>.<minor>" of the running version, so every minor version
// starts with a fresh set. The user store falls back to the machine-wide
// file for keys it does not hold.
class Settings : public Singleton
{
public:
    ~Settings() override;

    // The program makes it before anything else, so it is the first singleton
    // made and the last destroyed; later calls return it.
    static Settings* create();
    static Settings* Instance();
    static bool hasInstance();

    // None once the store has been released by shutdown (a read-only main
    // store stays open).
    static QSettings* systemSettings();
    static QSettings* userSettings();

    // Writes both stores out; false when the user store is not writable.
    bool sync();

    // Writes out and releases the user store, and the main store when it is
    // writable.
    void shutdown() override;

private:
    Settings();

    std::unique_ptr<QSettings> m_mainStore;
    std::unique_ptr<QSettings> m_userStore;
};

// The settings of another program version in machine-wide or user scope;
// none for version 0.0.0 or when that version left no settings there.
std::unique_ptr<QSettings> settingsForVersion(const VersionId& version, bool machineScope);

// True when the settings "organisation/application[/group...]" exist in the
// scope: the INI file exists and, when groups are named, holds that group.
// Only looks; never makes anything.
bool registryKeyExists(QSettings::Scope scope, const QString& keyPath);

} // namespace Orbel::Util

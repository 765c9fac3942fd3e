// The general program options over the test's own store, registered with the
// model's accessor as the application environment registers them at start-up.
#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace Orbel::OptionsUI {
class OptionsSettingsContainer;
}

namespace Orbel::Test {

// Makes the services the options container stands on (settings store,
// installation information, GUI environment, features, declaration catalogue
// and the variable store) when they are missing, and an options container
// whose user folders (documents, templates, temporary files) are fresh
// folders under a temporary root. The destructor unregisters the container;
// the services stay until the test's Singleton::destroyAll().
class ProgramOptionsFixture
{
public:
    ProgramOptionsFixture();
    ~ProgramOptionsFixture();

    ProgramOptionsFixture(const ProgramOptionsFixture&) = delete;
    ProgramOptionsFixture& operator=(const ProgramOptionsFixture&) = delete;

    OptionsUI::OptionsSettingsContainer& options() const { return *m_options; }

    // The temporary root and the user folders under it (existing, absolute).
    QString root() const;
    QString documentsFolder() const;
    QString templatesFolder() const;
    QString temporaryFilesFolder() const;

private:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<OptionsUI::OptionsSettingsContainer> m_options;
};

} // namespace Orbel::Test

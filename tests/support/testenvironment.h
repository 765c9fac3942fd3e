// Shared set-up of every test executable: headless, isolated settings and home.
#pragma once

#include <QString>

namespace Orbel::Test {

// Points HOME, the XDG folders and both QSettings scopes into one temporary
// folder that lives as long as the process, so a test never touches the
// user's files. Call before the application object is made.
void prepareEnvironment();

// Sets the organisation and application names and version the program uses
// and switches QStandardPaths to test mode. Call after the application object
// is made.
void prepareApplication();

// The temporary root made by prepareEnvironment().
QString testRoot();

// Folder of the INI files that stand in for the user and the machine-wide
// registry scopes.
QString userSettingsFolder();
QString systemSettingsFolder();

// tests/data of the source tree.
QString testDataFolder();

} // namespace Orbel::Test

// main() of a test executable that needs a QApplication (widgets, fonts).
#define ORBEL_TEST_MAIN(TestObject)                                    \
    int main(int argc, char* argv[])                                   \
    {                                                                  \
        Orbel::Test::prepareEnvironment();                             \
        QApplication app(argc, argv);                                  \
        Orbel::Test::prepareApplication();                             \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }

// main() of a test executable that needs only a QGuiApplication.
#define ORBEL_TEST_GUILESS_MAIN(TestObject)                            \
    int main(int argc, char* argv[])                                   \
    {                                                                  \
        Orbel::Test::prepareEnvironment();                             \
        QGuiApplication app(argc, argv);                               \
        Orbel::Test::prepareApplication();                             \
        TestObject tc;                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                     \
        return QTest::qExec(&tc, argc, argv);                          \
    }

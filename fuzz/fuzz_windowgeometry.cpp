// The stored "mainwindowgeometry" option is text from a settings file: the
// window registry restores it on a window only when Qt accepts it and the
// window then lies on a screen, else the window takes its default size.
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Windows need a widget application; the restore writes no settings, so
    // the shared set-up's folder isolation is not needed here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orbel-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    Orbel::DocWindowMan::DocWindowManagerSingleton::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QWidget window;
    window.resize(300, 200);
    Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->restoreStoredGeometry(&window, text);
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window.frameGeometry()))
            onScreen = true;
    if (!onScreen)
        std::abort();
    return 0;
}

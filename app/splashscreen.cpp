/*
 * Draws log texts over the splash picture and keeps one process-wide pointer to a splash screen.
 * Constructing a screen does not store it; that takes a call of setSplashScreen().
 */
#include "app/splashscreen.h"

#include <QMouseEvent>
#include <QPointer>

namespace Orbel::UIUtil {

namespace {
QPointer<SplashScreen> storedSplashScreen;
}

SplashScreen::SplashScreen(const QPixmap& pixmap, Qt::WindowFlags flags)
    : QSplashScreen(pixmap, flags)
{
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showLogMessage(int flags, const QString& text)
{
    Q_UNUSED(flags)
    showLogMessage(text);
}

void SplashScreen::showLogMessage(const QString& text)
{
    // All parts go into one arg() call, so a "%1" inside a log text stays as it is.
    showMessage(QStringLiteral("%1\n%2%3").arg(m_headerLine, m_messagePrefix, text), Qt::AlignLeft | Qt::AlignBottom,
                m_textColor);
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    // Emitted before the base class handles the press, which hides the screen.
    emit clicked();
    QSplashScreen::mousePressEvent(event);
}

SplashScreen* splashScreen()
{
    return storedSplashScreen.data();
}

void setSplashScreen(SplashScreen* screen)
{
    storedSplashScreen = screen;
}

void hideSplashScreen()
{
    if (SplashScreen* screen = storedSplashScreen.data())
        screen->hide();
}

} // namespace Orbel::UIUtil

// Tests that drive real windows on an X server: run headless, the test
// executable starts itself again under xvfb-run on the xcb platform.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

// Already on the X server.
bool onXcb();
// Why the tests cannot run under an X server here (xvfb-run or xdotool
// missing); empty when they can.
QString xServerMissing();
// Runs this executable with the one test under xvfb-run; its output is
// also written to "<test>.log" beside the executable. True when it exited
// cleanly.
bool runUnderXServer(const QString& test, QByteArray* output);

// A user's hand through the X server (xdotool): each waits until the tool
// is done; the program sees the events when it next handles its own.
void xdotool(const QStringList& arguments);
void clickAt(const QPoint& global, int button = 1);
void keys(const QStringList& names);
void type(const QString& text);

} // namespace Orbel::Test

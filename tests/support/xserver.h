// Tests that drive real windows on an X server: run headless, the test
// executable starts itself again under xvfb-run on the xcb platform.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

// Already on the X server.
bool onXcb();
// Why the tests cannot run under an X server here (xvfb-run or one of the
// tools missing); empty when they can.
QString xServerMissing(const QStringList& tools = { QStringLiteral("xdotool") });
// Runs this executable with the one test under xvfb-run; its output is
// also written to "<test>.log" beside the executable. True when it exited
// cleanly.
bool runUnderXServer(const QString& test, QByteArray* output);
// The whole of a test's headless slot: skips when on the X server already
// or when xvfb-run or one of the tools is missing, else runs the test under
// xvfb-run and fails unless it exited cleanly and each of the functions
// ("TestClass::function(", a prefix of its PASS line) passed there.
void passesUnderXServer(const QString& test, const QList<QByteArray>& functions,
                        const QStringList& tools = { QStringLiteral("xdotool") });

// A user's hand through the X server (xdotool): each waits until the tool
// is done; the program sees the events when it next handles its own.
void xdotool(const QStringList& arguments);
void clickAt(const QPoint& global, int button = 1);
void keys(const QStringList& names);
void type(const QString& text);

// Another program (xclip) owning the clipboard with the bytes as the type,
// as a user's copy there makes it; xclip stays behind serving them until
// another owner takes the clipboard. False when xclip could not take them.
bool clipboardFromOutside(const QByteArray& bytes, const QString& type = QString());
// The clipboard's text as another program (xclip) reads it; empty when it
// cannot. The test's event loop runs meanwhile, so that this program can
// answer the request when it owns the clipboard.
QString clipboardReadOutside();

} // namespace Orbel::Test

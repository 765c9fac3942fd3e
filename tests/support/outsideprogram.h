#pragma once

// The built program driven from outside, by tests and benchmarks: an X
// server of their own (Xvfb), a fresh home for each user of the program,
// the X clients a user's desktop would run (xdotool for keys and windows,
// xwininfo, xclip), and the screen as Xvfb keeps it.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace Orbel::Test {

// An Xvfb server with its framebuffer in a file.
class OutsideDisplay
{
public:
    OutsideDisplay() = default;
    ~OutsideDisplay();
    OutsideDisplay(const OutsideDisplay&) = delete;
    OutsideDisplay& operator=(const OutsideDisplay&) = delete;

    // False (with the reason) when Xvfb does not start or names no display.
    bool start(QString* error);
    QString name() const { return m_display; }

    // The standard output of an X client run on this display.
    QByteArray run(const QString& client, const QStringList& arguments, int timeoutMs = 10000) const;
    // The program's viewable windows of a real size (50 pixels or more each
    // way, which leaves out its helper windows): the ids of the start-up
    // window (titled with the application's name) when startupOnly is set,
    // else every window's title.
    QStringList viewableProgramWindows(bool startupOnly = true) const;
    bool hasWindowTitled(const QString& part) const;
    // Ids of every window (mapped or not) whose name matches the pattern.
    QStringList windowsNamed(const QString& pattern) const;
    // Left, top, width and height of a window on the screen.
    QRect geometry(const QString& id) const;
    // Gives the window the keyboard (there is no window manager).
    void focus(const QString& id) const;
    void keys(const QStringList& keys) const;
    void type(const QString& text) const;
    // The text of the message box titled so, as a user copies it: focus on
    // its text, Ctrl+A, Ctrl+C, and the clipboard read with xclip.
    QString boxText(const QString& title) const;

    QImage screen() const;
    // The screen once it differs from the one given (what a key changed has
    // been painted), else as it is when the time runs out.
    QImage changedScreen(const QImage& before, int timeoutMs = 10000) const;
    // The id of the first window whose title holds the text, once the
    // program shows it; empty when the program ended or the time ran out
    // first.
    QString waitForWindow(const QString& title, const QProcess& program, int timeoutMs) const;

private:
    QProcess m_server;
    QString m_display;
    QTemporaryDir m_framebuffer;
};

// One user of the program: a home, settings and runtime folder of their own.
// With a numeric id other than the test's (the test runs as root), the
// folders belong to that user, who runs the program through setpriv.
class OutsideUser
{
public:
    explicit OutsideUser(int uid = -1);

    QString path(const char* relative) const;
    QProcessEnvironment environment(const OutsideDisplay& display) const;
    QString settingsFile() const;
    // The program started with the arguments on the display, in the home.
    std::unique_ptr<QProcess> start(const QString& program, const OutsideDisplay& display,
                                    const QStringList& arguments) const;
    // After files were put into the home: they belong to the user as well.
    void takeOwnership() const;
    // A copy of the file in the home under the name, the user's to read and
    // write; its path, or empty when it could not be copied.
    QString copyIntoHome(const QString& source, const QString& name) const;

private:
    int m_uid = -1;
    QTemporaryDir m_root;
};

// Keeps a picture for a person to look at: <name>.png in the folder beside
// the test executable.
void keepPicture(const QImage& picture, const QString& folder, const QString& name);

// The first of the tools that is not installed; empty when all are.
QString missingTool(const QStringList& tools);

// In a test's initTestCase: prepareOutside, skipping or failing the test
// with its reason.
#define ORBEL_PREPARE_OUTSIDE(display, program, tools)                                                                 \
    do {                                                                                                               \
        QString outsideReason;                                                                                         \
        const Orbel::Test::OutsideReady outsideReady =                                                                 \
            Orbel::Test::prepareOutside(display, program, tools, &outsideReason);                                     \
        if (outsideReady == Orbel::Test::OutsideReady::Skip)                                                           \
            QSKIP(qPrintable(outsideReason));                                                                          \
        QVERIFY2(outsideReady == Orbel::Test::OutsideReady::Ready, qPrintable(outsideReason));                        \
    } while (false)

enum class OutsideReady { Ready, Skip, Fail };
// What an outside test needs before it starts: the tools (Xvfb and
// xwininfo always, the others asked for), the program built, the display
// started. Skip or Fail with the reason otherwise.
OutsideReady prepareOutside(OutsideDisplay& display, const QString& program, const QStringList& tools,
                            QString* reason);

// Whether the program's window on the screen has been painted: the lowest
// line of its status bar is one light colour from side to side. Until its
// first paint the screen shows there what lay under the window.
bool isWindowPainted(const QImage& screen, const QRect& frame);

// Ends the program with SIGTERM: true when it ended within the time with
// exit code 0; else the reason.
bool endWithSigterm(QProcess& process, QString* error, int timeoutMs = 10000);

// A user id that is not the test's, for a test run as root: nobody's.
int otherUserId();

} // namespace Orbel::Test

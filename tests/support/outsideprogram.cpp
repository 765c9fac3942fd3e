/*
 * Runs a program on a private X server and looks at it as a user would, through X clients and the
 * server's framebuffer file. prepareOutside checks the tools and the program and starts the
 * display, whose name the other calls then pass on in DISPLAY. The window, key and clipboard
 * methods of OutsideDisplay each go through run, which blocks until the client ends. OutsideUser
 * builds a temporary home, hands it to the chosen user and starts the program there with an
 * environment that points into it. The free functions at the end judge a painted window, end the
 * program and save pictures.
 */
#include "tests/support/outsideprogram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <algorithm>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace Orbel::Test {

QString missingTool(const QStringList& tools)
{
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    }
    return {};
}

OutsideReady prepareOutside(OutsideDisplay& display, const QString& program, const QStringList& tools,
                            QString* reason)
{
    // The two tools that the display itself needs come first, so they are reported before the
    // caller's own.
    const QString missing = missingTool(QStringList{ QStringLiteral("Xvfb"), QStringLiteral("xwininfo") } + tools);
    if (!missing.isEmpty()) {
        *reason = missing + QStringLiteral(" is not installed (tools/install-deps.sh installs it)");
        return OutsideReady::Skip;
    }
    if (!QFileInfo(program).isExecutable()) {
        *reason = program + QStringLiteral(" is not built");
        return OutsideReady::Fail;
    }
    // With the tools and the program in place, a display that does not start is a failure and no
    // longer a reason to skip.
    return display.start(reason) ? OutsideReady::Ready : OutsideReady::Fail;
}

int otherUserId()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? int(nobody->pw_uid) : 65534;
}

// --- OutsideDisplay ----------------------------------------------------------

OutsideDisplay::~OutsideDisplay()
{
    // The server must end here, before the members go: m_framebuffer is declared after m_server,
    // so its folder, where the server keeps the screen file, is removed first.
    if (m_server.state() == QProcess::Running) {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
}

bool OutsideDisplay::start(QString* error)
{
    // -noreset: otherwise the server resets when the last program of one
    // test ends, and the next test's program, started in that moment,
    // cannot connect.
    m_server.start(QStringLiteral("Xvfb"),
                   { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-fbdir"), m_framebuffer.path(),
                     QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset") });
    if (!m_server.waitForStarted()) {
        *error = m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    // With -displayfd 1 the server writes its display number to standard output once it takes
    // connections, so this line is also the sign that it is ready. The wait ends at a full line,
    // at the server's exit or after 30 s; "99" and a newline become the name ":99".
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running && !deadline.hasExpired())
        m_server.waitForReadyRead(100);
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty()) {
        *error = QStringLiteral("Xvfb named no display");
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

QByteArray OutsideDisplay::run(const QString& client, const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(environment);
    process.start(client, arguments);
    // A client that hangs is killed, and the second wait collects it. The caller gets what was
    // printed until then, so a timeout or a client that could not start shows up just as short or
    // empty output.
    if (!process.waitForFinished(timeoutMs))
        process.kill();
    process.waitForFinished();
    return process.readAllStandardOutput();
}

QStringList OutsideDisplay::viewableProgramWindows(bool startupOnly) const
{
    // Matches a line of the window tree such as 0x400007 "Title": ("name" "ConfloraJx8")
    // 800x600+0+0 and captures the id, the title, the width and the height. The second quoted word
    // in the brackets is the window's class, which keeps other programs' windows out.
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"(.*)\": \\(\"[^\"]*\" \"ConfloraJx8\"\\)\\s+(\\d+)x(\\d+)"));
    QStringList found;
    const QStringList lines =
        QString::fromLocal8Bit(run(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") }))
            .split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || match.captured(3).toInt() < 50 || match.captured(4).toInt() < 50)
            continue;
        if (startupOnly && match.captured(2) != QLatin1String("ConfloraJx8"))
            continue;
        // The tree also lists windows that are not mapped, so each candidate is asked for its map
        // state, at the cost of one more xwininfo run.
        if (run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), match.captured(1) }).contains("Map State: IsViewable"))
            found.append(startupOnly ? match.captured(1) : match.captured(2));
    }
    return found;
}

bool OutsideDisplay::hasWindowTitled(const QString& part) const
{
    const QStringList titles = viewableProgramWindows(false);
    return std::any_of(titles.begin(), titles.end(), [&part](const QString& title) { return title.contains(part); });
}

QStringList OutsideDisplay::windowsNamed(const QString& pattern) const
{
    // xdotool takes the pattern as a regular expression and prints one id per line; callers with a
    // literal title must escape it first.
    const QString output =
        QString::fromLocal8Bit(run(QStringLiteral("xdotool"), { QStringLiteral("search"), QStringLiteral("--name"), pattern }));
    QStringList ids;
    for (const QString& id : output.split(QLatin1Char('\n'))) {
        if (!id.trimmed().isEmpty())
            ids.append(id.trimmed());
    }
    return ids;
}

QRect OutsideDisplay::geometry(const QString& id) const
{
    const QString output = QString::fromLocal8Bit(
        run(QStringLiteral("xdotool"), { QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id }));
    // The output has one NAME=value pair per line: "WIDTH=800" splits at index 5 into WIDTH and
    // 800. A missing name reads as 0, so a window that is gone gives an empty rectangle.
    QMap<QString, int> values;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

void OutsideDisplay::focus(const QString& id) const
{
    // With --sync xdotool returns once the window has the focus, so keys sent next arrive there.
    run(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), id });
}

void OutsideDisplay::keys(const QStringList& keys) const
{
    run(QStringLiteral("xdotool"),
        QStringList{ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("50") }
            + keys);
}

void OutsideDisplay::type(const QString& text) const
{
    // At 30 ms a key, 300 characters take about 9 s of the 10 s that run allows by default, so
    // longer texts must be typed in pieces.
    run(QStringLiteral("xdotool"), { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

QString OutsideDisplay::boxText(const QString& title) const
{
    // Anchored and escaped, so that the whole title must match and its punctuation is taken
    // literally.
    const QStringList ids = windowsNamed(QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'));
    if (ids.isEmpty())
        return {};
    focus(ids.constFirst());
    // From the box's default button back to its text, which then selects
    // and copies as a label does.
    keys({ QStringLiteral("shift+Tab"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c") });
    const QDeadlineTimer deadline(10000);
    QString text;
    // The program handles the copy in its own time, so xclip can come too early and print nothing.
    // It is asked again every 50 ms for up to 10 s, after which the text stays empty.
    while (text.isEmpty() && !deadline.hasExpired()) {
        text = QString::fromUtf8(
            run(QStringLiteral("xclip"), { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard") }));
        if (text.isEmpty())
            QThread::msleep(50);
    }
    return text;
}

QImage OutsideDisplay::screen() const
{
    QFile file(m_framebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return QImage();
    // Xvfb keeps the screen as an X window dump: a header of big-endian 32-bit fields, then the
    // colour table, then the pixels. The highest index read is 19, which ends at byte 80, within
    // the 100 bytes checked above.
    const auto field = [&bytes](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
    const quint32 headerSize = field(0);
    const quint32 width = field(4);
    const quint32 height = field(5);
    const quint32 byteOrder = field(7);
    const quint32 bitsPerPixel = field(11);
    const quint32 bytesPerLine = field(12);
    const quint32 colors = field(19);
    // Each colour table entry takes 12 bytes: a header of 160 bytes and 256 colours put the first
    // pixel at 160 + 3072 = 3232. The sums are done in 64 bits, so large header values cannot wrap
    // past the size check below.
    const qint64 pixels = qint64(headerSize) + qint64(colors) * 12;
    if (bitsPerPixel != 32 || width == 0 || height == 0 || pixels + qint64(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const char* line = bytes.constData() + pixels + qint64(bytesPerLine) * y;
        auto* target = reinterpret_cast<quint32*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const char* pixel = line + 4 * x;
            // The header fields are big-endian, but the pixels follow the byte order that the
            // header names, where 0 means the least significant byte first.
            const quint32 value = byteOrder == 0 ? qFromLittleEndian<quint32>(pixel) : qFromBigEndian<quint32>(pixel);
            // Format_RGB32 expects 0xff in the top byte, which the dump need not hold.
            target[x] = value | 0xff000000u;
        }
    }
    return image;
}

QImage OutsideDisplay::changedScreen(const QImage& before, int timeoutMs) const
{
    QImage now;
    (void)QTest::qWaitFor(
        [&] {
            // An unreadable screen does not count as a change. The last picture taken is what the
            // caller gets, so after a timeout it may equal the old one or be null.
            now = screen();
            return !now.isNull() && now != before;
        },
        timeoutMs);
    return now;
}

QString OutsideDisplay::waitForWindow(const QString& title, const QProcess& program, int timeoutMs) const
{
    QString id;
    // The two checks complement each other: hasWindowTitled wants a viewable window of the program
    // but yields no id, while windowsNamed yields ids but also lists unmapped windows.
    const auto found = [&] {
        if (!hasWindowTitled(title))
            return false;
        id = windowsNamed(QRegularExpression::escape(title)).value(0);
        return !id.isEmpty();
    };
    // The wait also stops when the program is no longer running, which saves the rest of the
    // timeout; id is then still empty.
    if (!QTest::qWaitFor([&] { return found() || program.state() != QProcess::Running; }, timeoutMs))
        return QString();
    return id;
}

// --- OutsideUser -------------------------------------------------------------

OutsideUser::OutsideUser(int uid)
    : m_uid(uid >= 0 && uid != int(::geteuid()) ? uid : -1)
    // Another user must be able to reach the folder: not below the test's
    // own temporary folder, which is the test's alone.
    , m_root(m_uid < 0 ? QDir::tempPath() + QStringLiteral("/orbel-user-XXXXXX")
                       : QStringLiteral("/tmp/orbel-user-XXXXXX"))
{
    for (const char* folder : { "home/.config", "home/.local/share", "home/.cache", "runtime", "tmp" })
        QDir().mkpath(m_root.filePath(QLatin1String(folder)));
    // A runtime folder must be open to its owner alone, as the XDG base directory rules demand.
    QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A user who has seen this version's getting-started question, so that
    // no question box stands over the windows the tests look at.
    {
        // The block ends the life of the QSettings object, which writes the file. That must happen
        // before takeOwnership, or the file would not be handed to the user.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"), QStringLiteral("4.2.0002"));
    }
    takeOwnership();
}

QString OutsideUser::copyIntoHome(const QString& source, const QString& name) const
{
    const QString copy = QDir(path("home")).filePath(name);
    if (!QFile::copy(source, copy))
        return QString();
    // QFile::copy carries the source's permissions over, so a read-only source would give a
    // read-only copy. The owner is not changed here: for another user, call takeOwnership
    // afterwards.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void OutsideUser::takeOwnership() const
{
    if (m_uid < 0)
        return;
    const passwd* account = ::getpwuid(uid_t(m_uid));
    // Without an account for the id, the group takes the same number; start chooses the group in
    // the same way.
    const gid_t group = account ? account->pw_gid : gid_t(m_uid);
    [[maybe_unused]] int changed = ::chown(QFile::encodeName(m_root.path()).constData(), uid_t(m_uid), group);
    // The iterator does not return the root itself, hence the chown before it. Hidden is needed to
    // reach .config, .local and .cache.
    QDirIterator entries(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // A file the test made unreadable for the user stays the test's.
        if (QFileInfo(path).permissions() == QFile::Permissions())
            continue;
        // lchown changes a symbolic link itself and not the file it points to, which may lie
        // outside the folder.
        changed = ::lchown(QFile::encodeName(path).constData(), uid_t(m_uid), group);
    }
}

QString OutsideUser::path(const char* relative) const
{
    return m_root.filePath(QLatin1String(relative));
}

QProcessEnvironment OutsideUser::environment(const OutsideDisplay& display) const
{
    // Starts from the test's environment, then points every folder of the user into m_root. The
    // removed variables would tie the program to the desktop the test runs in: its system
    // settings, its session manager and its Wayland display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), path("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path("home/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path("home/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
    environment.insert(QStringLiteral("TMPDIR"), path("tmp"));
    environment.remove(QStringLiteral("XDG_CONFIG_DIRS"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QString OutsideUser::settingsFile() const
{
    return path("home/.config") + QStringLiteral("/Orbel/ConfloraJx8.ini");
}

std::unique_ptr<QProcess> OutsideUser::start(const QString& program, const OutsideDisplay& display,
                                             const QStringList& arguments) const
{
    // Returns without waiting for the program to start. The caller owns the process, and
    // destroying it while it runs kills the program.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(display));
    process->setWorkingDirectory(path("home"));
    if (m_uid < 0) {
        process->start(program, arguments);
    } else {
        const passwd* account = ::getpwuid(uid_t(m_uid));
        const QString group = QString::number(account ? account->pw_gid : gid_t(m_uid));
        // setpriv executes the program in its place: the process is the program.
        process->start(QStringLiteral("setpriv"),
                       QStringList{ QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=") + group,
                                    QStringLiteral("--clear-groups"), QStringLiteral("--"), program }
                           + arguments);
    }
    return process;
}

bool isWindowPainted(const QImage& screen, const QRect& frame)
{
    const int y = frame.bottom() - 2;
    if (frame.width() < 200 || y < 0 || y >= screen.height())
        return false;
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    const int left = std::max(0, frame.left() + 4);
    const int right = std::min(screen.width(), frame.right() - 4);
    // The leftmost sample is the reference colour, and each of its channels must reach 200 to
    // count as light.
    const QRgb first = line[left];
    if (qRed(first) < 200 || qGreen(first) < 200 || qBlue(first) < 200)
        return false;
    int same = 0;
    int samples = 0;
    for (int x = left; x < right; x += 8) {
        ++samples;
        if (line[x] == first)
            ++same;
    }
    // Nine of ten samples must match, which leaves room for small marks on the line. A frame 800
    // wide at the left edge is sampled from 4 up to 795 in steps of 8, so 90 of its 99 samples
    // must be equal.
    return samples > 0 && same * 10 >= samples * 9;
}

bool endWithSigterm(QProcess& process, QString* error, int timeoutMs)
{
    process.terminate();
    if (!process.waitForFinished(timeoutMs)) {
        *error = QStringLiteral("the program did not end within %1 ms of SIGTERM").arg(timeoutMs);
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    // The message keeps the last 4000 bytes of standard error, where the cause most likely stands.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("the program ended with code %1: %2")
                     .arg(process.exitCode())
                     .arg(QString::fromLocal8Bit(process.readAllStandardError().right(4000)));
        return false;
    }
    return true;
}

void keepPicture(const QImage& picture, const QString& folder, const QString& name)
{
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder;
    // Creates the folder when needed and succeeds when it exists; a picture saved under the same
    // name before is replaced.
    QDir().mkpath(path);
    picture.save(path + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace Orbel::Test

// Link texts that documents carry, as the link opening turns them into the
// URL for the desktop (nothing is opened). Beside the usual crashes it checks
// that no form of a text naming one of a few planted programs, scripts and
// launchers comes out as openable.
#include "fuzz/fuzzsupport.h"
#include "widgets/links/linkopening.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdlib>

using namespace Orbel;

namespace {

// A fixed folder, so that seeds can name the planted files by absolute path.
QString plantFolder()
{
    return QDir::tempPath() + QStringLiteral("/orbel-linktext-fuzz");
}

QStringList& plantedPrograms()
{
    static QStringList programs;
    return programs;
}

void plant(const QString& name, const QByteArray& bytes, bool executable, bool program)
{
    const QString path = plantFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(bytes);
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    if (program)
        plantedPrograms().append(QFileInfo(path).canonicalFilePath());
}

// What the desktop would take as a local file for the URL, resolved against
// the current folder as a relative path would be.
bool namesPlantedProgram(const QUrl& url)
{
    QStringList paths;
    if (url.scheme() == QLatin1String("file"))
        paths << url.toLocalFile() << url.path();
    else if (url.scheme().isEmpty())
        paths << url.path();
    for (const QString& path : std::as_const(paths)) {
        if (path.isEmpty())
            continue;
        const QString canonical = QFileInfo(QDir::current().absoluteFilePath(path)).canonicalFilePath();
        if (!canonical.isEmpty() && plantedPrograms().contains(canonical))
            return true;
    }
    return false;
}

void check(const QString& text)
{
    const UIUtil::LinkTarget target = UIUtil::linkTarget(text);
    if (!target.refused && namesPlantedProgram(target.url))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    if (!QDir().mkpath(plantFolder()))
        std::abort();
    QFile elf(QStringLiteral("/bin/true"));
    if (!elf.open(QIODevice::ReadOnly))
        std::abort();
    plant(QStringLiteral("tool"), elf.readAll(), true, true);
    plant(QStringLiteral("script"), "#!/bin/sh\necho hello\n", false, true);
    plant(QStringLiteral("run.sh"), "echo hello\n", true, true);
    plant(QStringLiteral("start.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n", false, true);
    plant(QStringLiteral("a b.pdf"), "%PDF-1.4\n", true, false);
    // Relative texts resolve here.
    QDir::setCurrent(plantFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytesOf(data, size));
    check(text);
    // The forms openUrl hands on: the encoded text, and a URL's text.
    check(UIUtil::encodeLinkText(text));
    check(UIUtil::encodeLinkText(QUrl(text, QUrl::TolerantMode).toString()));
    return 0;
}

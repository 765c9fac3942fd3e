// Link texts that documents carry, as the link opening turns them into the
// URL for the desktop (nothing is opened). Beside the usual crashes it checks
// that no form of a text naming one of a few planted programs, scripts and
// launchers comes out as openable.
//
// The same texts as a hyperlink idea's stored link, shown by the hyperlink
// edit widget and written back, and shown by the hyperlink dialog and
// confirmed: a link of one kind (file, web, mail, idea, other) must come back
// of the same kind.
#include "fuzz/fuzzsupport.h"
#include "media/icons/svgicondatabase.h"
#include "widgets/dialogs/hyperlinkeditdialog.h"
#include "widgets/dialogs/hyperlinkeditdialogclient.h"
#include "widgets/dialogs/hyperlinkeditwidget.h"
#include "widgets/dialogs/hyperlinkforms.h"
#include "widgets/links/linkopening.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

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

// The one idea a link may point to; seeds name it.
const QUuid listedIdea = QUuid::fromString(QStringLiteral("{0e5c6a1e-3b8f-4c61-9d2a-7b4e8f1a2c3d}"));

QMap<QUuid, QString> ideaTargets()
{
    return { { listedIdea, QStringLiteral("Target") } };
}

enum class Kind { File, Web, Mail, Idea, Other };

Kind kindOf(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("file"))
        return Kind::File;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return Kind::Web;
    if (scheme == QLatin1String("mailto"))
        return Kind::Mail;
    if (!OrbelUtil::HyperlinkForms::ideaTarget(url, ideaTargets(), true).isNull())
        return Kind::Idea;
    return Kind::Other;
}

// A hyperlink idea's editor: keeps the link and reports it back at once.
class RecordingOwner : public OrbelUtil::HyperlinkEditWidget
{
public:
    RecordingOwner()
        : HyperlinkEditWidget(true, true, true, true)
    {
    }
    QUrl link;
    void setTitle(const QString&) override {}
    QString title() override { return QStringLiteral("Link"); }
    QImage image() override { return QImage(); }
    QString text() override { return QString(); }
    void setUrl(const QUrl& url) override
    {
        link = url;
        handleUrlChanged(url);
    }
    QUrl url() override { return link; }
    void setFileContained(bool) override {}
    bool fileContained() override { return false; }
    bool fileCanBeContained() override { return true; }
    bool isLocked() override { return false; }
    void setFileBlob(const QByteArray&) override {}
    QByteArray fileBlob() override { return QByteArray(); }
    QString defaultFolder() override { return QString(); }
    QString documentPath() override { return QString(); }
    QMap<QUuid, QString> ideaTargets() override { return ::ideaTargets(); }
    void launch() override {}
};

// The hyperlink command of the text editors: what the dialog confirms.
class RecordingClient : public OrbelUtil::HyperlinkEditDialogClient
{
public:
    QUrl link;
    QString title() override { return QString(); }
    QUrl url() override { return link; }
    bool fileContained() override { return false; }
    QByteArray fileBlob() override { return QByteArray(); }
    QMap<QUuid, QString> ideaTargets() override { return ::ideaTargets(); }
    bool isLocked() override { return false; }
    void setTitle(const QString&) override {}
    void setUrl(const QUrl& url) override { link = url; }
    void setFileContained(bool) override {}
    void setFileBlob(const QByteArray&) override {}
    QString defaultFolder() override { return QString(); }
    QString documentPath() override { return QString(); }
    QObject* changeNotifier() override { return nullptr; }
};

RecordingOwner* owner = nullptr;
RecordingClient* client = nullptr;

void checkEditors(const QString& text)
{
    const QUrl stored(text, QUrl::TolerantMode);
    // A text that is no link has no kind to keep; it must not crash.
    const bool hasKind = stored.isValid();

    owner->link = stored;
    owner->init();
    owner->setSafe();
    if (hasKind && kindOf(owner->link) != kindOf(stored))
        std::abort();

    client->link = stored;
    client->reloadDialog();
    client->dialog()->okClicked();
    if (hasKind && kindOf(client->link) != kindOf(stored))
        std::abort();
}

void makeApplication(int& argc, char** argv)
{
    new QApplication(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication(&makeApplication);
    IconDB::SVGIconDatabase::create(0);
    owner = new RecordingOwner;
    client = new RecordingClient;
    // Without a title: OK asks for none and confirms at once.
    client->openHyperlinkEditDialog(false, true, true, nullptr, false, Qt::Dialog);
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
    checkEditors(text);
    return 0;
}

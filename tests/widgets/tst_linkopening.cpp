/*
 * Checks how link text becomes a URL and whether it is handed to the desktop. init() makes a new
 * temporary folder the current directory and routes the handled schemes to a Desktop object, so an
 * opened link ends up in its list instead of starting another program. The tests compare that list
 * with the returned bool and the error number, which is 0 after success and -1 after a refusal or
 * failure. Handlers and current directory belong to the whole process, so cleanup() puts both back
 * before the folder is deleted.
 */
#include "tests/support/testenvironment.h"
#include "widgets/links/linkopening.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::UIUtil::encodeLinkText;
using Orbel::UIUtil::openLink;
using Orbel::UIUtil::openUrl;

namespace {

// Stands in for the desktop's handlers and keeps what they were given.
class Desktop : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// init() and cleanup() walk this same list, so that each handler set is also unset. The scheme
// "nohandler" must stay out of it, because aSchemeWithoutHandlerFails() counts on nobody taking
// that scheme.
const QStringList handledSchemes = {"file", "http", "https", "mailto"};

// A failing QVERIFY here returns from this helper alone: the test is marked as failed, but the
// caller runs on. Setting the permissions last replaces whatever the umask gave the new file, so
// the execute bit is exactly what the caller asked for.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

class TestLinkOpening : public QObject
{
    Q_OBJECT

private:
    Desktop desktop;
    std::unique_ptr<QTemporaryDir> files;
    QString previousCurrent;

    // The canonical path has its symbolic links resolved. Relative links are resolved against the
    // current directory, which the system reports in resolved form, so a temporary folder behind a
    // link would otherwise not compare equal.
    QString folder() const { return QDir(files->path()).canonicalPath(); }

private slots:
    void init()
    {
        files = std::make_unique<QTemporaryDir>();
        QVERIFY(files->isValid());
        QVERIFY(QDir(folder()).mkpath("docs"));
        const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
        writeFile(folder() + "/a b.pdf", "%PDF-1.4\n", readWrite);
        writeFile(folder() + "/docs/a.pdf", "%PDF-1.4\n", readWrite);
        // Must be read before setCurrent() below, or cleanup() would have nothing to go back to.
        previousCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder()));
        // The handler is called by the name of its slot, so "open" must remain a slot of Desktop
        // that takes a QUrl.
        for (const QString& scheme : handledSchemes)
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
        desktop.opened.clear();
    }

    void cleanup()
    {
        for (const QString& scheme : handledSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
        // The process has to leave the folder before files.reset() deletes it, or later tests
        // would start in a directory that no longer exists.
        QDir::setCurrent(previousCurrent);
        files.reset();
    }

    void encodeLinkText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("blank") << "a b" << "a%20b";
        QTest::newRow("tab") << "a\tb" << "a%09b";
        // One line feed becomes two escapes, a carriage return and a line feed.
        QTest::newRow("line feed") << "a\nb" << "a%0D%0Ab";
        // The percent sign stays as it is, so text that is already encoded is not encoded twice:
        // "%41" does not turn into "%2541".
        QTest::newRow("others stay") << "a%41&b?c=d#e" << "a%41&b?c=d#e";
    }

    void encodeLinkText()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(Orbel::UIUtil::encodeLinkText(text), encoded);
    }

    void localFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("localFile"); // "%1" is the test folder

        // The first two rows name files that init() wrote, which lets plain text without a scheme
        // count as a path. The rows with "/data" name files the test does not create: with "file:"
        // in front, the link is passed on all the same.
        QTest::newRow("an existing absolute path with a blank") << "%1/a b.pdf" << "%1/a b.pdf";
        QTest::newRow("an existing relative path") << "docs/a.pdf" << "%1/docs/a.pdf";
        QTest::newRow("file: and an absolute path") << "file:/data/a" << "/data/a";
        QTest::newRow("file: and a relative path") << "file:docs/a.pdf" << "%1/docs/a.pdf";
        QTest::newRow("file: and an encoded blank") << "file:/data/a%20b" << "/data/a b";
        QTest::newRow("file:///") << "file:///data/a" << "/data/a";
        QTest::newRow("file:/// and a blank") << "file:///data/a b" << "/data/a b";
    }

    void localFiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, localFile);

        int error = 0;
        // replace() changes the string in place, hence the temporary copy of the fetched text.
        QVERIFY(openLink(QString(text).replace("%1", folder()), &error));
        QCOMPARE(error, 0);
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.opened.first().scheme(), QString("file"));
        QCOMPARE(desktop.opened.first().toLocalFile(), QString(localFile).replace("%1", folder()));
    }

    void otherLinksPassUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("web") << "https://example.org/a?b=c" << QUrl("https://example.org/a?b=c");
        QTest::newRow("mail") << "mailto:someone@example.org" << QUrl("mailto:someone@example.org");
        // A file URL that names another host is not turned into a local path; the host must still
        // be there when the handler gets it.
        QTest::newRow("another host") << "file://server/share/a.pdf" << QUrl("file://server/share/a.pdf");
    }

    void otherLinksPassUnchanged()
    {
        QFETCH(QString, text);
        QFETCH(QUrl, url);
        QVERIFY(openLink(text));
        QCOMPARE(desktop.opened, QList<QUrl>{url});
    }

    void openUrlEncodesBlanks()
    {
        QVERIFY(openUrl(QUrl("https://example.org/a b")));
        // The blank is encoded in the URL, yet toLocalFile() must give the plain name back, so
        // encoding twice would show up here as "a%20b.pdf".
        QVERIFY(openUrl(QUrl::fromLocalFile(folder() + "/a b.pdf")));
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened.at(0).toString(QUrl::FullyEncoded), QString("https://example.org/a%20b"));
        QCOMPARE(desktop.opened.at(1).toLocalFile(), folder() + "/a b.pdf");
    }

    void programsAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("opens");

        // The bytes of a real program serve as content for the files "tool" and "tool2". Their
        // names have no suffix, so the name alone does not tell what they are.
        QFile elf("/bin/true");
        QVERIFY(elf.open(QIODevice::ReadOnly));
        const QByteArray program = elf.readAll();
        QTest::newRow("a launcher") << "start.desktop"
                                    << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << false << false;
        QTest::newRow("a shell script without execute bit")
            << "script" << QByteArray("#!/bin/sh\necho hello\n") << false << false;
        QTest::newRow("a copied program") << "tool" << program << true << false;
        QTest::newRow("a copied program without execute bit") << "tool2" << program << false << false;
        // Together with the row before it, this shows that the execute bit does not decide: a
        // program without it is refused, a PDF with it opens.
        QTest::newRow("a PDF with execute bit") << "paper.pdf" << QByteArray("%PDF-1.4\n") << true << true;
    }

    void programsAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, executable);
        QFETCH(bool, opens);

        const QString path = folder() + '/' + name;
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        writeFile(path, bytes, permissions);

        // Five spellings of one file: absolute path, path relative to the current directory,
        // "file:" plus path, file URL, and file URL with the local host named. All must lead to
        // the same decision.
        const QStringList forms = {path, name, "file:" + path, QUrl::fromLocalFile(path).toString(),
                                   "file://localhost" + path};
        for (const QString& form : forms) {
            int error = 0;
            QCOMPARE(openLink(form, &error), opens);
            QCOMPARE(error, opens ? 0 : -1);
            QCOMPARE(Orbel::UIUtil::linkTarget(form).refused, !opens);
        }
        int error = 0;
        QCOMPARE(openUrl(QUrl::fromLocalFile(path), &error), opens);
        // When the file opens, the five forms and the openUrl() call leave 5 + 1 = 6 entries; when
        // it is refused, not one of the six calls may have reached the handler.
        QCOMPARE(desktop.opened.size(), opens ? forms.size() + 1 : 0);
    }

    // No file has such a name: whatever the desktop makes of it, it is no
    // document to open.
    void aNameWithANullCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        // QStringLiteral takes its length from the literal, so the null characters stay in the
        // string. A conversion from const char* would stop at the first one and leave "docs/a".
        QTest::newRow("a relative path") << QStringLiteral("docs/a\0\0.desktop");
        QTest::newRow("a file URL") << QStringLiteral("file:///docs/a\0.pdf");
        QTest::newRow("a file: link") << QStringLiteral("file:docs/a\0.pdf");
    }

    void aNameWithANullCharacterIsRefused()
    {
        QFETCH(QString, text);
        // Makes sure the null character survived the way through the data table; otherwise the
        // refusal below would be that of an ordinary name.
        QCOMPARE(text.count(QChar(u'\0')) > 0, true);
        int error = 0;
        QVERIFY(!openLink(text, &error));
        QCOMPARE(error, -1);
        QVERIFY(desktop.opened.isEmpty());
    }

    void aSchemeWithoutHandlerFails()
    {
        int error = 0;
        QVERIFY(!openLink("nohandler:abc", &error));
        QCOMPARE(error, -1);
        QVERIFY(!openLink("nohandler:abc"));
        // Empty text is a failure as well, not a request that succeeds by doing nothing.
        QVERIFY(!openLink(QString(), &error));
        QVERIFY(desktop.opened.isEmpty());
    }
};

ORBEL_TEST_MAIN(TestLinkOpening)
#include "tst_linkopening.moc"

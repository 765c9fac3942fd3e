// Links in idea texts: web and mail addresses open at once, files and other
// schemes only after a question naming the full target, programs never.
#include "tests/support/testenvironment.h"
#include "widgets/links/documentlinks.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Orbel;

namespace {

// Stands in for the desktop: records the addresses it is asked to open.
class RecordingDesktop : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of arrival; init() empties it because the recorder outlives the single
    // data row.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name given in init(), so it must remain a slot named open
    // that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class tst_DocumentLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void links_data();
    void links();

private:
    RecordingDesktop m_desktop;
    QStringList m_asked;
    // One temporary folder serves all rows, so both notes.txt rows write the same file; it is
    // removed with the test object.
    QTemporaryDir m_folder;
};

void tst_DocumentLinks::init()
{
    m_desktop.opened.clear();
    m_asked.clear();
    // From here on these schemes go to the recorder, so no browser, mail program or file viewer
    // starts during the test.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_desktop, "open");
}

void tst_DocumentLinks::cleanup()
{
    // The list must match the one in init(), or a handler would stay registered for a scheme.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Drops the question set by links(), which holds a pointer to this object.
    UIUtil::setLinkQuestion({});
}

// The answer is what the question would return if asked. The web and mail rows use false, so they
// could not open if a question came up; the script row uses true, so agreement cannot be what is
// missing.
void tst_DocumentLinks::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << QStringLiteral("https://example.org/page") << false << false << true;
    QTest::newRow("http") << QStringLiteral("http://example.org/") << false << false << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.org") << false << false << true;
    QTest::newRow("file, answered yes") << QStringLiteral("notes.txt") << true << true << true;
    QTest::newRow("file, answered no") << QStringLiteral("notes.txt") << false << true << false;
    QTest::newRow("ftp, answered yes") << QStringLiteral("ftp://example.org/file") << true << true << true;
    QTest::newRow("ftp, answered no") << QStringLiteral("ftp://example.org/file") << false << true << false;
    QTest::newRow("a script, answered yes") << QStringLiteral("run.sh") << true << false << false;
}

void tst_DocumentLinks::links()
{
    QFETCH(QString, link);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, opened);
    QVERIFY(m_folder.isValid());
    // Local names are files of a folder of the test's own.
    QString text = link;
    // A colon marks a full address; a bare name such as notes.txt becomes a real file in the
    // folder, and its full path is what gets opened.
    if (!link.contains(QLatin1Char(':'))) {
        text = m_folder.filePath(link);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(link.endsWith(QLatin1String(".sh")) ? "#!/bin/sh\necho planted\n" : "notes\n");
        file.close();
        // The script gets the execute permission as well as its ending, so that it is a program in
        // both respects.
        if (link.endsWith(QLatin1String(".sh")))
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
    // Replaces the question with one that notes the target and returns the row's answer, so no
    // dialog waits for a user.
    UIUtil::setLinkQuestion([this, answer](QWidget*, const QString& target) {
        m_asked.append(target);
        return answer;
    });
    QCOMPARE(UIUtil::openDocumentLink(text, nullptr), opened);
    QCOMPARE(!m_asked.isEmpty(), asked);
    // For a local file the question names the full path, which contains the bare name from the
    // row.
    if (asked)
        QVERIFY2(m_asked.first().contains(link), qPrintable(m_asked.first()));
    // The return value alone is not enough: the desktop must have received one address, or none at
    // all when the link is refused.
    QCOMPARE(m_desktop.opened.size(), opened ? 1 : 0);
}

ORBEL_TEST_MAIN(tst_DocumentLinks)
#include "tst_documentlinks.moc"

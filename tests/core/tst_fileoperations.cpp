/*
 * Runs the file helpers against real files and compares the outcome with contents from readFile()
 * and sorted listings from tree(). Each test works in its own temporary folder, made by init() and
 * reached through path(). Failures are provoked with a missing source or a lowered file size
 * limit, and the warning they log is declared beforehand. Several tests place symbolic links in
 * the folders to hold copying, searching and removing to the folder that was given.
 */
#include "core/util/fileoperations.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"

#include <QDirIterator>
#include <QTest>

using namespace Orbel::Util;

namespace {

// Makes missing parent folders and replaces what the file held. A failed QVERIFY2 leaves only this
// helper: the test is marked as failed, but the calling function runs on.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(data);
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // The file must be open for its time to be set. ReadWrite keeps the content, while WriteOnly
    // alone would empty the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Every file below the folder, hidden ones included, relative and sorted;
// folders end with "/".
QStringList tree(const QString& folder)
{
    QStringList items;
    // Without the FollowSymlinks flag the walk lists a link to a folder but does not enter it, so
    // a link cycle cannot trap this helper.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a folder gets no slash, so a listing shows whether a folder was copied as a
        // link or as a real folder.
        items << base.relativeFilePath(info.filePath()) + (info.isDir() && !info.isSymLink() ? "/" : "");
    }
    // The order is case-sensitive, with capitals first, so expected lists put "B.PNG" before
    // "a.png".
    items.sort();
    return items;
}

// The reason code may be any number; only the form of the warning is fixed.
const QRegularExpression copyWarning(QStringLiteral("^Failed to copy .+ to .+, unknown reason code \\d+\\.$"));

} // namespace

class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void copyFileOntoItself_data();
    void copyFileOntoItself();
    void copyFileOverwritesAndKeepsTime();
    void copyFileFailures();
    void copyFolderWithFilter();
    void copyFolderNeverOverwritesButUpdateDoes();
    void copyFolderStopsAtFailedCopy();
    void copyFolderIntoItselfEnds();
    void walksDoNotFollowFolderLinks();
    void linkCycleEnds();
    void findFilesBySuffix_data();
    void findFilesBySuffix();
    void removeFolderKeepsHiddenEntries();
    void removeFolderLeavesLinkTargets();
    void removeFile();
    void uniqueNames();

private:
    // Owns the folder on disk, which is deleted together with this object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestFileOperations::init()
{
    // Assigning a new folder destroys the previous one with all its files, so nothing carries over
    // between tests or data rows. Some tests change the current folder; those that need a relative
    // name set it themselves first, and the others go through path().
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row spells the path of one and the same file, dir/file.txt, in a different way, so
// comparing the two strings alone would not reveal a copy onto itself.
void TestFileOperations::copyFileOntoItself_data()
{
    QTest::addColumn<QString>("written");
    QTest::newRow("same text") << "dir/file.txt";
    QTest::newRow("dot part") << "dir/./file.txt";
    QTest::newRow("dot-dot part") << "dir/../dir/file.txt";
    QTest::newRow("doubled separator") << "dir//file.txt";
}

void TestFileOperations::copyFileOntoItself()
{
    QFETCH(QString, written);
    const QString file = path("dir/file.txt");
    writeFile(file, "content");
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    setModified(file, old);
    // Such a copy counts as a success and must leave the file alone. Emptying the destination
    // before reading the source would lose the content, and a plain rewrite would replace the
    // three-day-old time.
    QVERIFY(copyFile(file, path(written)));
    QCOMPARE(readFile(file), QByteArray("content"));
    // Whole seconds are compared, because file systems differ in how finely they store times.
    QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

void TestFileOperations::copyFileOverwritesAndKeepsTime()
{
    writeFile(path("a.txt"), "new content");
    const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-2);
    setModified(path("a.txt"), sourceTime);
    // The old text has 22 characters and the new one 11, so a copy that did not cut the file short
    // would leave a visible tail.
    writeFile(path("b.txt"), "old and longer content");
    QVERIFY(copyFile(path("a.txt"), path("b.txt")));
    QCOMPARE(readFile(path("b.txt")), QByteArray("new content"));
    QCOMPARE(QFileInfo(path("b.txt")).lastModified().toSecsSinceEpoch(), sourceTime.toSecsSinceEpoch());
    // Hidden files are listed too, so a helper file left behind by the copy would show up here.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
}

void TestFileOperations::copyFileFailures()
{
    // A missing source.
    QTest::ignoreMessage(QtWarningMsg, copyWarning);
    QVERIFY(!copyFile(path("missing.txt"), path("copy.txt")));
    // A failed copy must not leave an empty destination behind.
    QVERIFY(!QFileInfo::exists(path("copy.txt")));

    // The disk fills up: the old destination stays whole.
    writeFile(path("big.bin"), QByteArray(300000, 'b'));
    writeFile(path("old.bin"), "old");
    QTest::ignoreMessage(QtWarningMsg, copyWarning);
    {
        // The big file is written before the limit applies. Its 300000 bytes exceed the 8192
        // allowed, so the copy fails on writing. The block ends the limit's lifetime before the
        // checks that follow.
        Orbel::Test::FileSizeLimit limit(8192);
        QVERIFY(!copyFile(path("big.bin"), path("old.bin")));
    }
    // The old content can survive only if it is not overwritten before the new data is completely
    // written.
    QCOMPARE(readFile(path("old.bin")), QByteArray("old"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.bin", "old.bin"}));
}

void TestFileOperations::copyFolderWithFilter()
{
    const QString src = path("src");
    writeFile(src + "/a.png", "a");
    writeFile(src + "/B.PNG", "b");
    writeFile(src + "/c.txt", "c");
    writeFile(src + "/png.txt", "not at the end");
    writeFile(src + "/.hidden.png", "h");
    writeFile(src + "/sub/d.png", "d");
    writeFile(src + "/sub/e.jpg", "e");
    QVERIFY(QDir().mkpath(src + "/empty/deeper"));
    QVERIFY(QDir().mkpath(path("dst")));

    // A filter is a regular expression that ignores case: "png$" takes a.png and B.PNG but not
    // png.txt, where the text is not at the end. Hidden files stay out even when they match.
    // Folders are made whether or not a file in them matches, hence "empty/deeper/".
    QVERIFY(copyFolder(src, path("dst"), {QStringLiteral("png$")}));
    QCOMPARE(tree(path("dst")),
             (QStringList{"B.PNG", "a.png", "empty/", "empty/deeper/", "sub/", "sub/d.png"}));
    QCOMPARE(readFile(path("dst/sub/d.png")), QByteArray("d"));

    // Without filters every visible file goes.
    QVERIFY(QDir().mkpath(path("all")));
    QVERIFY(copyFolder(src, path("all")));
    QCOMPARE(tree(path("all")), (QStringList{"B.PNG", "a.png", "c.txt", "empty/", "empty/deeper/",
                                             "png.txt", "sub/", "sub/d.png", "sub/e.jpg"}));
}

void TestFileOperations::copyFolderNeverOverwritesButUpdateDoes()
{
    const QString src = path("src");
    const QString dst = path("dst");
    writeFile(src + "/sub/doc.txt", "first");
    writeFile(src + "/kept.txt", "source");
    QVERIFY(QDir().mkpath(dst));
    const QDateTime past = QDateTime::currentDateTime().addDays(-10);
    // The source is dated ten days back, and its copy must take over that date for the later
    // update to work.
    setModified(src + "/sub/doc.txt", past);
    QVERIFY(copyFolder(src, dst));
    QCOMPARE(readFile(dst + "/sub/doc.txt"), QByteArray("first"));

    // The user changed a copy; it is newer than its source.
    writeFile(dst + "/kept.txt", "user's own");
    // The source changes later.
    writeFile(src + "/sub/doc.txt", "second");
    // The source is now five days old and its copy ten, so the source is the newer one. Had the
    // copy received the time of copying, the update would take it for newer and skip it.
    setModified(src + "/sub/doc.txt", past.addDays(5));

    // Finding the files already there is not a failure: the call returns true and leaves them as
    // they are.
    QVERIFY(copyFolder(src, dst));
    QCOMPARE(readFile(dst + "/sub/doc.txt"), QByteArray("first"));

    // doc.txt is replaced because its source is newer; kept.txt stays because the copy was written
    // after its source.
    QVERIFY(updateFolderCopy(src, dst));
    QCOMPARE(readFile(dst + "/sub/doc.txt"), QByteArray("second"));
    QCOMPARE(readFile(dst + "/kept.txt"), QByteArray("user's own"));
}

void TestFileOperations::copyFolderStopsAtFailedCopy()
{
    const QString src = path("src");
    writeFile(src + "/a.txt", "a");
    writeFile(src + "/b.bin", QByteArray(300000, 'b'));
    writeFile(src + "/c.txt", "c");
    QVERIFY(QDir().mkpath(path("dst")));
    QTest::ignoreMessage(QtWarningMsg, copyWarning);
    {
        Orbel::Test::FileSizeLimit limit(8192);
        // Files go in name order: a.txt fits the limit, b.bin does not, and c.txt is never
        // reached. The listing also shows that no partial b.bin remains.
        QVERIFY(!copyFolder(src, path("dst")));
    }
    // What was copied before stays; nothing after the failure is copied.
    QCOMPARE(tree(path("dst")), QStringList{"a.txt"});
}

void TestFileOperations::copyFolderIntoItselfEnds()
{
    const QString src = path("src");
    writeFile(src + "/a.txt", "a");
    writeFile(src + "/sub/b.txt", "b");
    QVERIFY(QDir().mkpath(src + "/backup"));
    // The destination lies inside the source. The walk must leave it out, or it would keep finding
    // the copies it has just made; the listing therefore has no "backup/" within the backup.
    QVERIFY(copyFolder(src, src + "/backup"));
    QCOMPARE(tree(src + "/backup"), (QStringList{"a.txt", "sub/", "sub/b.txt"}));
}

void TestFileOperations::walksDoNotFollowFolderLinks()
{
    const QString outside = path("outside");
    writeFile(outside + "/secret.png", "secret");
    const QString src = path("src");
    writeFile(src + "/own.png", "own");
    // The link stands inside the source but leads out of it. It is neither followed nor recreated
    // in the copy.
    QVERIFY(QFile::link(outside, src + "/linked"));
    QVERIFY(QDir().mkpath(path("dst")));

    QVERIFY(copyFolder(src, path("dst")));
    QCOMPARE(tree(path("dst")), QStringList{"own.png"});
    QVERIFY(updateFolderCopy(src, path("dst")));
    QCOMPARE(tree(path("dst")), QStringList{"own.png"});

    // An empty suffix list means every visible file, so secret.png would appear if the search went
    // through the link.
    QCOMPARE(Orbel::Util::findFilesBySuffix(src, {}, true, false), QStringList{"own.png"});
}

void TestFileOperations::linkCycleEnds()
{
    const QString src = path("src");
    writeFile(src + "/sub/file.txt", "x");
    // One link leads back to an ancestor and the other to its own folder. A walk that followed
    // them would see sub/loop/sub/loop and so on without an end.
    QVERIFY(QFile::link(src, src + "/sub/loop"));
    QVERIFY(QFile::link(src + "/sub", src + "/sub/self"));
    QVERIFY(QDir().mkpath(path("dst")));

    QVERIFY(copyFolder(src, path("dst")));
    QCOMPARE(tree(path("dst")), (QStringList{"sub/", "sub/file.txt"}));
    QCOMPARE(Orbel::Util::findFilesBySuffix(src, {"txt"}, true, false), QStringList{"sub/file.txt"});

    // The folder can disappear only if both links are deleted as links, without descending into
    // them.
    removeFolder(src);
    QVERIFY(!QFileInfo::exists(src));
}

void TestFileOperations::findFilesBySuffix_data()
{
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<bool>("absolutePaths");
    QTest::addColumn<bool>("trailingSeparator");
    QTest::addColumn<QStringList>("found");
    // Suffixes are given without the dot and ignore case, so "png" finds A.PNG as well.
    const QStringList png{"png"};
    QTest::newRow("png, flat") << png << false << false << false << QStringList{"A.PNG", "b.png"};
    QTest::newRow("png, recursive") << png << true << false << false
                                    << QStringList{"A.PNG", "b.png", "sub/deep/e.png"};
    // A separator at the end of the folder must not change the relative names, so this row expects
    // the same list as the one before.
    QTest::newRow("png, trailing separator") << png << true << false << true
                                             << QStringList{"A.PNG", "b.png", "sub/deep/e.png"};
    QTest::newRow("two suffixes") << QStringList{"txt", "png"} << true << false << false
                                  << QStringList{"A.PNG", "b.png", "c.txt", "sub/d.txt", "sub/deep/e.png"};
    QTest::newRow("every visible file") << QStringList{} << true << false << false
                                        << QStringList{"A.PNG", "archive.tar.gz", "b.png", "c.txt",
                                                       "noext", "sub/d.txt", "sub/deep/e.png"};
    // The expected names stay relative in this table; the test puts the folder in front of them.
    QTest::newRow("absolute") << png << false << true << false << QStringList{"A.PNG", "b.png"};
}

void TestFileOperations::findFilesBySuffix()
{
    QFETCH(QStringList, suffixes);
    QFETCH(bool, recursive);
    QFETCH(bool, absolutePaths);
    QFETCH(bool, trailingSeparator);
    QFETCH(QStringList, found);
    const QString folder = path("files");
    // The names starting with a dot, and the file in the .secret folder, appear in no expected
    // list: hidden entries are skipped at each level.
    for (const char* name : {"A.PNG", "b.png", "c.txt", "noext", "archive.tar.gz", ".png", ".hidden.png",
                             "sub/d.txt", "sub/deep/e.png", ".secret/f.png"})
        writeFile(folder + "/" + name, "x");

    const QString given = trailingSeparator ? folder + "/" : folder;
    QStringList result = Orbel::Util::findFilesBySuffix(given, suffixes, recursive, absolutePaths);
    // The order of the result is not part of the check. Sorting without regard to case gives the
    // order in which the rows are written.
    result.sort(Qt::CaseInsensitive);
    if (absolutePaths) {
        for (QString& name : found)
            name = folder + "/" + name;
    }
    QCOMPARE(result, found);

    // A relative folder yields nothing.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QCOMPARE(Orbel::Util::findFilesBySuffix(QStringLiteral("files"), suffixes, recursive, absolutePaths),
             QStringList());
}

void TestFileOperations::removeFolderKeepsHiddenEntries()
{
    const QString top = path("top");
    writeFile(top + "/a.txt", "a");
    writeFile(top + "/sub/b.txt", "b");
    writeFile(top + "/keep/inner/.hidden", "h");
    writeFile(top + "/keep/inner/c.txt", "c");
    writeFile(top + "/z/d.txt", "d");
    // a.txt goes first, then c.txt in keep/inner. The hidden file stays, so neither inner nor keep
    // can be removed, and the walk ends before it reaches sub and z.
    removeFolder(top);
    // Removal stops at the folder that cannot go; later entries stay.
    QCOMPARE(tree(top), (QStringList{"keep/", "keep/inner/", "keep/inner/.hidden", "sub/", "sub/b.txt", "z/",
                                     "z/d.txt"}));

    // A folder that does not exist is simply passed over.
    removeFolder(path("no such folder"));
}

void TestFileOperations::removeFolderLeavesLinkTargets()
{
    const QString outside = path("outside");
    writeFile(outside + "/precious.txt", "precious");
    writeFile(path("file-outside.txt"), "also precious");
    const QString top = path("top");
    writeFile(top + "/own.txt", "own");
    // Both links must go for the folder to be removable, while the contents they lead to have to
    // survive.
    QVERIFY(QFile::link(outside, top + "/folder-link"));
    QVERIFY(QFile::link(path("file-outside.txt"), top + "/file-link"));

    removeFolder(top);
    QVERIFY(!QFileInfo::exists(top));
    QCOMPARE(readFile(outside + "/precious.txt"), QByteArray("precious"));
    QCOMPARE(readFile(path("file-outside.txt")), QByteArray("also precious"));

    // A link given as the folder itself goes as a link.
    QVERIFY(QFile::link(outside, path("root-link")));
    removeFolder(path("root-link"));
    // exists() looks at the target of a link, so isSymLink() is what tells whether the link itself
    // is gone.
    QVERIFY(!QFileInfo(path("root-link")).isSymLink());
    QCOMPARE(readFile(outside + "/precious.txt"), QByteArray("precious"));
}

void TestFileOperations::removeFile()
{
    writeFile(path("dir/gone.txt"), "x");
    // The name below is relative and is resolved against this folder.
    QVERIFY(QDir::setCurrent(path("dir")));
    Orbel::Util::removeFile(QStringLiteral("gone.txt"));
    QVERIFY(!QFileInfo::exists(path("dir/gone.txt")));
    // Neither a file that is already gone nor an empty name may do harm; in particular, the empty
    // name must not take the current folder with it.
    Orbel::Util::removeFile(QStringLiteral("gone.txt"));
    Orbel::Util::removeFile(QString());
    QVERIFY(QFileInfo(path("dir")).isDir());
}

void TestFileOperations::uniqueNames()
{
    // The text form of a UUID in braces: lower-case hex digits in groups of 8, 4, 4, 4 and 12.
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    const QString fileName = uniqueFileName(m_dir->path());
    QVERIFY2(form.match(fileName).hasMatch(), qPrintable(fileName));
    // Only a name is returned and nothing is created, so making the file is up to the caller.
    QVERIFY(!QFileInfo::exists(path(fileName)));
    QVERIFY(uniqueFileName(m_dir->path()) != fileName);
    // A missing folder gives an empty name and is not created, unlike with uniqueFolderName()
    // below.
    QCOMPARE(uniqueFileName(path("missing")), QString());
    QVERIFY(!QFileInfo::exists(path("missing")));

    const QString folder = path("made/for/temp");
    // Makes the whole chain made/for/temp when it is missing, but not the folder whose name it
    // returns.
    const QString folderName = uniqueFolderName(folder);
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY2(form.match(folderName).hasMatch(), qPrintable(folderName));
    QVERIFY(!QFileInfo::exists(folder + "/" + folderName));
}

ORBEL_TEST_GUILESS_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"

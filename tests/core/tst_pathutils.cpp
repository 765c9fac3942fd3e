/*
 * Tests the path helpers of Orbel::Util with literal texts and with a small tree of real files,
 * folders and links. Qt Test runs initTestCase first, which builds that tree in a temporary
 * folder; later slots read it, and a few add files of their own. Many tests are table driven: a
 * slot ending in _data fills the rows, and the slot of the same name without the ending runs once
 * per row. Rows about real files hold relative paths, which at() completes just before the call,
 * so the tables do not depend on where the folder lies.
 */
#include "core/util/pathutils.h"
#include "tests/support/testenvironment.h"

#include <QStandardPaths>
#include <QTest>

using namespace Orbel::Util;

namespace {

// WriteOnly truncates, so a test may reuse one path for several contents. The parent folder must
// already exist. A failed open marks the running test as failed but returns from this helper only;
// the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // The destructor closes the file and thereby flushes it, so the bytes can be read back as soon
    // as this function has returned.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

} // namespace

class TestPathUtils : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and deleted with everything in it when that object is
    // destroyed, so files added by single tests need no clean-up.
    QTemporaryDir m_root;

    // Test paths are written relative to the fixture root; an empty text
    // stays empty.
    QString at(const QString& relative) const
    {
        // Were the root put before an empty text too, the rows for an empty path would pass the
        // fixture root, an existing folder, and never reach the handling of empty paths.
        return relative.isEmpty() ? QString() : m_root.path() + QLatin1Char('/') + relative;
    }

private slots:
    // Folders come first because opening a file does not create its parents. The names matter:
    // "abc" begins with "ab", which catches containment checks that compare plain text, and
    // "hiddenonly" holds nothing but dot entries. Other tests rely on "missing" and "ab/missing"
    // not being created.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QDir root(m_root.path());
        QVERIFY(root.mkpath(QStringLiteral("ab/inner")));
        QVERIFY(root.mkpath(QStringLiteral("abc")));
        QVERIFY(root.mkpath(QStringLiteral("empty")));
        QVERIFY(root.mkpath(QStringLiteral("hiddenonly/.cache")));
        QVERIFY(root.mkpath(QStringLiteral("lang/de")));
        QVERIFY(root.mkpath(QStringLiteral("lang/fr_FR")));
        writeFile(at(QStringLiteral("ab/file.txt")), "text");
        writeFile(at(QStringLiteral("abc/other.txt")), "text");
        writeFile(at(QStringLiteral("hiddenonly/.settings")), "x");
        // The first argument is the target. "ab/escape" lies in "ab" but leads out of it to "abc";
        // "filelink" lies outside "ab" but leads to a file in it.
        QVERIFY(QFile::link(at(QStringLiteral("abc")), at(QStringLiteral("ab/escape"))));
        QVERIFY(QFile::link(at(QStringLiteral("ab/file.txt")), at(QStringLiteral("filelink"))));
    }

    void expandsMacros_data()
    {
        // The order of the addColumn calls fixes the order of the values streamed into a row, and
        // each QFETCH must use the same name and type as its column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // These folders differ between machines and users, so the expected texts are asked from Qt
        // at run time instead of being written out.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QTest::newRow("no macro") << "/plain/path" << "/plain/path";
        // The application has to be named Orbel with version 1.0.0 here; a change of either means
        // changing the expected texts in this table.
        QTest::newRow("name and version")
            << "%APPNAME%-%APPVERSION%" << "Orbel-1.0.0";
        // The closing percent sign belongs to the macro. If %APPVERSION% were matched by its name
        // alone, it would eat the start of %APPVERSIONMAJOR% and leave "MAJOR%" behind.
        QTest::newRow("short macro not inside longer one")
            << "%APPVERSION%/%APPVERSIONMAJOR%.%APPVERSIONMINOR%.%APPVERSIONPACHLEVEL%" << "1.0.0/1.0.0";
        QTest::newRow("user name from USER") << "home of %USERNAME%" << "home of tester";
        QTest::newRow("documents") << "%USERDOCUMENTS%/Maps" << documents + "/Maps";
        QTest::newRow("app data") << "%USERAPPDATA%" << appData;
        QTest::newRow("every occurrence") << "%APPNAME%%APPNAME%" << "OrbelOrbel";
        QTest::newRow("unknown and lower-case words stay") << "%FOO% %appname%" << "%FOO% %appname%";
        QTest::newRow("program folder") << "%APPDIRPATH%" << QCoreApplication::applicationDirPath();
    }

    void expandsMacros()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(expandPathMacros(text), expected);
    }

    void escapesFileNameCharacters()
    {
        // Eleven characters go in and eleven codes come out, each with its own underscore on both
        // sides. Neighbouring codes therefore show two underscores, which must not be merged.
        QCOMPARE(escapeFileNameCharacters(QStringLiteral("'`\\/:*?<>\"|")),
                 QStringLiteral("_SQ__QU__BS__SL__CO__AS__QM__LT__GT__DQ__BA_"));
        QCOMPARE(escapeFileNameCharacters(QStringLiteral("plain name.txt")), QStringLiteral("plain name.txt"));
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spacesToUnderscores");
        QTest::addColumn<QString>("expected");

        // The colon gives "_CO_" and the blank after it one more "_", hence the double underscore
        // before "A". The same happens between "B" and "_LT_".
        QTest::newRow("escapes and spaces") << "Plan: A/B <1>" << true << "Plan_CO__A_SL_B__LT_1_GT_";
        QTest::newRow("spaces kept") << "a b" << false << "a b";
        // The flag covers blanks only: a tab becomes an underscore even when spaces are kept.
        QTest::newRow("tab") << "a\tb" << false << "a_b";
        QTest::newRow("accents decomposed") << QString::fromUtf8("Café Über") << false << "Cafe Uber";
        // One character comes out for each one that goes in. The half sign decomposes to 1, a
        // fraction slash and 2, of which just the leading 1 is kept.
        QTest::newRow("compatibility decompositions")
            << QString::fromUtf8("½ª") << false << "1a";
        // Although the flag is set, the no-break space comes out as a space; the ordinary space in
        // the same text becomes an underscore.
        QTest::newRow("no-break space stays a space")
            << QString::fromUtf8("a\u00a0b c") << true << "a b_c";
        // Two different fillers are in use: "x" for these Latin-1 characters, and "_" for the
        // characters beyond Latin-1 in the next row.
        QTest::newRow("Latin-1 without ASCII form") << QString::fromUtf8("ß©Æ") << false << "xxx";
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("€中") << false << "__";
        // The text is handled by UTF-16 unit, and this character takes two of them, so it leaves
        // two underscores.
        QTest::newRow("surrogate pair gives two") << QString::fromUtf8("a😀") << false << "a__";
        QTest::newRow("dots stay") << "v1.2" << false << "v1.2";
    }

    void safeFileNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, spacesToUnderscores);
        QFETCH(QString, expected);
        QCOMPARE(safeFileName(text, spacesToUnderscores), expected);
    }

    void safeFileBaseNames()
    {
        // Unlike safeFileName, which keeps "v1.2" as it is, the base name variant also replaces
        // dots, so that no part of the name can be taken for a suffix.
        QCOMPARE(safeFileBaseName(QStringLiteral("draft 1.2"), false), QStringLiteral("draft 1_2"));
        QCOMPARE(safeFileBaseName(QStringLiteral("a b.c"), true), QStringLiteral("a_b_c"));
    }

    void fileNamesFromTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // Blanks and punctuation are stripped at both ends only. The closing bracket is inside
        // once the ends are gone, so it stays, and the inner colon becomes "-".
        QTest::newRow("colon and both ends") << "  (Draft): Plan!  " << "Draft)- Plan";
        QTest::newRow("inside untouched") << "a, b. c" << "a, b. c";
        // Nothing is put in place of a title that is stripped completely, so callers have to cope
        // with an empty file name.
        QTest::newRow("only punctuation") << " ...!? " << "";
        QTest::newRow("empty") << "" << "";
    }

    void fileNamesFromTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(fileNameFromTitle(title), expected);
    }

    void titlesFromFileNames_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<bool>("keepDigitsAndSpaces");
        QTest::addColumn<QString>("expected");
        QTest::newRow("separators become blanks") << "my_file-name." << true << "my file name";
        QTest::newRow("blank runs simplified") << "  a__b  c " << true << "a b c";
        QTest::newRow("digits kept") << "Report 2023" << true << "Report 2023";
        // The underscore has become a blank before the end is trimmed, so removing "2023" also
        // takes the blank in front of it.
        QTest::newRow("trailing digits and blanks removed") << "Report_2023" << false << "Report";
        QTest::newRow("nothing left keeps the name") << "42" << false << "42";
        // Removing the digit would leave "a", and a single letter is too little for a title, so
        // the name is returned unchanged, as it is for "42".
        QTest::newRow("one letter left keeps the name") << "a1" << false << "a1";
    }

    void titlesFromFileNames()
    {
        QFETCH(QString, baseName);
        QFETCH(bool, keepDigitsAndSpaces);
        QFETCH(QString, expected);
        QCOMPARE(titleFromFileName(baseName, keepDigitsAndSpaces), expected);
    }

    void partsOfPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("lastComponent");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("withoutSuffix");

        // Two rules hold in all rows: folder plus last component gives back the path, and where
        // the path has a dot, the text without suffix plus "." plus the suffix does too.
        QTest::newRow("file in folders") << "/home/u/map.vlod" << "map.vlod" << "/home/u/" << "vlod"
                                         << "/home/u/map";
        QTest::newRow("double suffix") << "archive.tar.gz" << "archive.tar.gz" << "" << "gz" << "archive.tar";
        QTest::newRow("name ending in a dot") << "name." << "name." << "" << "" << "name";
        // The suffix starts after the last dot of the whole path, not of the last component, so
        // here it runs across the separator.
        QTest::newRow("dot in a folder name") << "C:/my.dir/file" << "file" << "C:/my.dir/" << "dir/file"
                                              << "C:/my";
        // The folder has to be cut at the position of the last separator; searching for the text
        // "data" would find the folder of that name first.
        QTest::newRow("repeated name") << "C:/data/data" << "data" << "C:/data/" << "" << "C:/data/data";
        QTest::newRow("trailing separator") << "/data/" << "" << "/data/" << "" << "/data/";
        QTest::newRow("backslash is a name character") << "/a/b\\c.txt" << "b\\c.txt" << "/a/" << "txt"
                                                       << "/a/b\\c";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
    }

    void partsOfPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, lastComponent);
        QFETCH(QString, folder);
        QFETCH(QString, suffix);
        QFETCH(QString, withoutSuffix);
        QCOMPARE(lastPathComponent(path), lastComponent);
        QCOMPARE(folderOfPath(path), folder);
        QCOMPARE(fileSuffix(path), suffix);
        QCOMPARE(removeFileSuffix(path), withoutSuffix);
    }

    void localisedSubFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("languageCode");
        QTest::addColumn<QString>("expected");
        // A folder that is found comes back with a trailing separator, while the fallback is the
        // given folder exactly as passed.
        QTest::newRow("full code") << "lang" << "fr_FR" << "lang/fr_FR/";
        QTest::newRow("first two letters") << "lang" << "de_CH" << "lang/de/";
        QTest::newRow("two letters exactly") << "lang" << "de" << "lang/de/";
        QTest::newRow("no such language") << "lang" << "it_IT" << "lang";
        // Both "lang/../ab" and "lang/.." exist on disk, so a plain existence check would accept
        // this code and leave the folder. It has to be refused as a name.
        QTest::newRow("not a sub-folder name") << "lang" << "../ab" << "lang";
        QTest::newRow("missing folder") << "missing" << "de" << "missing";
        QTest::newRow("no folder") << "" << "de" << "";
    }

    void localisedSubFolders()
    {
        QFETCH(QString, folder);
        QFETCH(QString, languageCode);
        QFETCH(QString, expected);
        QCOMPARE(localisedSubFolder(at(folder), languageCode), at(expected));
    }

    void fileTests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("readableFile");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("readableFolder");
        QTest::addColumn<bool>("writableFolder");
        QTest::addColumn<bool>("emptyFolder");

        QTest::newRow("file") << "ab/file.txt" << true << true << false << false << false << false;
        // isReadableFile also says yes to a folder; a caller that needs a regular file has to ask
        // folderExists as well.
        QTest::newRow("folder with entries") << "ab" << true << true << true << true << true << false;
        QTest::newRow("empty folder") << "empty" << true << true << true << true << true << true;
        // Entries starting with a dot do not count, so isEmptyFolder returning true does not mean
        // that there is nothing in the folder.
        QTest::newRow("only hidden entries") << "hiddenonly" << true << true << true << true << true << true;
        QTest::newRow("missing") << "missing" << false << false << false << false << false << false;
        QTest::newRow("empty path") << "" << false << false << false << false << false << false;
    }

    void fileTests()
    {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(bool, readableFile);
        QFETCH(bool, folder);
        QFETCH(bool, readableFolder);
        QFETCH(bool, writableFolder);
        QFETCH(bool, emptyFolder);
        const QString full = at(path);
        QCOMPARE(fileExists(full), exists);
        QCOMPARE(isReadableFile(full), readableFile);
        QCOMPARE(folderExists(full), folder);
        QCOMPARE(isReadableFolder(full), readableFolder);
        QCOMPARE(isWritableFolder(full), writableFolder);
        QCOMPARE(isEmptyFolder(full), emptyFolder);
    }

    void sameFiles_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("same path") << "ab/file.txt" << "ab/file.txt" << true;
        QTest::newRow("through a link") << "filelink" << "ab/file.txt" << true;
        QTest::newRow("through dot-dot") << "ab/../ab/file.txt" << "ab/file.txt" << true;
        QTest::newRow("different files") << "ab/file.txt" << "abc/other.txt" << false;
        // Two paths to nothing count as the same file even though their names differ, but two
        // empty paths do not. Callers that care must check existence first.
        QTest::newRow("both missing") << "missing1" << "missing2" << true;
        QTest::newRow("one missing") << "missing1" << "ab/file.txt" << false;
        QTest::newRow("empty") << "" << "" << false;
    }

    void sameFiles()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSameFile(at(a), at(b)), same);
    }

    void containment_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("under");

        QTest::newRow("the folder itself") << "ab" << "ab" << true;
        QTest::newRow("folder with trailing separator") << "ab/inner" << "ab/" << true;
        QTest::newRow("file inside") << "ab/file.txt" << "ab" << true;
        QTest::newRow("nested folder inside") << "ab/inner" << "ab" << true;
        QTest::newRow("name sharing a prefix") << "abc" << "ab" << false;
        QTest::newRow("file in name sharing a prefix") << "abc/other.txt" << "ab" << false;
        QTest::newRow("ancestor is not inside") << "ab" << "ab/inner" << false;
        QTest::newRow("dot-dot leaves the folder") << "ab/../abc" << "ab" << false;
        // Links are resolved before comparing: this path is really "abc/other.txt", outside "ab".
        // For the same reason "filelink" counts as inside.
        QTest::newRow("link leads outside") << "ab/escape/other.txt" << "ab" << false;
        QTest::newRow("link to a file inside") << "filelink" << "ab" << true;
        // A path must exist to count as inside, however it is spelled, so a file still to be
        // created cannot be checked this way.
        QTest::newRow("missing path") << "ab/missing" << "ab" << false;
        QTest::newRow("missing folder") << "ab/file.txt" << "missing" << false;
        QTest::newRow("empty path") << "" << "ab" << false;
    }

    void containment()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, under);
        QCOMPARE(isPathUnderFolder(at(path), at(folder)), under);
        // No row has a path inside "empty", so listing it first must not change the answer; it
        // shows that the search goes on past a folder that does not match.
        QCOMPARE(isPathInFolders(at(path), { at(QStringLiteral("empty")), at(folder) }), under);
    }

    void containmentInNoFolders()
    {
        QVERIFY(!isPathInFolders(at(QStringLiteral("ab")), {}));
        // The root already ends in a separator. A check that adds another one before comparing
        // would look for "//" and find nothing below it.
        QVERIFY(isPathInFolders(QStringLiteral("/"), { QStringLiteral("/") }));
        QVERIFY(isPathUnderFolder(at(QStringLiteral("ab")), QStringLiteral("/")));
    }

    void networkPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("network");
        QTest::newRow("two slashes") << "//server/share" << true;
        QTest::newRow("two backslashes") << "\\\\server\\share" << true;
        QTest::newRow("exactly two") << "//" << true;
        QTest::newRow("one slash") << "/home/u" << false;
        QTest::newRow("one character") << "/" << false;
        QTest::newRow("mixed") << "/\\server" << false;
    }

    void networkPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, network);
        QCOMPARE(isNetworkPath(path), network);
    }

    void compoundDocuments_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("compound");
        // The length is given because the bytes are raw data, not text. The same eight bytes, cut
        // to seven, make the "too short" row.
        const QByteArray signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        QTest::newRow("signature and more") << signature + QByteArray(504, '\0') << true;
        QTest::newRow("signature alone") << signature << true;
        QTest::newRow("too short") << signature.left(7) << false;
        QTest::newRow("other bytes") << QByteArray("PK\x03\x04 zip archive") << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }

    void compoundDocuments()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, compound);
        const QString path = at(QStringLiteral("compound.doc"));
        // Each row overwrites the same file, and the last one leaves it with zero bytes, which
        // must be answered with false rather than a failed read.
        writeFile(path, content);
        QCOMPARE(isCompoundDocumentFile(path), compound);
    }

    void compoundDocumentMissingFile()
    {
        QVERIFY(!isCompoundDocumentFile(at(QStringLiteral("missing.doc"))));
        QVERIFY(!isCompoundDocumentFile(QString()));
    }

    void ensuresFolders()
    {
        const QString nested = at(QStringLiteral("made/with/parents"));
        QVERIFY(ensureFolderExists(nested));
        QVERIFY(folderExists(nested));
        // Calling it for a folder that is already there is a success, so callers need not check
        // beforehand. A file in the way is a failure.
        QVERIFY(ensureFolderExists(nested));
        QVERIFY(!ensureFolderExists(at(QStringLiteral("ab/file.txt"))));
        QVERIFY(!ensureFolderExists(QString()));
    }

    void hidingKeepsTheFileWhereItIs()
    {
        // Callers hide autosave copies and later open them by the same path.
        const QString path = at(QStringLiteral("autosave.vlod"));
        writeFile(path, "data");
        // Giving the file a dot name would hide it too, but would fail the check on the next line.
        hideFile(path);
        QVERIFY(QFileInfo::exists(path));
        unhideFile(path);
        QVERIFY(QFileInfo::exists(path));
        // There is nothing to compare here: the call just has to return when the file does not
        // exist.
        hideFile(at(QStringLiteral("missing")));
    }
};

// The .moc file included after this holds the meta-object code for the class; it needs the full
// class definition and so has to come after it.
ORBEL_TEST_GUILESS_MAIN(TestPathUtils)
#include "tst_pathutils.moc"

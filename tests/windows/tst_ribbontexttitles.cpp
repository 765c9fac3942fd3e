// The titles of a document file's text elements, read for the spelling
// checker's word list: what is read, and what is refused.
#include "tests/support/testenvironment.h"
#include "windows/ribbon/texttitles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Orbel::RibbonLib::readTextElementTitles;

class TestRibbonTextTitles : public QObject
{
    Q_OBJECT

private slots:
    void readsTitlesInDocumentOrder_data();
    void readsTitlesInDocumentOrder();
    void missingFileGivesNothing();
    void oversizedFileIsNotParsed();

private:
    QString write(const QByteArray& content);

    QTemporaryDir m_dir;
    int m_files = 0;
};

// Writes the content to a file of its own, doc1.xml, doc2.xml and so on, and returns its path. If
// opening fails or fewer bytes are written, the path is empty, which callers must check because an
// empty path also reads as no titles.
QString TestRibbonTextTitles::write(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("doc%1.xml").arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

void TestRibbonTextTitles::readsTitlesInDocumentOrder_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("titles");
    // The order is that of the start tags: "three" follows "two" although it lies inside it.
    QTest::newRow("nested, in order")
        << QByteArray("<Doc><Text title=\"one\"/><Idea><Text title=\"two\"><Text title=\"three\"/></Text></Idea></Doc>")
        << QStringList{"one", "two", "three"};
    // A missing title attribute gives an empty entry and is not skipped, so there is one entry for
    // each Text element.
    QTest::newRow("without title") << QByteArray("<Doc><Text/><Text title=\"\"/><Text title=\"x\"/></Doc>")
                                   << QStringList{"", "", "x"};
    QTest::newRow("no text elements") << QByteArray("<Doc><text title=\"lower case\"/></Doc>") << QStringList();
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 zipped bytes") << QStringList();
    // The title read before the break is dropped too: a document that fails to parse gives no
    // titles at all.
    QTest::newRow("truncated") << QByteArray("<Doc><Text title=\"one\"/><Text") << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // An external entity is never fetched or expanded into a title.
    QTest::newRow("external entity")
        << QByteArray("<!DOCTYPE Doc [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                      "<Doc><Text title=\"&secret;\"/></Doc>")
        << QStringList{""};
}

void TestRibbonTextTitles::readsTitlesInDocumentOrder()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, titles);
    const QString path = write(content);
    QVERIFY(!path.isEmpty());
    const QStringList read = readTextElementTitles(path);
    // This row does not compare the list, so an empty list passes as well as an empty title. What
    // counts is that no text from the entity's file turns up.
    if (QByteArray(QTest::currentDataTag()) == "external entity") {
        for (const QString& title : read)
            QVERIFY2(!title.contains(QLatin1String("root:")), qPrintable(title));
        return;
    }
    QCOMPARE(read, titles);
}

void TestRibbonTextTitles::missingFileGivesNothing()
{
    // Three paths that cannot be read as a file: one that does not exist, an empty one and a
    // directory.
    QVERIFY(readTextElementTitles(m_dir.filePath(QStringLiteral("absent.xml"))).isEmpty());
    QVERIFY(readTextElementTitles(QString()).isEmpty());
    QVERIFY(readTextElementTitles(m_dir.path()).isEmpty());
}

void TestRibbonTextTitles::oversizedFileIsNotParsed()
{
    // A sparse file one byte over the limit that begins like a good document.
    const QString path = write("<Doc><Text title=\"one\"/></Doc>");
    QFile file(path);
    QVERIFY(file.resize(Orbel::RibbonLib::MaxTextTitlesFileBytes + 1));
    // QTest fails the test if this warning does not come. That proves the size check refused the
    // file, since the zero bytes after the document would give an empty list anyway.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Not reading the titles of .*doc")));
    QVERIFY(readTextElementTitles(path).isEmpty());

    QVERIFY(file.resize(Orbel::RibbonLib::MaxTextTitlesFileBytes));
    // At the limit the file is read (and fails to parse on the zero bytes).
    QVERIFY(readTextElementTitles(path).isEmpty());
}

ORBEL_TEST_GUILESS_MAIN(TestRibbonTextTitles)

#include "tst_ribbontexttitles.moc"

/*
 * Checks how two style classes move their attributes to and from XML, and when they emit change
 * signals. Each test builds its own style, feeds it short XML strings through readXmlString or
 * calls a setter, and reads the getters, so no state passes between tests. The password test also
 * goes the other way: text from toXmlString is read back into the same style, which has to tell a
 * withheld password from one the text really brings.
 */
#include "model/style/testwrightstyle.h"
#include "model/style/webexportstyle.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;

class TestWebExportStyle : public QObject
{
    Q_OBJECT

private slots:
    void elementWithOnlyNameAndDescription()
    {
        WebExportStyle style;
        style.readXmlString(QStringLiteral("<WebExportStyle name=\"n\" description=\"d\"/>"));
        QCOMPARE(style.uploadUsername(), QString());
        QCOMPARE(style.uploadPort(), 0);
        QCOMPARE(style.imageWidth(), 0);
        QCOMPARE(style.generateXMLMaxLevel(), 0);
        QVERIFY(!style.copyImages());
        QVERIFY(!style.frames());
    }

    void localFolderKeepsItsStoredName_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("folder");
        // Only the spelling without the second "l" fills the folder; the full spelling is ignored
        // and leaves it empty. Renaming the attribute in the style would lose the folder stored
        // under the old spelling.
        QTest::newRow("as stored") << "uploadocalfolder" << "/srv/site";
        QTest::newRow("spelt out") << "uploadlocalfolder" << "";
    }
    void localFolderKeepsItsStoredName()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, folder);
        WebExportStyle style;
        style.readXmlString(QStringLiteral("<WebExportStyle %1=\"/srv/site\"/>").arg(attribute));
        QCOMPARE(style.uploadLocalFolder(), folder);
    }

    // The password stays in memory for the session: neither the document
    // nor the undo history (which keeps this text) may hold it.
    void passwordIsNeverWritten()
    {
        WebExportStyle style;
        style.setUploadPassword(QStringLiteral("s3cret"));
        const QString text = style.toXmlString();
        QVERIFY2(!text.contains(QLatin1String("s3cret")), qPrintable(text));
        QDomDocument document;
        document.setContent(text);
        // The attribute itself has to stay in the text although its value is withheld.
        QVERIFY(document.documentElement().hasAttribute(QStringLiteral("uploadpassword")));

        // Restoring the text, as undo does, keeps the session's password.
        style.readXmlString(text);
        QCOMPARE(style.uploadPassword(), QStringLiteral("s3cret"));
        // A document of an older version brings its own.
        style.readXmlString(QStringLiteral("<WebExportStyle uploadpassword=\"older\"/>"));
        QCOMPARE(style.uploadPassword(), QStringLiteral("older"));
    }

    void copyOfAnEqualStyleEmitsNothing()
    {
        WebExportStyle style;
        const WebExportStyle other;
        QSignalSpy ports(&style, &WebExportStyle::uploadPortChanged);
        QSignalSpy names(&style, &WebExportStyle::uploadUsernameChanged);
        style.copyFrom(&other);
        QCOMPARE(ports.size() + names.size(), 0);
        // A fresh style already holds port 21, so setting 21 is no change and emits nothing.
        // Reading XML without a port gives 0 instead, as the first test shows.
        QSignalSpy same(&style, &WebExportStyle::uploadPortChanged);
        style.setUploadPort(21);
        QCOMPARE(same.size(), 0);
    }

    void testwrightTimeChangesByReading()
    {
        TestwrightStyle style;
        QSignalSpy times(&style, &TestwrightStyle::testwrightTotalTimeChanged);
        const QString xml = QStringLiteral("<TestwrightStyle totaltime=\"90\"/>");
        style.readXmlString(xml);
        // The second reading brings the same 90, so the signal count stays at 1.
        style.readXmlString(xml);
        QCOMPARE(times.size(), 1);
        QCOMPARE(style.totalTime(), 90);
        QVERIFY(style.toXmlString().contains(QLatin1String("version=\"1.0.0\"")));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestWebExportStyle)
#include "tst_webexportstyle.moc"

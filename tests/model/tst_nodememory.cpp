// Connection records share the texts of their signatures. Records of one
// connection compare equal however their texts were spaced, also once more
// texts came than the shared table keeps.
#include "model/node/connectionrecord.h"
#include "tests/support/testenvironment.h"

#include <QObject>
#include <QTest>

using Orbel::Document::ConnectionRecord;

class TestNodeMemory : public QObject
{
    Q_OBJECT

private slots:
    void recordsOfOneConnectionCompareEqual_data()
    {
        QTest::addColumn<int>("textsBefore");
        QTest::newRow("shared texts") << 0;
        QTest::newRow("past the shared table") << 2000;
    }

    void recordsOfOneConnectionCompareEqual()
    {
        QFETCH(int, textsBefore);
        QObject sender;
        QObject receiver;
        for (int i = 0; i < textsBefore; ++i) {
            const QByteArray text = "2filler" + QByteArray::number(i) + "(int)";
            ConnectionRecord(&sender, text.constData(), &receiver, "1slot(int)");
        }
        const ConnectionRecord spaced(&sender, "2moved( QUuid , int )", &receiver, "1handle(QUuid,int)");
        const ConnectionRecord plain(&sender, "2moved(QUuid,int)", &receiver, "1handle( QUuid, int )");
        QVERIFY(spaced == plain);
        QCOMPARE(spaced.signal.text(), QByteArray("2moved(QUuid,int)"));
        QCOMPARE(QByteArray(plain.signal + '>' + plain.method), QByteArray("2moved(QUuid,int)>1handle(QUuid,int)"));
        QVERIFY(!(spaced == ConnectionRecord(&sender, "2moved(QUuid,int)", &receiver, "1other(QUuid,int)")));
        QVERIFY(!(spaced == ConnectionRecord(&sender, "2movedTo(QUuid,int)", &receiver, "1handle(QUuid,int)")));
        // A record without texts equals another without texts.
        QVERIFY(ConnectionRecord(&sender, nullptr, &receiver, nullptr)
                == ConnectionRecord(&sender, "", &receiver, ""));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNodeMemory)

#include "tst_nodememory.moc"

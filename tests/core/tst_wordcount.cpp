#include "core/util/wordcount.h"
#include "tests/support/testenvironment.h"

#include <QTest>

class TestWordCount : public QObject
{
    Q_OBJECT

private slots:
    void countsWordsInEveryScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("words");

        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("only spaces and punctuation") << QStringLiteral("  , ; -- ...  ") << 0;
        QTest::newRow("comma and spaces") << QStringLiteral("one, two,  three") << 3;
        QTest::newRow("lines and paragraphs") << QStringLiteral("one\ntwo\u2029three\u2028four") << 4;
        QTest::newRow("apostrophe inside a word") << QStringLiteral("don't stop") << 2;
        QTest::newRow("hyphen splits") << QStringLiteral("e-mail") << 2;
        QTest::newRow("numbers with separators") << QStringLiteral("3.14 and 1,000") << 3;
        QTest::newRow("underscore joins") << QStringLiteral("snake_case") << 1;
        QTest::newRow("French, composed accents") << QStringLiteral("naïve café") << 2;
        QTest::newRow("French, decomposed accent") << QStringLiteral("nai\u0308ve") << 1;
        QTest::newRow("German") << QStringLiteral("Größe und Maße") << 3;
        QTest::newRow("Russian") << QStringLiteral("Привет, мир") << 2;
        QTest::newRow("Greek") << QStringLiteral("Γειά σου κόσμε") << 3;
        QTest::newRow("Arabic") << QStringLiteral("مرحبا بالعالم") << 2;
        QTest::newRow("Hebrew") << QStringLiteral("שלום עולם") << 2;
        QTest::newRow("Hindi, vowel signs inside words") << QStringLiteral("हिन्दी भाषा") << 2;
        QTest::newRow("Korean") << QStringLiteral("한국어 텍스트") << 2;
        QTest::newRow("Chinese, a word per character") << QStringLiteral("我爱你中国") << 5;
        QTest::newRow("Chinese among Latin") << QStringLiteral("Orbel 思维导图 map") << 6;
        QTest::newRow("letters outside the basic plane") << QStringLiteral("𝐀𝐁𝐂 def") << 2;
        QTest::newRow("emoji is no word") << QStringLiteral("😀 smile") << 1;
    }

    void countsWordsInEveryScript()
    {
        QFETCH(QString, text);
        QFETCH(int, words);
        QCOMPARE(Orbel::Util::countWords(text), words);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestWordCount)

#include "tst_wordcount.moc"

// The readers that turn the AI service's answers into plain plans: the
// shapes they accept, and the caps that keep a hostile answer small.
#include "mapview/ai/aianswers.h"
#include "tests/support/testenvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Orbel::MMView;

// Feeds small hand-written or generated answers to the readers and compares the plain values that
// come back. Qt Test runs each slot that has a _data partner once per row, fetching the columns by
// name, so a new case is usually just a new row. The slots share no state and can run in any
// order. Inputs that must go past a cap are built in loops.
class TestAIAnswers : public QObject
{
    Q_OBJECT

private slots:
    void joinsSubjects_data();
    void joinsSubjects();
    void findsTheItemArray_data();
    void findsTheItemArray();
    void splitPlanKeepsOrderAndParents();
    void splitPlanIsCapped_data();
    void splitPlanIsCapped();
    void groupsAreCappedAndMembersChecked();
    void textsAreCut();
    void safeHtmlDropsLocalPictures_data();
    void safeHtmlDropsLocalPictures();
};

// The first title is what the others relate to, and the rest are listed from last to first. So A,
// B, C gives "C and B related to A", and an empty list gives an empty phrase.
void TestAIAnswers::joinsSubjects_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("one") << QStringList{"A"} << "A";
    QTest::newRow("two") << QStringList{"A", "B"} << "B related to A";
    QTest::newRow("three") << QStringList{"A", "B", "C"} << "C and B related to A";
}

void TestAIAnswers::joinsSubjects()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, phrase);
    QCOMPARE(joinSubjects(titles), phrase);
}

void TestAIAnswers::findsTheItemArray_data()
{
    // The found array is recognised by its first number, and -1 stands for nothing found.
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("first");

    QTest::newRow("bare array") << QByteArray("[1,2]") << 1;
    // The value 3 shows that "topics" wins although "items" is written first, so the order of keys
    // in the answer does not decide.
    QTest::newRow("topics before items") << QByteArray(R"({"items":[2],"topics":[3]})") << 3;
    QTest::newRow("a key that is no array is passed over") << QByteArray(R"({"topics":5,"data":[4]})") << 4;
    QTest::newRow("items as an object") << QByteArray(R"({"items":{"a":[1]}})") << -1;
    QTest::newRow("only the top level") << QByteArray(R"({"x":{"items":[1]}})") << -1;
    // The code fence makes parsing fail, so the reader gets a null document and must give an empty
    // array.
    QTest::newRow("not JSON") << QByteArray("```json\n[1]\n```") << -1;
}

void TestAIAnswers::findsTheItemArray()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, first);
    const QJsonArray items = findAnswerArray(QJsonDocument::fromJson(answer));
    QCOMPARE(items.isEmpty() ? -1 : items.first().toInt(), first);
}

void TestAIAnswers::splitPlanKeepsOrderAndParents()
{
    // One answer mixes good and bad units. U1 has a number as its body, the unit without a title
    // must vanish together with its child "lost", and the object under U2's "ideas" must add no
    // children.
    const QJsonDocument answer = QJsonDocument::fromJson(
        R"({"title":"T","idea":"b","ideas":[{"title":"U1","idea":5,"ideas":[{"title":"U11"}]},)"
        R"({"ideas":[{"title":"lost"}]},{"title":"U2","ideas":{"title":"not an array"}}]})");
    const AIAnswers::SplitAnswer split = AIAnswers::readSplitAnswer(answer);
    QVERIFY(split.usable);
    QCOMPARE(split.topTitle, std::optional<QString>(QStringLiteral("T")));
    QCOMPARE(split.plan.rootBody, std::optional<QString>(QStringLiteral("b")));
    // Each unit is flattened to title<parent:body, where the parent is an index into the same
    // list, -1 marks the top level and "-" marks a missing body. U11 reads "U11<0:-" because U1 is
    // unit 0, and it comes before U2 because children directly follow their parent.
    QStringList shape;
    for (const AIAnswers::SplitUnit& unit : split.plan.units)
        shape << QStringLiteral("%1<%2:%3").arg(unit.title).arg(unit.parent).arg(unit.body.value_or("-"));
    // A body that is no string reads as empty text.
    QCOMPARE(shape, (QStringList{"U1<-1:", "U11<0:-", "U2<-1:-"}));
    QVERIFY(!split.plan.capped);
    QVERIFY(!AIAnswers::readSplitAnswer(QJsonDocument()).usable);
}

void TestAIAnswers::splitPlanIsCapped_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("capped");

    // The rows sit on both sides of two limits, 16 levels and 500 units. Reaching a limit exactly
    // is not capped; one level more loses the deepest unit and sets the flag.
    QTest::newRow("16 levels") << 16 << 1 << 16 << false;
    QTest::newRow("17 levels") << 17 << 1 << 16 << true;
    QTest::newRow("200 levels") << 200 << 1 << 16 << true;
    QTest::newRow("500 units") << 1 << 500 << 500 << false;
    QTest::newRow("600 units") << 1 << 600 << 500 << true;
    // 5 levels of 60 units make 300, under both limits, so nesting and width together must not
    // trip the cap.
    QTest::newRow("300 units in five levels") << 5 << 60 << 300 << false;
}

// depth levels; each level holds width units, the last of which holds the
// next level.
void TestAIAnswers::splitPlanIsCapped()
{
    QFETCH(int, depth);
    QFETCH(int, width);
    QFETCH(int, units);
    QFETCH(bool, capped);
    QJsonArray level;
    // Builds from the deepest level outwards, because a unit can only take in a finished array.
    // With depth 2 and width 3, the L2 units are made first and then go into "L1 2", six units in
    // all.
    for (int d = depth; d >= 1; --d) {
        QJsonArray outer;
        for (int i = 0; i < width; ++i) {
            QJsonObject unit{{"title", QStringLiteral("L%1 %2").arg(d).arg(i)}};
            // On the first pass the level is still empty, so the deepest units get no "ideas" key.
            if (i == width - 1 && !level.isEmpty())
                unit.insert("ideas", level);
            outer.append(unit);
        }
        level = outer;
    }
    const AIAnswers::SplitPlan plan = AIAnswers::readSplitUnits(level);
    QCOMPARE(plan.units.size(), units);
    QCOMPARE(plan.capped, capped);
    // Every parent must come before its children, also in a capped plan, so the list can be worked
    // through from front to back. Top-level units pass with -1.
    for (qsizetype i = 0; i < plan.units.size(); ++i)
        QVERIFY(plan.units.at(i).parent < i);
}

void TestAIAnswers::groupsAreCappedAndMembersChecked()
{
    QJsonArray groups;
    for (int i = 0; i < 150; ++i) {
        // Indexes in the answer count from 1 and members from 0. With 3 subjects, 2 becomes 1, the
        // second 2 is a repeat, 2.5 is not whole, 4 is out of range, 1 becomes 0 and the bare 7 is
        // no object, which leaves {1, 0}.
        groups.append(QJsonObject{
            {"name", QStringLiteral("G%1").arg(i)},
            {"subjects", QJsonArray{QJsonObject{{"index", 2}}, QJsonObject{{"index", 2}}, QJsonObject{{"index", 2.5}},
                                    QJsonObject{{"index", 4}}, QJsonObject{{"index", 1}}, 7}}});
    }
    // Stands first so that the check for G0 below proves that a group without subjects is skipped.
    groups.prepend(QJsonObject{{"name", "no subjects"}});
    const AIAnswers::GroupPlan plan = AIAnswers::readGroupAnswer(QJsonDocument(QJsonObject{{"groups", groups}}), 3);
    QCOMPARE(plan.groups.size(), AIAnswers::maxGroups);
    QVERIFY(plan.capped);
    QCOMPARE(plan.groups.first().name, QStringLiteral("G0"));
    QCOMPARE(plan.groups.first().members, (QList<int>{1, 0}));
    // The same groups as a bare array give nothing, as this reader wants them under the "groups"
    // key.
    QVERIFY(AIAnswers::readGroupAnswer(QJsonDocument(groups), 3).groups.isEmpty());
}

void TestAIAnswers::textsAreCut()
{
    // Must stay longer than both maxTitleLength and maxBodyLength, or the size checks below would
    // fail with nothing cut.
    const QString longText(200000, QLatin1Char('x'));
    const QJsonDocument answer(QJsonArray{QJsonObject{{"title", longText}, {"description", longText}}});
    const AIAnswers::BrainstormPlan plan = AIAnswers::readBrainstormAnswer(answer);
    QCOMPARE(plan.items.size(), 1);
    QCOMPARE(plan.items.first().title.size(), AIAnswers::maxTitleLength);
    QCOMPARE(plan.items.first().description.size(), AIAnswers::maxBodyLength);
    QCOMPARE(AIAnswers::readSummaryAnswer(QJsonDocument(QJsonObject{{"summary", longText}}))->size(),
             AIAnswers::maxBodyLength);
}

void TestAIAnswers::safeHtmlDropsLocalPictures_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("keepsPicture");

    // The rows vary the spelling as well as the target: self-closed, upper case, another attribute
    // before src, single quotes and no quotes. Only the web and embedded pictures are expected to
    // stay.
    QTest::newRow("file url") << R"(<p>a<img src="file:///home/u/secret.png"/>b</p>)" << false;
    QTest::newRow("absolute path") << R"(<p>a<img src="/etc/passwd">b</p>)" << false;
    QTest::newRow("relative, single quotes") << R"(<p>a<IMG alt=x src='pic.png'>b</p>)" << false;
    QTest::newRow("unquoted") << R"(<p>a<img src=C:\x.png>b</p>)" << false;
    QTest::newRow("web") << R"(<p>a<img src="https://example.org/a.png">b</p>)" << true;
    QTest::newRow("embedded") << R"(<p>a<img src="data:image/png;base64,AAAA">b</p>)" << true;
}

void TestAIAnswers::safeHtmlDropsLocalPictures()
{
    QFETCH(QString, html);
    QFETCH(bool, keepsPicture);
    const QString safe = AIAnswers::safeHtml(html);
    // Ignores case because one row writes the tag as IMG.
    QCOMPARE(safe.contains(QLatin1String("<img"), Qt::CaseInsensitive), keepsPicture);
    // The letters stand on either side of the picture, so dropping it must not take the
    // surrounding text along.
    QVERIFY(safe.contains(QLatin1Char('a')) && safe.contains(QLatin1Char('b')));
    QVERIFY(!AIAnswers::safeHtml(QStringLiteral("<p onclick=\"x()\">t</p><script>x()</script>"))
                 .contains(QLatin1String("script")));
}

// The class is defined in this source file, so its moc output has to be included after it.
ORBEL_TEST_MAIN(TestAIAnswers)
#include "tst_aianswers.moc"

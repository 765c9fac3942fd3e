/*
 * Tests how AI requests are sent, answered, refused and deleted, with a fake in place of the
 * cloud. Each test gets a new service from init, and a FakeAIService on the stack acts as the
 * backend for as long as it lives. Failures inside sendMessage can be checked at once, whereas the
 * fake's answers arrive through the event loop, so those tests wait with the QTRY macros.
 */
#include "app/ai/airequest.h"
#include "app/ai/aiservice.h"
#include "core/uiutil/logclient.h"
#include "core/util/singleton.h"
#include "tests/support/fakeaiservice.h"
#include "tests/support/testenvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::AI::AIRequest;
using Orbel::AI::AIService;
using Orbel::Test::FakeAIService;

class TestAIService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutBackendTheCloudIsReportedUnusable();
    void withoutBackendARequestFailsInsideSend();
    void unavailableBackendFailsInsideSend();
    void secondSendIsIgnored();
    void answersArriveInAnyOrderWithTheirContexts();
    void replyText_data();
    void replyText();
    void requestGoesAfterDelivery();
    void backendUnregistersWhenItGoes();

private:
    // Parent of every request and shared by all tests, so cleanup has to empty it.
    QObject m_owner;
};

// Qt Test runs this before each test function and each data row, so no backend or request carries
// over.
void TestAIService::init()
{
    AIService::create();
}

void TestAIService::cleanup()
{
    // A request that was never answered may still hang on the owner. It is deleted while the
    // service still exists, before the singletons go.
    qDeleteAll(m_owner.findChildren<AIRequest*>());
    Orbel::Util::Singleton::destroyAll();
}

void TestAIService::withoutBackendTheCloudIsReportedUnusable()
{
    AIService* service = AIService::Instance();
    QVERIFY(!service->hasBackend());
    QVERIFY(!AIService::backendRegistered());
    QSignalSpy logged(service, &AIService::logMessage);
    QVERIFY(!service->checkAICloudAvailable(QStringLiteral("find link titles")));
    QCOMPARE(logged.count(), 1);
    // The first argument combines a level with target bits, so the level is compared under its
    // mask and the status bar bit is tested on its own.
    const int flags = logged.at(0).at(0).toInt();
    QCOMPARE(flags & Orbel::UIUtil::LogClient::LevelMask, int(Orbel::UIUtil::LogClient::Error));
    QVERIFY(flags & Orbel::UIUtil::LogClient::StatusBar);
    QCOMPARE(logged.at(0).at(1).toString(), QStringLiteral("Cannot find link titles, cannot talk to AI cloud"));
}

void TestAIService::withoutBackendARequestFailsInsideSend()
{
    AIRequest* request = AIService::Instance()->createRequest(&m_owner);
    QSignalSpy errors(request, &AIRequest::error);
    // A list serves as context to show that a compound value comes back unchanged.
    const QVariant context = QVariantList{QStringLiteral("ctx"), 7};
    request->sendMessage(context, QStringLiteral("hello"));
    // Delivered before sendMessage returned.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0), context);
    QCOMPARE(errors.at(0).at(1).toInt(), AIRequest::cloudUnavailableError);
}

void TestAIService::unavailableBackendFailsInsideSend()
{
    FakeAIService fake;
    // Constructing the fake is enough to register it.
    QVERIFY(AIService::backendRegistered());
    fake.setAvailable(false);
    QVERIFY(!AIService::Instance()->checkAICloudAvailable(QStringLiteral("group ideas")));
    AIRequest* request = AIService::Instance()->createRequest(&m_owner);
    QSignalSpy errors(request, &AIRequest::error);
    request->sendMessage(1, QStringLiteral("hello"));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(1).toInt(), 9300);
    // The request was refused before it reached the backend, so the fake has recorded nothing.
    QCOMPARE(fake.count(), 0);
}

void TestAIService::secondSendIsIgnored()
{
    FakeAIService fake;
    AIRequest* request = AIService::Instance()->createRequest(&m_owner);
    request->sendMessage(1, QStringLiteral("first"));
    request->sendMessage(2, QStringLiteral("second"));
    QCOMPARE(fake.count(), 1);
    QCOMPARE(fake.prompt(0), QStringLiteral("first"));
    // The ignored call must not replace the context either, or the first answer would arrive with
    // the wrong one.
    QCOMPARE(request->context(), QVariant(1));
}

// Sends requests with contexts 0, 1 and 2 and completes them in the order 2, 0, 1. The contexts
// must arrive in that order, which shows that each reply stays tied to its own request.
void TestAIService::answersArriveInAnyOrderWithTheirContexts()
{
    FakeAIService fake;
    QList<QVariant> order;
    QList<int> codes;
    for (int i = 0; i < 3; ++i) {
        AIRequest* request = AIService::Instance()->createRequest(&m_owner);
        connect(request, &AIRequest::aiResponseReceived, this,
                [&order](const QVariant& context, const QJsonDocument&) { order.append(context); });
        connect(request, &AIRequest::error, this, [&order, &codes](const QVariant& context, int code) {
            order.append(context);
            codes.append(code);
        });
        request->sendMessage(i, QStringLiteral("prompt %1").arg(i));
    }
    QCOMPARE(fake.prompts(), (QStringList{"prompt 0", "prompt 1", "prompt 2"}));
    // One reply is passed as a finished document and another as raw bytes, so both ways of
    // answering are covered, with a failure between them.
    fake.answer(2, QJsonDocument(QJsonObject{{"a", 1}}));
    fake.fail(0, 10036);
    fake.answer(1, QByteArray("[]"));
    // Nothing is delivered inside the fake's calls: only from the event loop.
    QVERIFY(order.isEmpty());
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QList<QVariant>{2, 0, 1}));
    // Only request 0 failed, and its code comes through as the fake gave it.
    QCOMPARE(codes, QList<int>{10036});
}

// The answered column chooses between the response and the error signal; isNull tells whether the
// delivered document is null. Text that is not pure JSON still counts as answered, but with a null
// document.
void TestAIService::replyText_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("isNull");

    QTest::newRow("object") << QByteArray(R"({"items":[]})") << true << false;
    QTest::newRow("prose around JSON") << QByteArray("Sure! {\"items\":[]}") << true << true;
    QTest::newRow("empty") << QByteArray() << true << true;
    // Brackets around spaces form a valid empty array of exactly maxReplyBytes bytes, the largest
    // reply accepted.
    QByteArray atCap(AIRequest::maxReplyBytes, ' ');
    atCap[0] = '[';
    atCap[atCap.size() - 1] = ']';
    QTest::newRow("4 MiB") << atCap << true << false;
    // One more space keeps the JSON valid, so only the size can cause the refusal. The isNull
    // value is not read for this row.
    QTest::newRow("above 4 MiB") << atCap + ' ' << false << true;
}

void TestAIService::replyText()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, answered);
    QFETCH(bool, isNull);
    FakeAIService fake;
    AIRequest* request = AIService::Instance()->createRequest(&m_owner);
    QSignalSpy answers(request, &AIRequest::aiResponseReceived);
    QSignalSpy errors(request, &AIRequest::error);
    request->sendMessage(QStringLiteral("c"), QStringLiteral("p"));
    fake.answer(0, reply);
    // Waits for whichever signal comes, so a wrong outcome fails in the next check and not by a
    // timeout.
    QTRY_COMPARE(answers.count() + errors.count(), 1);
    QCOMPARE(answers.count(), answered ? 1 : 0);
    if (answered)
        QCOMPARE(answers.at(0).at(1).value<QJsonDocument>().isNull(), isNull);
    else
        QCOMPARE(errors.at(0).at(1).toInt(), AIRequest::invalidReplyError);
}

// The QPointer turns null when the request is deleted, which is how the test sees that it has
// gone.
void TestAIService::requestGoesAfterDelivery()
{
    FakeAIService fake;
    QPointer<AIRequest> request = AIService::Instance()->createRequest(&m_owner);
    QSignalSpy answers(request.data(), &AIRequest::aiResponseReceived);
    request->sendMessage(1, QStringLiteral("p"));
    fake.answer(0, QByteArray("{}"));
    // A second answer to the same request must not be delivered; the count of 1 below checks this.
    fake.answer(0, QByteArray("{}"));
    QTRY_VERIFY(!request);
    QCOMPARE(answers.count(), 1);

    // One that failed inside send goes too.
    QPointer<AIRequest> failed = AIService::Instance()->createRequest(&m_owner);
    fake.setAvailable(false);
    failed->sendMessage(1, QStringLiteral("p"));
    // Waits because the request may be deleted only after sendMessage has returned.
    QTRY_VERIFY(!failed);
}

void TestAIService::backendUnregistersWhenItGoes()
{
    {
        // The inner scope destroys the fake before the checks that follow, so they see the service
        // without a backend.
        FakeAIService fake;
        QVERIFY(AIService::Instance()->hasBackend());
    }
    QVERIFY(!AIService::Instance()->hasBackend());
    QVERIFY(!AIService::Instance()->checkAICloudAvailable(QStringLiteral("mark ideas")));
}

ORBEL_TEST_MAIN(TestAIService)
#include "tst_aiservice.moc"

/*
 * Checks how sign-in client records are found and filled. A lookup takes a name and a provider
 * kind and returns a matching built-in record or a default one. The client id and secret pass
 * through the settings store, where the built-in value is the default and a stored value wins.
 * Each test gets new settings and store singletons, and the last one checks that neither built-in
 * nor typed-in values reach the settings files or the XML export.
 */
#include "core/global/oauthcredentials.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "tests/support/testenvironment.h"

#include <QDirIterator>
#include <QTest>

using Orbel::Global::OAuthCredentials;
using Orbel::Global::decipherCredentialText;
using Orbel::Global::findOAuthCredentials;
using Orbel::UIUtil::SettingsVariableContainerSingleton;

namespace {

// Writes to the user settings directly, past the variable store. A variable takes two keys below
// its name, Type and Value.
void storeSetting(const QString& name, const QString& value)
{
    QSettings* user = Orbel::Util::Settings::userSettings();
    user->setValue(QStringLiteral("Settings/%1/Type").arg(name), QStringLiteral("String"));
    user->setValue(QStringLiteral("Settings/%1/Value").arg(name), value);
}

void removeSetting(const QString& name)
{
    // QSettings::remove() also takes the child keys, so Type and Value go together.
    Orbel::Util::Settings::userSettings()->remove(QStringLiteral("Settings/") + name);
}

} // namespace

class TestOAuthCredentials : public QObject
{
    Q_OBJECT

private slots:
    // The records read their client values through the settings store.
    void init()
    {
        // Runs before each test function and before each data row, so values held in memory by one
        // test do not reach the next.
        Orbel::Util::Settings::create();
        SettingsVariableContainerSingleton::create();
    }
    // Qt Test calls this after a failed test as well, so the next init() starts without the old
    // singletons.
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void decipher_data();
    void decipher();
    void lookup_data();
    void lookup();
    void noMatchGivesDefaultRecord();
    void clientIdAndSecretAreSettings();
    void builtInValuesAreNeverWrittenOrExported();
};

void TestOAuthCredentials::decipher_data()
{
    // Stored forms made by an independent implementation of the scrambler
    // with the table's key.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("clear");
    QTest::newRow("text") << "mfNDvkhTu+liqjgN" << "hello, world";
    // A byte above 127 must come out as one Latin-1 character and not be read as part of a UTF-8
    // sequence.
    QTest::newRow("Latin-1") << "iX8=" << QString::fromLatin1("x\xe9");
    // The stored form holds five bytes, but the text ends before the first zero byte, which leaves
    // two characters.
    QTest::newRow("ends at a zero byte") << "kPQvsUM=" << "ab";
    QTest::newRow("empty") << "" << "";
    // Unusable input gives an empty text and no error.
    QTest::newRow("not Base64 at all") << "***" << "";
}

void TestOAuthCredentials::decipher()
{
    QFETCH(QString, stored);
    QFETCH(QString, clear);
    QCOMPARE(decipherCredentialText(stored), clear);
}

void TestOAuthCredentials::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("found");
    QTest::newRow("local cognito") << "local" << "cognito" << true;
    QTest::newRow("local google") << "local" << "google" << true;
    // The name only has to occur somewhere in the record's applications text, so a fragment is
    // enough.
    QTest::newRow("part of a name") << "oca" << "google" << true;
    QTest::newRow("empty name matches every row") << "" << "google" << true;
    QTest::newRow("name letter case counts") << "Local" << "cognito" << false;
    QTest::newRow("kind letter case counts") << "local" << "Cognito" << false;
    QTest::newRow("unknown kind") << "local" << "facebook" << false;
    QTest::newRow("unknown name") << "production" << "cognito" << false;
}

void TestOAuthCredentials::lookup()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, found);
    const OAuthCredentials record = findOAuthCredentials(name, kind);
    // The flag is set in the default record too, so it cannot tell a hit from a miss. The empty
    // providerKind does that.
    QVERIFY(record.flag);
    if (!found) {
        QCOMPARE(record.providerKind, QString());
        return;
    }
    QCOMPARE(record.providerKind, kind);
    QVERIFY(record.applications.contains(name));
    QVERIFY(!record.clientId.isEmpty());
    QVERIFY(!record.clientSecret.isEmpty());
    for (const QUrl& url : {record.authorizationUrl, record.accessTokenUrl, record.redirectUrl}) {
        // The prefix test accepts both http and https.
        QVERIFY2(url.isValid() && url.scheme().startsWith(QLatin1String("http")), qPrintable(url.toString()));
    }
    // QUrl::port() returns -1 when the URL names no port, so the redirect URL must carry an
    // explicit one.
    QVERIFY(record.redirectUrl.port() > 0);
    QVERIFY(!record.redirectUrl.path().isEmpty());
}

void TestOAuthCredentials::noMatchGivesDefaultRecord()
{
    // The kind exists, but the name does not match, and one of the two is not enough for a hit.
    const OAuthCredentials record = findOAuthCredentials(QStringLiteral("none"), QStringLiteral("cognito"));
    QVERIFY(record.flag);
    for (const QString& text : {record.text1, record.applications, record.providerKind, record.text4,
                                record.clientId, record.clientSecret, record.text7})
        QVERIFY(text.isEmpty());
    QVERIFY(record.authorizationUrl.isEmpty());
    QVERIFY(record.accessTokenUrl.isEmpty());
    QVERIFY(record.redirectUrl.isEmpty());
    QCOMPARE(record.number, 0);
}

void TestOAuthCredentials::clientIdAndSecretAreSettings()
{
    // Both records are taken before anything is stored, so they hold the built-in values that the
    // later comparisons rely on.
    const OAuthCredentials builtInCognito = findOAuthCredentials(QStringLiteral("local"), QStringLiteral("cognito"));
    const OAuthCredentials builtInGoogle = findOAuthCredentials(QStringLiteral("local"), QStringLiteral("google"));

    // The declared defaults are the built-in values; rows count from 0.
    SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::Instance();
    // A setting's name is a base name followed by the row number: cognito is row 0 and google is
    // row 1.
    QCOMPARE(store->readStoredVariable(QStringLiteral("oauthclientid0")).toString(), builtInCognito.clientId);
    QCOMPARE(store->readStoredVariable(QStringLiteral("oauthclientsecret1")).toString(), builtInGoogle.clientSecret);
    const Orbel::Util::VariableDef declared = store->declaration(QStringLiteral("oauthclientsecret1"));
    QCOMPARE(declared.type(), int(Orbel::Util::VariableDef::StringType));
    QVERIFY(declared.isTransient());
    QVERIFY(!declared.isExported());

    // An installation replaces the second row's values.
    storeSetting(QStringLiteral("oauthclientid1"), QStringLiteral("site-client"));
    storeSetting(QStringLiteral("oauthclientsecret1"), QStringLiteral("site-secret"));
    // The store is not reloaded in between, so the lookup itself must pick up values written after
    // the store was created.
    const OAuthCredentials google = findOAuthCredentials(QStringLiteral("local"), QStringLiteral("google"));
    QCOMPARE(google.clientId, QStringLiteral("site-client"));
    QCOMPARE(google.clientSecret, QStringLiteral("site-secret"));
    // The override covers the client id and secret; the URL still comes from the built-in row.
    QCOMPARE(google.accessTokenUrl, builtInGoogle.accessTokenUrl);
    // The row number in the setting names keeps the override of row 1 away from row 0.
    const OAuthCredentials cognito = findOAuthCredentials(QStringLiteral("local"), QStringLiteral("cognito"));
    QCOMPARE(cognito.clientId, builtInCognito.clientId);
    QCOMPARE(cognito.clientSecret, builtInCognito.clientSecret);

    // Once the stored keys are gone, the lookup must fall back to the declared default.
    removeSetting(QStringLiteral("oauthclientid1"));
    removeSetting(QStringLiteral("oauthclientsecret1"));
    QCOMPARE(findOAuthCredentials(QStringLiteral("local"), QStringLiteral("google")).clientSecret,
             builtInGoogle.clientSecret);
}

void TestOAuthCredentials::builtInValuesAreNeverWrittenOrExported()
{
    // Read before the secret is changed, so this copy still holds the built-in one for the search
    // below.
    const OAuthCredentials record = findOAuthCredentials(QStringLiteral("local"), QStringLiteral("cognito"));
    SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::Instance();
    // Even a value set in the running program stays out of the files.
    store->setVariable(OAuthCredentials::clientSecretSetting, 0, QStringLiteral("typed-in-secret"));
    // Shows that the new value took effect. Without this, its absence from the files would prove
    // nothing.
    QCOMPARE(findOAuthCredentials(QStringLiteral("local"), QStringLiteral("cognito")).clientSecret,
             QStringLiteral("typed-in-secret"));

    store->saveVariables();
    // QSettings may hold writes back, so they are forced to disk before the files are read.
    QVERIFY(Orbel::Util::Settings::Instance()->sync());
    const QString exported = store->exportXml().join(QLatin1Char('\n'));

    QDirIterator files(Orbel::Test::userSettingsFolder(), QDir::Files, QDirIterator::Subdirectories);
    QByteArray written;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        written += file.readAll();
    }
    // The typed-in secret is listed separately because the record was filled before it was set.
    for (const QString& secret : {record.clientId, record.clientSecret, QStringLiteral("typed-in-secret")}) {
        QVERIFY2(!written.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY2(!exported.contains(secret), qPrintable(secret));
    }
    // The setting names must be absent as well, so not even an entry without its value may be
    // written.
    QVERIFY(!written.contains("oauthclient"));
}

ORBEL_TEST_GUILESS_MAIN(TestOAuthCredentials)
#include "tst_oauthcredentials.moc"

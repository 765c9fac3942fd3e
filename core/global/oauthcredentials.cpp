#include "core/global/oauthcredentials.h"

#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/rc4transform.h"
#include "core/util/variabledef.h"

#include <QByteArray>

#include <utility>

namespace Orbel::Global {

namespace {

// Change notices of these settings carry the cloud client's group number.
constexpr int oauthSettingsGroup = 27;

const char credentialKey[] = "Orbel-Credentials-K1";

// Fields after the flag: text 1, applications, provider kind, text 4, client
// identifier, authorization URL, access-token URL, client secret, redirect
// URL, number, text 7. Scrambled with the key above, then Base64. These are
// the development rows for the local cloud; a deployment replaces the
// identifiers and secrets through the settings.
const char* const providerTable[][OAuthCredentials::RowTextCount] = {
    {"vuRNt0s=", "nflMs0s=", "kvlIvE4L9A==", nullptr, "nuRNt0tS//t+syAGFVsdvkePsg==",
     "meJboh1QtPJiuzUFDRkCpR7X7L7z/mG47pmwAdi7NAKOsiGQTZs=",
     "meJboh1QtPJiuzUFDRkCpR7X7L7z/mG47pmwAdiuLh2Dsw==", "nuRNt0tS9/FuuThEARMHtEiBruGvv3r06Ii7QZKu",
     "meJboh1QtPJiuzUFDRkCpR7W6br//m2494G6UpSx", "wQ==", nullptr},
    {"vuRNt0s=", "nflMs0s=", "lvlAtUsa", nullptr,
     "nuRNt0tS//t+syAGFVsdvkePsqKroX6qtYq3XJC2JAOVuCGaWJBw1U9IJLCvvQ==",
     "meJbolRFtLFsuzcGEBgFogqJseOtvWv3+IK1HJj1LheTqTvLGIg2n0BJfrs=",
     "meJbolRFtLFiuSEdDURftkuBueCvsH6w6MO7XJr1NRmNuD0=", "nuRNt0tS9/FuuThEARMHtEiBruGvv3r06Ii7QZKu",
     "meJboh1QtPJiuzUFDRkCpR7W6br//m2494G6UpSx", "wQ==", nullptr},
    {nullptr},
};

enum Column {
    Text1Column,
    ApplicationsColumn,
    ProviderKindColumn,
    Text4Column,
    ClientIdColumn,
    AuthorizationUrlColumn,
    AccessTokenUrlColumn,
    ClientSecretColumn,
    RedirectUrlColumn,
    NumberColumn,
    Text7Column,
};

QString decipher(const char* stored)
{
    return stored ? decipherCredentialText(QString::fromLatin1(stored)) : QString();
}

QUrl urlOf(const char* stored)
{
    return QUrl(decipher(stored), QUrl::TolerantMode);
}

// The setting's current value; the built-in text is its declared default.
// Read without caching, so the store never writes it back.
QString settingOrDefault(Orbel::UIUtil::SettingsVariableContainerSingleton* store,
                         const Orbel::Util::VariableDef& member, const QString& builtIn)
{
    store->declare(member, builtIn);
    const QVariant value = std::as_const(*store).variable(member.name());
    return value.isValid() ? value.toString() : builtIn;
}

} // namespace

const Orbel::Util::VariableDef OAuthCredentials::clientIdSetting(
    "oauthclientid%1", oauthSettingsGroup, Orbel::Util::VariableDef::StringType,
    Orbel::Util::VariableDef::GlobalScope, true, false);
const Orbel::Util::VariableDef OAuthCredentials::clientSecretSetting(
    "oauthclientsecret%1", oauthSettingsGroup, Orbel::Util::VariableDef::StringType,
    Orbel::Util::VariableDef::GlobalScope, true, false);

OAuthCredentials::OAuthCredentials(Row row)
    : text1(decipher(row[Text1Column]))
    , applications(decipher(row[ApplicationsColumn]))
    , providerKind(decipher(row[ProviderKindColumn]))
    , text4(decipher(row[Text4Column]))
    , clientId(decipher(row[ClientIdColumn]))
    , authorizationUrl(urlOf(row[AuthorizationUrlColumn]))
    , accessTokenUrl(urlOf(row[AccessTokenUrlColumn]))
    , clientSecret(decipher(row[ClientSecretColumn]))
    , redirectUrl(urlOf(row[RedirectUrlColumn]))
    , number(decipher(row[NumberColumn]).toInt())
    , text7(decipher(row[Text7Column]))
{
}

OAuthCredentials findOAuthCredentials(const QString& name, const QString& kind)
{
    for (int index = 0; providerTable[index][0]; ++index) {
        const OAuthCredentials::Row row = providerTable[index];
        if (!decipher(row[ApplicationsColumn]).contains(name))
            continue;
        if (decipher(row[ProviderKindColumn]) != kind)
            continue;
        OAuthCredentials record(row);
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
        record.clientId = settingOrDefault(store, OAuthCredentials::clientIdSetting.indexed(index), record.clientId);
        record.clientSecret =
            settingOrDefault(store, OAuthCredentials::clientSecretSetting.indexed(index), record.clientSecret);
        return record;
    }
    return OAuthCredentials();
}

QString decipherCredentialText(const QString& stored)
{
    const QByteArray scrambled = QByteArray::fromBase64(stored.toLatin1());
    QByteArray clear(scrambled.size() + 1, '\0');
    Orbel::Util::rc4Transform(reinterpret_cast<const unsigned char*>(credentialKey), sizeof credentialKey - 1,
                              reinterpret_cast<const unsigned char*>(scrambled.constData()),
                              std::uint32_t(scrambled.size()), reinterpret_cast<unsigned char*>(clear.data()));
    return QString::fromLatin1(clear.constData()); // ends at the first zero byte
}

} // namespace Orbel::Global

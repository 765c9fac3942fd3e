#pragma once

#include <QString>
#include <QUrl>

namespace Orbel::Util {
class VariableDef;
}

namespace Orbel::Global {

// What the cloud sign-in needs to know of one identity provider. The records
// come from a table built into the program, stored scrambled; the client
// identifier and secret of each row are settings whose defaults are the
// built-in values, so an installation can replace them.
class OAuthCredentials
{
public:
    // Texts of one stored row, in field order after the flag; null for a
    // missing text. The table ends with a row whose first text is null.
    static constexpr int RowTextCount = 11;
    using Row = const char* const*;

    OAuthCredentials() = default;
    OAuthCredentials(const OAuthCredentials&) = default;
    // Every field deciphered from the row as it is stored.
    explicit OAuthCredentials(Row row);
    virtual ~OAuthCredentials() = default;

    OAuthCredentials& operator=(const OAuthCredentials&) = default;

    bool flag = true;
    QString text1;
    QString applications; // the names the record serves, searched by the lookup
    QString providerKind; // "cognito", "google"
    QString text4;
    QString clientId;
    QUrl authorizationUrl;
    QUrl accessTokenUrl;
    QString clientSecret;
    QUrl redirectUrl;
    int number = 0;
    QString text7;

    // The settings families "oauthclientid%1" and "oauthclientsecret%1",
    // one member per table row, numbered from 0 in table order. They are
    // never written back by the program nor exported.
    static const Orbel::Util::VariableDef clientIdSetting;
    static const Orbel::Util::VariableDef clientSecretSetting;
};

// The first row whose applications text contains name and whose provider kind
// equals kind exactly (letter case counts), with the client identifier and
// secret as currently set; a default record when none matches.
OAuthCredentials findOAuthCredentials(const QString& name, const QString& kind);

// A stored (Base64, scrambled) text in the clear, up to its first zero byte.
QString decipherCredentialText(const QString& stored);

} // namespace Orbel::Global

// The program's client registration with the Zotero service. The key and
// the secret are settings whose defaults are the built-in values, so an
// installation can replace them; they are never written back, exported or
// logged.
#pragma once

#include <QString>

namespace Orbel::Util {
class VariableDef;
}

namespace Orbel::OrbelApp {

struct ZoteroClientCredentials
{
    QString key;
    QString secret;
};

// The credentials as currently set. Needs the settings store.
ZoteroClientCredentials zoteroClientCredentials();

// "zoteroclientkey" and "zoteroclientsecret": transient, not exported.
extern const Orbel::Util::VariableDef zoteroClientKeySetting;
extern const Orbel::Util::VariableDef zoteroClientSecretSetting;

} // namespace Orbel::OrbelApp

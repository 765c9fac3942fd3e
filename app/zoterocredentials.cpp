/*
 * Supplies the client key and secret for Zotero from the settings store. Each one is declared with
 * its built-in value as the default and then read, so a value set by the installation wins.
 */
#include "app/zoterocredentials.h"

#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/variabledef.h"

#include <QVariant>

#include <utility>

namespace Orbel::OrbelApp {

namespace {

constexpr int zoteroSettingsGroup = 28;

const char builtInKey[] = "e8b1c07d2f6a5b93e0c4";
const char builtInSecret[] = "d37a48d01fcc0fdc243d";

// Read without caching, so the store never writes the value back.
QString settingOrDefault(Orbel::UIUtil::SettingsVariableContainerSingleton* store,
                         const Orbel::Util::VariableDef& setting, const QString& builtIn)
{
    store->declare(setting, builtIn);
    // The const view selects the const overload of variable(), on which the uncached read depends.
    const QVariant value = std::as_const(*store).variable(setting.name());
    // Only an invalid value falls back to the built-in one; a setting that is valid but empty is
    // returned empty.
    return value.isValid() ? value.toString() : builtIn;
}

} // namespace

// Constants at namespace scope are local to their file by default; the extern declarations in the
// header make these two visible elsewhere.
const Orbel::Util::VariableDef zoteroClientKeySetting("zoteroclientkey", zoteroSettingsGroup,
                                                      Orbel::Util::VariableDef::StringType,
                                                      Orbel::Util::VariableDef::GlobalScope, true, false);
const Orbel::Util::VariableDef zoteroClientSecretSetting("zoteroclientsecret", zoteroSettingsGroup,
                                                         Orbel::Util::VariableDef::StringType,
                                                         Orbel::Util::VariableDef::GlobalScope, true, false);

ZoteroClientCredentials zoteroClientCredentials()
{
    // Nothing is kept between calls, so a changed setting counts from the next call on.
    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    return { settingOrDefault(store, zoteroClientKeySetting, QString::fromLatin1(builtInKey)),
             settingOrDefault(store, zoteroClientSecretSetting, QString::fromLatin1(builtInSecret)) };
}

} // namespace Orbel::OrbelApp

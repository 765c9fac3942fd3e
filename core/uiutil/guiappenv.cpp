#include "core/uiutil/guiappenv.h"

#include "core/util/settings.h"

#include <QLocale>
#include <QSettings>

namespace Orbel::UIUtil {

namespace {

Orbel::Util::SingletonInstance<GUIAppEnv> instance("GUIAppEnv");

const QString languageCodeKey = QStringLiteral("LanguageCode");

} // namespace

GUIAppEnv::GUIAppEnv()
    : Singleton(instance)
{
}

GUIAppEnv::~GUIAppEnv() = default;

GUIAppEnv* GUIAppEnv::create()
{
    return hasInstance() ? Instance() : new GUIAppEnv();
}

GUIAppEnv* GUIAppEnv::Instance()
{
    return instance.get(&create);
}

bool GUIAppEnv::hasInstance()
{
    return instance.exists();
}

QString GUIAppEnv::languageCode() const
{
    QSettings* store = Orbel::Util::Settings::userSettings();
    if (store && store->contains(languageCodeKey))
        return store->value(languageCodeKey).toString();
    return QLocale::languageToCode(QLocale().language());
}

void GUIAppEnv::setLanguageCode(const QString& code)
{
    if (QSettings* store = Orbel::Util::Settings::userSettings())
        store->setValue(languageCodeKey, code);
}

QString GUIAppEnv::shortLanguageCode() const
{
    const QString code = languageCode();
    return code.size() > 2 ? code.left(2) : code;
}

QStringList GUIAppEnv::languageList() const
{
    const QString code = languageCode();
    QStringList languages{ code };
    if (code.size() > 2)
        languages.append(code.left(2));
    if (code.left(2) != QLatin1String("en"))
        languages.append(QStringLiteral("en"));
    languages.removeDuplicates();
    return languages;
}

} // namespace Orbel::UIUtil

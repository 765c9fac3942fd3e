#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

// Facts about the graphical environment the program runs in. Made by the
// start-up and destroyed with the other singletons.
class GUIAppEnv : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~GUIAppEnv() override;

    static GUIAppEnv* create();
    static GUIAppEnv* Instance();
    static bool hasInstance();

    // The user setting "LanguageCode" when present, else the language of the
    // default locale ("de", "en", ...).
    QString languageCode() const;
    // Does nothing without a user settings store.
    void setLanguageCode(const QString& code);
    // languageCode() cut to its first two characters.
    QString shortLanguageCode() const;
    // The languages to look for localised content in, most specific first:
    // the code, its first two letters, then "en"; no duplicates.
    QStringList languageList() const;

private:
    GUIAppEnv();
};

} // namespace Orbel::UIUtil

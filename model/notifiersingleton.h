#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QString>

namespace Orbel::Document {

// Messages of the document model for the user. The model has no widgets:
// the application connects warningRequested to its message box.
class NotifierSingleton : public QObject, public Orbel::Util::Singleton
{
    Q_OBJECT

public:
    ~NotifierSingleton() override;

    // Makes the notifier once (start-up); later calls return it.
    static NotifierSingleton* create();
    static NotifierSingleton* Instance();
    static bool hasInstance();

    // Logs the warning and, once the notifier exists, asks for it to be
    // shown. Both texts are already translated.
    static void warning(const QString& title, const QString& text);

signals:
    void warningRequested(const QString& title, const QString& text);

private:
    NotifierSingleton();
};

} // namespace Orbel::Document

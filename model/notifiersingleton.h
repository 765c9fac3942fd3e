#pragma once

#include "core/util/singleton.h"

#include <QObject>
#include <QString>

class QUrl;

namespace Orbel::Util {
class Exception;
}

namespace Orbel::Document {

// Messages of the document model for the user. The model has no widgets:
// the application connects the request signals to its message boxes and
// its link opening. The answering signals (openUrlRequested and
// confirmationRequested) pass a pointer to the answer, so their receivers
// must be connected directly (Qt::DirectConnection, or the default within
// the GUI thread).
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
    // Logs the failure's message and, once the notifier exists, asks for
    // the fatal-error box with it.
    static void fatalError(const Orbel::Util::Exception& error);
    // Asks the desktop to open the URL: through the application's link
    // opening when it is connected, else straight through
    // QDesktopServices. True when the link was accepted.
    static bool openUrl(const QUrl& url);
    // A yes/no question for the user; true only for yes. Without a notifier
    // or a receiver nobody can say yes, so the answer is no.
    static bool confirm(const QString& title, const QString& text);

signals:
    void warningRequested(const QString& title, const QString& text);
    void fatalErrorRequested(const QString& message);
    // The receiver opens the URL and sets *opened to whether it was
    // accepted (false when left alone).
    void openUrlRequested(const QUrl& url, bool* opened);
    // The receiver asks the question and sets *yes to the answer (no when
    // left alone).
    void confirmationRequested(const QString& title, const QString& text, bool* yes);

private:
    NotifierSingleton();
};

} // namespace Orbel::Document

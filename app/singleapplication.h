#pragma once

#include <QApplication>
#include <QString>

class QTranslator;

namespace Orbel::SingleApp {
class LocalInstance;
}

namespace Orbel::UIUtil {

// The program's application object: a QApplication that is one instance per
// user (through Orbel::SingleApp::LocalInstance), carries the translator of
// loadLanguage, and guards every event delivery: an exception that escapes
// a slot or an event handler is shown in an "Error" box and the program goes
// on.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(const QString& id, int& argc, char** argv);
    ~SingleApplication() override;

    // The application object while it exists (the document manager receives
    // the messages of later starts through it).
    static SingleApplication* instance();

    // True when another process of this user runs with the same id;
    // otherwise this process becomes the running instance.
    bool isRunning();
    // Hands the message to the running instance; true when it acknowledged.
    bool sendMessage(const QString& message, int timeoutMs);
    Orbel::SingleApp::LocalInstance* localInstance() const { return m_localInstance; }

    // Where loadLanguage looks: the folder and a file name pattern with %1
    // for the language code (".qm" is appended). Both empty at first, and
    // loadLanguage does nothing while either is.
    QString translationFolder() const { return m_translationFolder; }
    void setTranslationFolder(const QString& folder) { m_translationFolder = folder; }
    QString translationFilePattern() const { return m_translationFilePattern; }
    void setTranslationFilePattern(const QString& pattern) { m_translationFilePattern = pattern; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Whether the guard's box is open (a further exception is then logged,
    // not shown).
    bool isGuardBoxOpen() const { return m_guardBoxOpen; }

signals:
    // A message a later start handed over.
    void messageReceived(const QString& message);

public slots:
    void loadLanguage(const QString& lc);

private:
    void reportException(const QString& text);

    Orbel::SingleApp::LocalInstance* m_localInstance = nullptr;
    QTranslator* m_translator = nullptr;
    QString m_translationFolder;
    QString m_translationFilePattern;
    bool m_guardBoxOpen = false;
};

} // namespace Orbel::UIUtil

// The services the document manager stands on, over the test's own store
// and folders, and small helpers to answer its question boxes.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QByteArray;

namespace Orbel::DocMan {
class DocumentManagerSingleton;
}

namespace Orbel::Test {

// Makes the settings, features, GUI and application environments, the
// document registry, the shapes and the document manager (with the
// program's extensions set as start-up sets them), and points the user's
// documents and templates folders and the program's templates and examples
// folders into a fresh temporary folder. The destructor destroys every
// singleton.
class DocManagerServices
{
public:
    // withWindows: also the window registry with the real container factory
    // (window commands and view manager, no views), as start-up makes them.
    explicit DocManagerServices(bool withWindows = false);
    ~DocManagerServices();

    DocMan::DocumentManagerSingleton* manager() const { return m_manager; }
    QString root() const { return m_root.path(); }
    QString documentsFolder() const;
    QString userTemplatesFolder() const;
    QString programTemplatesFolder() const;

    // The patterns the manager gave before the extensions were set.
    QStringList patternsAtCreation() const { return m_patternsAtCreation; }
    // Every log line of the manager so far, as "level text".
    QStringList log() const { return m_log; }
    bool logHas(int level, const QString& text) const;

private:
    QTemporaryDir m_root;
    DocMan::DocumentManagerSingleton* m_manager = nullptr;
    QStringList m_patternsAtCreation;
    QStringList m_log;
};

// The live documents of the registry (entries of gone documents skipped).
int liveDocumentCount();

bool writeFile(const QString& path, const QByteArray& bytes);

// A native document of the given number of ideas.
QByteArray nativeBytes(int ideaCount);

// The visible message box, or none.
QMessageBox* shownMessageBox();
// Clicks the button of the next message box that shows, also of a modal
// one: polls from the event loop until it appears.
void answerNextMessageBox(QMessageBox::StandardButton button);
// The text of the box answerNextMessageBox answered last.
QString lastAnsweredMessageBoxText();
// Deletes what deleteLater left behind.
void flushDeferredDeletes();

} // namespace Orbel::Test

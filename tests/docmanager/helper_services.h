// The services the document manager stands on, over the test's own store
// and folders, and small helpers to answer its question boxes.
#pragma once

#include "tests/support/deferreddeletes.h"
#include "tests/support/modaldriver.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QByteArray;

namespace Orbel::DocMan {
class DocumentManager;
class DocumentManagerSingleton;
}

namespace Orbel::DocWindowMan {
class DocWindow;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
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
    // (window commands and view manager, no views), as start-up makes them;
    // withDocumentManager: every window's container also gets its document
    // manager (slot 1).
    explicit DocManagerServices(bool withWindows = false, bool withDocumentManager = false);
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
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);

// A native document of the given number of ideas.
QByteArray nativeBytes(int ideaCount);

// Clicks the button of the next message box that shows, also of a modal
// one: polls from the event loop until it appears.
void answerNextMessageBox(QMessageBox::StandardButton button);
// The text of the box answerNextMessageBox answered last.
QString lastAnsweredMessageBoxText();
// Every feature that is on stays on, but this one.
void turnFeatureOff(int feature);

// A shown window for a new blank document; none on failure.
DocWindowMan::DocWindow* blankWindow(DocMan::DocumentManagerSingleton* manager);
// A shown window for the native file read as the open queue reads it.
DocWindowMan::DocWindow* fileWindow(DocMan::DocumentManagerSingleton* manager, const QString& path);
Document::DocumentObj* documentOf(DocWindowMan::DocWindow* window);
DocMan::DocumentManager* documentManagerOf(DocWindowMan::DocWindow* window);
// Text ideas on layer 0, each made as the canvas makes one: one undo step.
QList<Document::IdeaNode*> addIdeas(Document::DocumentObj* doc, const QStringList& titles);

// While it lives, every save dialog answers with the name and filter (an
// empty name cancels) and records what it was asked.
class SaveDialogAnswer
{
public:
    SaveDialogAnswer(const QString& name, const QString& filter);
    ~SaveDialogAnswer();
    SaveDialogAnswer(const SaveDialogAnswer&) = delete;
    SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;

    int asked() const { return m_asked; }
    QString caption() const { return m_caption; }
    QString directory() const { return m_directory; }
    QStringList filters() const { return m_filters; }

private:
    int m_asked = 0;
    QString m_caption;
    QString m_directory;
    QStringList m_filters;
};

} // namespace Orbel::Test

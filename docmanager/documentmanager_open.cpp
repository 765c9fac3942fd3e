// The window's ways to open a document: the Open and Import commands, the
// recent-files menu and the getting-started document.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docimporter.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"
#include "windows/docwindow.h"

#include <QFileInfo>
#include <QMenu>

namespace Orbel::DocMan {

using Document::DocumentObj;
using Persistence::DocImporter;

namespace {

// Null while the application environment does not exist; callers test the result and then go
// without stored folders and recent files.
OrbelBase::AppEnv* appEnv()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
}

} // namespace

// Start folder for the Open and Import dialogs: the last visited folder, or the user's documents
// folder while none is recorded. Without an environment the name is empty.
QString DocumentManager::openStartFolder()
{
    OrbelBase::AppEnv* env = appEnv();
    if (!env)
        return {};
    const QString last = env->lastVisitedDocumentFolder();
    return last.isEmpty() ? env->userDocumentsFolder() : last;
}

void DocumentManager::fileOpen()
{
    try {
        DocWindowMan::DocWindow* own = window();
        // What is being typed must reach the document first, because an opened file may take over
        // a window whose document is empty and unchanged. A window without such a document still
        // gets the dialog.
        if (auto* doc = own ? qobject_cast<DocumentObj*>(own->doc()) : nullptr)
            doc->setSafe();
        if (DocumentManagerSingleton* manager = singleton()) {
            manager->openWithDialog(mainWidget(), own, openStartFolder(),
                                    { DocImporter::AllSupported, DocImporter::XMLDoc, DocImporter::XMLDocX,
                                      DocImporter::XMLDocXTemplate, DocImporter::Inspiration, DocImporter::HTML,
                                      DocImporter::TabOutline, DocImporter::MindGenius, DocImporter::MindView,
                                      DocImporter::MindManager },
                                    false);
        }
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

// Opens the chosen file as a document of its own, unlike importIntoCurrentView(), which adds to
// the open one. The empty type list leaves the formats to the manager, and a missing document does
// not stop the command.
void DocumentManager::fileImport()
{
    try {
        DocWindowMan::DocWindow* own = window();
        if (auto* doc = own ? qobject_cast<DocumentObj*>(own->doc()) : nullptr) {
            doc->setSafe();
            doc->cleanUp();
        }
        if (DocumentManagerSingleton* manager = singleton())
            manager->openWithDialog(mainWidget(), own, openStartFolder(), {}, false);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::fatalError(mainWidget(), e);
    }
}

// A variant that holds no text converts to an empty string and is ignored. No window is passed, so
// none is offered to take the document.
void DocumentManager::doOpenStartupFile(const QVariant& path)
{
    const QString fileName = path.toString();
    if (DocumentManagerSingleton* manager = singleton(); manager && !fileName.isEmpty())
        manager->openFile(nullptr, nullptr, fileName, false);
}

// --- Recent files ---

void DocumentManager::recentFilesMenuAboutToShow()
{
    QMenu* menu = m_actions->recentFilesMenu.data();
    // Without a feature manager the preview dialog counts as off and the menu is filled.
    if (!menu || (FeatureMan::FeatureManager::hasInstance()
                  && FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::OpenFilePreviewDialog)))
        return;
    // clear() deletes the entries the menu made, so showing it again and
    // again keeps the same number of actions.
    menu->clear();
    OrbelBase::AppEnv* env = appEnv();
    // The entries carry positions in this copy, so a change to the stored list while the menu is
    // open cannot make an entry point to another file.
    m_recentFiles = env ? env->recentFiles() : QStringList();
    // This slot runs at each showing; without the unique connection, the third showing would leave
    // three connections and one click would open the file three times.
    connect(menu, &QMenu::triggered, this, &DocumentManager::recentFilesMenuActionTriggered, Qt::UniqueConnection);
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString& path = m_recentFiles.at(i);
        // The list comes from the settings file: an overlong entry is no
        // name of ours.
        if (path.size() > maxRecentFileLength)
            continue;
        // A path is no mnemonic: "R&D" shows as written.
        QAction* entry = menu->addAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The position in m_recentFiles, not in the menu: if entry 1 of three is skipped as too
        // long, the two shown carry 0 and 2.
        entry->setData(i);
    }
    if (!menu->actions().isEmpty())
        menu->addSeparator();
    QAction* clear = menu->addAction(tr("C&lear Menu"));
    connect(clear, &QAction::triggered, this, &DocumentManager::clearRecentFiles);
    // Judged by the list, not by the entries shown, so a list of nothing but overlong names can
    // still be cleared.
    clear->setEnabled(!m_recentFiles.isEmpty());
}

void DocumentManager::recentFilesMenuActionTriggered(QAction* action)
{
    // The menu also reports its Clear entry here. That one has no data, and toInt() would turn
    // this into 0 and open the first file, so the type is tested first.
    if (!action || action->data().typeId() != QMetaType::Int)
        return;
    const int index = action->data().toInt();
    if (index < 0 || index >= m_recentFiles.size())
        return;
    // A copy, so the name stays valid even if m_recentFiles is rebuilt while the file opens or the
    // warning shows.
    const QString path = m_recentFiles.at(index);
    const QFileInfo info(path);
    // Only a regular file opens: a folder or a device named in the settings
    // counts as gone.
    if (info.isFile()) {
        if (DocumentManagerSingleton* manager = singleton())
            manager->openFile(mainWidget(), window(), path, false);
        return;
    }
    // The name is escaped so that characters such as "<" in it show as written and are not taken
    // as markup.
    UIUtil::MessageBox::warning(mainWidget(), tr("Failed to find file"),
                                tr("Failed to find file \"%1\"").arg(info.fileName().toHtmlEscaped()));
    if (OrbelBase::AppEnv* env = appEnv())
        env->removeRecentFile(path);
}

void DocumentManager::clearRecentFiles()
{
    OrbelBase::AppEnv* env = appEnv();
    if (!env)
        return;
    // Walks the stored list and not the menu's copy, so names too long for the menu go too.
    // m_recentFiles is renewed at the next showing.
    for (const QString& path : env->recentFiles())
        env->removeRecentFile(path);
}

} // namespace Orbel::DocMan

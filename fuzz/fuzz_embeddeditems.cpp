// Native documents as the Embedded Files page of the document properties
// shows them: the list of held and linked files, idea icons, text pictures
// and backgrounds is built, every row is asked what it allows, every
// savable row is saved into a folder of its own, icons are clipped and
// adjusted, text pictures clipped, files and backgrounds replaced by a
// picture at hand; then everything undoable is undone. No write may land
// outside the save folder, and the document after the undo must be what it
// was before the undoable steps (icon changes record no step, so they come
// first).
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "docmanager/properties/embeddedlistviewitem.h"
#include "format/xmldocimporter.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "widgets/dialogs/filedialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Orbel;

namespace {

QTemporaryDir* workFolder = nullptr;
QString documentFolder;
QString saveFolder;
QString replacement;
int saveCount = 0;

// Files in the folder, by path relative to it.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

void makeApplication(int& argc, char** argv)
{
    // The page is made of widgets.
    new QApplication(argc, argv);
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Runs the undoable kinds of change; icon rows were changed before.
void changeUndoably(QTreeWidget* tree, QWidget* parent)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<DocMan::EmbeddedListViewItem*>(tree->topLevelItem(i));
        // Idea icons (replaceable and clippable) were changed before.
        if (!row || (row->canReplace() && row->canClip()))
            continue;
        if (row->canClip())
            row->clip();
        if (row->canReplace())
            row->replace(parent);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication(&makeApplication);
    Fuzz::startDocumentServices();
    // The largest idea icon comes from the map view's options.
    Util::Settings::create();
    UIUtil::SettingsVariableContainerSingleton* store = UIUtil::SettingsVariableContainerSingleton::create();
    MMViewOptionsUI::setMMViewOptions(new MMViewOptionsUI::MMViewOptionsContainer(store, store->declarationTable()));
    MMViewOptionsUI::mmViewOptions()->setIdeaMaxIconSize(64);
    workFolder = new QTemporaryDir();
    documentFolder = workFolder->filePath(QStringLiteral("map"));
    saveFolder = workFolder->filePath(QStringLiteral("saved"));
    QDir().mkpath(documentFolder);
    QDir().mkpath(saveFolder);
    // Pictures a fuzzed text may name beside its file, and the one that
    // replaces files and backgrounds.
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(QDir(documentFolder).filePath(QStringLiteral("pic.png")), "PNG");
    replacement = workFolder->filePath(QStringLiteral("replacement.png"));
    picture.save(replacement, "PNG");
    // Every prompt answers at once: saves go into the save folder under a
    // new name, opens choose the replacement picture.
    UIUtil::FileDialog::setChooser([](const UIUtil::FileDialog::ChooserRequest& request, QString* filter) {
        if (request.kind != UIUtil::FileDialog::ChooserRequest::Save)
            return replacement;
        *filter = request.filters.value(1);
        return QDir(saveFolder).filePath(QStringLiteral("row%1").arg(++saveCount));
    });
    // A message box (a failed save, a file that cannot be read) is closed
    // as soon as it shows.
    auto* closer = new QTimer(qApp);
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList documentFilesBefore = filesIn(documentFolder);
    {
        Persistence::XMLDocImporter importer;
        const QString fileName = QDir(documentFolder).filePath(QStringLiteral("fuzz.vlod"));
        std::unique_ptr<Document::DocumentObj> doc =
            Fuzz::openInNewDocument(importer, Fuzz::bytesOf(data, size), fileName);
        if (doc) {
            doc->setFileName(fileName);
            auto widget = std::make_unique<DocMan::DocumentPropertiesWidget>(doc.get(), nullptr);
            // The page's rows are made when it is shown.
            widget->tabWidget->setCurrentWidget(widget->EmbeddedFilesTab);
            QTreeWidget* tree = widget->embeddedFilesTW;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                auto* row = dynamic_cast<DocMan::EmbeddedListViewItem*>(tree->topLevelItem(i));
                if (!row)
                    fail("a row of the embedded list is not a row kind");
                tree->setCurrentItem(row);
                (void)row->canLoad();
                (void)row->canReplace();
                (void)row->fileToLoad();
                if (row->canSave())
                    row->save(widget.get());
                if (row->canReplace() && row->canClip()) {
                    row->clip();
                    row->adjust();
                }
            }
            const QByteArray before = Fuzz::nativeText(doc.get());
            const int index = doc->undoStack()->index();
            changeUndoably(tree, widget.get());
            while (doc->undoStack()->index() > index && doc->undoStack()->canUndo())
                doc->undoStack()->undo();
            if (Fuzz::nativeText(doc.get()) != before)
                fail("undoing the embedded-item changes does not give the document back");
        }
    }
    if (filesIn(documentFolder) != documentFilesBefore)
        fail("an embedded item was written beside the document");
    for (const QString& file : filesIn(saveFolder)) {
        if (file.contains(QLatin1Char('/')))
            fail("a save left the save folder");
        QFile::remove(QDir(saveFolder).filePath(file));
    }
    Fuzz::flushDeletes();
    return 0;
}

/*
 * Wraps the file choosers in one function, choose(), which takes the answer from an installed
 * hook, from a dialog confined to the user's folders, or from Qt's static functions. The public
 * getters only fill in the kind of request; getOpenFileUrl() goes to Qt directly when no hook is
 * set. In restricted use the dialog steers the user back while browsing, and choose() still judges
 * the answer afterwards. The save functions for images and movies add a missing extension on top
 * of that. An empty string means that nothing was chosen or that the answer was refused.
 */
#include "widgets/dialogs/filedialog.h"

#include "core/options/optionssettingscontainer.h"
#include "core/util/pathutils.h"
#include "model/programoptions.h"
#include "widgets/widgetslog.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QUrl>

namespace Orbel::UIUtil {

namespace {

FileDialog::Chooser& chooserHook()
{
    // One hook for the whole program, created on first use; the reference lets setChooser()
    // replace it in place.
    static FileDialog::Chooser hook;
    return hook;
}

QString withTrailingSlash(const QString& folder)
{
    // An empty folder stays empty: a slash added to it would name the root directory.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QStringList splitFilters(const QString& filter)
{
    return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// The extension a filter names: the text between "(*." and ")".
QString filterExtension(const QString& filter)
{
    // Works for filters with a single pattern: "TIFF File (*.tiff)" gives "tiff", but "(*.jpg
    // *.jpeg)" would give "jpg *.jpeg". A filter without such a pattern gives an empty string.
    const qsizetype start = filter.indexOf(QLatin1String("(*."));
    if (start < 0)
        return QString();
    const qsizetype from = start + 3;
    const qsizetype end = filter.indexOf(QLatin1Char(')'), from);
    if (end < 0)
        return QString();
    return filter.mid(from, end - from);
}

} // namespace

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& directory,
                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // The restriction works through directoryEntered, setDirectory() and accept() of Qt's own
    // dialog; a native dialog does its own browsing.
    setOption(QFileDialog::DontUseNativeDialog, true);
    connect(this, &QFileDialog::directoryEntered, this, &FileDialog::handleDirEntered);
}

FileDialog::~FileDialog() = default;

void FileDialog::setChooser(Chooser chooser)
{
    chooserHook() = std::move(chooser);
}

// Reads the program options anew on each call, documents folder first, and leaves out folders that
// expand to nothing. Without options the list is empty, which isAllowedPath() takes as a refusal
// and not as freedom to go anywhere.
QStringList FileDialog::allowedFolders()
{
    QStringList folders;
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    if (!options)
        return folders;
    for (const QString& folder : {options->userDocumentsFolder(), options->userTemplatesFolder()}) {
        const QString expanded = Util::expandPathMacros(folder);
        if (!expanded.isEmpty())
            folders.append(expanded);
    }
    return folders;
}

bool FileDialog::isAllowedPath(const QString& path)
{
    const QStringList roots = allowedFolders();
    if (roots.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    QString judged = path;
    // A name that does not exist yet, as when saving, is judged by the folder it would be created
    // in: "/docs/new.txt" by "/docs". For a link, exists() asks about its target, so a dangling
    // link arrives here as well.
    if (!info.exists()) {
        // A dangling link would write wherever it points.
        if (info.isSymLink())
            return false;
        judged = info.absolutePath();
    }
    return Util::isPathInFolders(judged, roots);
}

void FileDialog::setRestricted(bool enable)
{
    restricted = enable;
    // The folders are fixed for browsing at this point, while isAllowedPath() reads them afresh.
    // The first of them is where the user is sent back to until another permitted folder has been
    // entered; with no folders it is empty and no move takes place.
    rootFolders = enable ? allowedFolders() : QStringList();
    lastAllowedFolder = rootFolders.value(0);
    // The dialog may have been opened on a folder outside the permitted ones, so it is moved
    // before it is shown.
    if (restricted && !lastAllowedFolder.isEmpty() && !isAllowedPath(directory().absolutePath()))
        setDirectory(lastAllowedFolder);
}

// The signal arrives after the dialog has changed folder, so entering cannot be prevented, only
// undone by going back to the last permitted folder.
void FileDialog::handleDirEntered(const QString& folder)
{
    if (!restricted)
        return;
    if (!rootFolders.isEmpty() && Util::isPathInFolders(folder, rootFolders)) {
        lastAllowedFolder = folder;
        return;
    }
    qCInfo(lcWidgets) << "The file dialog is restricted to" << rootFolders << "; not entering" << folder;
    if (!lastAllowedFolder.isEmpty())
        setDirectory(lastAllowedFolder);
}

void FileDialog::accept()
{
    QFileDialog::accept();
    // Accepting a typed folder name can make the dialog change to that folder and stay open. Still
    // being visible tells this case apart from a finished choice, and the new folder then gets the
    // same check as one entered by clicking. A finished choice is judged by choose().
    if (restricted && isVisible()) {
        const QString folder = directory().absolutePath();
        if (folder != lastAllowedFolder)
            handleDirEntered(folder);
    }
}

QString FileDialog::runRestricted(ChooserRequest::Kind kind, QWidget* parent, const QString& caption,
                                  const QString& directory, const QString& filter,
                                  QString* selectedFilter, QFileDialog::Options options)
{
    FileDialog dialog(parent, caption, directory, kind == ChooserRequest::Folder ? QString() : filter);
    // Options are carried over one by one: replacing the whole set would clear
    // DontUseNativeDialog, which the constructor has set. Options not named here are not passed
    // on.
    dialog.setOption(QFileDialog::DontResolveSymlinks, options.testFlag(QFileDialog::DontResolveSymlinks));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, options.testFlag(QFileDialog::DontConfirmOverwrite));
    if (options.testFlag(QFileDialog::ShowDirsOnly)) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    // Comes after the ShowDirsOnly step, so the file mode set here is the one that holds.
    switch (kind) {
    case ChooserRequest::Folder:
        // A folder chooser chooses folders, with or without ShowDirsOnly.
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case ChooserRequest::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case ChooserRequest::Save:
    case ChooserRequest::OpenUrl:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    }
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // Needs the start folder from the constructor and must come before exec(), so that the dialog
    // never opens on a folder outside the permitted ones.
    dialog.setRestricted(true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Written only after acceptance; a cancelled dialog leaves the caller's filter alone.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

QString FileDialog::choose(ChooserRequest::Kind kind, bool restricted, QWidget* parent,
                           const QString& caption, const QString& directory, const QString& filter,
                           QString* selectedFilter, QFileDialog::Options options)
{
    QString answer;
    QString filterAnswer;
    // The hook goes before both kinds of dialog, restricted or not. It gets the filters as a list
    // and starts with an empty filter answer, while the dialogs start from the caller's selected
    // filter.
    if (const Chooser& hook = chooserHook()) {
        ChooserRequest request;
        request.kind = kind;
        request.caption = caption;
        request.directory = directory;
        request.filters = splitFilters(filter);
        request.options = options;
        answer = hook(request, &filterAnswer);
    } else if (restricted) {
        filterAnswer = selectedFilter ? *selectedFilter : QString();
        answer = runRestricted(kind, parent, caption, directory, filter, &filterAnswer, options);
    } else {
        filterAnswer = selectedFilter ? *selectedFilter : QString();
        switch (kind) {
        case ChooserRequest::Folder:
            answer = QFileDialog::getExistingDirectory(parent, caption, directory, options);
            break;
        case ChooserRequest::Open:
            answer = QFileDialog::getOpenFileName(parent, caption, directory, filter, &filterAnswer, options);
            break;
        case ChooserRequest::Save:
            answer = QFileDialog::getSaveFileName(parent, caption, directory, filter, &filterAnswer, options);
            break;
        case ChooserRequest::OpenUrl:
            // Only through getOpenFileUrl, which asks Qt itself.
            break;
        }
    }

    if (answer.isEmpty())
        return QString();
    // Applies to whatever produced the answer, the hook included. The dialog's own steering acts
    // on folders, whereas this judges the path finally chosen.
    if (restricted && !isAllowedPath(answer)) {
        qCWarning(lcWidgets) << "Refused" << answer << "from a restricted file dialog: it is outside"
                             << allowedFolders();
        return QString();
    }
    // Reached only with an accepted answer, so after a cancel or a refusal the caller's filter is
    // unchanged.
    if (selectedFilter)
        *selectedFilter = filterAnswer;
    // Only restricted folder answers are given the slash, "/docs" becoming "/docs/"; unrestricted
    // ones are returned as they came.
    if (restricted && kind == ChooserRequest::Folder)
        return withTrailingSlash(answer);
    return answer;
}

QString FileDialog::getExistingDirectory(bool restricted, QWidget* parent, const QString& caption,
                                         const QString& directory, QFileDialog::Options options)
{
    return choose(ChooserRequest::Folder, restricted, parent, caption, directory, QString(), nullptr,
                  options);
}

QString FileDialog::getOpenFileName(bool restricted, QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter,
                                    QString* selectedFilter, QFileDialog::Options options)
{
    return choose(ChooserRequest::Open, restricted, parent, caption, directory, filter, selectedFilter,
                  options);
}

QString FileDialog::getSaveFileName(bool restricted, QWidget* parent, const QString& caption,
                                    const QString& directory, const QString& filter,
                                    QString* selectedFilter, QFileDialog::Options options)
{
    // Tidies the suggested path before it reaches the dialog or the hook: "/docs/old/../a.txt"
    // becomes "/docs/a.txt".
    return choose(ChooserRequest::Save, restricted, parent, caption, QDir::cleanPath(directory), filter,
                  selectedFilter, options);
}

QString FileDialog::getOpenFileUrl(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, QString* selectedFilter,
                                   QFileDialog::Options options, const QStringList& supportedSchemes)
{
    // The hook's answer is returned as it is, without the folder check, since restricted is false
    // here. The list of supported schemes does not reach the hook.
    if (chooserHook())
        return choose(ChooserRequest::OpenUrl, false, parent, caption, directory, filter, selectedFilter,
                      options);
    const QUrl url = QFileDialog::getOpenFileUrl(parent, caption, QUrl::fromLocalFile(directory), filter,
                                                 selectedFilter, options, supportedSchemes);
    // The result is the text of a URL, so a local file comes back with its file scheme and not as
    // a plain path.
    return url.isEmpty() ? QString() : url.toString();
}

// Asks for a name and completes it from the filter the user selected. A name that already ends in
// one of the extensions is kept, even if another filter was selected. chosenFormat is written only
// when an extension is added.
QString FileDialog::saveWithExtension(bool restricted, QWidget* parent, const QString& caption,
                                      const QString& directory, const QStringList& filters,
                                      const QStringList& extensions, QString* chosenFormat)
{
    QString selectedFilter;
    QString fileName = getSaveFileName(restricted, parent, caption, directory,
                                       filters.join(QStringLiteral(";;")), &selectedFilter,
                                       QFileDialog::Options());
    if (fileName.isEmpty())
        return QString();
    // Case-sensitive, as the writers' names are lower case: "a.JPG" gets ".jpg".
    if (extensions.contains(Util::fileSuffix(fileName)))
        return fileName;
    // With "TIFF File (*.tiff)" selected, "sketch" becomes "sketch.tiff". If no filter was
    // reported, the extension is empty and the name stays as typed.
    const QString extension = filterExtension(selectedFilter);
    if (!extension.isEmpty()) {
        fileName += QLatin1Char('.') + extension;
        if (chosenFormat)
            *chosenFormat = extension;
    }
    return fileName;
}

namespace {

// The writable image formats in the order the choosers offer them.
void addWritableImageFormats(QStringList& filters, QStringList& extensions)
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // The table holds untranslated texts that are only marked for translation; tr() looks them up
    // when the lists are built, in the language then in use.
    const struct
    {
        const char* format;
        const char* filter;
    } formats[] = {
        {"jpg", QT_TRANSLATE_NOOP("Orbel::UIUtil::FileDialog",
                                  "Joint Photographic Experts Group Image File (*.jpg)")},
        {"png", QT_TRANSLATE_NOOP("Orbel::UIUtil::FileDialog", "Portable Network Graphics Image File (*.png)")},
        {"bmp", QT_TRANSLATE_NOOP("Orbel::UIUtil::FileDialog", "Windows Bitmap Image File (*.bmp)")},
        {"tiff", QT_TRANSLATE_NOOP("Orbel::UIUtil::FileDialog", "TIFF File (*.tiff)")},
        {"tga", QT_TRANSLATE_NOOP("Orbel::UIUtil::FileDialog", "TGA File (*.tga)")},
    };
    for (const auto& entry : formats) {
        // A format is offered only if Qt has a writer for it at run time. Filter and extension are
        // appended together, so the two lists stay in step.
        if (writable.contains(QByteArray(entry.format))) {
            filters.append(FileDialog::tr(entry.filter));
            extensions.append(QString::fromLatin1(entry.format));
        }
    }
}

} // namespace

QString FileDialog::getSaveImageFileName(bool restricted, QWidget* parent, const QString& caption,
                                         const QString& directory)
{
    QStringList filters;
    QStringList extensions;
    addWritableImageFormats(filters, extensions);
    return saveWithExtension(restricted, parent, caption, directory, filters, extensions, nullptr);
}

QString FileDialog::getSaveMovieFileName(bool restricted, const QString& format, QString* chosenFormat,
                                         QWidget* parent, const QString& caption, const QString& directory)
{
    QStringList filters;
    QStringList extensions;
    // Offered whether or not an image writer exists for it: the animation
    // writer of the program writes these itself.
    const QString lowerFormat = format.toLower();
    // Added ahead of the image formats, so the animation format heads the list of filters. The
    // comparison ignores case, "GIF" counting as "gif"; any other format leaves just the image
    // formats.
    if (lowerFormat == QLatin1String("gif")) {
        filters.append(tr("Graphics Interchange Format (*.gif)"));
        extensions.append(QStringLiteral("gif"));
    } else if (lowerFormat == QLatin1String("mng")) {
        filters.append(tr("Multiple-image Network Graphics (*.mng)"));
        extensions.append(QStringLiteral("mng"));
    }
    addWritableImageFormats(filters, extensions);
    return saveWithExtension(restricted, parent, caption, directory, filters, extensions, chosenFormat);
}

} // namespace Orbel::UIUtil

// Every file and folder choice of the program.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace Orbel::UIUtil {

// The choosers take the option "restrictfiledialog" first. Unrestricted,
// they show the platform's dialog. Restricted, they show this dialog, which
// keeps the user inside the user folders of the program options (documents
// and templates): a folder outside sends the dialog back, and a chosen path
// outside (typed, through "..", or through a link) gives the empty result
// of a cancelled dialog. Without program options every path is outside.
class FileDialog : public QFileDialog
{
    Q_OBJECT

public:
    // One question to the chooser hook.
    struct ChooserRequest
    {
        enum Kind { Folder, Open, Save, OpenUrl };
        Kind kind = Open;
        QString caption;
        QString directory;
        QStringList filters;
        QFileDialog::Options options;
    };
    // Answers in place of a dialog: the chosen path (a URL text for OpenUrl),
    // empty for a cancel; may set *selectedFilter (never null).
    using Chooser = std::function<QString(const ChooserRequest& request, QString* selectedFilter)>;

    // Always Qt's widget dialog, so that every folder change reaches it.
    FileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
    ~FileDialog() override;

    // The one process-wide answer function that every chooser asks instead
    // of showing a dialog; an empty function removes it. For tests, which
    // must not wait for a person. Restricted answers are checked all the same.
    static void setChooser(Chooser chooser);

    // Restricted folders come back with a trailing "/".
    static QString getExistingDirectory(bool restricted, QWidget* parent = nullptr,
                                        const QString& caption = QString(),
                                        const QString& directory = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QString getOpenFileName(bool restricted, QWidget* parent = nullptr,
                                   const QString& caption = QString(), const QString& directory = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QString getSaveFileName(bool restricted, QWidget* parent = nullptr,
                                   const QString& caption = QString(), const QString& directory = QString(),
                                   const QString& filter = QString(), QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = QFileDialog::Options());
    // The chosen URL as text; never restricted.
    static QString getOpenFileUrl(QWidget* parent = nullptr, const QString& caption = QString(),
                                  const QString& directory = QString(), const QString& filter = QString(),
                                  QString* selectedFilter = nullptr,
                                  QFileDialog::Options options = QFileDialog::Options(),
                                  const QStringList& supportedSchemes = QStringList());
    // A name for an image in a format that can be written; the extension of
    // the selected filter is appended when the name has none of them.
    static QString getSaveImageFileName(bool restricted, QWidget* parent = nullptr,
                                        const QString& caption = QString(),
                                        const QString& directory = QString());
    // As getSaveImageFileName, offering "gif" or "mng" first when that is
    // the format. *chosenFormat receives the extension when one is appended.
    static QString getSaveMovieFileName(bool restricted, const QString& format, QString* chosenFormat,
                                        QWidget* parent = nullptr, const QString& caption = QString(),
                                        const QString& directory = QString());

    // The folders a restricted dialog allows: the documents and templates
    // folders of the program options, macros expanded; none without options.
    static QStringList allowedFolders();
    // Inside one of the allowed folders (links resolved); a path that does
    // not exist yet is judged by its folder.
    static bool isAllowedPath(const QString& path);

    // Confines the dialog to allowedFolders() as they are now; a dialog
    // that starts outside moves to the documents folder.
    void setRestricted(bool enable);
    bool isRestricted() const { return restricted; }

public slots:
    void handleDirEntered(const QString& folder);
    // A folder typed into the name field is entered without directoryEntered.
    void accept() override;

private:
    static QString choose(ChooserRequest::Kind kind, bool restricted, QWidget* parent,
                          const QString& caption, const QString& directory, const QString& filter,
                          QString* selectedFilter, QFileDialog::Options options);
    static QString runRestricted(ChooserRequest::Kind kind, QWidget* parent, const QString& caption,
                                 const QString& directory, const QString& filter,
                                 QString* selectedFilter, QFileDialog::Options options);
    static QString saveWithExtension(bool restricted, QWidget* parent, const QString& caption,
                                     const QString& directory, const QStringList& filters,
                                     const QStringList& extensions, QString* chosenFormat);

    bool restricted = false;
    QStringList rootFolders;
    QString lastAllowedFolder;
};

} // namespace Orbel::UIUtil

// The Idea Map Converter: reads every map of the chosen kinds in a folder
// (and its sub-folders) and writes each in one output format under the
// output folder, keeping the relative paths. Symbolic links are never
// followed; a kind or a format whose importer or writer is not registered is
// not offered.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

class QCloseEvent;

namespace Ui {
class BatchConvertDialogBase;
}

namespace Orbel::DocMan {

class BatchConvertDialog : public QDialog
{
    Q_OBJECT

public:
    BatchConvertDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);
    ~BatchConvertDialog() override;

    Ui::BatchConvertDialogBase& form() { return *m_ui; }
    // The files of the last run, relative to the input folder (".\a.vlod").
    QStringList fileList() const { return m_files; }

signals:
    void showHelpPage(const QString& page);

public slots:
    // While a run goes, a cancel or a close stops the run after the file it
    // is on, and the dialog stays.
    void reject() override;
    void okClicked();
    void cancelClicked();
    void browseInputFolderClicked();
    void browseOutputFolderClicked();
    void helpClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void convert(const QString& inputFolder, const QString& outputFolder);
    void collectFiles(const QString& folder, const QString& prefix, const QStringList& patterns);
    // False stops the run at this file.
    bool convertFile(const QString& inputFolder, const QString& relativePath, const QString& outputFolder);
    // Indexes of the checked file kinds, in the order importers are tried.
    QList<int> checkedKinds() const;
    QString browseFolder(const QString& caption) const;

    std::unique_ptr<Ui::BatchConvertDialogBase> m_ui;
    QString m_inputFolder;
    QString m_outputFolder;
    bool m_includeSubFolders = true;
    QStringList m_files;
    bool m_converting = false;
    bool m_stopRequested = false;
};

} // namespace Orbel::DocMan

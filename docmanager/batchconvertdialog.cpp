/*
 * Drives a folder conversion from a form: the Go button reads and checks the two folder fields,
 * then one pass lists the matching files and a loop imports and exports them one after another.
 * One table ties each check box to its importer and its name patterns, and the constructor, the
 * listing and the choice of importer all work from it. The loop runs in the dialog's own thread
 * and lets events in between files, so m_converting guards against a second run or a close, and
 * m_stopRequested carries a cancel into the loop. A file that returns false from convertFile ends
 * the run there, and the closing message tells the two outcomes apart by how far the index came.
 */
#include "docmanager/batchconvertdialog.h"

#include "app/appenv.h"
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "docmanager/batchconvertdialogbase.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/docimporter.h"
#include "format/importerfactory.h"
#include "format/xmldocimporter.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/msgbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <iterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>

namespace Orbel::DocMan {

using Persistence::DocExporter;
using Persistence::DocImporter;
using UIUtil::MsgBox;

namespace {

// The file kinds of the check boxes, in the order the importer is picked.
struct Kind
{
    // A pointer to a member, not to a widget: the table is shared by the whole program, while the
    // boxes exist once per dialog. It is resolved against m_ui at each use.
    QCheckBox* Ui::BatchConvertDialogBase::*box;
    // One of the DocImporter type numbers, used both to ask whether the importer is registered and
    // to create it.
    int importer;
    // Split at single spaces when used, so two spaces in a row would give an empty pattern.
    const char* patterns;
};

// The row number is what checkedKinds hands out, and the first row that accepts a file reads it,
// so moving rows changes which importer wins. A new row needs a box in the form and, for native
// output, its extensions in the two lists below.
const Kind kinds[] = {
    { &Ui::BatchConvertDialogBase::orbelspaceCB, DocImporter::XMLDoc,
      "*.obk *.obq *.vlod *.vlot *.trd *.trt *.qnd *.qnt *.zfd *.zft *.cvd *.cvt" },
    { &Ui::BatchConvertDialogBase::inspirationCB, DocImporter::Inspiration, "*.isf *.ist" },
    { &Ui::BatchConvertDialogBase::mindViewCB, DocImporter::MindView, "*.mvdx" },
    { &Ui::BatchConvertDialogBase::mindGeniusCB, DocImporter::MindGenius, "*.mgmx" },
    { &Ui::BatchConvertDialogBase::mindManagerCB, DocImporter::MindManager, "*.mmap" },
};
constexpr int kindCount = int(std::size(kinds));

// Null when no environment has been set up; callers must test for it and have a fallback of their
// own.
OrbelBase::AppEnv* appEnv()
{
    return OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
}

QString documentsFolder()
{
    OrbelBase::AppEnv* env = appEnv();
    return env ? env->userDocumentsFolder() : QDir::homePath();
}

// These two lists decide whether native output gets the document or the template extension. They
// are in upper case because convertFile raises the extension before looking it up: "plan.ist" is
// sought as "IST" and becomes a template.
const QStringList documentExtensions = { "OBK", "VLOD", "TRD", "QND", "ZFD", "CVD", "ISF", "MGMX", "MVDX", "MMAP" };
const QStringList templateExtensions = { "OBQ", "VLOT", "TRT", "QNT", "ZFT", "CVT", "IST" };

} // namespace

// Fills the form with what this installation can do. The form has to be built before anything else
// reaches through m_ui, since its widget pointers are null until then.
BatchConvertDialog::BatchConvertDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::BatchConvertDialogBase>())
{
    // Set before setupUi, which gives the dialog a default name only if it finds none.
    setObjectName(name);
    setModal(modal);
    m_ui->setupUi(this);
    connect(m_ui->buttonGoOrCancel, &QPushButton::clicked, this, &BatchConvertDialog::okClicked);
    connect(m_ui->buttonCancelOrGo, &QPushButton::clicked, this, &BatchConvertDialog::cancelClicked);
    connect(m_ui->browseInputFolderPB, &QPushButton::clicked, this, &BatchConvertDialog::browseInputFolderClicked);
    connect(m_ui->browseOutputFolderPB, &QPushButton::clicked, this, &BatchConvertDialog::browseOutputFolderClicked);
    connect(m_ui->buttonHelp, &QPushButton::clicked, this, &BatchConvertDialog::helpClicked);

    m_ui->inputFolderLE->setText(documentsFolder());
    m_ui->outputFolderLE->setText(documentsFolder());
    // A kind whose importer is missing could not be read: not offered.
    for (int i = 0; i < kindCount; ++i) {
        // Unchecking matters as well as hiding: the form starts with its boxes checked, and
        // checkedKinds looks at the check state alone, so a box merely hidden would still take
        // part in a run.
        if (!Persistence::isImporterTypeRegistered(kinds[i].importer)) {
            QCheckBox* box = (*m_ui).*(kinds[i].box);
            box->setChecked(false);
            box->setVisible(false);
        }
    }

    // The native format is offered under the name of the running program's own document type.
    // Without a document manager the string stays empty and neither native entry is added.
    const QString extension =
        DocumentManagerSingleton::hasInstance() ? DocumentManagerSingleton::Instance()->documentExtension() : QString();
    if (extension == QLatin1String("vlod"))
        m_ui->outputFormatCB->addItem(tr("Conflora Document (*.vlod *.vlot)"), int(DocExporter::NativeXML));
    if (extension == QLatin1String("trd"))
        m_ui->outputFormatCB->addItem(tr("Textorum Document (*.trd *.trt)"), int(DocExporter::NativeXML));
    // The writer's type number travels as the item's data, and convertFile reads it back from
    // there, so entries may be reordered or left out without touching the conversion.
    if (DocExporter::isTypeRegistered(DocExporter::CSV))
        m_ui->outputFormatCB->addItem(tr("CSV File (*.csv)"), int(DocExporter::CSV));
    if (DocExporter::isTypeRegistered(DocExporter::SimpleHTML))
        m_ui->outputFormatCB->addItem(tr("Simple HTML Document (*.html)"), int(DocExporter::SimpleHTML));
    m_ui->outputFormatCB->setCurrentIndex(0);

    // The scroll area asks for little room of its own: it is given what its
    // contents need, so that the dialog opens showing every row.
    const QSize contents = m_ui->scrollAreaWidgetContents->sizeHint();
    // The frame takes its width on both sides: contents of 400 by 300 with a frame of 1 need 402
    // by 302.
    const int frame = 2 * m_ui->scrollArea->frameWidth();
    m_ui->scrollArea->setMinimumSize(contents.width() + frame, contents.height() + frame);
    adjustSize();
}

// Defined here, where the form class is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
BatchConvertDialog::~BatchConvertDialog() = default;

// Starts at the folder last visited, or at the documents folder when there is none. The const_cast
// is there because the file dialog wants a parent it may change, while this method is const.
QString BatchConvertDialog::browseFolder(const QString& caption) const
{
    OrbelBase::AppEnv* env = appEnv();
    QString start = env ? env->lastVisitedDocumentFolder() : QString();
    if (start.isEmpty())
        start = documentsFolder();
    const bool restricted = env && env->restrictFileDialog();
    return UIUtil::FileDialog::getExistingDirectory(restricted, const_cast<BatchConvertDialog*>(this), caption,
                                                    start);
}

void BatchConvertDialog::browseInputFolderClicked()
{
    m_ui->inputFolderLE->setText(browseFolder(tr("Choose the input folder")));
}

void BatchConvertDialog::browseOutputFolderClicked()
{
    m_ui->outputFolderLE->setText(browseFolder(tr("Choose the output folder")));
}

void BatchConvertDialog::helpClicked()
{
    // The page name goes through tr, so a translation can point to a page in its own language.
    emit showHelpPage(tr("idea_map_importer.html"));
}

// Goes through reject, as the Escape key does in a QDialog, so that both meet the same guard
// during a run.
void BatchConvertDialog::cancelClicked()
{
    reject();
}

void BatchConvertDialog::reject()
{
    // The run lets events through between files and holds this dialog's
    // progress box on its stack: closing (and so deleting) the dialog then
    // pulled both from under it.
    if (m_converting) {
        // Nothing is interrupted here: the loop in convert reads the flag before it starts the
        // next file.
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

void BatchConvertDialog::closeEvent(QCloseEvent* event)
{
    if (m_converting) {
        m_stopRequested = true;
        // Ignoring the event is what keeps the window open; a close event left accepted would shut
        // it.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void BatchConvertDialog::okClicked()
{
    // Go again while a run goes would start a second one inside it.
    if (m_converting)
        return;
    m_inputFolder = m_ui->inputFolderLE->text();
    m_outputFolder = m_ui->outputFolderLE->text();
    // The empty names are caught first because QDir takes an empty path as the working directory,
    // which would pass the exists test below.
    if (m_inputFolder.isEmpty()) {
        MsgBox::critical(this, tr("Enter input folder name"), tr("Please enter input folder name"));
    } else if (m_outputFolder.isEmpty()) {
        MsgBox::critical(this, tr("Enter output folder name"), tr("Please enter output folder name"));
    } else if (!QDir(m_inputFolder).exists()) {
        MsgBox::critical(this, tr("Input folder not found"),
                         tr("Failed to find input folder %1").arg(m_inputFolder.toHtmlEscaped()));
    } else if (!QDir(m_outputFolder).exists()) {
        MsgBox::critical(this, tr("Output folder not found"),
                         tr("Failed to find output folder %1").arg(m_outputFolder.toHtmlEscaped()));
    } else {
        convert(m_inputFolder, m_outputFolder);
    }
}

QList<int> BatchConvertDialog::checkedKinds() const
{
    QList<int> checked;
    for (int i = 0; i < kindCount; ++i) {
        if (((*m_ui).*(kinds[i].box))->isChecked())
            checked.append(i);
    }
    return checked;
}

void BatchConvertDialog::convert(const QString& inputFolder, const QString& outputFolder)
{
    // The early returns here and below come before m_files is cleared, so fileList still gives the
    // files of the run before.
    if (!Util::isReadableFolder(inputFolder) || !Util::isWritableFolder(outputFolder))
        return;
    m_includeSubFolders = m_ui->includeSubFoldersCB->isChecked();
    const QList<int> checked = checkedKinds();
    if (checked.isEmpty()) {
        MsgBox::critical(this, tr("No filetype selected"), tr("Please specify which file type to import."));
        return;
    }
    // With the Inspiration and MindView boxes checked this becomes "*.isf", "*.ist" and "*.mvdx".
    QStringList patterns;
    for (const int kind : checked)
        patterns += QString::fromLatin1(kinds[kind].patterns).split(QLatin1Char(' '));
    m_files.clear();
    // The whole list is made before the first file is written. The progress box needs the total,
    // and when both folders are the same, the files this run writes are not picked up as input.
    collectFiles(inputFolder, QStringLiteral("."), patterns);

    // Set back on every way out, also when an exception passes through. It is declared before the
    // progress box and so outlives it, and it still holds while the closing message is shown.
    const QScopedValueRollback<bool> converting(m_converting, true);
    m_stopRequested = false;
    QProgressDialog progress(tr("Converting files..."), tr("Abort"), 0, int(m_files.size()), this);
    // Kept outside the loop because its final value tells how the run ended.
    int i = 0;
    for (; i < m_files.size(); ++i) {
        progress.setLabelText(tr("Converting %1").arg(m_files.at(i)));
        progress.setValue(i);
        // Lets the clicks on Abort, Cancel and the close button arrive; without it neither stop
        // condition below could come true while the loop runs.
        QCoreApplication::processEvents();
        if (progress.wasCanceled() || m_stopRequested)
            break;
        if (!convertFile(inputFolder, m_files.at(i), outputFolder))
            break;
    }
    progress.close();
    // A break leaves i at the file that was not finished, which is also the number of files passed
    // before it: stopping at the third of five reports 2 and names the third. An empty list never
    // enters the loop and reports 0 files as finished.
    if (i < m_files.size()) {
        MsgBox::information(this, tr("Aborted"),
                            tr("Aborted after converting %1 files. (when converting file %2)")
                                .arg(i)
                                .arg(m_files.at(i).toHtmlEscaped()));
    } else {
        MsgBox::information(this, tr("Finished!"), tr("Finished converting %1 files.").arg(m_files.size()));
    }
}

// Walks the tree depth first, adding a folder's own files before those of its sub-folders, both
// sorted without regard to case. The folder and the prefix grow in step: the first is the place to
// list, the second the path stored in m_files. Name patterns match in any case, as QDir does by
// default; hidden files are taken, but hidden folders are not entered.
void BatchConvertDialog::collectFiles(const QString& folder, const QString& prefix, const QStringList& patterns)
{
    const QChar separator = QDir::separator();
    // Links are left alone: a link to a folder above would never end, and
    // a linked file may lie anywhere.
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(patterns, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        m_files.append(prefix + separator + name);
    if (!m_includeSubFolders)
        return;
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase))
        collectFiles(folder + separator + name, prefix + separator + name, patterns);
}

// Turns one listed file into one output file in four steps: work out the target path, settle what
// stands in its way, find an importer, then read and write. True means that the run may go on, not
// that a file was written.
bool BatchConvertDialog::convertFile(const QString& inputFolder, const QString& relativePath,
                                     const QString& outputFolder)
{
    const QString source = inputFolder + QDir::separator() + relativePath;
    // The last dot is the one wanted, as the path itself begins with one: ".\maps\a.vlod" gives
    // "VLOD" here and ".\maps\a" for the output name.
    const qsizetype dot = relativePath.lastIndexOf(QLatin1Char('.'));
    const QString extension = relativePath.mid(dot + 1).toUpper();
    const int type = m_ui->outputFormatCB->currentData().toInt();
    QString newExtension;
    DocumentManagerSingleton* manager =
        DocumentManagerSingleton::hasInstance() ? DocumentManagerSingleton::Instance() : nullptr;
    if (type == DocExporter::NativeXML && manager) {
        if (documentExtensions.contains(extension))
            newExtension = manager->documentExtension();
        else if (templateExtensions.contains(extension))
            newExtension = manager->templateExtension();
    } else if (type == DocExporter::SimpleHTML) {
        newExtension = QStringLiteral("html");
    } else if (type == DocExporter::CSV) {
        newExtension = QStringLiteral("csv");
    }
    // Sources that differ only in extension share a target: "a.mmap" and "a.isf" in one folder
    // both become "a.csv", and the second one meets the question about an existing file below.
    const QString output = outputFolder + QDir::separator() + relativePath.left(dot) + QLatin1Char('.') + newExtension;
    // The relative path comes from listing the input folder, so it cannot
    // leave the output folder; checked all the same before anything is
    // written.
    const QString cleanOutput = QDir::cleanPath(QDir(output).absolutePath());
    const QString cleanFolder = QDir::cleanPath(QDir(outputFolder).absolutePath());
    // The added slash makes the test end at a whole folder name, so that "D:/out2/a.csv" does not
    // pass as lying in "D:/out". cleanPath has removed the "." part and turned the separators to
    // slashes on both sides.
    if (!cleanOutput.startsWith(cleanFolder + QLatin1Char('/')))
        return false;

    const QFileInfo outputInfo(output);
    // exists follows a link and is false when its target is gone, so such a link has to be asked
    // for by itself.
    if (outputInfo.exists() || outputInfo.isSymLink()) {
        const auto answer = MsgBox::warning(
            this, tr("Output file already exists"),
            tr("Output file %1 already exists.<br>").arg(outputInfo.absoluteFilePath().toHtmlEscaped())
                + tr("<br>Do you wish to continue?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No, which is also the default button, ends the whole run and does not just skip this
        // file.
        if (answer != QMessageBox::Yes)
            return false;
    }
    const QString outputFileFolder = outputInfo.absolutePath();
    if (!Util::ensureFolderExists(outputFileFolder)) {
        const auto answer = MsgBox::warning(this, tr("Failed to create output folder"),
                                            tr("Failed to create output folder %1.<br>")
                                                    .arg(outputFileFolder.toHtmlEscaped())
                                                + tr("<br>Do you wish to continue?"),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Yes passes over this file and continues with the next; nothing has been read or written
        // for it.
        return answer == QMessageBox::Yes;
    }

    // Each file's document and writer are its own, freed before the next.
    auto doc = std::make_unique<Document::DocumentObj>();
    // Declared after the document, so it is destroyed before the document it filled.
    std::unique_ptr<DocImporter> importer;
    const QString fileName = QFileInfo(source).fileName();
    for (const int kind : checkedKinds()) {
        // This is the importer's number and hides the outer type, which is the writer's; the
        // export below uses the outer one again.
        const int type = kinds[kind].importer;
        // A map named as one is handed to the native reader, which checks the
        // whole file as it reads it: parsing it once before, only to ask, made
        // a run read every map twice. A damaged one still ends the run.
        const bool accepts =
            type == DocImporter::XMLDoc
                ? QDir::match(QString::fromLatin1(kinds[kind].patterns).split(QLatin1Char(' ')), fileName)
                      || Persistence::XMLDocImporter::canImportFile(source)
                : Persistence::importerTypeForFile({ type }, source) == type;
        // The first kind to accept ends the search, so a file is never offered to a later
        // importer.
        if (accepts) {
            importer = Persistence::createImporter(type);
            break;
        }
    }
    if (!importer)
        return false;
    // A Util::Exception from reading or writing becomes a plain stop of the run. Other exceptions
    // are not caught here.
    try {
        Document::DocumentObj* target = doc.get();
        // After a false the pointer must be released, since the unique_ptr would otherwise delete
        // the importer a second time. After a success or a throw it is deleted in the usual way.
        if (!importer->importFile(source, target, false)) {
            // Such an importer has finished itself off.
            (void)importer.release();
            return false;
        }
        // The writers put further files beside their target.
        std::unique_ptr<DocExporter> writer = DocExporter::create(type, outputFileFolder);
        // A write that reports failure ends the run as a thrown one does.
        if (writer && !writer->exportToFile(output, doc.get()))
            return false;
    } catch (const Util::Exception&) {
        return false;
    }
    return true;
}

} // namespace Orbel::DocMan

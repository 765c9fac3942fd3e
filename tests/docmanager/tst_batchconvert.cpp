// The Idea Map Converter over a real folder tree: which files it takes (sub-
// folders on and off, templates, links skipped), where it writes them, the
// questions it asks and the runs it stops.
#include "docmanager/batchconvertdialog.h"
#include "docmanager/batchconvertdialogbase.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/modaldriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Orbel::DocMan::BatchConvertDialog;
using Orbel::Test::DocManagerServices;
using Orbel::Test::ModalDriver;

namespace {

// Gathers the files by a recursive walk and gives paths relative to the folder, so they can be
// compared with plain names such as maps/c.vlod. Entries are taken in name order with files and
// folders mixed, so t.vlod comes after what lies in maps. An empty folder gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& path) {
        const QDir dir(path);
        // Without NoDotAndDotDot the walk would enter the folder itself and its parent again and
        // again; without NoSymLinks a link to a folder above would do the same.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                       QDir::Name)) {
            if (info.isDir())
                walk(info.filePath());
            else
                files.append(root.relativeFilePath(info.filePath()));
        }
    };
    walk(folder);
    return files;
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so rows share only the two temporary
// folders, which init() empties. Maps are placed with writeMap() and converted through run(); the
// message texts and filesUnder() then tell what happened.
class TestBatchConvert : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void convertsTheTree_data();
    void convertsTheTree();
    void existingOutput_data();
    void existingOutput();
    void damagedFileStopsTheRun();
    void failedWriteStopsTheRun();
    void noKindChecked();
    void folderLinkLoopIsSkipped();
    void leavingDuringARunStopsIt_data();
    void leavingDuringARunStopsIt();

private:
    QString input(const QString& name = QString()) const { return QDir(m_input.path()).filePath(name); }
    QString output(const QString& name = QString()) const { return QDir(m_output.path()).filePath(name); }
    void writeMap(const QString& relative);
    // Runs Go with the answers; the texts of the boxes it met.
    QStringList run(BatchConvertDialog& dialog, QList<ModalDriver::Step> steps);

    std::unique_ptr<DocManagerServices> m_services;
    QTemporaryDir m_input;
    QTemporaryDir m_output;
};

void TestBatchConvert::init()
{
    m_services = std::make_unique<DocManagerServices>();
    QVERIFY(m_input.isValid() && m_output.isValid());
    // removeRecursively() takes the folder away too, so mkpath() has to put it back. Output left
    // by an earlier row would bring up the overwrite question and leave the next run with a box it
    // has no answer for.
    QDir(input()).removeRecursively();
    QDir(output()).removeRecursively();
    QVERIFY(QDir().mkpath(input()) && QDir().mkpath(output()));
}

void TestBatchConvert::cleanup()
{
    m_services.reset();
}

// Gives every map the same bytes whatever its extension, t.trd included, and makes the folders
// above it first. A failed QVERIFY here is recorded but returns only from this helper; the calling
// test goes on.
void TestBatchConvert::writeMap(const QString& relative)
{
    QVERIFY(QDir().mkpath(QFileInfo(input(relative)).absolutePath()));
    QVERIFY(Orbel::Test::writeFile(input(relative), Orbel::Test::nativeBytes(3)));
}

QStringList TestBatchConvert::run(BatchConvertDialog& dialog, QList<ModalDriver::Step> steps)
{
    dialog.form().inputFolderLE->setText(input());
    dialog.form().outputFolderLE->setText(output());
    // The driver has to exist before okClicked(): the boxes of the run come up inside that call
    // and would wait for an answer with no one to give it. By the time the call returns, the run
    // is over.
    ModalDriver driver(std::move(steps));
    dialog.okClicked();
    // Answers left over and boxes nobody planned for both replace the texts with a marker, so the
    // callers' contains() checks fail and print it.
    if (!driver.allStepsTaken() || driver.unexpectedCount() > 0)
        return { QStringLiteral("<answers left or unexpected boxes>") };
    return driver.texts();
}

void TestBatchConvert::form()
{
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("batchconvertdialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Idea Map Document Importer"));
    QCOMPARE(dialog.form().inputFolderLE->text(), m_services->documentsFolder());
    QVERIFY(dialog.form().includeSubFoldersCB->isChecked());
    // isHidden() and not isVisible(): the dialog is never shown here, so isVisible() would be
    // false for every widget in it.
    QVERIFY(dialog.form().buttonHelp->isHidden());
    // Only the native writer and reader are registered here.
    QCOMPARE(dialog.form().outputFormatCB->count(), 1);
    QCOMPARE(dialog.form().outputFormatCB->itemText(0), QStringLiteral("Conflora Document (*.vlod *.vlot)"));
    QVERIFY(!dialog.form().orbelspaceCB->isHidden());
    QVERIFY(dialog.form().inspirationCB->isHidden());
    QVERIFY(!dialog.form().inspirationCB->isChecked());
    QCOMPARE(dialog.form().orbelspaceCB->text(),
             QStringLiteral("&Conflora, Textorum etc files (*.vlod, *.vlot, *.trd, *.trt, obk,*.obq)"));
}

void TestBatchConvert::convertsTheTree_data()
{
    // The column expected lists the output in the order of filesUnder(), files the dialog's own
    // list, which has a folder's files before those of its sub-folders. So t comes last in one and
    // third in the other. t.trd is written as t.vlod, while b.vlot keeps its extension.
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("with sub-folders")
        << true << QStringList{ "a.vlod", "b.vlot", "maps/c.vlod", "maps/deeper/d.vlod", "t.vlod" }
        << QStringList{ "./a.vlod", "./b.vlot", "./t.trd", "./maps/c.vlod", "./maps/deeper/d.vlod" };
    QTest::newRow("this folder only") << false << QStringList{ "a.vlod", "b.vlot", "t.vlod" }
                                      << QStringList{ "./a.vlod", "./b.vlot", "./t.trd" };
}

void TestBatchConvert::convertsTheTree()
{
    QFETCH(bool, subFolders);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, files);
    for (const char* name : { "a.vlod", "b.vlot", "t.trd", "maps/c.vlod", "maps/deeper/d.vlod" })
        writeMap(QString::fromLatin1(name));
    QVERIFY(Orbel::Test::writeFile(input(QStringLiteral("notes.txt")), "not a map"));
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    dialog.form().includeSubFoldersCB->setChecked(subFolders);
    const QStringList texts = run(dialog, { ModalDriver::click(QMessageBox::Ok) });
    QVERIFY2(texts.join(' ').contains(QStringLiteral("Finished converting %1 files.").arg(files.size())),
             qPrintable(texts.join(' ')));
    QCOMPARE(dialog.fileList(), files);
    QCOMPARE(filesUnder(output()), expected);
}

void TestBatchConvert::existingOutput_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes overwrites") << QMessageBox::Yes;
    QTest::newRow("No stops") << QMessageBox::No;
}

void TestBatchConvert::existingOutput()
{
    QFETCH(QMessageBox::StandardButton, answer);
    writeMap(QStringLiteral("a.vlod"));
    // The old content tells afterwards whether the file was written over: after No it must still
    // be there byte for byte.
    QVERIFY(Orbel::Test::writeFile(output(QStringLiteral("a.vlod")), "old"));
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    // Two boxes are expected under either answer, the question and then the closing report. After
    // No the report counts 0 files, as a.vlod was the only one.
    const QStringList texts = run(dialog, { ModalDriver::click(answer), ModalDriver::click(QMessageBox::Ok) });
    const QString all = texts.join(' ');
    QVERIFY2(all.contains(QStringLiteral("Output file already exists")), qPrintable(all));
    QFile file(output(QStringLiteral("a.vlod")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (answer == QMessageBox::Yes) {
        QVERIFY(file.readAll() != "old");
        QVERIFY(all.contains(QStringLiteral("Finished converting 1 files.")));
    } else {
        QCOMPARE(file.readAll(), QByteArray("old"));
        QVERIFY2(all.contains(QStringLiteral("Aborted after converting 0 files. (when converting file ./a.vlod)")),
                 qPrintable(all));
    }
}

void TestBatchConvert::damagedFileStopsTheRun()
{
    writeMap(QStringLiteral("a.vlod"));
    // Damaged in the middle of three: a.vlod is converted first and counts 1, b.vlod stops the
    // run, and c.vlod is never reached, which the output folder with a.vlod alone confirms.
    QVERIFY(Orbel::Test::writeFile(input(QStringLiteral("b.vlod")), "<Orbel version=\"1.19\"><broken"));
    writeMap(QStringLiteral("c.vlod"));
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    const QString all = run(dialog, { ModalDriver::click(QMessageBox::Ok) }).join(' ');
    QVERIFY2(all.contains(QStringLiteral("Aborted after converting 1 files. (when converting file ./b.vlod)")),
             qPrintable(all));
    QCOMPARE(filesUnder(output()), QStringList{ "a.vlod" });
}

void TestBatchConvert::failedWriteStopsTheRun()
{
    writeMap(QStringLiteral("a.vlod"));
    writeMap(QStringLiteral("locked/b.vlod"));
    // The output's sub-folder exists but takes no files.
    const QString locked = output(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    // Without the write right no file can be created in the folder; the execute right stays so
    // that it can still be entered. The files of the top folder go first, so a.vlod is already
    // counted when locked/b.vlod fails.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked).isWritable())
        QSKIP("running with rights that ignore folder permissions");
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    const QString all = run(dialog, { ModalDriver::click(QMessageBox::Ok) }).join(' ');
    // Given back before the check, since a failing check leaves the function at once and init()
    // could not empty the folder for the next test.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(all.contains(QStringLiteral("Aborted after converting 1 files. (when converting file ./locked/b.vlod)")),
             qPrintable(all));
}

void TestBatchConvert::noKindChecked()
{
    writeMap(QStringLiteral("a.vlod"));
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    dialog.form().orbelspaceCB->setChecked(false);
    const QString all = run(dialog, { ModalDriver::click(QMessageBox::Ok) }).join(' ');
    QVERIFY2(all.contains(QStringLiteral("Please specify which file type to import.")), qPrintable(all));
    QVERIFY(filesUnder(output()).isEmpty());
}

void TestBatchConvert::folderLinkLoopIsSkipped()
{
    writeMap(QStringLiteral("maps/a.vlod"));
    // Followed, this link would lead from maps back to the top and find a.vlod again under
    // maps/loop/maps, deeper each time. The link to the file would count the same map twice. Both
    // are left out, so the run reports 1 file.
    QVERIFY(QFile::link(input(), input(QStringLiteral("maps/loop"))));
    QVERIFY(QFile::link(input(QStringLiteral("maps/a.vlod")), input(QStringLiteral("linked.vlod"))));
    BatchConvertDialog dialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    const QString all = run(dialog, { ModalDriver::click(QMessageBox::Ok) }).join(' ');
    QVERIFY2(all.contains(QStringLiteral("Finished converting 1 files.")), qPrintable(all));
    QCOMPARE(dialog.fileList(), QStringList{ "./maps/a.vlod" });
}

// The window closed or Cancel pressed while files convert: the run stops
// after the file it is on, and the dialog (deleted on close, as the program
// makes it) stays until the run has ended.
void TestBatchConvert::leavingDuringARunStopsIt_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("window closed") << true;
    QTest::newRow("Cancel pressed") << false;
}

void TestBatchConvert::leavingDuringARunStopsIt()
{
    QFETCH(bool, closeWindow);
    for (const char* name : { "a.vlod", "b.vlod", "c.vlod" })
        writeMap(QString::fromLatin1(name));
    // On the heap, as WA_DeleteOnClose lets the dialog delete itself; on the stack it would be
    // destroyed twice.
    auto* dialog = new BatchConvertDialog(nullptr, QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<BatchConvertDialog> alive(dialog);
    dialog->show();
    // Handed over by the first turn of events that the run lets through.
    QTimer::singleShot(0, dialog, [dialog, closeWindow] {
        if (closeWindow)
            dialog->close();
        else
            dialog->form().buttonCancelOrGo->click();
    });
    const QStringList texts = run(*dialog, { ModalDriver::click(QMessageBox::Ok) });
    // The request to leave came in the middle of run(), yet the dialog must still exist here, as
    // okClicked() was running in it. The end of the run does not carry out the close either: the
    // dialog is still visible below.
    QVERIFY(alive);
    QVERIFY2(texts.join(' ').contains(QStringLiteral("Aborted after converting 0 files.")), qPrintable(texts.join(' ')));
    QVERIFY(filesUnder(output()).isEmpty());
    QVERIFY(dialog->isVisible());
    // With no run in progress the same close() goes through. The deletion is deferred to the event
    // loop, hence the waiting check.
    dialog->close();
    QTRY_VERIFY(!alive);
}

QTEST_MAIN(TestBatchConvert)
#include "tst_batchconvert.moc"

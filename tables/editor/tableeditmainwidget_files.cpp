// The table editor window's file commands: the open and save dialogs with
// their filters, reading a table from XML, CSV, an HTML page or one sheet of
// a workbook, writing it as XML, CSV, HTML or HTML table text, and the print
// preview.
#include "core/util/exception.h"
#include "media/markup/activehtml.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/editor/tableeditrc.h"
#include "tables/model/table.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBrowser>

#include <memory>

namespace Orbel::TableEditUI {

using Orbel::TableLib::Table;
using Orbel::UIUtil::MessageBox;

namespace {

// A file larger than this is not opened.
constexpr qint64 maxOpenFileBytes = qint64(64) * 1024 * 1024;

// Works on the text alone: "Plan.CSV" gives "csv", while a name without a dot or ending in one
// gives an empty string. loadFile and saveFile compare the result with lowercase literals, so the
// lowering here is what makes their choice case-blind.
QString lowerSuffix(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == fileName.size() - 1)
        return QString();
    // For "v1.2/notes" the last dot lies in the folder, so the candidate is "2/notes"; the slash
    // in it gives it away.
    const QString suffix = fileName.mid(dot + 1);
    // A dot inside a folder name is no suffix.
    if (suffix.contains(QLatin1Char('/')))
        return QString();
    return suffix.toLower();
}

// The page's first table element, nested tables included; empty when the
// page has none.
QString firstTable(const QString& page)
{
    // The optional slash is captured to tell a closing tag from an opening one. The word boundary
    // keeps longer words that begin with "table" from matching.
    static const QRegularExpression tag(QStringLiteral("<(/?)table\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype start = -1;
    // Counts the tables open at this point. For an outer table holding one inner table it runs 1,
    // 2, 1, 0, and only the return to 0 ends the search, so the inner closing tag does not cut the
    // outer table short.
    int depth = 0;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const bool closing = !match.captured(1).isEmpty();
        if (!closing) {
            if (depth++ == 0)
                start = match.capturedStart();
        } else if (depth > 0 && --depth == 0) {
            // The match stops after the word "table", so the tag's own ">" still has to be found.
            // If the page breaks off before it, the rest of the page is taken.
            const qsizetype end = page.indexOf(QLatin1Char('>'), match.capturedEnd());
            return page.mid(start, (end < 0 ? page.size() : end + 1) - start);
        }
    }
    // Reached when no table was closed: either the page has none, or the first one is left open
    // and everything from its start is returned.
    return start < 0 ? QString() : page.mid(start);
}

// Shows what it is given and follows nothing: no link, no picture, no file
// beside the page.
class PreviewBrowser : public QTextBrowser
{
public:
    explicit PreviewBrowser(QWidget* parent)
        : QTextBrowser(parent)
    {
        // With this off a click does not navigate in the browser itself; the next setting covers
        // handing links to an outside program.
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }

    // QTextBrowser asks here for pictures, style sheets and pages that the document names. An
    // invalid variant means there is nothing to show, so no file is read for them.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

} // namespace

// The strings made here serve twice: the dialogs show them, and saveFile compares the chosen
// filter with them to find the format. Both sides must therefore use the same members.
void TableEditMainWidget::setupFileFilters()
{
    m_textFilter = tr("Text Files (*.txt)");
    m_csvFilter = tr("Comma Separated Files (*.csv)");
    m_xmlFilter = tr("XML Files (*.xml)");
    m_htmlFilter = tr("HTML Files (*.html)");
    m_xlsxFilter = tr("Excel Files (*.xlsx)");
    // Left open on purpose; the patterns of the enabled formats follow and the bracket is closed
    // last. With all three enabled it ends as "(*.xml *.csv *.html *.xlsx)". A translation must
    // keep the bracket open too.
    m_readableFilter = tr("Readable Files (*.xml");
    if (m_openCsvEnabled)
        m_readableFilter += QStringLiteral(" *.csv");
    if (m_openHtmlEnabled)
        m_readableFilter += QStringLiteral(" *.html");
    if (m_openXlsxEnabled)
        m_readableFilter += QStringLiteral(" *.xlsx");
    m_readableFilter += QLatin1Char(')');
    m_allFilesFilter = tr("All Files (*.*)");
}

// The combined readable filter has this format's pattern built into it, so the strings are made
// anew after the flag changes.
void TableEditMainWidget::setOpenHtmlEnabled(bool enabled)
{
    m_openHtmlEnabled = enabled;
    setupFileFilters();
}

void TableEditMainWidget::setSaveHtmlEnabled(bool enabled)
{
    m_saveHtmlEnabled = enabled;
    setupFileFilters();
}

void TableEditMainWidget::setOpenCsvEnabled(bool enabled)
{
    m_openCsvEnabled = enabled;
    setupFileFilters();
}

void TableEditMainWidget::setSaveCsvEnabled(bool enabled)
{
    m_saveCsvEnabled = enabled;
    setupFileFilters();
}

void TableEditMainWidget::setOpenXlsxEnabled(bool enabled)
{
    m_openXlsxEnabled = enabled;
    setupFileFilters();
}

void TableEditMainWidget::setFileDialogFolder(const QString& folder)
{
    m_fileDialogFolder = folder;
}

void TableEditMainWidget::setUseOwnFileDialog(bool own)
{
    m_useOwnFileDialog = own;
}

QStringList TableEditMainWidget::openFilters() const
{
    QStringList filters{ m_readableFilter, m_xmlFilter };
    if (m_openCsvEnabled)
        filters.append(m_csvFilter);
    if (m_openHtmlEnabled)
        filters.append(m_htmlFilter);
    if (m_openXlsxEnabled)
        filters.append(m_xlsxFilter);
    filters.append(m_allFilesFilter);
    return filters;
}

// There is no workbook entry because saveFile has no writer for one. Under the all-files filter
// the name itself must carry a known suffix, or saveFile asks for the document type.
QStringList TableEditMainWidget::saveFilters() const
{
    QStringList filters{ m_xmlFilter };
    if (m_saveTextEnabled)
        filters.append(m_textFilter);
    if (m_saveCsvEnabled)
        filters.append(m_csvFilter);
    if (m_saveHtmlEnabled)
        filters.append(m_htmlFilter);
    filters.append(m_allFilesFilter);
    return filters;
}

// --- Opening ----------------------------------------------------------------------------------

void TableEditMainWidget::fileOpen()
{
    if (!m_tableEdit || !m_tableEdit->table() || isReadOnly())
        return;
    // The file dialog splits its filter list at ";;" exactly.
    const QString fileName = Orbel::UIUtil::FileDialog::getOpenFileName(
        m_useOwnFileDialog, this, tr("Open File"), m_fileDialogFolder, openFilters().join(QStringLiteral(";;")));
    if (!fileName.isEmpty())
        openFile(fileName);
}

void TableEditMainWidget::openFile(const QString& fileName)
{
    const Table* table = m_tableEdit ? m_tableEdit->table() : nullptr;
    if (!table || isReadOnly() || !QFileInfo::exists(fileName))
        return;
    if (table->isEmpty()) {
        loadFile(fileName);
        return;
    }
    // The answer arrives through the slot named here, so the signature text must match loadFile as
    // declared. Until Yes is chosen the table is left alone, and No is the default.
    MessageBox::question(this, tr("Overwrite Table?"), tr("Warning: Table contains data, overwrite?"),
                         { { QMessageBox::Yes, {}, this, SLOT(loadFile(QVariant)), fileName },
                           { QMessageBox::No } },
                         QMessageBox::No);
}

void TableEditMainWidget::loadFile(const QVariant& file)
{
    // Checked again although openFile did so, since the table or the read-only state may have
    // changed while the question was open.
    Table* table = m_tableEdit ? m_tableEdit->table() : nullptr;
    if (!table || isReadOnly())
        return;
    const QString fileName = file.toString();
    const QString suffix = lowerSuffix(fileName);
    try {
        // Only plain files of a sane size: a pipe or a device would never
        // end, and every reader holds the whole file.
        const QFileInfo info(fileName);
        if (!info.isFile())
            throw Orbel::Util::Exception(tr("'%1' is not a file that can be opened").arg(fileName));
        // The limit itself still passes: 67108864 bytes are opened, one more is refused.
        if (info.size() > maxOpenFileBytes)
            throw Orbel::Util::Exception(
                tr("The file '%1' is too large to open (%2 bytes, at most %3)").arg(fileName).arg(info.size()).arg(maxOpenFileBytes));
        if (suffix == QLatin1String("xml"))
            table->loadFromFile(fileName);
        else if (suffix == QLatin1String("csv"))
            table->loadCsv(fileName);
        else if (suffix == QLatin1String("xlsx"))
            importXlsx(fileName);
        else if (suffix == QLatin1String("html"))
            importHtml(fileName);
    } catch (const Orbel::Util::Exception& error) {
        MessageBox::fatalError(this, error);
    }
}

void TableEditMainWidget::importXlsx(const QString& fileName)
{
    Table* table = m_tableEdit->table();
    const QStringList names = Table::xlsxSheetNames(fileName);
    if (names.isEmpty())
        throw Orbel::Util::Exception(tr("No sheets found in %1").arg(fileName));
    QStringList items;
    items.reserve(names.size());
    // The leading number makes each entry unique, even where two sheet names look alike, and so
    // lets the chosen text be turned back into a position.
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append(QStringLiteral("%1 - %2").arg(i + 1).arg(names.at(i)));
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, tr("Select Sheet"), tr("Select Sheet to Import"), items, 0, false, &ok);
    // The dialog runs its own event loop, in which the editor can go or get another table. The
    // import goes on only if the same table is still there; a cancel changes nothing.
    if (!ok || !m_tableEdit || m_tableEdit->table() != table)
        return;
    // Entries stand in sheet order, so "2 - Costs" is found at index 1, the zero-based sheet
    // number passed on.
    table->importXlsxSheet(fileName, int(items.indexOf(chosen)));
}

void TableEditMainWidget::importHtml(const QString& fileName)
{
    Table* table = m_tableEdit->table();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Orbel::Util::Exception(
            tr("Failed to open file '%1' for reading (reason: '%2')").arg(fileName, file.errorString()));
    }
    // The page's first table, read as a paste of HTML would read it, in
    // place of the cells the table held.
    QMimeData data;
    data.setHtml(firstTable(QString::fromUtf8(file.readAll())));
    // Asked before anything is deleted, so a page without a usable table ends in the message shown
    // by loadFile and the old cells stay.
    if (!table->canDropMimeData(&data, Qt::CopyAction, 0, 0, table->modelIndex(Orbel::TableLib::CellCoords(0, 0))))
        throw Orbel::Util::Exception(tr("No table found in %1").arg(fileName));
    // Clearing and filling belong together, so both run inside one named macro.
    table->beginMacro(tr("open HTML file"));
    table->deleteAllCells();
    table->dropMimeData(&data, Qt::CopyAction, 0, 0, table->modelIndex(Orbel::TableLib::CellCoords(0, 0)));
    table->endMacro();
}

// --- Saving -----------------------------------------------------------------------------------

void TableEditMainWidget::fileSaveAs()
{
    if (!m_tableEdit)
        return;
    QString selectedFilter;
    // The dialog's own overwrite question is turned off because saveFile may still add a suffix:
    // for "notes" with the CSV filter, the file to check is "notes.csv". A cancelled dialog gives
    // an empty name, which saveFile ignores.
    const QString fileName = Orbel::UIUtil::FileDialog::getSaveFileName(
        m_useOwnFileDialog, this, tr("Save File As..."), m_fileDialogFolder, saveFilters().join(QStringLiteral(";;")),
        &selectedFilter, QFileDialog::DontConfirmOverwrite);
    saveFile(fileName, QString(), selectedFilter);
}

void TableEditMainWidget::saveFile(const QString& name, const QString&, const QString& selectedFilter)
{
    if (name.isEmpty() || !m_tableEdit)
        return;
    QString fileName = name;
    const char* slot = nullptr;
    // A known suffix wins over the filter: "report.csv" is written as CSV even with the XML filter
    // selected. An unknown one is kept and added to, so "report.v2" with the CSV filter becomes
    // "report.v2.csv".
    const QString suffix = lowerSuffix(fileName);
    if (suffix == QLatin1String("txt"))
        slot = SLOT(saveTableAsText(QVariant));
    else if (suffix == QLatin1String("csv"))
        slot = SLOT(saveTableAsCsv(QVariant));
    else if (suffix == QLatin1String("xml"))
        slot = SLOT(saveTableAsXml(QVariant));
    else if (suffix == QLatin1String("html"))
        slot = SLOT(saveTableAsHtml(QVariant));
    else if (selectedFilter == m_textFilter) {
        fileName += QStringLiteral(".txt");
        slot = SLOT(saveTableAsText(QVariant));
    } else if (selectedFilter == m_csvFilter) {
        fileName += QStringLiteral(".csv");
        slot = SLOT(saveTableAsCsv(QVariant));
    } else if (selectedFilter == m_xmlFilter) {
        fileName += QStringLiteral(".xml");
        slot = SLOT(saveTableAsXml(QVariant));
    } else if (selectedFilter == m_htmlFilter) {
        fileName += QStringLiteral(".html");
        slot = SLOT(saveTableAsHtml(QVariant));
    } else {
        MessageBox::warning(this, tr("Unknown Document Type"), tr("Please choose the document type."));
        return;
    }
    // Tested only now that the suffix is final. From here the writing is left to the answer: Yes
    // calls the chosen slot with the full name, No writes nothing.
    if (QFileInfo::exists(fileName)) {
        MessageBox::information(
            this, tr("File already exists"),
            tr("The file %1 already exists. Do you want to overwrite the file?").arg(fileName.toHtmlEscaped()),
            { { QMessageBox::Yes, {}, this, slot, fileName }, { QMessageBox::No } }, QMessageBox::No);
        return;
    }
    // The slot's name without the SLOT macro's leading code.
    const QByteArray signature(slot + 1);
    // invokeMethod wants the bare name, so "saveTableAsCsv(QVariant)" is cut at the bracket. The
    // direct connection runs the slot before this call returns.
    QMetaObject::invokeMethod(this, signature.left(signature.indexOf('(')).constData(), Qt::DirectConnection,
                              Q_ARG(QVariant, fileName));
}

// The .txt format is the table's HTML text, not plain cell text.
void TableEditMainWidget::saveTableAsText(const QVariant& fileName)
{
    saveTableWith(fileName.toString(), &Table::saveHtmlTable);
}

void TableEditMainWidget::saveTableAsHtml(const QVariant& fileName)
{
    saveTableWith(fileName.toString(), &Table::saveHtml);
}

void TableEditMainWidget::saveTableAsCsv(const QVariant& fileName)
{
    saveTableWith(fileName.toString(), &Table::saveCsv);
}

void TableEditMainWidget::saveTableAsXml(const QVariant& fileName)
{
    saveTableWith(fileName.toString(), &Table::saveToFile);
}

// The four save slots differ only in the member function they pass. A writer's exception ends here
// as a message box, and without an editor or table nothing is written.
void TableEditMainWidget::saveTableWith(const QString& fileName, bool (Table::*writer)(const QString&) const)
{
    try {
        if (const Table* table = m_tableEdit ? m_tableEdit->table() : nullptr)
            (table->*writer)(fileName);
    } catch (const Orbel::Util::Exception& error) {
        MessageBox::fatalError(this, error);
    }
}

// --- Preview ----------------------------------------------------------------------------------

QString TableEditMainWidget::printableHtml() const
{
    const Table* table = m_tableEdit ? m_tableEdit->table() : nullptr;
    if (!table)
        return QString();
    // The page frame is put around the cleaned table, so the result is never empty when a table
    // exists, even one without cells. filePrintPreview relies on this to tell whether there is a
    // table.
    return QStringLiteral("<html><body>") + Orbel::UIUtil::removeActiveHtml(table->toHtml())
           + QStringLiteral("</body></html>");
}

void TableEditMainWidget::filePrintPreview()
{
    const QString html = printableHtml();
    if (html.isEmpty())
        return;
    // A window of its own that goes with the editor window.
    delete m_preview.data();
    auto* preview = new PreviewBrowser(this);
    // Having a parent would otherwise embed the browser in the editor window. The flag makes it a
    // separate window while the parent still owns it.
    preview->setWindowFlags(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setHtml(html);
    // The member is a QPointer, so it turns null by itself once the closed preview is deleted, and
    // previewWindow() never hands out a dangling pointer.
    m_preview = preview;
    preview->show();
}

} // namespace Orbel::TableEditUI

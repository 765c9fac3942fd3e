/*
 * Shows an idea's file as a tree row and moves its bytes between disk and document. Whether the
 * idea contains the file decides what is offered: a contained file can be saved out, a linked one
 * can be loaded in, and either can be replaced. Changes go to the idea first, and the row's name
 * and size are then read back from it. The idea is held by a QPointer, so once it is gone these
 * actions change nothing.
 */
#include "docmanager/properties/embeddedhyperlinkitem.h"

#include "core/util/blobio.h"
#include "core/util/exception.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/msgbox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Orbel::DocMan {

EmbeddedHyperlinkItem* EmbeddedHyperlinkItem::create(QTreeWidget* tree, Document::IdeaNode* idea)
{
    if (!tree || !idea)
        return nullptr;
    return added(tree, new EmbeddedHyperlinkItem(idea));
}

// Dereferences the idea unchecked while filling the base, so rows are made through create(), which
// refuses null.
EmbeddedHyperlinkItem::EmbeddedHyperlinkItem(Document::IdeaNode* idea)
    : EmbeddedListViewItem(idea->title(), idea->isFileContained(), tr("File"), int(idea->fileBlob().size()),
                           idea->localFilePath(false))
    , m_idea(idea)
{
}

EmbeddedHyperlinkItem::~EmbeddedHyperlinkItem() = default;

Document::DocumentObj* EmbeddedHyperlinkItem::document() const
{
    return m_idea ? m_idea->document() : nullptr;
}

bool EmbeddedHyperlinkItem::canSave() const
{
    return m_idea && m_idea->isFileContained();
}

void EmbeddedHyperlinkItem::save(QWidget* parent)
{
    if (!canSave())
        return;
    const QString path = UIUtil::FileDialog::getSaveFileName(
        restrictedDialogs(), parent, tr("Save As"), proposedPath(m_idea->localFilePath(false)),
        tr("All Files (*.*)"), nullptr, QFileDialog::DontConfirmOverwrite);
    // The idea is tested last, since it may vanish while the save dialog or the overwrite question
    // is open.
    if (path.isEmpty() || !confirmOverwrite(parent, path) || !m_idea)
        return;
    bool written = false;
    try {
        written = Util::BlobIO::writeFile(path, m_idea->fileBlob());
    } catch (const Util::Exception&) {
        // An exception and a false result end in the same warning below.
        written = false;
    }
    if (!written)
        warnSaveFailed(parent, path);
}

bool EmbeddedHyperlinkItem::canLoad() const
{
    return m_idea && !m_idea->isFileContained();
}

QString EmbeddedHyperlinkItem::fileToLoad() const
{
    return canLoad() ? QFileInfo(m_idea->localFilePath(true)).absoluteFilePath() : QString();
}

bool EmbeddedHyperlinkItem::load(QWidget* parent, bool)
{
    // Nothing to load counts as success; false is returned only when the file could not be read.
    if (!canLoad())
        return true;
    QByteArray bytes;
    if (!readFile(m_idea->localFilePath(true), &bytes)) {
        UIUtil::MsgBox::warning(parent, tr("Failed to load file"),
                                tr("Failed to load file '%1'.").arg(m_idea->localFilePath(false).toHtmlEscaped()),
                                QMessageBox::Ok);
        return false;
    }
    // Reached only with the bytes in hand, so a failed read leaves the idea linked as before. From
    // here on canLoad() is false and canSave() is true.
    m_idea->setFileBlob(bytes);
    m_idea->setFileContained(true);
    setEmbedded(true);
    setFileSize(int(m_idea->fileBlob().size()));
    return true;
}

bool EmbeddedHyperlinkItem::canReplace() const
{
    return bool(m_idea);
}

void EmbeddedHyperlinkItem::replace(QWidget* parent)
{
    if (!canReplace())
        return;
    const QString path = UIUtil::FileDialog::getOpenFileName(restrictedDialogs(), parent, tr("Replace File"),
                                                             startFolder(), tr("All Files (*.*)"));
    if (path.isEmpty() || !m_idea)
        return;
    QUrl url = m_idea->url();
    if (!m_idea->isFileContained()) {
        // A linked file only gets a new path; its bytes are not read. DecodedMode takes the path
        // literally: a file named "a%20b.txt" keeps that name and does not turn into "a b.txt".
        url.setPath(path, QUrl::DecodedMode);
        m_idea->setURL(url);
        setFileName(m_idea->localFilePath(false));
        return;
    }
    // The new file is read before anything changes, so that the link and
    // the bytes held never name two different files.
    QByteArray bytes;
    if (!readFile(path, &bytes)) {
        UIUtil::MsgBox::warning(parent, tr("Failed to read file"),
                                tr("Failed to read file '%1'.").arg(path.toHtmlEscaped()), QMessageBox::Ok);
        return;
    }
    if (!m_idea)
        return;
    // A contained file keeps only its name in the link, as the bytes are in the document:
    // "/home/u/plan.pdf" becomes "plan.pdf".
    url.setPath(QFileInfo(path).fileName(), QUrl::DecodedMode);
    // The link and the bytes change inside one macro, so they are grouped as a single change.
    m_idea->beginMacro(tr("change hyperlink"));
    m_idea->setURL(url);
    m_idea->setFileBlob(bytes);
    m_idea->endMacro();
    setFileName(m_idea->localFilePath(false));
    setFileSize(int(m_idea->fileBlob().size()));
}

} // namespace Orbel::DocMan

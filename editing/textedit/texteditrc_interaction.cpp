// Clicks, double clicks, the context menu and the tool tips of the
// rich-content edit.
#include "editing/textedit/texteditrc.h"

#include "widgets/links/documentlinks.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace Orbel::TextEditUI {

// Turns the mouse handlers' choice into a delayed call. The slot gets no arguments, so it reads
// the m_context members when it runs, and a later event that rewrites them before then changes
// what it reports. The name must belong to a slot without parameters, since it is looked up at run
// time and a misspelt one compiles but calls nothing.
void TextEditRC::scheduleClickSlot(const char* slot)
{
    // The lambda keeps its own copy of the name, because it runs after this function has returned.
    // Passing this as the timer's context drops the call if the edit is destroyed first.
    const QByteArray name(slot);
    QTimer::singleShot(clickDelay(), this, [this, name]() { QMetaObject::invokeMethod(this, name.constData()); });
}

// Records what lies under the pointer and picks one slot for it: a link to follow first, then a
// note, then an image, then a plain click.
void TextEditRC::mouseReleaseEvent(QMouseEvent* event)
{
    TextEdit::mouseReleaseEvent(event);
    const QPoint position = event->position().toPoint();
    m_contextCursor = cursorForPosition(position);
    const QString link = anchorAt(position);
    if (!link.isEmpty()) {
        m_contextCursor = anchorSelection(m_contextCursor);
        setTextCursor(m_contextCursor);
        // In editable text a click without Ctrl selects the whole link but does not follow it. It
        // goes on to the note and image checks, and over plain link text ends as emitClicked with
        // the link selected.
        if (isReadOnly() || (event->modifiers() & Qt::ControlModifier)) {
            m_contextLink = link;
            // Following a link shares the double-click path, which emits the double-click signals
            // and opens the target.
            scheduleClickSlot("emitAnchorDoubleClicked");
            return;
        }
    }
    const char* slot = "emitClicked";
    const QString note = noteAt(position);
    if (!note.isEmpty()) {
        m_contextNote = note;
        slot = "emitNoteClicked";
    } else {
        const QString image = imageTagAt(position);
        if (!image.isEmpty()) {
            m_contextImage = image;
            m_contextCursor = imageSelection(m_contextCursor);
            setTextCursor(m_contextCursor);
            slot = "emitImageClicked";
        }
    }
    scheduleClickSlot(slot);
}

void TextEditRC::mouseDoubleClickEvent(QMouseEvent* event)
{
    TextEdit::mouseDoubleClickEvent(event);
    // Makes the click slots that fire while it is set return silently. With a delay of 400 ms,
    // say, a release at 0 and a double click at 150, emitClicked runs at 400 and emits nothing,
    // then the double-click slot runs at 550 and clears the flag. Each slot chosen below must
    // therefore clear it.
    m_doubleClickPending = true;
    const QPoint position = event->position().toPoint();
    m_contextCursor = cursorForPosition(position);
    const QString link = anchorAt(position);
    const char* slot = "emitDoubleClicked";
    // Unlike a release, a double click takes the link whether or not the text is read-only or Ctrl
    // is held.
    if (!link.isEmpty()) {
        m_contextCursor = anchorSelection(m_contextCursor);
        setTextCursor(m_contextCursor);
        m_contextLink = link;
        slot = "handleAnchorDoubleClicked";
    } else if (const QString note = noteAt(position); !note.isEmpty()) {
        m_contextNote = note;
        slot = "handleNoteDoubleClicked";
    } else if (const QString image = imageTagAt(position); !image.isEmpty()) {
        m_contextImage = image;
        m_contextCursor = imageSelection(m_contextCursor);
        setTextCursor(m_contextCursor);
        slot = "handleImageDoubleClicked";
    }
    scheduleClickSlot(slot);
}

void TextEditRC::emitClicked()
{
    if (!m_doubleClickPending)
        emit clicked(m_contextCursor);
}

void TextEditRC::emitDoubleClicked()
{
    emit doubleClicked(m_contextCursor);
    m_doubleClickPending = false;
}

void TextEditRC::emitAnchorClicked()
{
    if (m_doubleClickPending)
        return;
    if (m_contextLink.startsWith(QLatin1Char('#'))) {
        emit anchorClicked(m_contextCursor, m_contextLink);
        emit anchorClicked(m_contextLink);
    } else {
        emit hyperlinkClicked(m_contextCursor, m_contextLink);
        emit hyperlinkClicked(m_contextLink);
    }
}

void TextEditRC::emitAnchorDoubleClicked()
{
    if (m_contextLink.startsWith(QLatin1Char('#'))) {
        emit anchorDoubleClicked(m_contextCursor, m_contextLink);
        emit anchorDoubleClicked(m_contextLink);
        // Anchor links stop here, so they are never passed to openDocumentLink; acting on them is
        // left to the receivers of the signal.
        return;
    }
    emit hyperlinkDoubleClicked(m_contextCursor, m_contextLink);
    emit hyperlinkDoubleClicked(m_contextLink);
    // Programs, scripts and launchers are refused there; say so.
    if (!UIUtil::openDocumentLink(m_contextLink, this))
        showStatusMessage(tr("The link '%1' could not be opened.").arg(m_contextLink));
}

// Edits the link or reports it, but opens nothing itself.
void TextEditRC::handleAnchorDoubleClicked()
{
    if (canEditHyperlinks() && linkDoubleClickEdits) {
        editHyperlinkClicked();
    } else if (m_contextLink.startsWith(QLatin1Char('#'))) {
        emit anchorDoubleClicked(m_contextCursor, m_contextLink);
        emit anchorDoubleClicked(m_contextLink);
    } else {
        emit hyperlinkDoubleClicked(m_contextCursor, m_contextLink);
        emit hyperlinkDoubleClicked(m_contextLink);
    }
    // Cleared last, so click slots that fire during the editing call or the signal handlers above
    // still see the flag and stay silent.
    m_doubleClickPending = false;
}

void TextEditRC::emitImageClicked()
{
    if (m_doubleClickPending)
        return;
    emit imageClicked(m_contextCursor, m_contextImage);
    emit imageClicked(m_contextImage);
}

void TextEditRC::handleImageDoubleClicked()
{
    if (canEditImages() && imageDoubleClickEdits) {
        editImageClicked();
    } else {
        emit imageDoubleClicked(m_contextCursor, m_contextImage);
        emit imageDoubleClicked(m_contextImage);
    }
    m_doubleClickPending = false;
}

void TextEditRC::emitNoteClicked()
{
    if (m_doubleClickPending)
        return;
    emit noteClicked(m_contextCursor, m_contextNote);
    emit noteClicked(m_contextNote);
}

void TextEditRC::handleNoteDoubleClicked()
{
    // Emits when notes are disabled or their menu entries are off. With both on, the double click
    // sends no note signal and just ends the pending state.
    if (!(notesEnabled() && noteMenuEntries)) {
        emit noteDoubleClicked(m_contextCursor, m_contextNote);
        emit noteDoubleClicked(m_contextNote);
    }
    m_doubleClickPending = false;
}

void TextEditRC::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint position = event->pos();
    const QTextCursor at = cursorForPosition(position);
    const QTextCursor current = textCursor();
    // A click within the selection keeps it, both ends included. With 5 to 9 selected, a click at
    // 7 or 9 leaves it alone, while one at 12 moves the cursor there and drops it.
    if (at.position() < current.selectionStart() || at.position() > current.selectionEnd())
        setTextCursor(at);
    selectMisspelledWordAt(position);

    // Built after the selection is settled, because Qt enables entries such as Cut and Copy
    // according to the selection at this moment.
    QMenu* menu = createStandardContextMenu(position);
    const QList<QAction*> standard = menu->actions();
    // Walks a copy of the action list, so inserting into the menu does not disturb the loop. The
    // plain paste entry goes in front of Delete, found by its text without the mnemonic ampersand;
    // a menu with no such entry gets none.
    for (QAction* action : standard) {
        if (action->text().remove(QLatin1Char('&')).toLower() != QLatin1String("delete"))
            continue;
        auto* plain = new QAction(tr("Paste as P&lain Text"), menu);
        plain->setEnabled(!isReadOnly() && canPasteFromClipboard());
        connect(plain, &QAction::triggered, this, &TextEdit::editPastePlainText);
        menu->insertAction(action, plain);
    }
    if (!textCursor().hasSelection() && backgroundColorEntry && canChangeBackgroundColor()) {
        menu->addSeparator();
        menu->addAction(tr("Background C&olor..."), this, &TextEditRC::handleChangeBackgroundColorClicked);
    }
    const QString link = anchorAt(position);
    const QString note = noteAt(position);
    const QString image = imageTagAt(position);
    if (notesEnabled() && noteMenuEntries && !isReadOnly() && link.isEmpty() && note.isEmpty()
        && image.isEmpty()) {
        // The slot runs after this function has returned, so the clicked place is stored for it
        // here, as in the branches below.
        m_contextCursor = at;
        menu->addSeparator();
        menu->addAction(tr("Insert &Note..."), this, &TextEditRC::handleInsertNoteClicked);
    }
    // Independent of the note and image test that follows, so a linked picture can get both
    // hyperlink and image entries.
    if (canEditHyperlinks() && !link.isEmpty()) {
        m_contextCursor = at;
        m_contextLink = link;
        menu->addSeparator();
        menu->addAction(tr("Edit &Hyperlink..."), this, &TextEditRC::editHyperlinkClicked);
        menu->addAction(tr("Delete Hyperlink"), this, &TextEditRC::deleteHyperlinkClicked);
    }
    // A note is tested before an image, in the same order as the mouse handlers, since notes are
    // themselves carried by pictures.
    if (notesEnabled() && noteMenuEntries && !note.isEmpty()) {
        m_contextCursor = at;
        m_contextNote = note;
        menu->addSeparator();
        menu->addAction(tr("Edit N&ote..."), this, &TextEditRC::editNoteClicked);
    } else if (canEditImages() && !image.isEmpty()) {
        m_contextCursor = at;
        m_contextImage = image;
        menu->addSeparator();
        menu->addAction(tr("Edit &Image..."), this, &TextEditRC::editImageClicked);
    }
    fillContextMenu(menu, position);
    // popup() returns at once, so the menu has to outlive this function; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextEditRC::mouseMoveEvent(QMouseEvent* event)
{
    TextEdit::mouseMoveEvent(event);
    const QPoint position = event->position().toPoint();
    const QString link = anchorAt(position);
    if (!link.isEmpty()) {
        // The display text is escaped because the tip is HTML: "a<b" must appear as typed and not
        // start a tag.
        if (isLinkValid(link))
            setToolTip(tr("<html>%1<br><b>%2+Click to follow link.</b></html>")
                           .arg(linkDisplayText(link).toHtmlEscaped(), QStringLiteral("Ctrl")));
        else
            setToolTip(linkProblemText(link));
        // A link's tip takes precedence, so a note at the same place must not replace it.
        return;
    }
    const QString note = noteAt(position);
    // Clears the tip left from an earlier position once the pointer is over neither a link nor a
    // note.
    if (note.isEmpty())
        setToolTip(QString());
    else if (!isReadOnly() && notesEnabled())
        setToolTip(tr("<html>%1<br><b>Click to edit note.</b></html>").arg(note.toHtmlEscaped()));
    else
        setToolTip(note);
}

} // namespace Orbel::TextEditUI

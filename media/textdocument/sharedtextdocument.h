#pragma once

#include <QPair>
#include <QString>
#include <QTextDocument>

class QFont;

namespace Orbel::UIUtil {

// The rich text of one idea as one place shows it. Every place (the idea
// itself, each editor window) owns a document of its own; linked documents
// pass each change on to each other as whole HTML, with the cursor and the
// default font. Each document also turns its own changes into a redo and an
// undo patch for the idea's undo history, and takes such patches back when
// the history is undone or redone.
class SharedTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit SharedTextDocument(QObject* parent = nullptr);

    // The patch texts (redo, undo) of a change from oldHtml to newHtml, both
    // empty when there is no difference. Throws Orbel::Util::Exception when
    // either text is null.
    static QPair<QString, QString> makePatches(const QString& oldHtml, const QString& newHtml);

    // Gives one document the other's text (b gets a's unless fromB) and keeps
    // the two in step from then on. Linking a pair again adds nothing.
    static void linkDocuments(SharedTextDocument* a, SharedTextDocument* b, bool fromB);

    // The HTML the next patch is made against and applied to.
    QString lastHtml() const { return m_lastHtml; }
    // Words of the plain text at the last recorded change.
    int wordCount() const { return m_wordCount; }
    // The cursor state last received (see onCursorChanged).
    bool cursorBefore() const { return m_cursorBefore; }
    int cursorPosition() const { return m_cursorPosition; }
    int cursorAnchor() const { return m_cursorAnchor; }

signals:
    void prepareHtmlChanged();
    void htmlChanged(const QString& html);
    void htmlPatched(const QString& redoPatch, const QString& undoPatch);
    void wordCountChanged(int count);
    void cursorChanged(bool before, int pos, int anchor);
    void defaultFontChanged(const QFont& font);
    // A patch given to patchHtml was not applied; the message says why, for
    // the user.
    void htmlPatchFailed(const QString& message);

public slots:
    // Applies a redo or undo patch made by makePatches against lastHtml().
    // A patch that cannot be read or does not apply in full changes nothing:
    // the text stays as it was, htmlPatchFailed is emitted and false returned.
    bool patchHtml(const QString& patch);
    void onOtherHtmlChanged(const QString& html);
    void onCursorChanged(bool before, int pos, int anchor);
    // Changes the default font, keeping every character's own format.
    void onDefaultFontChanged(const QFont& f);
    void onContentsChanged();

private:
    // The document's text has not changed, but the ground of the next patch
    // may lie behind it: take the full HTML as it is and pass it on.
    void resynchronize();

    QString m_lastHtml;
    int m_wordCount = 0;
    bool m_cursorBefore = false;
    int m_cursorPosition = -1;
    int m_cursorAnchor = -1;
};

} // namespace Orbel::UIUtil

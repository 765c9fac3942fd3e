#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <vector>

class QFont;

namespace Orbel::UIUtil {

// The rich text of one idea as one place shows it. Every place (the idea
// itself, each editor window) owns a document of its own; linked documents
// pass each change on to each other, with the cursor and the default font.
// A change travels as the range it touched: the receiver replaces that range
// with the sender's characters and formats, and falls back to the sender's
// whole HTML only where a range cannot be copied exactly (tables and other
// frames, or a change Qt did not report as a range). Each document can also
// turn its changes into a redo and an undo patch for the idea's undo history,
// and takes such patches back when the history is undone or redone.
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

    // The HTML the next patch is made against and applied to: the text as
    // its last recorded change left it. Made when asked for, unless someone
    // listens to htmlChanged or htmlPatched.
    QString lastHtml() const;
    // Words of the plain text at the last recorded change, kept per paragraph
    // so that a change recounts only the paragraphs it touched.
    int wordCount() const;
    // The cursor state last received (see onCursorChanged).
    bool cursorBefore() const { return m_cursorBefore; }
    int cursorPosition() const { return m_cursorPosition; }
    int cursorAnchor() const { return m_cursorAnchor; }

signals:
    void prepareHtmlChanged();
    // Emitted with the whole HTML after each change, and htmlPatched with its
    // patches, only while someone listens: making them costs a full export.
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
    // Takes over another document's whole text.
    void onOtherHtmlChanged(const QString& html);
    void onCursorChanged(bool before, int pos, int anchor);
    // Changes the default font, keeping every character's own format.
    void onDefaultFontChanged(const QFont& f);
    void onContentsChanged();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // A change as Qt reported it: from position, up to oldEnd before it and
    // newEnd after it (the final paragraph end left out).
    struct Range
    {
        int position = -1;
        int oldEnd = -1;
        int newEnd = -1;
        bool isValid() const { return position >= 0; }
    };

    void onContentsChange(int position, int removed, int added);
    Range takeChangedRange();
    bool recordsHtml() const;

    // Passes this document's last change on to every linked document that
    // has not had it yet.
    void handOver(const Range& range);
    void takeChange(SharedTextDocument& source, const Range& range, quint64 wave);
    // Replaces range's characters with the source's, with their formats, and
    // says whether this document now equals the source around it.
    bool copyRange(const SharedTextDocument& source, const Range& changed);
    void takeWholeText(const SharedTextDocument& source);
    // Makes this document a copy of the source (signals are the caller's).
    void copyWholeText(const SharedTextDocument& source);
    // The text was changed without this document hearing of it (its signals
    // were blocked): nothing known about it is trusted any longer.
    void forgetTracking();

    void recountWords(const Range& range);
    void recountAllWords() const;

    // The document's text has not changed, but the ground of the next patch
    // may lie behind it: take the full HTML as it is and pass it on.
    void resynchronize();

    mutable QString m_lastHtml;
    mutable bool m_lastHtmlStale = false;
    mutable std::vector<int> m_blockWords;
    mutable int m_wordCount = 0;
    mutable bool m_wordsKnown = true;
    bool m_cursorBefore = false;
    int m_cursorPosition = -1;
    int m_cursorAnchor = -1;

    // The change under way, as Qt reported it in one or more steps.
    int m_changeFrom = -1;
    int m_changeOldEnd = -1;
    int m_changeNewEnd = -1;
    // Characters when the last change had been recorded.
    int m_recordedCount = 1;

    QList<QPointer<SharedTextDocument>> m_links;
    // Every change passed on carries a wave number, so that a document
    // reached twice (through two of its links) takes it once.
    quint64 m_wave = 0;
    quint64 m_receivingWave = 0;
    SharedTextDocument* m_receivingFrom = nullptr;
};

} // namespace Orbel::UIUtil

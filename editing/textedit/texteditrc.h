// The rich-text edit with rich content: pictures kept in a resource
// container, links and idea anchors, notes carried in picture names, a word
// count and a cursor shared with the other editors of the same text.
#pragma once

#include "editing/textedit/textedit.h"

#include <QImage>
#include <QMetaObject>
#include <QPixmap>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QUrl>

namespace Orbel::UIUtil {
class AnchorTag;
class ImgTag;
class ResourceContainer;
class SharedTextDocument;
} // namespace Orbel::UIUtil

namespace Orbel::TextEditUI {

// Says the text on the window's status bar through the log window; nothing
// while there is none.
void showStatusMessage(const QString& text);

class TextEditRC : public TextEdit
{
    Q_OBJECT

public:
    TextEditRC(Orbel::Document::SpellCheckerInterface* spellChecker = nullptr, QWidget* parent = nullptr,
               UIUtil::ResourceContainer* resources = nullptr, bool liveUnderline = false);
    ~TextEditRC() override;

    UIUtil::ResourceContainer* resourceContainer() const { return m_resources; }
    UIUtil::SharedTextDocument* sharedDocument() const;
    void setSharedDocument(UIUtil::SharedTextDocument* document);
    void setWordCountEnabled(bool on);
    int wordCount() const { return m_wordCount; }

    QTextCursor anchorSelection(const QTextCursor& cursor) const;
    QTextCursor imageSelection(const QTextCursor& cursor) const;
    static QString noteImageName(const QString& text);
    static QString noteTextFromImageName(const QString& name);
    // The context picture on the clipboard and as new data the caller owns;
    // none without a container or picture.
    QMimeData* mimeDataForContextImage() const;

    // What the last click, double click or context menu acted on.
    QTextCursor contextCursor() const { return m_contextCursor; }
    QString contextLink() const { return m_contextLink; }
    QString contextNote() const { return m_contextNote; }
    QString contextImage() const { return m_contextImage; }
    // Single clicks wait this long for a possible second click.
    static int clickDelay();

    virtual QString imageTagAt(const QPoint& position) const;
    virtual QString noteAt(const QPoint& position) const;
    virtual QString linkDisplayText(const QString& href) const;
    virtual void insertImage(const QImage& image, const QTextCursor& cursor, const QString& name);
    void insertImage(const QImage& image, const QPoint& position, const QString& name);
    void insertImage(const QImage& image, const QString& name);
    virtual void insertUrls(const QList<QUrl>& urls);
    void insertUrls(const QStringList& urls);
    virtual void insertUrl(const QUrl& url, const QTextCursor& cursor);
    void insertUrl(const QUrl& url, const QPoint& position);
    void insertUrl(const QUrl& url);
    virtual void insertNoteInteractively(const QTextCursor& cursor);
    void insertNoteInteractively(const QPoint& position);
    void insertNoteInteractively();
    virtual void insertNote(const QString& text, const QTextCursor& cursor);
    void insertNote(const QString& text, const QPoint& position);
    void insertNote(const QString& text);
    virtual bool canChangeBackgroundColor() const;
    virtual void setBackgroundColor(const QColor& color);
    virtual UIUtil::ImgTag editImage(const UIUtil::ImgTag& tag);
    virtual UIUtil::AnchorTag editHyperlink(const UIUtil::AnchorTag& tag);
    virtual QString editNoteText(const QString& text);
    virtual bool canEditImages() const;
    virtual bool canEditHyperlinks() const;
    virtual bool notesEnabled() const;
    virtual bool isLinkValid(const QString& href) const;
    virtual QString linkProblemText(const QString& href) const;

    bool canInsertMimeData(const QMimeData* data) const override;
    void insertMimeData(const QMimeData* data) override;
    void pasteFromClipboard() override;

    // Owners and subclasses set these directly.
    bool imageDoubleClickEdits = true;
    bool linkDoubleClickEdits = true;
    bool noteMenuEntries = false;
    bool backgroundColorEntry = false;

signals:
    void anchorClicked(const QTextCursor& cursor, const QString& link);
    void anchorDoubleClicked(const QTextCursor& cursor, const QString& link);
    void anchorClicked(const QString& link);
    void anchorDoubleClicked(const QString& link);
    void hyperlinkClicked(const QTextCursor& cursor, const QString& link);
    void hyperlinkDoubleClicked(const QTextCursor& cursor, const QString& link);
    void hyperlinkClicked(const QString& link);
    void hyperlinkDoubleClicked(const QString& link);
    void imageClicked(const QTextCursor& cursor, const QString& image);
    void imageClicked(const QString& image);
    void imageDoubleClicked(const QTextCursor& cursor, const QString& image);
    void imageDoubleClicked(const QString& image);
    void noteClicked(const QTextCursor& cursor, const QString& note);
    void noteClicked(const QString& note);
    void noteDoubleClicked(const QTextCursor& cursor, const QString& note);
    void noteDoubleClicked(const QString& note);
    void clicked(const QTextCursor& cursor);
    void doubleClicked(const QTextCursor& cursor);
    void insertNoteClicked();
    void changeBackgroundColorClicked();
    void wordCountChanged(int count);
    void paragraphStructureHighlighterEnabledChanged(bool on);
    void cursorChanged(bool before, int position, int anchor);

public slots:
    void emitClicked();
    void emitDoubleClicked();
    void emitAnchorClicked();
    void emitAnchorDoubleClicked();
    void handleAnchorDoubleClicked();
    void emitImageClicked();
    void handleImageDoubleClicked();
    void editImageClicked();
    void editHyperlinkClicked();
    void deleteHyperlinkClicked();
    void emitNoteClicked();
    virtual void editNoteClicked();
    void handleNoteDoubleClicked();
    void handleInsertNoteClicked();
    virtual void updateToolTips();
    void handleChangeBackgroundColorClicked();
    void updateWordCount();
    virtual void setEnableParagraphStructureHighlighter(bool on);
    virtual bool paragraphStructureHighlighterEnabled() const;
    virtual void setParagraphStructureHighlighterStyle(int style);
    virtual void setParagraphStructureHighlighterElementColor(int element, const QColor& color);
    void onCursorChanged();
    void onCursorChanged(bool before, int position, int anchor);
    void onTextChanged();

    // Note pictures and the container's resources; nothing else, so that no
    // HTML can show a local file or fetch an address.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Runs the slot of this edit by name one click delay from now.
    void scheduleClickSlot(const char* slot);
    // The content steps of a paste shared by the subclasses: URLs, then a
    // single clipboard picture, then image data. False when none applied.
    bool insertRichContent(const QMimeData* source);

    QTextCursor m_contextCursor;
    QString m_contextLink;
    QString m_contextNote;
    QString m_contextImage;

private:
    void storeWordCount(int count);
    // The note picture for the note names in the range, given to the
    // document itself: a shared document answers its own resources only.
    void provideNotePictures(int from, int length);
    QPixmap notePicture() const;

    QPointer<UIUtil::SharedTextDocument> m_sharedDocument;
    QMetaObject::Connection m_noteWatch;
    int m_wordCount = 0;
    bool m_wordCounting = false;
    UIUtil::ResourceContainer* m_resources = nullptr;
    bool m_doubleClickPending = false;
};

} // namespace Orbel::TextEditUI

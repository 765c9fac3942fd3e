// The program's rich-text edit: it announces the format under the cursor,
// lets a chain of edits act as one document and applies list styles, the
// highlighter pen and a base style.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>

class QMenu;
class QMimeData;

namespace Orbel::Document {
class SpellCheckerInterface;
}

namespace Orbel::TextEditUI {

// The format of the text under the cursor, or across the selection; -1 (or
// an empty family, an invalid font or colour) where the selection mixes.
struct EditFormatCache
{
    QString family;
    QFont font;
    bool fontValid = true;
    int size = 0;
    QColor color = Qt::black;
    bool colorValid = true;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int verticalAlignment = 0;
    int listStyle = 0;
};

// The cache of the selection [start, end) read fragment by fragment, and the
// same read one character at a time; both give the same answer, the second
// only serves to measure the first.
EditFormatCache selectionFormat(QTextDocument* document, int start, int end);
EditFormatCache selectionFormatByCharacter(QTextDocument* document, int start, int end);

class TextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // With a checker, the spelling adapter registered for text edits (if
    // any) watches this edit; liveUnderline marks misspelt words as typed.
    explicit TextEdit(Orbel::Document::SpellCheckerInterface* spellChecker = nullptr,
                      QWidget* parent = nullptr, bool liveUnderline = false);
    ~TextEdit() override;

    const EditFormatCache& editCache() const { return m_cache; }

    void addContextMenuAction(const QString& text, QObject* receiver, const char* slot);
    int currentListStyle() const;
    int currentVerticalAlignment() const;
    int cursorPosition() const;
    void setCursorPosition(int position);
    void removeSelectedText();
    // Focuses the edit and puts the cursor in the column of its first (or
    // last) line; a negative column only focuses.
    void moveCursorToColumn(int column, bool lastLine);
    void setDefaultFont(const QFont& font);
    void setBaseStyle(const QFont& font, const QColor& color);
    void setListStyle(int style);
    void removeList();
    void setVerticalAlignment(int alignment);
    void setReportArrowHits(bool on) { m_reportArrowHits = on; }
    void setEmitReturnHit(bool on) { m_emitReturnHit = on; }
    void setFitHeightToContents(bool on) { m_fitHeightToContents = on; }
    void fitHeightToContents();
    void refreshSpellChecking();
    // The speech adapter registered for text edits, made on first request;
    // none while no speech library is there.
    QObject* speechTextEdit();
    QObject* spellTextEdit() const { return m_spellAdapter; }
    Orbel::Document::SpellCheckerInterface* spellChecker() const;

    virtual bool canInsertMimeData(const QMimeData* data) const;
    virtual bool canPasteFromClipboard() const;
    virtual void insertMimeData(const QMimeData* data);
    virtual void pasteFromClipboard();
    virtual bool isUndoAvailable() const;
    virtual bool isRedoAvailable() const;
    virtual void selectMisspelledWordAt(const QPoint& position);
    virtual void fillContextMenu(QMenu* menu, const QPoint& position);

signals:
    void editFontFamilyChanged(const QString& family);
    void editFontChanged(const QFont& font, bool valid);
    void editFontSizeChanged(int size);
    void editTextColorChanged(const QColor& color, bool valid);
    void editFontBoldChanged(int bold);
    void editFontItalicChanged(int italic);
    void editFontUnderlineChanged(int underline);
    void editVerticalAlignmentChanged(int alignment);
    void editTextListFormatChanged(int style);
    void keepCursorSelection(const QTextCursor& cursor);
    void returnHit();
    void arrowUpHitAtTop(int column);
    void arrowDownHitAtBottom(int column);
    void selectionChanged(bool hasSelection);

public slots:
    void applyHighlighterPenColor(const QColor& color);
    void unsetTextBackgroundColor();
    void resetTextBackgroundColor();
    virtual void editPastePlainText();
    void updateEditCache();
    void resetBaseStyle();
    bool handleDeleteSelection(bool on);
    void emitReturnHit();
    void handleTextChanged();
    void handleSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The standard menu with the spelling and extra entries; deleted once
    // it has closed.
    void showContextMenu(const QPoint& position, const QPoint& globalPosition);

private:
    void applyBaseStyle();
    // updateEditCache unless cursor and text are as at the last update.
    void refreshEditCache();

    EditFormatCache m_cache;
    int m_cachedPosition = -1;
    int m_cachedAnchor = -1;
    quint64 m_cachedVersion = 0;
    quint64 m_contentVersion = 0;
    const QTextDocument* m_cachedDocument = nullptr;
    bool m_deleteSelection = false;
    bool m_baseStyleSet = false;
    QFont m_baseFont;
    QColor m_baseColor;
    bool m_anchorKeyFilter = true;
    bool m_emitReturnHit = false;
    bool m_reportArrowHits = false;
    bool m_fitHeightToContents = false;
    QPointer<Orbel::Document::SpellCheckerInterface> m_spellChecker;
    QPointer<QObject> m_spellAdapter;
    QPointer<QObject> m_speechAdapter;
    QStringList m_extraTexts;
    QList<QPointer<QObject>> m_extraReceivers;
    QStringList m_extraSlots;
};

} // namespace Orbel::TextEditUI

// The highlighter of an idea's text: paragraph structure, misspelt words
// and links to ideas that cannot be reached, each worked out by a
// sub-highlighter of its own and applied here block by block.
#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <memory>

class QTextEdit;

namespace Orbel::Document {
class LinkCheckHighlighter;
class Node;
class SpellCheckerInterface;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class ParagraphStructureHighlighter;
class TextEditHighligher;
} // namespace Orbel::UIUtil

namespace Orbel::DocUI {

// The sub-highlighters stay detached from every document: they only answer
// their ranges, and this highlighter alone formats, so that none of them
// wipes the others' marks when it reformats a block.
// Paragraph structure and link check are alternatives: switching one on
// switches the other off and the reverse.
class TextEditHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // For a sample text: no idea, so the link check has nothing to check.
    explicit TextEditHighlighter(QTextEdit* edit);
    // For an idea's text; holdBack: highlight nothing until
    // resumeRehighlighting().
    TextEditHighlighter(QTextEdit* edit, int layer, Document::Node* idea,
                        Document::SpellCheckerInterface* spellChecker, bool holdBack);
    ~TextEditHighlighter() override;

    // The layer the link check looks at; the text is highlighted again only
    // when the marks can differ there (the link check on, links in the text).
    void setLinkCheckLayer(int layer);
    // Makes the spelling part when there is none (and the spelling library
    // offers one); nothing for no checker.
    void setSpellChecker(Document::SpellCheckerInterface* spellChecker);
    void resumeRehighlighting();
    bool isHeldBack() const { return m_heldBack; }
    // Whether the text is being marked again now. The edit reports a change
    // of its text for every block marked again, although the text is the
    // same: only its marks changed.
    bool isMarking() const { return m_marking; }

    UIUtil::ParagraphStructureHighlighter* paragraphStructure() const;
    Document::LinkCheckHighlighter* linkCheck() const;
    UIUtil::TextEditHighligher* spelling() const;

public slots:
    void setParagraphStructureEnabled(bool on);
    bool paragraphStructureEnabled() const;
    void setLinkCheckEnabled(bool on);
    bool linkCheckEnabled() const;
    void setStyle(int style);
    // Elements 0 to 2 are the paragraph structure's colours, the others the
    // broken-link colour.
    void setElementColor(int element, const QColor& color);
    void setSpellCheckEnabled(bool on);
    bool spellCheckEnabled() const;
    void handleCursorPositionChanged();
    void handleTextChanged();
    void handleMapChanged(int flags);

protected:
    void highlightBlock(const QString& text) override;

private slots:
    // The whole text again, also while held back (the spelling's switches).
    void markAgain();

private:
    class MapChangeRelay;

    void makeParts(int layer, Document::Node* idea, Document::SpellCheckerInterface* spellChecker);
    void connectSpelling(Document::SpellCheckerInterface* spellChecker);
    // The whole text again, unless held back or empty.
    void rehighlightAll();
    // One block again (a cursor move changes the marks of the block it left
    // and the block it entered only).
    void rehighlightOne(const QTextBlock& block);

    QPointer<QTextEdit> m_edit;
    QPointer<UIUtil::ParagraphStructureHighlighter> m_paragraphStructure;
    QPointer<UIUtil::TextEditHighligher> m_spelling;
    int m_cursorMoveLength = 0;
    int m_textChangeLength = 0;
    QPointer<Document::LinkCheckHighlighter> m_linkCheck;
    bool m_heldBack = false;
    bool m_marking = false;
    // The block the cursor was in at the last move, to rehighlight when it
    // leaves.
    QTextBlock m_cursorBlock;
    // Hears the map's changes for every highlighter of the map's texts.
    std::shared_ptr<MapChangeRelay> m_mapChanges;
};

} // namespace Orbel::DocUI

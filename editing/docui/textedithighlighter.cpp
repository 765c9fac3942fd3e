#include "editing/docui/textedithighlighter.h"

#include "media/textdocument/paragraphstructurehighlighter.h"
#include "media/textdocument/textedithighligher.h"
#include "model/models/linkcheckhighlighter.h"
#include "model/spellcheckerinterface.h"
#include "model/node/node.h"
#include "widgets/textadapters/spelladapterregistry.h"

#include <QHash>
#include <QList>
#include <QScopedValueRollback>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

namespace Orbel::DocUI {

namespace {

// The root node's change flags that can break or mend links between ideas.
constexpr int linkAffectingChanges = 0x04 | 0x08 | 0x10;

// Whether any fragment of the text is a link: only links are marked by the
// link check, so only they can look different on another layer.
bool holdsLinks(const QTextDocument* document)
{
    if (!document)
        return false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && !fragment.charFormat().anchorHref().isEmpty())
                return true;
        }
    }
    return false;
}

} // namespace

// One listener to a map's changes for all the highlighters of its texts,
// passing on only those that can break or mend links. Every text shown
// holds a highlighter, and each connected to the map on its own heard every
// change of every idea: a renumbering reports one for each idea, so
// thousands, each sent to every highlighter for nothing.
class TextEditHighlighter::MapChangeRelay
{
public:
    // The relay of the map the root holds, made when it has none.
    static std::shared_ptr<MapChangeRelay> of(Document::Node* root);
    ~MapChangeRelay();

    MapChangeRelay(const MapChangeRelay&) = delete;
    MapChangeRelay& operator=(const MapChangeRelay&) = delete;

    // Told in the order they were added.
    void add(TextEditHighlighter* highlighter) { m_highlighters.append(highlighter); }
    void remove(TextEditHighlighter* highlighter) { m_highlighters.removeOne(highlighter); }

private:
    explicit MapChangeRelay(Document::Node* root);
    // By the root's address: never read through.
    using Relays = QHash<const Document::Node*, std::weak_ptr<MapChangeRelay>>;
    static Relays& relays();
    void tell(int flags);

    const Document::Node* m_key;
    // A root that went may leave its address to another: its relay is not
    // the new root's.
    QPointer<Document::Node> m_root;
    QMetaObject::Connection m_connection;
    QList<QPointer<TextEditHighlighter>> m_highlighters;
};

TextEditHighlighter::MapChangeRelay::Relays& TextEditHighlighter::MapChangeRelay::relays()
{
    // Highlighters live on the GUI thread alone. Never freed: a relay may
    // outlive the statics.
    static auto* known = new Relays();
    return *known;
}

std::shared_ptr<TextEditHighlighter::MapChangeRelay> TextEditHighlighter::MapChangeRelay::of(Document::Node* root)
{
    Relays& known = relays();
    if (std::shared_ptr<MapChangeRelay> found = known.value(root).lock(); found && found->m_root == root)
        return found;
    std::shared_ptr<MapChangeRelay> made(new MapChangeRelay(root));
    known.insert(root, made);
    return made;
}

TextEditHighlighter::MapChangeRelay::MapChangeRelay(Document::Node* root)
    : m_key(root)
    , m_root(root)
{
    m_connection = QObject::connect(root, &Document::Node::nodeChanged, [this](int flags) { tell(flags); });
}

TextEditHighlighter::MapChangeRelay::~MapChangeRelay()
{
    QObject::disconnect(m_connection);
    // A relay made since for a new root at the same address stays.
    Relays& known = relays();
    if (auto it = known.find(m_key); it != known.end() && it->expired())
        known.erase(it);
}

void TextEditHighlighter::MapChangeRelay::tell(int flags)
{
    if (!(flags & linkAffectingChanges))
        return;
    // A highlighting may end other highlighters: each is asked while it is
    // still here.
    const QList<QPointer<TextEditHighlighter>> told = m_highlighters;
    for (const QPointer<TextEditHighlighter>& highlighter : told) {
        if (highlighter)
            highlighter->handleMapChanged(flags);
    }
}

TextEditHighlighter::TextEditHighlighter(QTextEdit* edit)
    : QSyntaxHighlighter(edit)
    , m_edit(edit)
{
    makeParts(0, nullptr, nullptr);
    if (m_edit && !m_edit->toPlainText().isEmpty())
        rehighlightAll();
}

TextEditHighlighter::TextEditHighlighter(QTextEdit* edit, int layer, Document::Node* idea,
                                         Document::SpellCheckerInterface* spellChecker, bool holdBack)
    : QSyntaxHighlighter(edit)
    , m_edit(edit)
    , m_heldBack(holdBack)
{
    makeParts(layer, idea, spellChecker);
    if (Document::Node* root = idea ? idea->rootNode() : nullptr) {
        m_mapChanges = MapChangeRelay::of(root);
        m_mapChanges->add(this);
    }
    if (!m_heldBack && m_edit && !m_edit->toPlainText().isEmpty())
        rehighlightAll();
}

TextEditHighlighter::~TextEditHighlighter()
{
    if (m_mapChanges)
        m_mapChanges->remove(this);
}

void TextEditHighlighter::makeParts(int layer, Document::Node* idea, Document::SpellCheckerInterface* spellChecker)
{
    // Parented to this highlighter, not to the edit: a highlighter whose
    // parent is an edit installs itself on the edit's document.
    m_paragraphStructure = new UIUtil::ParagraphStructureHighlighter(this);
    m_linkCheck = new Document::LinkCheckHighlighter(this, layer, idea);
    setSpellChecker(spellChecker);
}

void TextEditHighlighter::connectSpelling(Document::SpellCheckerInterface* spellChecker)
{
    if (!m_spelling)
        return;
    // The spelling library's highlighter tells when it is switched.
    if (m_spelling->metaObject()->indexOfSignal("enabledChanged()") >= 0)
        connect(m_spelling, SIGNAL(enabledChanged()), this, SLOT(markAgain()), Qt::UniqueConnection);
    if (!spellChecker)
        return;
    connect(spellChecker, &Document::SpellCheckerInterface::changed, this, &TextEditHighlighter::markAgain,
            Qt::UniqueConnection);
    connect(spellChecker, &Document::SpellCheckerInterface::syntaxHighlighterEnabledToggled, this,
            &TextEditHighlighter::setSpellCheckEnabled, Qt::UniqueConnection);
}

UIUtil::ParagraphStructureHighlighter* TextEditHighlighter::paragraphStructure() const
{
    return m_paragraphStructure.data();
}

Document::LinkCheckHighlighter* TextEditHighlighter::linkCheck() const
{
    return m_linkCheck.data();
}

UIUtil::TextEditHighligher* TextEditHighlighter::spelling() const
{
    return m_spelling.data();
}

void TextEditHighlighter::rehighlightAll()
{
    if (m_heldBack || !m_edit || m_edit->document()->isEmpty())
        return;
    m_heldBack = true;
    const QScopedValueRollback marking(m_marking, true);
    rehighlight();
    m_heldBack = false;
}

void TextEditHighlighter::rehighlightOne(const QTextBlock& block)
{
    if (m_heldBack || !m_edit || !block.isValid() || block.document() != document())
        return;
    m_heldBack = true;
    const QScopedValueRollback marking(m_marking, true);
    rehighlightBlock(block);
    m_heldBack = false;
}

void TextEditHighlighter::markAgain()
{
    const QScopedValueRollback marking(m_marking, true);
    rehighlight();
}

void TextEditHighlighter::setLinkCheckLayer(int layer)
{
    if (!m_linkCheck)
        return;
    const int before = m_linkCheck->layer();
    m_linkCheck->setLayer(layer);
    // The layer decides the link check's marks alone, and those only on
    // links (a layer switch reaches every body shown): a text without links,
    // or with the link check off, looks the same on every layer.
    if (layer != before && m_linkCheck->enabled() && holdsLinks(document()))
        rehighlightAll();
}

void TextEditHighlighter::setSpellChecker(Document::SpellCheckerInterface* spellChecker)
{
    if (!spellChecker)
        return;
    if (!m_spelling && m_edit) {
        QObject* made = OrbelWidgets::SpellAdapterRegistry::makeForTextEdit(m_edit, spellChecker, false);
        m_spelling = qobject_cast<UIUtil::TextEditHighligher*>(made);
        if (m_spelling) {
            // Detached like the others: it answers ranges, it formats nothing.
            m_spelling->setDocument(nullptr);
            m_spelling->setParent(this);
        } else {
            delete made;
        }
        connectSpelling(spellChecker);
    }
    rehighlightAll();
}

void TextEditHighlighter::resumeRehighlighting()
{
    if (!m_heldBack)
        return;
    m_heldBack = false;
    rehighlightAll();
}

void TextEditHighlighter::setParagraphStructureEnabled(bool on)
{
    if (!m_paragraphStructure)
        m_paragraphStructure = new UIUtil::ParagraphStructureHighlighter(this);
    m_paragraphStructure->setEnabled(on);
    if (m_linkCheck)
        m_linkCheck->setEnabled(!on);
    rehighlightAll();
}

bool TextEditHighlighter::paragraphStructureEnabled() const
{
    return m_paragraphStructure && m_paragraphStructure->enabled();
}

void TextEditHighlighter::setLinkCheckEnabled(bool on)
{
    if (m_linkCheck)
        m_linkCheck->setEnabled(on);
    if (m_paragraphStructure)
        m_paragraphStructure->setEnabled(!on);
    rehighlightAll();
}

bool TextEditHighlighter::linkCheckEnabled() const
{
    return m_linkCheck && m_linkCheck->enabled();
}

void TextEditHighlighter::setStyle(int style)
{
    if (m_paragraphStructure)
        m_paragraphStructure->setStyle(style);
    rehighlightAll();
}

void TextEditHighlighter::setElementColor(int element, const QColor& color)
{
    if (m_paragraphStructure && element < 3)
        m_paragraphStructure->setElementColor(element, color);
    else if (m_linkCheck)
        m_linkCheck->setElementColor(color);
    rehighlightAll();
}

void TextEditHighlighter::setSpellCheckEnabled(bool on)
{
    if (m_spelling)
        QMetaObject::invokeMethod(m_spelling, on ? "enable" : "disable");
    rehighlightAll();
}

bool TextEditHighlighter::spellCheckEnabled() const
{
    if (!m_spelling)
        return false;
    bool enabled = false;
    if (!QMetaObject::invokeMethod(m_spelling, "enabled", Q_RETURN_ARG(bool, enabled)))
        return true;
    return enabled;
}

void TextEditHighlighter::handleTextChanged()
{
    if (!m_edit || !m_spelling)
        return;
    const int length = int(m_edit->toPlainText().size());
    if (length == m_textChangeLength)
        return;
    m_textChangeLength = length;
    QMetaObject::invokeMethod(m_spelling, "setSparingCursorWord", Q_ARG(bool, true));
    // The changed blocks are highlighted again by the document's own change
    // notice; what changes besides is the word under the cursor.
    rehighlightOne(m_edit->textCursor().block());
}

void TextEditHighlighter::handleCursorPositionChanged()
{
    if (!m_edit || !m_spelling)
        return;
    const QTextCursor cursor = m_edit->hasFocus() ? m_edit->textCursor() : QTextCursor();
    QMetaObject::invokeMethod(m_spelling, "setCursor", Q_ARG(QTextCursor, cursor));
    const int length = int(m_edit->toPlainText().size());
    if (length == m_cursorMoveLength)
        QMetaObject::invokeMethod(m_spelling, "setSparingCursorWord", Q_ARG(bool, false));
    else
        m_cursorMoveLength = length;
    // Only the block the cursor left and the one it entered can change
    // their marks: the word spared is in one of them.
    const QTextBlock entered = m_edit->textCursor().block();
    if (m_cursorBlock.isValid() && m_cursorBlock != entered)
        rehighlightOne(m_cursorBlock);
    rehighlightOne(entered);
    m_cursorBlock = entered;
}

void TextEditHighlighter::handleMapChanged(int flags)
{
    if (flags & linkAffectingChanges)
        rehighlightAll();
}

void TextEditHighlighter::highlightBlock(const QString& text)
{
    if (!m_edit)
        return;
    const int cursorPosition = m_edit->textCursor().position();
    const QTextBlock block = currentBlock();
    QList<QTextLayout::FormatRange> ranges;
    if (m_paragraphStructure)
        ranges += m_paragraphStructure->formatRanges(text, block, cursorPosition);
    if (m_spelling)
        ranges += m_spelling->formatRanges(text, block, cursorPosition);
    if (m_linkCheck)
        ranges += m_linkCheck->formatRanges(text, block, cursorPosition);
    // Later ranges win where they overlap: links over spelling over
    // structure.
    for (const QTextLayout::FormatRange& range : std::as_const(ranges))
        setFormat(range.start, range.length, range.format);
}

} // namespace Orbel::DocUI

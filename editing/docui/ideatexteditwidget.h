// The editor of one idea's body text: a live copy of the idea's text kept in
// step with it both ways, anchors to other ideas, references, pictures and
// animations that become ideas of the map, and the text view's colours.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "editing/textedit/texteditrc.h"

#include <QPointer>
#include <QTextCursor>
#include <QUuid>
#include <QVariant>

namespace Orbel::BibRefLib {
class BibRefStruct;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
class TextViewStyle;
} // namespace Orbel::Document

namespace Orbel::UIUtil {
class TextDocumentRC;
}

namespace Orbel::DocUI {

class TextEditHighlighter;

class IdeaTextEditWidget : public TextEditUI::TextEditRC, public DocUIWidget
{
    Q_OBJECT

public:
    // embedded: the editor sits inside the text view and neither grows nor
    // scrolls on its own. width: the width an embedded editor is placed at,
    // where known; its text is then laid out once, for it.
    IdeaTextEditWidget(OrbelBase::Container* container, Document::DocumentObj* document,
                       Document::IdeaNode* idea, Orbel::Document::SpellCheckerInterface* spellChecker,
                       int layer, QWidget* parent, UIUtil::ResourceContainer* resources, bool embedded,
                       int width = 0);
    ~IdeaTextEditWidget() override;

    Document::DocumentObj* documentObj() const;
    UIUtil::TextDocumentRC* editorDocument() const;
    bool isEmbedded() const { return m_embedded; }
    QTextCursor keptSelection() const { return m_keptSelection; }
    TextEditHighlighter* highlighter() const;

    void setLayer(int layer) override;

    QString linkDisplayText(const QString& href) const override;
    using TextEditRC::insertImage;
    void insertImage(const QImage& image, const QTextCursor& cursor, const QString& name) override;
    bool canChangeBackgroundColor() const override;
    void setBackgroundColor(const QColor& color) override;
    UIUtil::ImgTag editImage(const UIUtil::ImgTag& tag) override;
    UIUtil::AnchorTag editHyperlink(const UIUtil::AnchorTag& tag) override;
    bool canEditImages() const override;
    bool canEditHyperlinks() const override;
    bool notesEnabled() const override;
    bool isLinkValid(const QString& href) const override;
    QString linkProblemText(const QString& href) const override;

    using TextEditRC::insertUrl;
    void insertUrl(const QUrl& url, const QTextCursor& cursor) override;
    void insertMimeData(const QMimeData* data) override;

    // Paragraph structure through the idea text highlighter.
    void setEnableParagraphStructureHighlighter(bool on) override;
    bool paragraphStructureHighlighterEnabled() const override;
    void setParagraphStructureHighlighterStyle(int style) override;
    void setParagraphStructureHighlighterElementColor(int element, const QColor& color) override;

    virtual void insertBibRef(const BibRefLib::BibRefStruct& reference);
    virtual void insertIdeaReference(Document::IdeaNode* idea);
    virtual void insertIdeaAnchor(const QUuid& id, const QString& title);
    virtual void insertAnimation(const QByteArray& bytes, const QTextCursor& cursor, const QString& name);

signals:
    void bibliographyChanged();

public slots:
    void handleTextViewColorChanged(const QColor& color);
    void handleBrokenLinkColorChanged(const QColor& color);
    void handleIsLockedChanged(const QUuid& id, bool locked);
    void openTextViewColorSettings();
    void handleKeepCursorSelection(const QTextCursor& cursor);
    void handleSpellCheckerChanged();

    // The answers to the paste questions and the content behind a link.
    void pasteImageIdea(const QVariant& payload);
    void pasteImage(const QVariant& payload);
    void pasteSvgImageIdea(const QVariant& payload);
    void pasteSvgImage(const QVariant& payload);
    void pasteTextAsQuotationAndMakeBibRef(bool doNotAskAgain, const QVariant& text);
    void pastePlainText(bool doNotAskAgain, const QVariant& text);
    void pasteUrl(const QVariant& url);
    // A URL, or a list of the URL and the page's text.
    void pasteUrlAsBibRef(const QVariant& url);
    void onSingleFileDownloaded(const QVariant& cookie, const QByteArray& data);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether pasted or late content may still go in: the idea and the
    // document live and the editor is writable.
    bool canTakeContent() const;
    bool pasteNodes(const QMimeData* source);
    void askImageQuestion(const char* ideaSlot, const char* inlineSlot, const QVariant& payload);
    // Removes the text of the selection a drop began with when the cursor
    // lies inside it.
    void removeKeptSelectionAtCursor();
    // The base's paste of new data with that HTML.
    void pasteHtml(const QString& html);
    void insertCsvTable(const QByteArray& data);
    Document::TextViewStyle* textViewStyle() const;
    void applyTextViewColors();
    // The idea of that id beside the edited one (same parent), or none.
    Document::IdeaNode* siblingIdea(const QUuid& id) const;
    // The idea an href names ("#" and an id), and whether it names one.
    QUuid anchoredId(const QString& href) const;
    // Writes the anchor of a new idea and links the edited idea to it near
    // the edited idea: the common end of inserting a picture or animation.
    void linkNewIdea(Document::IdeaNode* created, const QTextCursor& cursor);

    QPointer<Document::DocumentObj> m_document;
    bool m_embedded = false;
    QPointer<UIUtil::TextDocumentRC> m_editorDocument;
    QTextCursor m_keptSelection;
    QPointer<TextEditHighlighter> m_highlighter;
};

} // namespace Orbel::DocUI

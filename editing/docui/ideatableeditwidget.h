// The editor of a table idea's table: the spell-checked rich table editor
// bound to the idea's own table, in the text view's colours, whose links to
// other ideas read as those ideas' kinds and titles and whose pictures and
// references become ideas of the map beside the table idea.
#pragma once

#include "tables/editor/tableeditrcspell.h"

#include <QPointer>
#include <QVariant>

namespace Orbel::BibRefLib {
class BibRefStruct;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
class TextViewStyle;
} // namespace Orbel::Document

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::DocUI {

class IdeaTableEditWidget : public TableEditUI::TableEditRCSpell
{
    Q_OBJECT

public:
    // embedded: the editor sits inside the text view, as tall as its rows
    // and without a frame or scroll bar of its own. The container is not
    // kept.
    IdeaTableEditWidget(OrbelBase::Container* container, Document::DocumentObj* document, Document::IdeaNode* idea,
                        Orbel::Document::SpellCheckerInterface* spellChecker, QWidget* parent,
                        UIUtil::ResourceContainer* resources, bool embedded);
    ~IdeaTableEditWidget() override;

    Document::IdeaNode* idea() const;
    Document::DocumentObj* documentObj() const;
    bool isEmbedded() const { return m_embedded; }

    // An idea link reads as that idea's kind and title.
    QString anchorToolTip(const QString& href) override;
    using TableEditRC::insertImage;
    // With new image ideas on, the picture becomes an image idea linked to
    // the table idea; otherwise it goes into the cell.
    void insertImage(const QImage& image, const TableLib::TableCursor& cursor, const QString& name) override;
    // The background of every text view editor of the document.
    void setDocumentBackgroundColor(const QColor& color) override;
    UIUtil::ImgTag editImgTag(const UIUtil::ImgTag& tag) override;
    UIUtil::AnchorTag editAnchorTag(const UIUtil::AnchorTag& tag) override;
    bool canEditImages() override;
    bool canEditHyperlinks() override;

    // A reference idea linked to the map's bibliography, one undo step.
    virtual void insertBibRef(const BibRefLib::BibRefStruct& reference);
    // Called with each idea the editor makes; a table cell keeps no
    // reference to it.
    virtual void insertIdeaReference(Document::IdeaNode* idea);

public slots:
    void handleTextViewColorChanged(const QColor& color);
    void openTextViewColorSettings();
    // The answers of paste questions; the table's own paste does not ask
    // them.
    void pasteImageIdea(const QVariant& payload);
    void pasteImage(const QVariant& payload);
    void pasteAsBibRef(const QVariant& bytes);
    void pasteHyperlinkBib(const QVariant& url);

private:
    Document::TextViewStyle* textViewStyle() const;
    // Whether the idea and its document live and the editor takes edits.
    bool canTakeContent() const;

    QPointer<Document::DocumentObj> m_document;
    QPointer<Document::IdeaNode> m_idea;
    bool m_embedded = false;
};

} // namespace Orbel::DocUI

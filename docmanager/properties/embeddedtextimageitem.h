// A row for one picture in the body of a text idea: held among the
// document's resources, linked as a file on disk, or missing.
#pragma once

#include "docmanager/properties/embeddedlistviewitem.h"
#include "media/markup/imgtag.h"
#include "model/idea/ideanode.h"

#include <QPointer>

namespace Orbel::DocMan {

class EmbeddedTextImageItem : public EmbeddedListViewItem
{
    Q_OBJECT

public:
    // The index-th img tag (from 0) of the idea's body; none without a tree
    // or an idea.
    static EmbeddedTextImageItem* create(QTreeWidget* tree, Document::IdeaNode* idea, int index,
                                         Document::Node* resources);
    ~EmbeddedTextImageItem() override;

    // While one lives, the rows made decode each held picture once, however
    // many texts show it. Scopes do not nest.
    class DecodeOnce
    {
    public:
        DecodeOnce();
        ~DecodeOnce();
        DecodeOnce(const DecodeOnce&) = delete;
        DecodeOnce& operator=(const DecodeOnce&) = delete;
    };

    bool isLinkedFile() const { return m_linkedFile; }
    QString tagText() const { return m_tagText; }

    bool canSave() const override;
    void save(QWidget* parent) override;
    bool canLoad() const override;
    bool load(QWidget* parent, bool quiet) override;
    bool canClip() const override;
    void clip() override;
    QString fileToLoad() const override;

protected:
    Document::DocumentObj* document() const override;

private:
    EmbeddedTextImageItem(Document::IdeaNode* idea, int index, Document::Node* resources);
    void readImgTag();
    // Finds the picture the src names, shows it and answers it; a
    // placeholder is shown, and a null image answered, when there is none.
    QImage resolveImage(const QString& src);
    // The file the src names on disk: as written when absolute, else beside
    // the document's file; empty when neither applies.
    QString linkedPath(const QString& src) const;
    Document::Node* blobNamed(const QString& name) const;

    QPointer<Document::IdeaNode> m_idea;
    int m_index = 0;
    QPointer<Document::Node> m_resources;
    UIUtil::ImgTag m_tag;
    QString m_tagText;
    bool m_linkedFile = false;
};

} // namespace Orbel::DocMan

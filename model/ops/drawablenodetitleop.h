#pragma once

#include "model/ops/drawablenodeop.h"
#include "model/ops/typednodeop.h"

#include <QString>

namespace Orbel::Document {

// Changes a drawable node's title and stamps its modified date. Applying it,
// in redo and undo alike, swaps the held title with the node's.
class DrawableNodeTitleOp : public TypedNodeOp<DrawableNodeTitleOp, DrawableNodeOp>
{
public:
    static constexpr int TypeId = 65;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeTitleOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change title");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeTitleOp;

    DrawableNodeTitleOp(DrawableNode* node, const QString& title);
    // A blank operation, with its menu text.
    DrawableNodeTitleOp();
    ~DrawableNodeTitleOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    void redoValue(DrawableNode* node) override;
    void undoValue(DrawableNode* node) override;

    QString value() const { return m_title; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    QString m_title;
};

} // namespace Orbel::Document

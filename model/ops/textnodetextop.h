#pragma once

#include "model/ops/drawablenodeop.h"
#include "model/ops/typednodeop.h"

#include <QString>

namespace Orbel::Document {

class IdeaNode;

// Replaces the whole body of a text idea and stamps its modified date.
// Applying it, in redo and undo alike, swaps the held body with the idea's.
class TextNodeTextOp : public TypedNodeOp<TextNodeTextOp, DrawableNodeOp>
{
public:
    static constexpr int TypeId = 241;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TextNodeTextOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change text");
    static constexpr auto Handler = &DocumentOpActor::handleTextNodeTextOp;

    TextNodeTextOp(IdeaNode* idea, const QString& html);
    // A blank operation, with its menu text.
    TextNodeTextOp();
    ~TextNodeTextOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    void redoValue(DrawableNode* node) override;
    void undoValue(DrawableNode* node) override;

    QString value() const { return m_text; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    QString m_text;
};

} // namespace Orbel::Document

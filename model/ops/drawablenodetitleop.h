#pragma once

#include "model/ops/drawablenodeop.h"

#include <QString>

namespace Orbel::Document {

// Changes a drawable node's title and stamps its modified date. Applying it,
// in redo and undo alike, swaps the held title with the node's.
class DrawableNodeTitleOp : public DrawableNodeOp
{
public:
    static constexpr int TypeId = 65;

    DrawableNodeTitleOp(DrawableNode* node, const QString& title);
    // A blank operation, with its menu text.
    DrawableNodeTitleOp();
    ~DrawableNodeTitleOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void redoValue(DrawableNode* node) override;
    void undoValue(DrawableNode* node) override;

    QString value() const { return m_title; }

private:
    QString m_title;
};

} // namespace Orbel::Document

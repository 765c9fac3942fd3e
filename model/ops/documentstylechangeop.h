#pragma once

#include "model/ops/documentop.h"

#include <QString>

namespace Orbel::Document {

// A change of one of the document's styles. It keeps the whole style as XML
// text and swaps it with the style's current text on every undo and redo.
// The document settings push it after the style has changed, so it is made
// already applied.
class DocumentStyleChangeOp : public DocumentOp
{
public:
    static constexpr int TypeId = 529;

    // The style kind is one DocumentSettings::StyleType; the style text is
    // the style's state from before the change.
    DocumentStyleChangeOp(DocumentObj* document, const QString& text, int styleType, const QString& styleText);
    // A blank operation for a stored history: already applied, so pushing
    // it leaves the styles as they are and an undo puts the stored text
    // back. No style kind until "styletype" is read.
    DocumentStyleChangeOp();
    ~DocumentStyleChangeOp() override;

    // Absorbs a later change of the same style of the same document; the
    // text from before the first change stays.
    bool mergeWith(const QUndoCommand* other) override;
    void doRedo(DocumentObj* document) override;
    void doUndo(DocumentObj* document) override;
    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    // False without a "style" attribute.
    bool readDom(const QDomNode& node) override;
    void writeAttributes(QXmlStreamWriter* writer) const override;
    void writeContent(QXmlStreamWriter* writer) const override;

    int styleType() const { return m_styleType; }
    QString styleText() const { return m_styleText; }

private:
    bool m_alreadyApplied = true;
    int m_styleType = 0;
    QString m_styleText;
};

} // namespace Orbel::Document

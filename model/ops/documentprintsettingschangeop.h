#pragma once

#include "model/ops/documentop.h"

#include <QString>

namespace Orbel::Document {

// A change of the document's page set-up. It keeps the whole print settings
// as XML text and swaps it with their current text on every undo and redo.
// Made already applied, like the style changes; it never merges, so every
// change is its own undo step.
class DocumentPrintSettingsChangeOp : public DocumentOp
{
public:
    static constexpr int TypeId = 530;

    // The settings text is the print settings' state from before the change.
    DocumentPrintSettingsChangeOp(DocumentObj* document, const QString& text, const QString& settingsText);
    // A blank operation for a stored history: already applied, so pushing
    // it leaves the print settings as they are.
    DocumentPrintSettingsChangeOp();
    ~DocumentPrintSettingsChangeOp() override;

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

    QString settingsText() const { return m_settingsText; }

private:
    bool m_alreadyApplied = true;
    QString m_settingsText;
};

} // namespace Orbel::Document

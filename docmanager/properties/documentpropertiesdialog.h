// The modal dialog around the document's properties: OK applies and
// closes, Apply applies, Cancel closes.
#pragma once

#include "docmanager/properties/documentpropertieswidget.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::DocMan {

// The two accessors may return null, so callers test the result before use.
class DocumentPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    DocumentPropertiesDialog(Document::DocumentObj* doc, QWidget* parent);
    ~DocumentPropertiesDialog() override;

    DocumentPropertiesWidget* propertiesWidget() const { return m_widget.data(); }
    QDialogButtonBox* buttonBox() const { return m_buttons.data(); }

public slots:
    void cancelClicked();
    void okClicked();
    void applyClicked();
    void handleButtonClicked(QAbstractButton* button);

private:
    // Guarded pointers: each reads as null once its object is destroyed, so it has to be tested
    // before use, and tested again after a call that may have run an event loop, such as a
    // question box.
    QPointer<Document::DocumentObj> m_doc;
    QPointer<DocumentPropertiesWidget> m_widget;
    QPointer<QDialogButtonBox> m_buttons;
};

} // namespace Orbel::DocMan

// The editor of an idea's bibliographic reference: the idea's title, its
// reference type and one row per field of the type. A reference idea's
// body in the text view, its own window, an image idea's Reference tab and
// the table idea window's reference part all use it.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideabibrefeditbase.h"

#include <QModelIndex>
#include <QWidget>

namespace Orbel::DocUI {

class BibRefAuthorEdit;
class IdeaBibRefFieldsDelegate;
class IdeaBibRefFieldsModel;

class IdeaBibRefEdit : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // showTitle: false where the host shows the title itself; the title is
    // then never written from here.
    IdeaBibRefEdit(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool showTitle,
                   int layer);
    ~IdeaBibRefEdit() override;

    virtual void refreshRefType();
    // Writes the type through the idea; one undo step when it differs.
    void setRefType(int type);

    const Ui::IdeaBibRefEditBase& form() const { return m_ui; }
    IdeaBibRefFieldsModel* fieldsModel() const { return m_model; }
    // The person list dialog open on a field, if any.
    BibRefAuthorEdit* personListDialog() const;

signals:
    void okHasBeenAccepted(const QModelIndex& index, const QString& text);

public slots:
    void setSafe();
    void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid& id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onBibRefTypeCBIndexChanged(int index);
    void onBibRefTypeHelpButtonClicked();
    void onTitleEditingFinished();
    void onBibRefFieldDoubleClicked(const QModelIndex& index);
    void onBibRefFieldClicked(const QModelIndex& index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void writeTitle();
    void openPersonList(int row);
    void updateTypeTooltips(int type);

    Ui::IdeaBibRefEditBase m_ui;
    IdeaBibRefFieldsModel* m_model = nullptr;
    IdeaBibRefFieldsDelegate* m_delegate = nullptr;
    QPointer<BibRefAuthorEdit> m_personList;
    bool m_showTitle = true;
};

} // namespace Orbel::DocUI

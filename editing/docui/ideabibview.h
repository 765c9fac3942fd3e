// The view of a reference list idea: its title and the table of the
// references it lists. A double click on a reference's number leads to the
// first idea citing it, elsewhere on its row it opens the reference idea.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideatablelistforms.h"

#include <QModelIndex>
#include <QWidget>

namespace Orbel::Document {
class IdeaBibModel;
}

namespace Orbel::DocUI {

class IdeaBibView : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // showTitle: false embedded in the text view, which shows the title
    // itself (the title is then never written from here).
    IdeaBibView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool showTitle,
                int layer);
    ~IdeaBibView() override;

    virtual void setSafe() {}

    Document::IdeaBibModel* model() const { return m_model; }
    const Ui::IdeaBibViewBase& form() const { return m_ui; }

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void tableChanged();

public slots:
    virtual void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid& id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onTitleEditingFinished();
    void onDoubleClicked(const QModelIndex& index);
    void onClicked(const QModelIndex& index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::IdeaBibViewBase m_ui;
    Document::IdeaBibModel* m_model = nullptr;
    bool m_showTitle = true;
};

} // namespace Orbel::DocUI

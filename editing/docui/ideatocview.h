// The view of a table-of-contents idea: its title and the table of the
// sections it lists with their numbers and word counts. A click selects the
// section's idea on the map, a double click leads to it; the word-count
// columns' menu shows or hides the counts of a level.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideatablelistforms.h"

#include <QModelIndex>
#include <QPoint>
#include <QWidget>

class QMenu;

namespace Orbel::Document {
class IdeaTOCModel;
}

namespace Orbel::DocUI {

class IdeaTOCView : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // showTitle: false embedded in the text view (the title is then never
    // written from here).
    IdeaTOCView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool showTitle,
                int layer);
    ~IdeaTOCView() override;

    virtual void setSafe() {}
    void setLayer(int layer) override;
    void setCloseButtonHidden(bool hidden);

    Document::IdeaTOCModel* model() const { return m_model; }
    const Ui::IdeaTOCViewBase& form() const { return m_ui; }
    // The level, less one, of the row the last menu opened on; -1 before.
    int menuLevel() const { return m_menuLevel; }
    // The menu the word-count columns open; built but not run, for tests
    // and for the context menu itself. None outside those columns.
    QMenu* createWordCountMenu(const QPoint& viewportPoint);

signals:
    void anchorClicked(const QUuid& id);
    void anchorDoubleClicked(const QUuid& id);
    void tableChanged();

public slots:
    virtual void onIdeaNodeContentsChanged();
    void setReadOnly(const QUuid& id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onTitleEditingFinished();
    void onDoubleClicked(const QModelIndex& index);
    void onClicked(const QModelIndex& index);
    void handleCustomContextMenuRequest(const QPoint& point);
    void toggleShowWordCountAtLevel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The living idea of a row, or none.
    Document::IdeaNode* rowIdea(int row) const;

    Ui::IdeaTOCViewBase m_ui;
    Document::IdeaTOCModel* m_model = nullptr;
    int m_menuLevel = -1;
    bool m_showTitle = true;
};

} // namespace Orbel::DocUI

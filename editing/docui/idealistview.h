// What the list-of-images and list-of-tables views have in common: the list
// idea's title, the choice of the numbering set it lists and the table of
// the listed ideas, whose double clicks lead to an idea that refers to one
// or open it.
#pragma once

#include "editing/docui/docuiwidget.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Orbel::Document {
class IdeaLOIModel;
}

namespace Orbel::DocUI {

class IdeaSetListView : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    ~IdeaSetListView() override;

    virtual void setSafe() {}
    virtual void refresh();
    // A new layer makes a new model for it.
    void setLayer(int layer) override;
    void setCloseButtonHidden(bool hidden);

    Document::IdeaLOIModel* model() const;
    QTableView* table() const { return m_table; }
    QComboBox* setList() const { return m_setList; }
    QLineEdit* titleEdit() const { return m_titleEdit; }
    QPushButton* closeButton() const { return m_closeButton; }

signals:
    // An idea that refers to a listed one; hosts select or show it.
    void anchorClicked(const QUuid& id);
    // A listed idea to open.
    void anchorDoubleClicked(const QUuid& id);
    void tableChanged();

public slots:
    void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid& id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onTitleEditingFinished();
    void onDoubleClicked(const QModelIndex& index);
    void onClicked(const QModelIndex& index);
    // The list idea's set changed.
    void onIdeaNodeSetChanged(const QUuid& id, int set);
    // The document's style of sets changed.
    void onDocumentSettingsStyleChanged();
    // The user chose a set.
    void onSetIndexChanged(int index);

protected:
    struct Parts
    {
        QLabel* titleLabel;
        QLineEdit* titleEdit;
        QComboBox* setList;
        QTableView* table;
        QPushButton* closeButton;
    };

    IdeaSetListView(OrbelBase::Container* container, Document::IdeaNode* idea, QWidget* parent, bool windowMode,
                    int layer);
    // The construction after the form is built.
    void init(const Parts& parts);
    void closeEvent(QCloseEvent* event) override;

    // The names of the document's sets; empty without settings.
    virtual QStringList setNames() const = 0;
    virtual int ideaSet() const = 0;
    virtual void writeSet(int set) = 0;
    virtual Document::IdeaLOIModel* makeModel(int layer) = 0;
    // Connects the idea's set signal and the style signal of the document.
    virtual void connectSetSignals() = 0;

private:
    void attachModel(Document::IdeaLOIModel* model);
    void keepSorted();

    bool m_windowMode = false;
    bool m_sorting = false;
    QPointer<Document::IdeaLOIModel> m_model;
    QTableView* m_table = nullptr;
    QComboBox* m_setList = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace Orbel::DocUI

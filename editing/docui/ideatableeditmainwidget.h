// The body of a table idea's editor window: the table editor window over the
// idea's own table, with the idea's title and caption above it, a button
// that shows the idea's reference data below it, the idea's status, and
// read-only while the idea is locked.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "tables/editor/tableeditmainwidget.h"

#include <QList>
#include <QPicture>
#include <QPointer>

class QLineEdit;
class QProgressDialog;
class QToolButton;

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::IdeaStatusMan {
class IdeaStatusToolButtonMenu;
}

namespace Orbel::UIUtil {
class PrintSettings;
class ResourceContainer;
} // namespace Orbel::UIUtil

namespace Orbel::DocUI {

class IdeaTableEditWidget;

class IdeaTableEditMainWidget : public TableEditUI::TableEditMainWidget, public DocUIWidget
{
    Q_OBJECT

public:
    IdeaTableEditMainWidget(Document::IdeaNode* idea, OrbelBase::Container* container,
                            UIUtil::ResourceContainer* resources, int layer, QWidget* parent, const QString& title,
                            int iconSize);
    ~IdeaTableEditMainWidget() override;

    IdeaTableEditWidget* ideaTableEdit() const;
    QLineEdit* titleEdit() const;
    QLineEdit* captionEdit() const;
    QToolButton* referenceButton() const;
    // Below the table: where the idea's reference data is edited; hidden
    // until the reference button shows it.
    QWidget* referencePanel() const { return m_referencePanel.data(); }
    QToolBar* extraToolBar() const;
    IdeaStatusMan::IdeaStatusToolButtonMenu* ideaStatusButton() const;

    // Called by the window before it closes: a title or caption still
    // being typed goes to the idea, the table's edits are there already.
    virtual void closeHook();

    using TableEditMainWidget::setReadOnly;

    // --- Printing ---
    // The table as its HTML, laid out in pages of the rectangle's size, one
    // picture per page; none without a table.
    QList<QPicture> pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress) const;
    bool needsPagePreparation() const { return false; }
    void preparePages(const QRect&) {}
    // The document's print settings, turned to this window's orientation:
    // tables print across the page.
    UIUtil::PrintSettings* printSettings() const;
    // "text" without a document.
    QString documentName() const;
    void logPrintMessage(int level, const QString& text);
    bool canPrintWithAllTitles() const { return false; }
    int preferredOrientation() const { return 1; }

public slots:
    // Follows the idea's lock.
    virtual void setReadOnly(const QUuid& id, bool readOnly);
    void onTitleEditingFinished();
    void onCaptionEditingFinished();
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void handleCaptionChanged(const QUuid& id, const QString& caption);
    void handleEditBibRefClicked();
    void handleIdeaStatusChanged(const QUuid& id, int status);
    void handleIdeaStatusTriggered(int status);
    void handleChangeBackgroundColorClicked();
    void onIdeaNodeContentsChanged();
    void onActivated();
    void onDeactivated();
    void fileClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupExtraActions();
    void setupTitleFrame();
    void setupReferenceFrame();

    QPointer<Document::DocumentObj> m_document;
    QPointer<QLineEdit> m_titleEdit;
    QPointer<QLineEdit> m_captionEdit;
    QPointer<QToolButton> m_referenceButton;
    QPointer<QWidget> m_referencePanel;
    QPointer<QToolBar> m_extraToolBar;
    QPointer<IdeaStatusMan::IdeaStatusToolButtonMenu> m_ideaStatusButton;
};

} // namespace Orbel::DocUI

// The body of a text idea's editor window: the rich-text window over a copy
// of the idea's text that stays in step with the idea, with the idea's
// status and word count, read-only while the idea is locked, and its title
// following the idea's.
#pragma once

#include "editing/docui/docuiwidget.h"
#include "editing/textedit/texteditmainwidget.h"

#include <QList>
#include <QPicture>
#include <QPointer>

class QLCDNumber;
class QProgressDialog;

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

class IdeaTextEditWidget;

class IdeaTextEditMainWidget : public TextEditUI::TextEditMainWidget, public DocUIWidget
{
    Q_OBJECT

public:
    IdeaTextEditMainWidget(Document::IdeaNode* idea, OrbelBase::Container* container,
                           UIUtil::ResourceContainer* resources, int layer, QWidget* parent, const QString& title,
                           int iconSize);
    ~IdeaTextEditMainWidget() override;

    IdeaTextEditWidget* ideaTextEdit() const;
    QToolBar* extraToolBar() const;
    IdeaStatusMan::IdeaStatusToolButtonMenu* ideaStatusButton() const;
    QLCDNumber* wordCountDisplay() const;

    // Called by the window before it closes; the text is in the idea
    // already, so nothing is left to write.
    virtual void closeHook() {}

    using TextEditMainWidget::setReadOnly;

    // --- Printing ---
    // The editor's text laid out in pages of the rectangle's size, one
    // picture per page; none without an editor.
    QList<QPicture> pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress) const;
    bool needsPagePreparation() const { return false; }
    void preparePages(const QRect&) {}
    UIUtil::PrintSettings* printSettings() const;
    // "text" without a document.
    QString documentName() const;
    void logPrintMessage(int, const QString&) {}
    bool canPrintWithAllTitles() const { return false; }
    int preferredOrientation() const { return 0; }

public slots:
    // Follows the idea's lock.
    virtual void setReadOnly(const QUuid& id, bool readOnly);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeContentsChanged();
    void handleIdeaStatusChanged(const QUuid& id, int status);
    void handleIdeaStatusTriggered(int status);
    void handleChangeBackgroundColorClicked();
    void onActivated();
    void onDeactivated();
    void fileClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupExtraActions();

    QPointer<Document::DocumentObj> m_document;
    QPointer<QToolBar> m_extraToolBar;
    QPointer<IdeaStatusMan::IdeaStatusToolButtonMenu> m_ideaStatusButton;
    QPointer<QLCDNumber> m_wordCount;
};

} // namespace Orbel::DocUI

#pragma once

#include "app/editman/editview.h"
#include "model/document/doccontainer.h"
#include "textview/view/textview.h"
#include "windows/docviewframe.h"
#include "windows/viewmanager.h"

#include <QHash>
#include <QList>
#include <QPicture>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUuid>

class QProgressDialog;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::UIUtil {
class PrintSettings;
}

namespace Orbel::Document {
class DocumentObj;
class Node;
} // namespace Orbel::Document

namespace Orbel::TView {

class TextViewer;

// The read-only text view: the whole map as one numbered HTML text, the
// same the model writes for the text view, rendered again when the text
// changes. Clicking a heading link or selecting text selects the ideas;
// selecting on the map scrolls to the idea's heading.
class TextViewImpl : public DocWindowMan::DocViewFrame,
                     public TextView,
                     public DocLib::DocContainer,
                     public EditMan::EditView,
                     public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    static constexpr int viewUseKind = 1;
    // The change flags that can alter the text.
    static constexpr int refreshFlags = 0x17e;

    TextViewImpl(QWidget* parent, const char* name, Qt::WindowFlags flags, OrbelBase::Container* container,
                 QObject* document);
    ~TextViewImpl() override;

    TextViewer* viewer() const { return m_viewer; }
    QString lastHtml() const { return m_lastHtml; }
    int renderCount() const { return m_renderCount; }
    Document::DocumentObj* documentObj() const;
    // --- Printing ---
    // The text the viewer shows, laid out in pages of the rectangle's size,
    // one picture per page.
    QList<QPicture> pages(const QRect& pageRect, bool withAllTitles, QProgressDialog* progress) const;
    // A table of contents shows page numbers.
    bool needsPagePreparation() const;
    // Gives every idea the 1-based page its heading lands on in pages of the
    // rectangle's size.
    void preparePages(const QRect& pageRect);
    UIUtil::PrintSettings* printSettings() const;
    QString documentName() const;
    void logPrintMessage(int level, const QString& text);
    bool canPrintWithAllTitles() const { return true; }
    int preferredOrientation() const { return 0; }

    void closeEditors() override {}
    void disconnectDocument() override;
    bool acceptsInput() const override { return doc() != nullptr; }
    QAbstractScrollArea* scrollArea() const override;
    QString viewName() const override;
    QPixmap viewPixmap() const override;
    bool allowsSplitChange() const override { return true; }
    double setScaleFactor(double factor) override { return factor; }

    DocLib::Doc* importTargetDocument() const override;
    void resetView() override {}
    void onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc) override;

    bool canAddSubIdea() const override { return false; }
    void setText(const QString& text) override;
    void addSubIdea() override {}
    bool hasSelection() const override { return false; }
    void aiSplitText() override {}

    bool canCopy() const override { return true; }
    bool canSelectAll() const override { return true; }
    void editCopy() override;
    void editSelectAll() override;

    // The HTML the view shows for the document. Headings carry no anchors
    // (an anchor name gives each heading a text format of its own, and Qt
    // compares every new format with all the anchored ones before it, which
    // made a long text take seconds); each heading paragraph carries its
    // index in headingIds as its block state instead.
    static QString renderHtml(Document::DocumentObj* document, QList<QUuid>* headingIds = nullptr);
    // The idea whose heading starts the block, or a null id.
    QUuid headingIdeaAt(int blockNumber) const { return m_ideaByHeadingBlock.value(blockNumber); }
    // Scrolls the heading of the idea (or the anchor of its caption) to the
    // viewport's top.
    void scrollToIdea(const QUuid& id);

signals:
    void selectionChanged();

public slots:
    void refresh();
    void refresh(bool visible) override;
    void reload() override;
    void documentChanged(int flags);
    void variableChanged(int, const QString&) {}
    void handleEditorSelectionChanged();
    void handleDocumentSelectionChanged();
    void handleHyperlinkClicked(const QString& link);
    void handleAnchorClicked(const QString& href);

private:
    // Visible, not minimized and not covered whole.
    bool isShown() const;
    TextViewer* m_viewer = nullptr;
    QPixmap m_icon;
    QString m_lastHtml;
    bool m_presenting = false;
    bool m_refreshQueued = false;
    bool m_selectionFromViewer = false;
    QPointer<Document::Node> m_documentNode;
    int m_renderCount = 0;
    // The heading blocks of the shown text, both ways; set on every render.
    QHash<int, QUuid> m_ideaByHeadingBlock;
    QHash<QUuid, int> m_headingBlockByIdea;
};

// The idea id an anchor names: "#" or "#h" followed by the id, with or
// without braces; a null id for anything else.
QUuid ideaIdFromAnchor(const QString& href);

} // namespace Orbel::TView

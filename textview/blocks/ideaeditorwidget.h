#pragma once

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

class QTextEdit;

namespace Orbel::OrbelBase {
class Container;
}

namespace Orbel::UIUtil {
class ResourceContainer;
}

namespace Orbel::Document {
class DocumentObj;
class IdeaMapStyle;
class IdeaNode;
class Node;
class TextViewStyle;
} // namespace Orbel::Document

namespace Orbel::TView {

class IdeaEditorWidget;

// Tells every block and part of a map style's colour changes through one
// connection per signal: a connection per part made each disconnect from the
// style with a wildcard (every map item's, as it goes) walk them all.
class MapColourRelay : public QObject
{
public:
    static MapColourRelay* of(Document::IdeaMapStyle* style);
    void add(IdeaEditorWidget* widget) { m_widgets.insert(widget); }
    void remove(IdeaEditorWidget* widget) { m_widgets.remove(widget); }

private:
    using QObject::QObject;
    void tell();

    QSet<IdeaEditorWidget*> m_widgets;
};

// The base of an idea's block in the text view and of its parts: bound to
// one idea on one layer, it follows the idea's changes through the
// handlers below, frames itself in blue while the idea is selected, follows
// the keyboard focus and carries the presentation visibility rules.
class IdeaEditorWidget : public QFrame
{
    Q_OBJECT

public:
    // Refresh hints: which parts renew what.
    enum RefreshHint {
        HeadingIdHint = 2,
        TitleHint = 4,
        BodyHint = 8,
        ColorsHint = 16,
        FontsHint = 32,
        EverythingHint = 63,
    };

    // What of the idea a widget follows: a part everything it shows; a
    // block its id, title, selection and whether it is shown, all a block
    // without parts needs.
    enum class Follows { Everything, BlockOnly };

    IdeaEditorWidget(QWidget* parent, OrbelBase::Container* container, UIUtil::ResourceContainer* resources,
                     Document::Node* documentNode, const QUuid& ideaId, int layer, bool selectionFrame,
                     Follows follows = Follows::Everything);
    ~IdeaEditorWidget() override;

    QUuid ideaId() const { return m_ideaId; }
    Document::IdeaNode* idea() const;
    Document::Node* documentNode() const;
    OrbelBase::Container* container() const;
    UIUtil::ResourceContainer* resourceContainer() const { return m_resources; }
    int layer() const { return m_layer; }
    bool isActive() const { return m_active; }
    bool presentationMode() const { return m_presentationMode; }
    bool showCurrentIdeaOnly() const { return m_showCurrentIdeaOnly; }
    // Whether the blue frame is drawn now.
    bool isFramedAsSelected() const { return m_framedAsSelected; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // The idea's document and its text view style; none when gone.
    Document::DocumentObj* documentObj() const;
    Document::TextViewStyle* textViewStyle() const;

    void setPresentationMode(bool on);
    void setShowCurrentIdeaOnly(bool on);

    virtual void setLayer(int layer);
    // The layer, the widget hidden at once where it is not shown on it and
    // shown only by the refresh that the caller makes next, with its new
    // font and text.
    void setLayerForRefresh(int layer);
    virtual QTextEdit* textEdit() const;
    virtual bool usesIdeaTitleColors() const;
    virtual void setFocusAt(int column, bool lastLine);
    virtual void refresh(int hint) = 0;
    virtual void setSafe() = 0;
    virtual bool shouldBeVisible() const = 0;
    virtual void showActualContent();
    // The text's points above (below) the style's; refreshes keep them.
    virtual void zoomIn(int steps);
    virtual void zoomOut(int steps);
    int zoomSteps() const { return m_zoomSteps; }
    // The style's font with the zoom steps added.
    QFont zoomedFont(QFont font) const;
    bool hasIdea() const;

    // The text view colours on the part's text edit, with the idea's own
    // colours where the style asks for them.
    void updateColors();
    // The same with the font.
    void updateLook(const QFont& font);

signals:
    void stateChanged();
    void ensureVisible(const QRect& rect);
    void nextEditor();
    void nextEditor(int pos);
    void previousEditor(int pos);

public slots:
    virtual void handleOnActivated();
    virtual void handleOnDeactivated();
    virtual bool handleNodeIdChanged(const QUuid& oldId, const QUuid& newId);
    virtual void handleNodeTitleChanged(const QUuid& id, const QString& title);
    virtual void handleNodeIsSelectedChanged(const QUuid& id, bool selected);
    virtual void handleDrawableNodeShowInTextViewChanged(const QUuid& id, int layer, bool show);
    virtual void handleDrawableNodeIsLockedChanged(const QUuid& id, bool locked);
    virtual void handleDrawableNodeTipChanged(const QUuid& id, const QString& tip);
    virtual void handleDrawableNodeTextColorChanged(const QUuid& id, const QColor& color);
    virtual void handleDrawableNodeFillColorChanged(const QUuid& id, const QColor& color);
    virtual void handleIdeaNodeContentsChanged();
    virtual void handleIdeaNodeTypeConverted();
    virtual void handleIdeaNodePriorityChanged(const QUuid& id, int layer, int priority);
    virtual void handleIdeaNodeLevelChanged(const QUuid& id, int layer, int level);
    virtual void handleIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& headingId);
    virtual void handleIdeaNodeShowTitleInTextViewChanged(const QUuid& id, int layer, bool show);
    virtual void handleIdeaNodeEditBodyTextAction(const QUuid& id, int layer);
    virtual void handleTextViewColorChanged(const QColor& color);
    virtual void handleIdeaMapViewColorsChanged();
    void emitEnsureVisible(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Makes the edit the part's only content: no frame, no scroll bars, the
    // part's focus proxy, in a layout without margins.
    void holdTextEdit(QTextEdit* edit);
    // Shown iff visible, shown in the text view and not a hidden reference.
    bool ideaShownOnLayer() const;

    int m_layer;

private:
    void applyLook(const QFont* font);

    void applyPresentationVisibility();

    QPointer<Document::IdeaNode> m_idea;
    QPointer<Document::Node> m_documentNode;
    QPointer<OrbelBase::Container> m_container;
    QPointer<MapColourRelay> m_mapColours;
    UIUtil::ResourceContainer* m_resources;
    QUuid m_ideaId;
    bool m_selectionFrame;
    bool m_framedAsSelected = false;
    QColor m_backgroundColor = Qt::white;
    bool m_active = false;
    bool m_presentationMode = false;
    bool m_showCurrentIdeaOnly = true;
    int m_zoomSteps = 0;
};

} // namespace Orbel::TView

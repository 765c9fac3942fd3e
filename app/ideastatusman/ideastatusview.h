#pragma once

#include <QPointer>

class QObject;
class QWidget;

namespace Orbel::Document {
class IdeaMapStyle;
}

namespace Orbel::IdeaStatusMan {

// What the status-marker commands of a window ask of the focused view: the
// marker (0 to 16) its selected ideas share, and setting one on them. A
// second base beside the implementer's widget, found by a run-time cast.
// The implementing object declares the signals selectionChanged() and
// stateChanged() and emits one whenever an answer may have changed.
class IdeaStatusView
{
public:
    // container: the window's container; kept guarded.
    explicit IdeaStatusView(QObject* container);
    virtual ~IdeaStatusView();

    IdeaStatusView(const IdeaStatusView&) = delete;
    IdeaStatusView& operator=(const IdeaStatusView&) = delete;

    QObject* ideaStatusContainer() const { return m_container.data(); }

    // Focus entering the widget (with children: any widget inside it) makes
    // the view the marker commands' target. Nothing once the container is
    // gone.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);

    // The marker all selected ideas share; -1 for none selected or several.
    virtual int ideaStatus() const;
    // Something is selected.
    virtual bool canSetIdeaStatus() const;
    virtual void setIdeaStatus(int status);
    // The style of the view's document; none without one.
    virtual Document::IdeaMapStyle* ideaMapStyle() const;

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::IdeaStatusMan

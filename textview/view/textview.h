#pragma once

#include <QPointer>

class QObject;
class QString;
class QWidget;

namespace Orbel::TView {

// What the text view manager asks of whichever text view a window shows,
// the editable one or the read-only one. The implementing QObject declares
// the signal selectionChanged(), which the manager follows while the view
// has the focus.
class TextView
{
public:
    // container: the window's container; kept guarded.
    explicit TextView(QObject* container);
    virtual ~TextView();

    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    virtual bool canAddSubIdea() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void addSubIdea() = 0;
    virtual bool hasSelection() const = 0;
    virtual void aiSplitText() = 0;

    // Focus entering the widget (with children: any descendant) makes the
    // view the text view manager's current view. Order (view, widget, with
    // children); nothing once the container or its manager is gone.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::TView

#pragma once

#include <QPointer>
#include <QString>

class QObject;
class QWidget;

namespace Orbel::FindMan {

// What the Find command of a window asks of the focused view that can be
// searched. A second base beside the implementer's widget, found by a
// run-time cast. The view decides what a match is, marks and counts it.
//
// The search mode: bit 0 (1) whole words only, bit 1 (2) case sensitive,
// bit 2 (4) forward, bit 3 (8) find all.
class FindView
{
public:
    // container: the window's container; kept guarded.
    explicit FindView(QObject* container);
    virtual ~FindView();

    FindView(const FindView&) = delete;
    FindView& operator=(const FindView&) = delete;

    QObject* findContainer() const { return m_container.data(); }

    // Focus entering the widget (with children: any widget inside it) makes
    // the view the Find command's target. Nothing once the container is
    // gone.
    void registerFocusWidget(QObject* view, QWidget* widget, bool withChildren);

    virtual QString selectedText() const = 0;
    // The view holds something to search.
    virtual bool canFind() const = 0;
    virtual bool extraQueryA() const = 0;
    virtual bool extraQueryB() const = 0;
    virtual bool extraQueryC() const = 0;
    // With find-all set: marks every match and answers their number;
    // otherwise moves to the next match in the mode's direction and answers
    // 1, or 0 when there is none.
    virtual int find(const QString& what, int how) = 0;
    // Drops the marks of the last search.
    virtual void clearFind() = 0;

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::FindMan

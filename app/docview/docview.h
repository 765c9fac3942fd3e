#pragma once

#include <QPointer>

class QObject;
class QUrl;
class QWidget;

namespace Orbel::DocLib {
class Doc;
}

namespace Orbel::DocMan {

// The part of a document view through which the document manager of its
// window follows the focus and through which imports reach the view.
class DocView
{
public:
    // container: the window's container; kept guarded.
    explicit DocView(QObject* container);
    virtual ~DocView();

    DocView(const DocView&) = delete;
    DocView& operator=(const DocView&) = delete;

    // Whether the view takes an import of that importer type.
    virtual bool canImport(int importerType) const;
    // Puts a reference to the URL into the view; false when it cannot.
    virtual bool insertUrl(const QUrl& url);
    // The document imports are merged into; none by default.
    virtual DocLib::Doc* importTargetDocument() const;

    // While the container lives, focusing the widget makes the view the
    // current view of the container's document manager (slot 1). Nothing
    // for a null view or widget, or without a document manager.
    void registerFocusWidget(QObject* view, QWidget* focusWidget, bool withChildren);

    QObject* owner() const { return m_container.data(); }

private:
    QPointer<QObject> m_container;
};

} // namespace Orbel::DocMan

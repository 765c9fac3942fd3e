#pragma once

// Counts, while it lives, how often Qt asks for the accessibility interface
// of a map item (an idea or a link) or of a title editor, whoever answers:
// installed last, its factory is the first Qt asks, and it answers none.
// The view's own interface is left out: Qt may ask for it as focus moves.
#include <QAccessible>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

class ItemInterfaceRequests
{
public:
    ItemInterfaceRequests()
    {
        counter() = 0;
        QAccessible::installFactory(&count);
    }
    ~ItemInterfaceRequests() { QAccessible::removeFactory(&count); }
    ItemInterfaceRequests(const ItemInterfaceRequests&) = delete;
    ItemInterfaceRequests& operator=(const ItemInterfaceRequests&) = delete;

    int requests() const { return counter(); }

private:
    static int& counter()
    {
        static int requests = 0;
        return requests;
    }
    static QAccessibleInterface* count(const QString& className, QObject*)
    {
        static const QStringList items = {
            QStringLiteral("Orbel::MMView::CanvasIdeaNode"), QStringLiteral("Orbel::MMView::CanvasLinkNode"),
            QStringLiteral("Orbel::MMView::CanvasIdeaTitleTextEdit"),
            QStringLiteral("Orbel::MMView::CanvasLinkTitleTextEdit")};
        if (items.contains(className))
            ++counter();
        return nullptr;
    }
};

} // namespace Orbel::Test

#pragma once

// A user's walk through the program in one process: the program starts as
// main starts it, with a user who has seen the getting-started question, and
// is driven through its real window, ribbon and menus with QTest's mouse and
// keys. Under a real X server (QT_QPA_PLATFORM=xcb, see the walks' CMake
// lines) every step leaves a picture of the window beside the test
// executable.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QWidget;

namespace Orbel::DocWindowMan {
class DocWindow;
}
namespace Orbel::Document {
class DocumentObj;
class IdeaNode;
} // namespace Orbel::Document
namespace Orbel::MMView {
class MindmapViewImpl;
}
namespace Orbel::OrbelApp {
class MainStartup;
}
namespace Orbel::RibbonLib {
class Ribbon;
class RibbonButton;
} // namespace Orbel::RibbonLib

namespace Orbel::Test {

class ViewportMouse;

class ProgramWalk
{
public:
    // The pictures are named <name>-<step>-<what>.png.
    explicit ProgramWalk(const QString& name);
    ~ProgramWalk();
    ProgramWalk(const ProgramWalk&) = delete;
    ProgramWalk& operator=(const ProgramWalk&) = delete;

    // Starts the program with the command line's arguments; its shown
    // document window once it is ready, none when it did not come.
    DocWindowMan::DocWindow* start(const QStringList& arguments);
    // Closes every window unasked and ends the program's services.
    void tearDown();
    void snapshot(const QString& step);

    DocWindowMan::DocWindow* window() const { return m_window; }
    Document::DocumentObj* document() const;
    MMView::MindmapViewImpl* mapView() const;
    QWidget* mapViewport() const;
    // The window's registered command or widget.
    QObject* registered(const QString& key) const;
    // The document window's own command (its View commands).
    QAction* windowCommand(const QString& name) const;
    // The map item of the idea brought into sight and its centre on the
    // map's viewport, once the map stands still; none when it shows no item.
    bool pointAt(const Document::IdeaNode* idea, QPoint* at);
    // A click or a double click on the idea, as a user gives them.
    bool clickIdea(const Document::IdeaNode* idea, bool twice = false);
    // The map stands still: no animation runs.
    bool settled() const;

    // The ribbon's page shown by a click on its tab; false when it has none.
    bool showPage(const QString& page);
    // The shown ribbon button of the action on the current page.
    RibbonLib::RibbonButton* buttonOf(const QAction* action) const;
    // A click on the action's button on the current page; false without one.
    bool clickButton(const QAction* action);
    // The entry chosen from the button's menu as a user does: the menu
    // opened, then a click on the entry; false when it did not show there.
    bool chooseFromMenu(RibbonLib::RibbonButton* button, const QAction* entry);
    // Ctrl+Z or another key with modifiers to the focused widget (the map
    // when nothing has the focus).
    void shortcut(int key, int modifiers);

private:
    QString m_name;
    OrbelApp::MainStartup* m_startup = nullptr;
    QPointer<DocWindowMan::DocWindow> m_window;
    int m_step = 0;
    // One clock for all the walk's clicks on the map.
    std::unique_ptr<ViewportMouse> m_mouse;
};

} // namespace Orbel::Test

#pragma once

class QWidget;

namespace Orbel::DocMan {

// Answers which widget is the active document window, so that the document
// manager finds the parent of its dialogs without knowing the windows.
class ActiveDocWidgetProvider
{
public:
    virtual ~ActiveDocWidgetProvider();
    // None when no document window is open.
    virtual QWidget* activeDocWidget() const = 0;
};

} // namespace Orbel::DocMan

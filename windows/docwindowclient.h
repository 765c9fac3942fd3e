#pragma once

#include <QList>

namespace Orbel::DocWindowMan {

class DocWindow;

// An object asked before a document window closes (the document manager,
// the cloud manager). attach and detach keep the window's client list and
// this client's window list in step; each side's call ends by calling the
// other side, which finds the work done.
class DocWindowClient
{
public:
    DocWindowClient();
    // Detaches from every window still attached.
    virtual ~DocWindowClient();

    DocWindowClient(const DocWindowClient&) = delete;
    DocWindowClient& operator=(const DocWindowClient&) = delete;

    // False keeps the window open. A refusal need not be final: the client
    // may close the window later itself.
    virtual bool queryClose(DocWindow* window) = 0;
    virtual void windowClosed(DocWindow* window) = 0;

    // Nothing for null or a window already attached.
    void attach(DocWindow* window);
    // Nothing for null or a window not attached.
    void detach(DocWindow* window);

    QList<DocWindow*> attachedWindows() const;

private:
    QList<DocWindow*> m_windows;
};

} // namespace Orbel::DocWindowMan

/*
 * Keeps a client's list of windows, in which a null entry is a free place for attach to reuse, so
 * detaching never shifts the entries a running loop has yet to visit.
 */
#include "windows/docwindowclient.h"

#include "windows/docwindow.h"

namespace Orbel::DocWindowMan {

DocWindowClient::DocWindowClient() = default;

// Entries are emptied before detachClient, so a call back into detach finds no match and stops
// there.
DocWindowClient::~DocWindowClient()
{
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        DocWindow* window = m_windows[i];
        if (!window)
            continue;
        for (DocWindow*& entry : m_windows)
            if (entry == window)
                entry = nullptr;
        window->detachClient(this);
    }
}

void DocWindowClient::attach(DocWindow* window)
{
    if (!window || m_windows.contains(window))
        return;
    // If B leaves the list A, B, C, the next window takes index 1 instead of a fourth entry.
    const qsizetype freeEntry = m_windows.indexOf(nullptr);
    if (freeEntry >= 0)
        m_windows[freeEntry] = window;
    else
        m_windows.append(window);
    window->attachClient(this);
}

void DocWindowClient::detach(DocWindow* window)
{
    if (!window || m_windows.isEmpty())
        return;
    bool freed = false;
    for (DocWindow*& entry : m_windows) {
        if (entry == window) {
            entry = nullptr;
            freed = true;
        }
    }
    if (freed)
        window->detachClient(this);
}

QList<DocWindow*> DocWindowClient::attachedWindows() const
{
    QList<DocWindow*> windows;
    for (DocWindow* window : m_windows)
        if (window)
            windows.append(window);
    return windows;
}

} // namespace Orbel::DocWindowMan

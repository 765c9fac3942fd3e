#pragma once

#include <QPointer>
#include <QString>

class QObject;

namespace Orbel::DocLib {

class Doc;

// The lock-key part of a command manager: through it a manager may keep the
// document of its window for itself for a while (an animation, a
// presentation), so that the commands of the other managers are refused
// meanwhile. The key is the manager's translated class name.
//
// The document is the one the window of the guard's container shows. The
// window layer lives above the model, so it tells the guards how to find
// that document (setCurrentDocResolver); without a resolver no guard has a
// document.
class DocGuard
{
public:
    using CurrentDocResolver = Doc* (*)(QObject* container);

    DocGuard(QObject* container, const QString& key);
    virtual ~DocGuard();

    static void setCurrentDocResolver(CurrentDocResolver resolver);

    QString key() const { return m_key; }
    QObject* container() const { return m_container.data(); }
    // The document the guard's window shows; none without one.
    Doc* currentDoc() const;

    // Locked by a key or by the user.
    bool isDocLocked() const;
    // Locked by a key equal to this guard's; a user lock has no key.
    bool isDocLockedByThis() const;
    // Fails while the document holds a key or is user-locked.
    bool lockDoc();
    bool unlockDoc();

private:
    QString m_key;
    QPointer<QObject> m_container;
};

} // namespace Orbel::DocLib

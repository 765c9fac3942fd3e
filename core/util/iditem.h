#pragma once

#include <QUuid>

namespace Orbel::Util {

// Base of everything that carries a permanent identity (document nodes, idea
// shapes, main windows). The id is never null after construction.
class IDItem
{
public:
    // A null id is replaced by a fresh random one.
    explicit IDItem(const QUuid& id = QUuid());
    virtual ~IDItem();

    QUuid id() const { return m_id; }
    // The id as stored: a caller that only hands it on by reference does not
    // read it (a copy would read the item's memory for a receiver that may
    // never look at it).
    const QUuid& storedId() const { return m_id; }

    // Stores the id. Derived classes override it to keep their indexes and
    // notifications in step; they call this base version to store the value.
    virtual void assignId(const QUuid& id);

    // Gives the item a fresh random id through assignId, so the derived class
    // hears of it. Used by the repair pass on repeated ids.
    void renewId();

protected:
    IDItem(const IDItem&) = default;
    IDItem& operator=(const IDItem&) = default;

private:
    QUuid m_id;
};

} // namespace Orbel::Util

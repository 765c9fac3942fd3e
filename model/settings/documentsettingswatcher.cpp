#include "model/settings/documentsettingswatcher.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace Orbel::Document {

DocumentSettingsWatcher::DocumentSettingsWatcher(Util::VariableContainer* store, QObject* watched,
                                                 const QString& name)
    : QObject(watched)
    , m_store(store)
{
    setObjectName(name);
    if (!watched)
        return;
    // By signature: the watched object is any variable holder that has the
    // signal; one without it is watched for nothing, without a warning.
    const QMetaObject* source = watched->metaObject();
    const int signalIndex = source->indexOfSignal("variableChanged(int,QString)");
    if (signalIndex < 0)
        return;
    const int slotIndex = metaObject()->indexOfSlot("handleVariableChanged(int,QString)");
    connect(watched, source->method(signalIndex), this, metaObject()->method(slotIndex));
}

DocumentSettingsWatcher::~DocumentSettingsWatcher() = default;

void DocumentSettingsWatcher::handleVariableChanged(int, const QString&) {}

} // namespace Orbel::Document

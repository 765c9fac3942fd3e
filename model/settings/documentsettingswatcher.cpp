#include "model/settings/documentsettingswatcher.h"

namespace Orbel::Document {

DocumentSettingsWatcher::DocumentSettingsWatcher(Util::VariableContainer* store, QObject* watched,
                                                 const QString& name)
    : QObject(watched)
    , m_store(store)
{
    setObjectName(name);
    // By signature: the watched object is any variable holder that has it.
    if (watched)
        connect(watched, SIGNAL(variableChanged(int, const QString&)), this,
                SLOT(handleVariableChanged(int, const QString&)));
}

DocumentSettingsWatcher::~DocumentSettingsWatcher() = default;

void DocumentSettingsWatcher::handleVariableChanged(int, const QString&) {}

} // namespace Orbel::Document

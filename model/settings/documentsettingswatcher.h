#pragma once

#include <QObject>
#include <QString>

namespace Orbel::Util {
class VariableContainer;
}

namespace Orbel::Document {

// A named child of a document's root node through which changes of the
// document's variables reach a handler.
class DocumentSettingsWatcher : public QObject
{
    Q_OBJECT

public:
    // Connects the watched object's variableChanged(int, const QString&).
    DocumentSettingsWatcher(Util::VariableContainer* store, QObject* watched, const QString& name);
    ~DocumentSettingsWatcher() override;

public slots:
    // Nothing depends on a single variable yet.
    void handleVariableChanged(int index, const QString& value);

private:
    Util::VariableContainer* m_store = nullptr;
};

} // namespace Orbel::Document

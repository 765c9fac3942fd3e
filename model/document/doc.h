#pragma once

#include "model/document/docmetaobject.h"

#include <QPointer>
#include <QString>

namespace Orbel::DocLib {

// An open document as the rest of the program knows it: it is registered in
// the document registry for its whole life, so operations and views find it
// again by its id.
class Doc : public DocMetaObject
{
    Q_OBJECT

public:
    // windowContainer: the container of the window that shows the document,
    // or none.
    explicit Doc(QObject* windowContainer = nullptr, QObject* parent = nullptr);
    ~Doc() override;

    // The document's entry in the registry.
    int registryIndex() const { return m_registryIndex; }

    QObject* windowContainer() const { return m_windowContainer.data(); }
    void setWindowContainer(QObject* container);

    // Where the autosave copy of the document is written; empty when none.
    QString autoSaveFileName() const { return m_autoSaveFileName; }
    void setAutoSaveFileName(const QString& fileName);

    // True while no undo or redo runs on the document's undo stack.
    virtual bool isUndoIdle() const = 0;

signals:
    void autoSaveFileNameChanged(const QUuid& uuid, const QString& fileName);

private:
    QPointer<QObject> m_windowContainer;
    int m_registryIndex = -1;
    QString m_autoSaveFileName;
};

} // namespace Orbel::DocLib

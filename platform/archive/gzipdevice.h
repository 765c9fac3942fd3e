#pragma once

#include "platform/archive/archive.h"

#include <QIODevice>

#include <memory>

namespace Orbel::Archive {

// A read-only, sequential device that inflates a plain gzip stream (".gz")
// from a file or another device. Data that is not gzip fails open(); a damaged
// or truncated stream makes read() fail (-1) with errorString(). The inflated
// data is capped at maxSize bytes (MaxTotalSize unless given): reading more is an
// error, so a small hostile file cannot fill the memory.
class GzipDevice : public QIODevice
{
    Q_OBJECT

public:
    explicit GzipDevice(const QString& fileName, qint64 maxSize = MaxTotalSize,
                        QObject* parent = nullptr);
    // The source device is not owned; when it is not open, open() opens it for
    // reading and close() closes it again.
    explicit GzipDevice(QIODevice* source, qint64 maxSize = MaxTotalSize,
                        QObject* parent = nullptr);
    ~GzipDevice() override;

    // ReadOnly only.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Orbel::Archive

#pragma once

#include "platform/archive/archive.h"

namespace Orbel::Archive {

// A tar archive, read only. Plain, gzip ("tgz", "tar.gz"), bzip2, xz and zstd
// compressed tars are recognised from their data. Opening for writing fails.
class TarArchive : public Archive
{
    Q_OBJECT

public:
    explicit TarArchive(const QString& fileName, QObject* parent = nullptr);
    explicit TarArchive(QIODevice* device, QObject* parent = nullptr);
    ~TarArchive() override;
};

} // namespace Orbel::Archive

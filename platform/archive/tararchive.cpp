/*
 * Ties the tar format to the shared Archive base, for a named file or a caller's device.
 */
#include "platform/archive/tararchive.h"

namespace Orbel::Archive {

TarArchive::TarArchive(const QString& fileName, QObject* parent)
    : Archive(Format::Tar, fileName, parent)
{
}

TarArchive::TarArchive(QIODevice* device, QObject* parent)
    : Archive(Format::Tar, device, parent)
{
}

TarArchive::~TarArchive() = default;

} // namespace Orbel::Archive

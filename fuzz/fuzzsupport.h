// Set-up shared by the fuzz targets.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace Orbel::Fuzz {

// Makes the one QGuiApplication of the process on the offscreen platform,
// with isolated settings and home folders, and silences Qt's warnings: a
// malformed input makes readers warn on every run, and the output would cost
// more time than the reading. Call from LLVMFuzzerInitialize. A target
// that needs widgets (a graphics scene) passes a maker of a QApplication.
using ApplicationMaker = void (*)(int& argc, char** argv);
void startGuiApplication(ApplicationMaker make = nullptr);

// The input as bytes, without copying: valid only during the call.
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Writes the bytes to a file of the name in a folder of the process's own, as
// the file a pasted or dropped URI list names; its path, or empty when it
// could not be written.
QString writeInputFile(const QString& name, const QByteArray& bytes);

} // namespace Orbel::Fuzz

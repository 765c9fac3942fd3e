#pragma once

// What the document manager's benchmarks share besides the program's services
// (tests/support/documentservices.h): a generated native file opened into a
// window, the native reader alone, and the line each comparison prints.
#include "app/appenv.h"
#include "app/appregistration.h"
#include "app/base/container.h"
#include "app/containerimpl.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/guiappenv.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/sizehelpers.h"
#include "core/util/installationinfo.h"
#include "core/util/orbelinstallationinfo.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/xmldocimporter.h"
#include "media/icons/pixmapdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "shapes/shapesfactory.h"
#include "tests/support/benchsupport.h"
#include "tests/support/documentservices.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <memory>

namespace Orbel::Bench {

inline bool writeBenchFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The native reader alone, into a fresh document.
inline std::unique_ptr<Document::DocumentObj> importAlone(const QString& path)
{
    auto doc = std::make_unique<Document::DocumentObj>();
    Document::DocumentObj* target = doc.get();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open the benchmark file");
    Persistence::XMLDocImporter importer;
    importer.Import(&file, path, target, false);
    return doc;
}

// The file read as the open queue reads it, shown in a window; none on
// failure. The window owns the document.
inline DocWindowMan::DocWindow* openInWindow(const QString& path)
{
    std::unique_ptr<Document::DocumentObj> doc =
        DocMan::DocumentManagerSingleton::Instance()->makeDocumentObjFromAutoDetectTypeFileThrow(
            nullptr, path, path, {}, false, false, false);
    if (!doc)
        return nullptr;
    auto* window = DocWindowMan::DocWindowManagerSingleton::Instance()->createWindow(doc.get(), path, QRect(), false);
    if (!window)
        return nullptr;
    (void)doc.release();
    window->show();
    return window;
}

// One comparison: what is measured beside its baseline of the same run,
// the ratio and the goal it is held to.
inline void report(const char* what, double baselineMs, double measuredMs, double goal)
{
    const double ratio = baselineMs > 0 ? measuredMs / baselineMs : 0;
    std::printf("%s: baseline %.2f ms, measured %.2f ms, ratio %.3f, goal <= %.2f: %s\n", what, baselineMs,
                measuredMs, ratio, goal, ratio <= goal ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace Orbel::Bench

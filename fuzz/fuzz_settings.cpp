// The settings import: a settings text, as the export writes it and users
// carry between machines, read into the settings store. The store declares a
// setting of every value type, a numbered family and the settings that are
// never imported, so that every branch of the import is reachable.
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/variabledeclaration.h"
#include "core/util/settings.h"
#include "core/util/variabledef.h"
#include "fuzz/fuzzsupport.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QTime>

using namespace Orbel;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::Util::VariableDef;

namespace {

SettingsVariableContainerSingleton* store = nullptr;

void declare(const char* name, int type, const QVariant& defaultValue)
{
    store->declare(VariableDef(name, 7, type, VariableDef::GlobalScope, false, true), defaultValue);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    // In the program's start-up order: the store writes into the registry
    // settings, which must outlive it.
    Util::Settings::create();
    store = SettingsVariableContainerSingleton::create();
    store->setAutoSync(false);
    declare("language", VariableDef::StringType, QStringLiteral("en"));
    declare("iconsize", VariableDef::IntType, 32);
    declare("showribbon", VariableDef::BoolType, true);
    declare("reminder", VariableDef::TimeType, QTime(8, 30));
    declare("appfont", VariableDef::FontType, QFont());
    declare("background", VariableDef::ColorType, QColor(Qt::white));
    declare("mapsize", VariableDef::SizeType, QSize(256, 144));
    declare("maxzoomfactor", VariableDef::RealType, 4.0);
    declare("recentfolders", VariableDef::StringListType, QStringList());
    declare("windowpos", VariableDef::PointType, QPoint(10, 20));
    declare("dropshaddowoffset", VariableDef::PointFType, QPointF(2.5, -1));
    declare("password", VariableDef::StringType, QString());
    declare("mainprogramfolder", VariableDef::StringType, QString());
    store->declare(VariableDef("initialcanvaswidth", 7, VariableDef::IntType, VariableDef::GlobalScope, false, false),
                   800);
    const VariableDef family("customcolor%1", 7, VariableDef::ColorType, VariableDef::GlobalScope, false, true);
    store->declare(QStringLiteral("customcolor"), UIUtil::VariableDeclaration{family, QColor(Qt::black)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)store->importXml(Fuzz::bytesOf(data, size));
    (void)store->exportXml();
    // Each run starts from the defaults, and a family member per index
    // would otherwise pile up in the cache.
    store->clearVariables();
    return 0;
}

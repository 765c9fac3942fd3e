// The constant tables the ribbon of every document window is built from:
// pages (tabs), sections (titled groups on a page), quick tools (the strip
// above the tabs) and items (what goes into each section). Items name
// registered actions and widgets by registry key; the builder looks them up
// in the window's UI widget registry. Each table ends with a record whose key
// is null; order inside a table is significant.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

namespace Orbel::RibbonMan {

// Feature ids (FeatureMan::Features::Id). Pages, sections and quick tools
// are used when any listed feature is enabled, items only when all are; an
// empty list means always.
using RibbonFeatureList = std::initializer_list<int>;

struct RibbonPageDef
{
    const char* key;
    // Translated in the context "Orbel::RibbonMan::RibbonManager"; the "&"
    // marks the access letter.
    const char* title;
    quint8 contextual;
    quint8 viewPage;
    const char* handlerObject;
    const char* handlerSlot;
    RibbonFeatureList features;
};

struct RibbonSectionDef
{
    RibbonFeatureList features;
    const char* page;
    // Section keys are global; every key but "expanding" occurs once.
    const char* section;
    const char* title;
    // Registry key of the action the section's options button triggers.
    const char* launcher;
};

struct RibbonQuickToolDef
{
    RibbonFeatureList features;
    const char* spec;
    // Name in the icon database; shown instead of the action's own icon.
    const char* icon;
};

struct RibbonItemDef
{
    RibbonFeatureList features;
    // Single keys of action kinds: a large button two rows high.
    quint8 large;
    const char* spec;
    const char* section;
};

extern const RibbonPageDef ribbonPageDefs[];
extern const RibbonSectionDef ribbonSectionDefs[];
extern const RibbonQuickToolDef ribbonQuickToolDefs[];
extern const RibbonItemDef ribbonItemDefs[];

// Who hears a page's tab being pressed: nobody, the map view manager's
// layout handler (the one pair the program knows), or an unknown pair, for
// which no page is made.
enum class PageHandler { None, LayoutTab, Unknown };
PageHandler pageHandler(const RibbonPageDef& page);

// The feature tests of the tables.
bool anyFeatureEnabled(RibbonFeatureList features);
bool allFeaturesEnabled(RibbonFeatureList features);

// An item or quick tool description read by its grammar: a single key; a
// row of controls ("toolbar;" with keywords in a fixed order, then keys,
// "nextrow" and "nextcol"); or a menu button ("menu;", optional "default"
// and "defaultmenu", the head key, the entry keys). Empty tokens stay and
// name nothing.
struct RibbonSpec
{
    enum Form { Nothing, SingleKey, Row, Menu };
    Form form = Nothing;

    // Row keywords, each recognised only at its turn at the head.
    bool group = false;
    bool multi = false;
    bool radio = false;
    bool triangle = false;
    bool spin = false;
    bool horizontal = false;
    bool vertical = false;
    bool medium = false;
    bool actions = false;
    bool widgets = false;
    bool expanding = false;

    // Menu keywords and head key.
    bool defaultAction = false;
    bool defaultMenu = false;
    QString head;

    // The single key, the row's remaining tokens or the menu's entry keys.
    QStringList tokens;
};

RibbonSpec parseRibbonSpec(const QString& spec);

} // namespace Orbel::RibbonMan

// The map command tables: one row per command object the manager builds,
// and the menus, heads and action groups that gather them. A row is made
// only when its features are on and its connection is filled; a row without
// a connection (a menu, a head) only when something it gathers is made. So
// a command whose slot does not exist yet is never shown, and filling its
// connection is all it takes to bring it in.
#pragma once

#include "app/ai/aiservice.h"
#include "core/features/features.h"
#include "core/options/optionssignaller.h"
#include "mapview/manager/mindmapviewmanager.h"

#include <initializer_list>
#include <span>

namespace Orbel::MMView::CommandTable {

using M = MindmapViewManager;
using UI = MindmapViewManagerUI;
using F = FeatureMan::Features;

enum class Kind {
    Action,
    CheckableAction,
    ColorAction,
    OutlineColorAction,
    TextColorAction,
    AnimatedAction,
    Menu,
    SpinBox,
    ComboBox,
};

struct Icon
{
    enum Source {
        None,
        Svg,
        IdeaType,
        Pixmap,
        Layout,
        // Drawn by the link icon painter.
        PenStyle,
        LinkWidth,
        Arrow,
    };
    Source source = None;
    const char* name = nullptr;
    // The idea type, layout, pen style, width or arrow direction.
    int value = 0;
    // The arrow style of an arrow icon.
    int style = 0;
};

// The paragraph a tool tip's %1 is filled with.
enum class Note { None, Link, Idea };

// The object's signal and the manager slot it reaches; empty while the slot
// does not exist.
struct Connection
{
    enum Signal { None, Triggered, TriggeredChecked, Toggled, ValueChanged, Activated };
    Signal signal = None;
    void (M::*plain)() = nullptr;
    void (M::*withBool)(bool) = nullptr;
    void (M::*withInt)(int) = nullptr;

    bool filled() const { return signal != None; }
};

constexpr Connection onTriggered(void (M::*slot)())
{
    return {Connection::Triggered, slot, nullptr, nullptr};
}
constexpr Connection onTriggeredChecked(void (M::*slot)(bool))
{
    return {Connection::TriggeredChecked, nullptr, slot, nullptr};
}
constexpr Connection onToggled(void (M::*slot)(bool))
{
    return {Connection::Toggled, nullptr, slot, nullptr};
}
constexpr Connection onValueChanged(void (M::*slot)(int))
{
    return {Connection::ValueChanged, nullptr, nullptr, slot};
}
constexpr Connection onActivated(void (M::*slot)(int))
{
    return {Connection::Activated, nullptr, nullptr, slot};
}

// A program option that shows or enables the command as it changes.
struct Option
{
    enum Effect { None, Visible, Enabled };
    Effect effect = None;
    void (OptionsUI::OptionsSignaller::*signal)(bool) = nullptr;
};

struct SpinRange
{
    int minimum = 0;
    int maximum = 0;
    int step = 1;
};

struct Row
{
    const char* key;
    const char* objectName = nullptr;
    Kind kind = Kind::Action;
    const char* text = nullptr;
    // A layout row takes text, icon and tool tip from its subtree layout.
    int layout = -1;
    Icon icon = {};
    // Every one of these must be on for the row to be made.
    std::initializer_list<int> build = {};
    // When not empty, at least one of these must be on too.
    std::initializer_list<int> buildAnyOf = {};
    // What the registry is told the row requires.
    std::initializer_list<int> registration = {};
    const char* title = nullptr;
    const char* description = nullptr;
    const char* toolTip = nullptr;
    Note note = Note::None;
    // When given, must answer true too (a service the row needs).
    bool (*available)() = nullptr;
    Connection connection = {};
    Option option = {};
    QPointer<QAction> UI::* action = nullptr;
    QPointer<QMenu> UI::* menu = nullptr;
    QPointer<QSpinBox> UI::* spinBox = nullptr;
    QPointer<OrbelWidgets::ComboBox> UI::* comboBox = nullptr;
    // "mindmapview" unless given.
    const char* group = nullptr;
    SpinRange range = {};
    const char* accessibleName = nullptr;
    const char* accessibleDescription = nullptr;
    // The combo box's text in the registry.
    const char* registryText = nullptr;
};

// Rows gathered under one head or into one action group.
struct Gathering
{
    enum Form {
        // The head row's action gets a menu of the entries.
        MenuOf,
        // The head row stands for the entries elsewhere (a ribbon menu head).
        HeadOf,
        ExclusiveGroup,
        OptionalGroup,
    };
    Form form;
    const char* head = nullptr;
    const char* headGroup = nullptr;
    QPointer<QActionGroup> UI::* actionGroup = nullptr;
    std::initializer_list<const char*> entries = {};
};

struct Table
{
    std::span<const Row> rows;
    std::span<const Gathering> gatherings;
};

// In building order.
Table displayTable();
Table selectionTable();
Table linkStyleTable();
Table coloursTable();
Table modesTable();
Table layoutsTable();

} // namespace Orbel::MMView::CommandTable

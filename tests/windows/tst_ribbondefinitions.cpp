// The constant ribbon tables: their size and order, the grammar of every
// description string, the groups of the registry keys they name, their
// icons, and the two readings of their feature lists.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/singleton.h"
#include "media/icons/svgicondatabase.h"
#include "tests/support/testenvironment.h"
#include "windows/ribbon/ribbondefinitions.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Orbel::RibbonMan;
using Orbel::FeatureMan::FeatureManager;
using F = Orbel::FeatureMan::Features;

namespace {

// The groups under which the program's managers register what the ribbon
// shows (name and group run together make the key).
const QStringList knownGroups = {
    "docman",       "edit",        "findman",         "mindmapview", "mindmapanimation", "tview",
    "layerman",     "printman",    "presentationman", "spellman",    "speechman",        "refman",
    "zoteroman",    "camera",      "realcamera",      "settingsui",  "help",             "ideastatus",
    "docwindowman", "opman",       "clipart",         "tableman",    "phrasebankman",
};

// Everything the parser reads as a keyword in a row. everyDescriptionParses refuses these words as
// keys, because a keyword whose turn has passed is read as a key, and a description with its words
// out of order would otherwise parse without complaint.
const QSet<QString> rowKeywords = {"toolbar", "group", "multi", "radio", "triangle", "spin", "hor",
                                   "vert",    "med",   "action", "widget", "expanding"};

// Counts up to the first record whose key is null, which ends the table; a table without such a
// record would be read past its end. keyOf picks the field to test, since the record types end on
// different ones: key, section or spec.
template <typename Def, typename KeyOf>
int countOf(const Def* table, KeyOf keyOf)
{
    int count = 0;
    while (keyOf(table[count]))
        ++count;
    return count;
}

// Copies the list into a QList, so that the tests can use contains() and mid() on it.
QList<int> listOf(RibbonFeatureList features)
{
    return QList<int>(features.begin(), features.end());
}

// Gives the ids from 0 to BitCount - 1 that are not in off, so a test names only what it switches
// off. If BitCount were 4, off = {1} would give 0, 2, 3; an empty list gives all ids.
QList<int> everyFeatureBut(const QList<int>& off)
{
    QList<int> ids;
    for (int id = 0; id < F::BitCount; ++id) {
        if (!off.contains(id))
            ids.append(id);
    }
    return ids;
}

// Picks the registry keys out of a parsed description. The head counts only for a menu that has
// one, and the tokens lose their layout words and the empty string that a trailing ";" leaves.
// "toolbar;linklinestyledotmindmapview;nextcol;" therefore yields a single key.
QStringList keysOf(const RibbonSpec& spec)
{
    QStringList keys;
    if (spec.form == RibbonSpec::Menu && !spec.head.isEmpty())
        keys.append(spec.head);
    for (const QString& token : spec.tokens) {
        if (!token.isEmpty() && token != QLatin1String("nextrow") && token != QLatin1String("nextcol"))
            keys.append(token);
    }
    return keys;
}

} // namespace

class TestRibbonDefinitions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well as each plain test, so the features one row switches off
    // with readjust() cannot reach the next; cleanup() then drops the manager with the other
    // singletons.
    void init() { FeatureManager::create(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void tablesHaveTheirRecords();
    void everyDescriptionParses();
    void grammarReadsKeywordsOnlyInTurn_data();
    void grammarReadsKeywordsOnlyInTurn();
    void everyKeyNamesAKnownGroup();
    void everyIconIsInTheIconTable();
    void featureListsAreReadAnyOrAll_data();
    void featureListsAreReadAnyOrAll();
    void tableFindSectionWithoutItsItem();
};

void TestRibbonDefinitions::tablesHaveTheirRecords()
{
    // The counts leave out the null record at the end. Adding or removing a record in a table
    // means changing its number here.
    QCOMPARE(countOf(ribbonPageDefs, [](const RibbonPageDef& d) { return d.key; }), 15);
    QCOMPARE(countOf(ribbonSectionDefs, [](const RibbonSectionDef& d) { return d.section; }), 88);
    QCOMPARE(countOf(ribbonQuickToolDefs, [](const RibbonQuickToolDef& d) { return d.spec; }), 8);
    QCOMPARE(countOf(ribbonItemDefs, [](const RibbonItemDef& d) { return d.spec; }), 188);

    // Every page ends with its "expanding" section; every other section key
    // occurs once and lives on a page of the page table; every item names a
    // section of the table.
    QSet<QString> pages;
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page)
        pages.insert(QString::fromLatin1(page->key));
    QSet<QString> sections;
    // The record before the current one. Both strings are empty on the first turn, so the check
    // for a change of page skips that turn.
    QString previousPage;
    QString previousSection;
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section) {
        const QString page = QString::fromLatin1(section->page);
        const QString key = QString::fromLatin1(section->section);
        QVERIFY2(pages.contains(page), section->page);
        // A new page name means that the record before it closed the last page. This also keeps
        // the sections of a page together: if they stood in two runs, the first run would have to
        // end with "expanding" too.
        if (page != previousPage && !previousPage.isEmpty())
            QCOMPARE(previousSection, QStringLiteral("expanding"));
        // "expanding" recurs from page to page, so it is exempt from being unique and from needing
        // a title. For the other sections a null title fails just as an empty one does, since both
        // give an empty byte array.
        if (key != QLatin1String("expanding")) {
            QVERIFY2(!sections.contains(key), section->section);
            QVERIFY(QByteArray(section->title).size() > 0);
        }
        sections.insert(key);
        previousPage = page;
        previousSection = key;
    }
    // No record follows the last page to show a change of page, so its end is checked here.
    QCOMPARE(previousSection, QStringLiteral("expanding"));
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        QVERIFY2(sections.contains(QString::fromLatin1(item->section)), item->spec);
        // An item names its section by key alone, and "expanding" does not say which page is
        // meant.
        QVERIFY2(QByteArray(item->section) != "expanding", item->spec);
    }
}

void TestRibbonDefinitions::everyDescriptionParses()
{
    const QRegularExpression keyPattern(QStringLiteral("^[a-z0-9]+$"));
    // Returns the problem as text, empty when there is none, instead of checking in place:
    // QVERIFY2 returns from the function it stands in, which here would be the lambda and not the
    // test.
    const auto checkKeys = [&keyPattern](const RibbonSpec& spec, const char* text) {
        for (const QString& key : keysOf(spec)) {
            // The pattern also refuses empty keys, capitals and blanks. A keyword found among the
            // keys means that the description has its words in the wrong order.
            if (!keyPattern.match(key).hasMatch() || rowKeywords.contains(key) || key == QLatin1String("default")
                || key == QLatin1String("defaultmenu"))
                return QStringLiteral("%1: bad key \"%2\"").arg(QLatin1String(text), key);
        }
        return QString();
    };
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        const RibbonSpec spec = parseRibbonSpec(QString::fromLatin1(item->spec));
        QVERIFY2(spec.form != RibbonSpec::Nothing, item->spec);
        const QString problem = checkKeys(spec, item->spec);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        if (spec.form == RibbonSpec::Menu) {
            // "menu;" still parses as a menu, with an empty head, so the form alone does not prove
            // that the description is complete.
            QVERIFY2(!spec.head.isEmpty(), item->spec);
            QVERIFY2(item->large, item->spec);
        }
        if (spec.form == RibbonSpec::Row) {
            QVERIFY2(!item->large, item->spec);
            // A group of actions has to say which way it runs, "hor" or "vert"; only "multi" frees
            // it from that.
            if (spec.group && spec.actions && !spec.multi)
                QVERIFY2(spec.horizontal || spec.vertical, item->spec);
            // RibbonSpec has flags for these three, but no record of the item table may set them.
            QVERIFY2(!spec.radio && !spec.medium && !spec.widgets, item->spec);
        }
    }
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool) {
        const RibbonSpec spec = parseRibbonSpec(QString::fromLatin1(tool->spec));
        // A quick tool is one button, with or without a menu, so a row description is refused
        // here.
        QVERIFY2(spec.form == RibbonSpec::SingleKey || spec.form == RibbonSpec::Menu, tool->spec);
        QVERIFY2(!spec.defaultAction && !spec.defaultMenu, tool->spec);
        const QString problem = checkKeys(spec, tool->spec);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

void TestRibbonDefinitions::grammarReadsKeywordsOnlyInTurn_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<int>("form");
    // The keywords expected to be set, joined by single blanks in the order of the array in the
    // test function, not in the order of the description.
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("single key") << "pasteedit" << int(RibbonSpec::SingleKey) << "" << "" << QStringList{"pasteedit"};
    // The trailing ";" leaves an empty last token, which the parser keeps. "nextcol" is a token
    // like a key; it is keysOf() that sorts the two apart.
    QTest::newRow("plain row, trailing ;")
        << "toolbar;linklinestyledotmindmapview;nextcol;" << int(RibbonSpec::Row) << "" << ""
        << QStringList{"linklinestyledotmindmapview", "nextcol", ""};
    QTest::newRow("group of actions") << "toolbar;group;multi;vert;action;a;b;" << int(RibbonSpec::Row)
                                      << "group multi vert action" << "" << QStringList{"a", "b", ""};
    QTest::newRow("triangle") << "toolbar;group;triangle;a;b;c;" << int(RibbonSpec::Row) << "group triangle" << ""
                              << QStringList{"a", "b", "c", ""};
    // No ";" follows the last keyword, so the token list is empty and does not hold one empty
    // string.
    QTest::newRow("expanding only") << "toolbar;expanding" << int(RibbonSpec::Row) << "expanding" << ""
                                    << QStringList();
    // Once its turn has passed a keyword is a key.
    QTest::newRow("group after action") << "toolbar;action;group;a" << int(RibbonSpec::Row) << "action" << ""
                                        << QStringList{"group", "a"};
    QTest::newRow("nextrow inside a group")
        << "toolbar;group;hor;action;a;nextrow;b" << int(RibbonSpec::Row) << "group hor action" << ""
        << QStringList{"a", "nextrow", "b"};
    QTest::newRow("menu with both keywords") << "menu;default;defaultmenu;h;e1;e2" << int(RibbonSpec::Menu)
                                             << "default defaultmenu" << "h" << QStringList{"e1", "e2"};
    // "default" has its turn before "defaultmenu". Once "defaultmenu" is read, "default" is an
    // ordinary word: it becomes the head, and e1 is left as the only token.
    QTest::newRow("keywords out of order") << "menu;defaultmenu;default;e1" << int(RibbonSpec::Menu)
                                           << "defaultmenu" << "default" << QStringList{"e1"};
    // Unlike in a row, the trailing ";" leaves no empty token here.
    QTest::newRow("menu without head") << "menu;" << int(RibbonSpec::Menu) << "" << "" << QStringList();
    // The first word is no known form and more words follow it, so this is not a single key
    // either; all the other fields stay empty.
    QTest::newRow("unknown form") << "widgets;a;b" << int(RibbonSpec::Nothing) << "" << "" << QStringList();
}

void TestRibbonDefinitions::grammarReadsKeywordsOnlyInTurn()
{
    QFETCH(QString, spec);
    QFETCH(int, form);
    QFETCH(QString, flags);
    QFETCH(QString, head);
    QFETCH(QStringList, tokens);
    const RibbonSpec parsed = parseRibbonSpec(spec);
    QCOMPARE(int(parsed.form), form);
    QStringList set;
    // Turning the flags into one string checks in a single comparison that the expected ones are
    // set and that no other is. A new flag in RibbonSpec goes unchecked until it gets a pair here.
    const std::pair<bool, const char*> named[] = {
        {parsed.group, "group"},     {parsed.multi, "multi"},   {parsed.radio, "radio"},
        {parsed.triangle, "triangle"}, {parsed.spin, "spin"},   {parsed.horizontal, "hor"},
        {parsed.vertical, "vert"},   {parsed.medium, "med"},    {parsed.actions, "action"},
        {parsed.widgets, "widget"},  {parsed.expanding, "expanding"}, {parsed.defaultAction, "default"},
        {parsed.defaultMenu, "defaultmenu"}};
    for (const auto& [on, name] : named) {
        if (on)
            set.append(QString::fromLatin1(name));
    }
    QCOMPARE(set.join(QLatin1Char(' ')), flags);
    QCOMPARE(parsed.head, head);
    QCOMPARE(parsed.tokens, tokens);
}

void TestRibbonDefinitions::everyKeyNamesAKnownGroup()
{
    QStringList keys;
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item)
        keys += keysOf(parseRibbonSpec(QString::fromLatin1(item->spec)));
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool) {
        // "home" does not end in a group name, so it would fail the check below.
        if (QByteArray(tool->spec) != "home")
            keys += keysOf(parseRibbonSpec(QString::fromLatin1(tool->spec)));
    }
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section) {
        // An empty launcher means that the section has none. The first character is read directly,
        // so the field must hold a string and not a null pointer.
        if (section->launcher[0])
            keys.append(QString::fromLatin1(section->launcher));
    }
    // Guards the loop below: with few or no keys collected, it would pass while checking next to
    // nothing.
    QVERIFY(keys.size() > 300);
    for (const QString& key : std::as_const(keys)) {
        bool known = false;
        // "pasteedit" passes as "paste" plus "edit", while "edit" alone fails, because some name
        // must stand before the group. Groups may overlap, as "camera" and "realcamera" do, and
        // one match is enough.
        for (const QString& group : knownGroups)
            known = known || (key.endsWith(group) && key.size() > group.size());
        QVERIFY2(known, qPrintable(key));
    }
}

void TestRibbonDefinitions::everyIconIsInTheIconTable()
{
    QSet<QString> names;
    const auto table = Orbel::IconDB::SVGIconDatabase::iconTable();
    for (const auto& row : table)
        names.insert(row.first);
    // Listed by hand: an icon name used outside the quick tool table is checked only if it stands
    // here.
    QStringList used = {"monodarkribboncollapse", "monodarkribbonexpand", "monoribbonsectionsettings",
                        "monodarkhome",           "monodarkquestion",     "monodarktoggleon",
                        "monodarktoggleoff"};
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool)
        used.append(QString::fromLatin1(tool->icon));
    for (const QString& name : std::as_const(used))
        QVERIFY2(names.contains(name), qPrintable(name));
}

// Makes one row for each record of the four tables. A row holds only the table's number (0 pages,
// 1 sections, 2 quick tools, 3 items) and the record's index, from which the test fetches the
// feature list again. Quick tools and items carry the index in their row name, as they have no key
// of their own.
void TestRibbonDefinitions::featureListsAreReadAnyOrAll_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("index");
    for (const RibbonPageDef* page = ribbonPageDefs; page->key; ++page)
        QTest::addRow("page %s", page->key) << 0 << int(page - ribbonPageDefs);
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section)
        QTest::addRow("section %s/%s", section->page, section->section) << 1 << int(section - ribbonSectionDefs);
    for (const RibbonQuickToolDef* tool = ribbonQuickToolDefs; tool->spec; ++tool)
        QTest::addRow("quick tool %d", int(tool - ribbonQuickToolDefs)) << 2 << int(tool - ribbonQuickToolDefs);
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item)
        QTest::addRow("item %d in %s", int(item - ribbonItemDefs), item->section) << 3 << int(item - ribbonItemDefs);
}

void TestRibbonDefinitions::featureListsAreReadAnyOrAll()
{
    QFETCH(int, table);
    QFETCH(int, index);
    // Pages, sections and quick tools need any listed feature, items all.
    const bool any = table != 3;
    const RibbonFeatureList list = table == 0   ? ribbonPageDefs[index].features
                                   : table == 1 ? ribbonSectionDefs[index].features
                                   : table == 2 ? ribbonQuickToolDefs[index].features
                                                : ribbonItemDefs[index].features;
    const QList<int> features = listOf(list);
    const auto passes = [list, any] { return any ? anyFeatureEnabled(list) : allFeaturesEnabled(list); };

    // With every feature on, each list passes under either reading.
    FeatureManager::readjust(everyFeatureBut({}), {});
    QVERIFY(passes());
    // An empty list sets no condition, so it must pass even with all features off. A plain search
    // for an enabled feature would find none and say no, so anyFeatureEnabled() has to treat this
    // case apart.
    if (features.isEmpty()) {
        FeatureManager::readjust({}, {});
        QVERIFY(passes());
        return;
    }
    // Everything else stays on, which shows that features outside the list do not count.
    FeatureManager::readjust(everyFeatureBut(features), {});
    QVERIFY(!passes());
    // Only the first listed feature on: enough for any-of, enough for all-of
    // only when it is the only one.
    FeatureManager::readjust(everyFeatureBut(features.mid(1)), {});
    // For a list {a, b} this switches off b: any-of passes and all-of fails. For {a} alone mid(1)
    // is empty, nothing is switched off, and both pass.
    QCOMPARE(passes(), any || features.size() == 1);
    // Only the first listed feature off.
    FeatureManager::readjust(everyFeatureBut(features.mid(0, 1)), {});
    // For {a, b} only a is off, so b still satisfies any-of; for {a} alone nothing listed is left
    // and both readings fail.
    QCOMPARE(passes(), any && features.size() > 1);
}

// Shows the two readings apart on real records: with one feature off, the section still passes
// because another of its features is on, while its find item, which needs all of its own, does
// not.
void TestRibbonDefinitions::tableFindSectionWithoutItsItem()
{
    const RibbonSectionDef* tableFind = nullptr;
    for (const RibbonSectionDef* section = ribbonSectionDefs; section->section; ++section) {
        if (QByteArray(section->section) == "tablefind")
            tableFind = section;
    }
    QVERIFY(tableFind);
    const RibbonItemDef* findItem = nullptr;
    for (const RibbonItemDef* item = ribbonItemDefs; item->spec; ++item) {
        if (QByteArray(item->section) == "tablefind")
            findItem = item;
    }
    QVERIFY(findItem);
    // Pins down which item was found, so that the result below is known to be about this one.
    QCOMPARE(QByteArray(findItem->spec), QByteArray("showfindtoolbarfindman"));
    FeatureManager::readjust(everyFeatureBut({F::ViewTableIdeas}), {});
    QVERIFY(anyFeatureEnabled(tableFind->features));
    QVERIFY(!allFeaturesEnabled(findItem->features));
}

ORBEL_TEST_GUILESS_MAIN(TestRibbonDefinitions)

#include "tst_ribbondefinitions.moc"

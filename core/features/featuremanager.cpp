/*
 * Keeps one registry object, made on first use, behind static functions that forward to it. The
 * constructor turns on the table rows whose platform mask is not 0 and takes over the full list of
 * idea types; later changes to either go through readjust. State queries read the feature bits,
 * while names, titles and masks come from the static table through Features::findRow, and the HTML
 * report joins the two sources.
 */
#include "core/features/featuremanager.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/listtext.h"

#include <QCoreApplication>

namespace Orbel::FeatureMan {

namespace {

Orbel::Util::SingletonInstance<FeatureManager> featureManagerInstance("FeatureManager");

// Must equal the context under which the table's texts were collected for translation; otherwise
// translate finds no entry and returns the source text.
constexpr const char* FeaturesContext = "Orbel::FeatureMan::Features";
// Numbers that readjust and the report walk; 253 has no row.
constexpr int LastFeatureNumber = 252;

const char* const FillPaletteText =
    "#fd8a5e;#dda0dd;#62c1f8;#aef78e;#ff598f;#00d084;#fe6f76;#f0e68c;#ffc0cb;#cd69bb;#c6c694";
// Runs parallel to FillPaletteText, so adding or removing a colour in one needs the same change in
// the other. Both have 11 entries: the fourth fill, #aef78e, goes with the fourth text colour,
// #000000.
const char* const TextPaletteText =
    "#ffffff;#ffffff;#ffffff;#000000;#ffffff;#ffffff;#ffffff;#000000;#000000;#ffffff;#000000";

} // namespace

FeatureManager::FeatureManager()
    : Singleton(featureManagerInstance)
    , m_defaultShapeName(QStringLiteral("circle"))
    , m_ideaFillColorPalette(UIUtil::stringToColorList(QString::fromLatin1(FillPaletteText)))
    , m_ideaTextColorPalette(UIUtil::stringToColorList(QString::fromLatin1(TextPaletteText)))
    , m_ideaLineColorPalette(UIUtil::stringToColorList(QString::fromLatin1(FillPaletteText)))
    , m_defaultColor(Qt::white)
    , m_defaultFont(QStringLiteral("Arial"), 12)
{
    // The table ends at a row with a null name. A row with mask 0 stays off, and the id check
    // keeps setBit inside the bit array.
    for (const FeatureRow* row = Features::table(); row->name; ++row) {
        if (row->platformMask != 0 && row->id >= 0 && row->id < Features::BitCount)
            m_features.enabled.setBit(row->id);
    }
    for (const Document::IdeaNodeTypes::IdeaNodeType type : Document::IdeaNodeTypes::ideaTypeList())
        m_ideaTypes.append(type);
}

FeatureManager::~FeatureManager() = default;

FeatureManager* FeatureManager::create()
{
    return hasInstance() ? Instance() : new FeatureManager();
}

FeatureManager* FeatureManager::Instance()
{
    return featureManagerInstance.get(&create);
}

bool FeatureManager::hasInstance()
{
    return featureManagerInstance.exists();
}

bool FeatureManager::isEnabled(int id)
{
    // Checked before the bit is read, since testBit needs an index inside the array.
    if (id < 0 || id >= Features::BitCount)
        return false;
    return Instance()->m_features.enabled.testBit(id);
}

bool FeatureManager::allEnabled(const QList<int>& ids)
{
    for (const int id : ids) {
        if (!isEnabled(id))
            return false;
    }
    return true;
}

bool FeatureManager::anyEnabled(const QList<int>& ids)
{
    for (const int id : ids) {
        if (isEnabled(id))
            return true;
    }
    return false;
}

bool FeatureManager::isIdeaTypeEnabled(int ideaType)
{
    return Instance()->m_ideaTypes.contains(ideaType);
}

// Compares the wanted and the current state number by number and touches only the differences.
// With 3 and 5 enabled and a request for 5 and 7, it emits (3, false), then (7, true), and nothing
// for 5. Requested ids outside 0 to 252 have no effect.
void FeatureManager::readjust(const QList<int>& enabledIds, const QList<int>& ideaTypes)
{
    FeatureManager* manager = Instance();
    for (int id = 0; id <= LastFeatureNumber; ++id) {
        const bool enabled = enabledIds.contains(id);
        if (manager->m_features.enabled.testBit(id) == enabled)
            continue;
        // A listener may query the registry from its slot: it sees the
        // numbers below this one already changed.
        manager->m_features.enabled.setBit(id, enabled);
        emit manager->featureEnabledChanged(id, enabled);
    }
    // Assigned after the loop, so a slot on featureEnabledChanged still sees the old idea types.
    manager->m_ideaTypes = ideaTypes;
}

QString FeatureManager::featureName(int id)
{
    if (const FeatureRow* row = Features::findRow(id))
        return QCoreApplication::translate(FeaturesContext, row->name);
    return QStringLiteral("unknown_%1").arg(id);
}

QString FeatureManager::featureTitle(int id)
{
    if (const FeatureRow* row = Features::findRow(id))
        return QCoreApplication::translate(FeaturesContext, row->title);
    return QStringLiteral("unknown feature %1").arg(id);
}

int FeatureManager::platformMask(int id)
{
    const FeatureRow* row = Features::findRow(id);
    return row ? row->platformMask : 0;
}

QString FeatureManager::enabledFeaturesReport()
{
    const FeatureManager* manager = Instance();
    QString text = QStringLiteral("<html><body>\n");
    text += tr("<p><b>Enabled Features</b></p>\n");
    text += QStringLiteral("<table>\n");
    text += tr("<tr><td>Feature Id</td><td>Title</td><td>Description</td></tr>\n");
    for (int id = 0; id <= LastFeatureNumber; ++id) {
        // readjust can switch on a number without a table row; its mask reads 0, which keeps it
        // out of the report.
        if (!isEnabled(id) || platformMask(id) <= 0)
            continue;
        // This form of arg fills all three places in one pass, so a "%1" inside a name or title
        // stays as text.
        text += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                    .arg(QString::number(id), featureName(id).toHtmlEscaped(), featureTitle(id).toHtmlEscaped());
    }
    text += QStringLiteral("</table>");

    text += tr("<p><b>Enabled Idea Types</b></p>\n");
    text += QStringLiteral("<table>\n");
    text += tr("<tr><td>Type Id</td><td>Title</td></tr>\n");
    for (const int type : manager->m_ideaTypes) {
        text += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(QString::number(type), Document::IdeaNodeTypes::ideaTypeName(type).toHtmlEscaped());
    }
    text += QStringLiteral("</table>");
    // Closed so that the report is a complete document wherever it is shown.
    text += QStringLiteral("\n</body></html>\n");
    return text;
}

QString FeatureManager::defaultShapeName()
{
    return Instance()->m_defaultShapeName;
}

QColor FeatureManager::defaultColor()
{
    return Instance()->m_defaultColor;
}

QFont FeatureManager::defaultFont()
{
    return Instance()->m_defaultFont;
}

QList<QColor> FeatureManager::ideaFillColorPalette()
{
    return Instance()->m_ideaFillColorPalette;
}

QList<QColor> FeatureManager::ideaLineColorPalette()
{
    return Instance()->m_ideaLineColorPalette;
}

QList<QColor> FeatureManager::ideaTextColorPalette()
{
    return Instance()->m_ideaTextColorPalette;
}

} // namespace Orbel::FeatureMan

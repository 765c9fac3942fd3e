/*
 * Turns default texts into typed values, records them with their declarations in a table, and
 * reads and writes settings through a store. Declaring comes first, through addVariable() or
 * addVariables(), so that a default is known when a setting is read. The typed getters convert
 * what value() returns, and the typed setters compare with their getter before they call
 * writeValue(). Without a store, reads give empty values and writes do nothing.
 */
#include "core/uiutil/settingscontainer.h"

#include "core/util/variablecontainer.h"
#include "core/util/variabledef.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QTime>

using Orbel::Util::VariableDef;

namespace Orbel::UIUtil {

namespace {

// The comma-separated parts of a default text, empty parts dropped, padded
// so that a short text reads its missing fields as 0.
QStringList defaultParts(const QString& text, int fields)
{
    // Dropping empty parts moves later ones forward: "10,,20" reads as 10 and 20. A text "5" with
    // two fields becomes "5" and "0", which keeps the indexes used by the callers in range.
    QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    while (parts.size() < fields)
        parts.append(QStringLiteral("0"));
    return parts;
}

int partInt(const QStringList& parts, int index)
{
    // Spaces around a number are allowed, and a part that is no number gives 0.
    return parts.at(index).trimmed().toInt(nullptr, 10);
}

double partReal(const QStringList& parts, int index)
{
    return parts.at(index).trimmed().toDouble();
}

} // namespace

QFont fontFromValue(const QVariant& value)
{
    // A value that already holds a font is returned directly, without a detour through its text
    // form.
    if (value.metaType() == QMetaType::fromType<QFont>())
        return value.value<QFont>();
    const QString text = value.toString();
    QFont font;
    // An empty description is the default font, not a malformed one.
    if (text.isEmpty() || !font.fromString(text))
        return QFont();
    return font;
}

QVariant defaultValueFromText(int type, const QString& text)
{
    switch (type) {
    case VariableDef::StringType:
        return text;
    case VariableDef::IntType:
        return text.toInt(nullptr, 10);
    case VariableDef::BoolType:
        // Only this exact spelling is true; "True" and "1" give false.
        return text == QLatin1String("true");
    case VariableDef::TimeType: {
        const QStringList parts = defaultParts(text, 3);
        // "8,30" gives 08:30:00. Numbers outside the clock's range, as in "25,0,0", give an
        // invalid QTime.
        return QTime(partInt(parts, 0), partInt(parts, 1), partInt(parts, 2));
    }
    case VariableDef::FontType:
        return fontFromValue(text);
    case VariableDef::ColorType:
        // A text Qt does not know as a colour gives an invalid QColor.
        return QColor(text);
    case VariableDef::SizeType: {
        const QStringList parts = defaultParts(text, 2);
        return QSize(partInt(parts, 0), partInt(parts, 1));
    }
    case VariableDef::RealType:
        return text.toDouble();
    case VariableDef::StringListType:
        // The text is not split: "a,b" becomes a list of one entry, and an empty text a list
        // holding one empty string.
        return QStringList{ text };
    case VariableDef::PointType: {
        const QStringList parts = defaultParts(text, 2);
        return QPoint(partInt(parts, 0), partInt(parts, 1));
    }
    case VariableDef::PointFType: {
        const QStringList parts = defaultParts(text, 2);
        return QPointF(partReal(parts, 0), partReal(parts, 1));
    }
    default:
        return QVariant();
    }
}

SettingsContainer::SettingsContainer(Orbel::Util::VariableContainer* store, VariableDeclarationTable* declarations)
    : m_store(store)
    , m_declarations(declarations)
{
    // A table passed in stays the caller's and must outlive this container, which keeps only the
    // pointer.
    if (!m_declarations) {
        m_declarations = new VariableDeclarationTable();
        m_ownsDeclarations = true;
    }
}

SettingsContainer::~SettingsContainer()
{
    if (m_ownsDeclarations)
        delete m_declarations;
}

void SettingsContainer::addVariable(const VariableDef& definition, const QString& defaultText)
{
    const QString name = definition.name();
    if (m_declarations->contains(name))
        return;
    m_declarations->insert(name,
                           VariableDeclaration{ definition, defaultValueFromText(definition.type(), defaultText) });
}

void SettingsContainer::addVariables(const VariableDefault* table)
{
    if (!table)
        return;
    // The pointer is tested before the definition is asked, so a null definition can end the
    // table. A table without an end row would be read past its last element.
    for (const VariableDefault* row = table; row->definition && !row->definition->isEmpty(); ++row)
        addVariable(*row->definition, QString::fromUtf8(row->defaultText));
}

QStringList SettingsContainer::declaredNames(bool transientOnly) const
{
    QStringList names;
    for (auto it = m_declarations->constBegin(); it != m_declarations->constEnd(); ++it) {
        if (!transientOnly || it->definition.isTransient())
            names.append(it.key());
    }
    return names;
}

// The name counts as declared from here on, so a later addVariable() for it is ignored and brings
// no default.
void SettingsContainer::addDeclaration(const VariableDef& definition)
{
    const QString name = definition.name();
    if (!m_declarations->contains(name))
        m_declarations->insert(name, VariableDeclaration{ definition, QVariant() });
}

QObject* SettingsContainer::storeObject() const
{
    // The cast goes across to another base class, so it is checked at run time; a null store gives
    // null as well.
    return dynamic_cast<QObject*>(m_store);
}

QVariant SettingsContainer::value(const VariableDef& definition) const
{
    // An invalid value converts to false, 0 or an empty string in the getters below.
    return m_store ? m_store->variable(definition) : QVariant();
}

bool SettingsContainer::boolValue(const VariableDef& definition) const
{
    return value(definition).toBool();
}

int SettingsContainer::intValue(const VariableDef& definition) const
{
    return value(definition).toInt();
}

QString SettingsContainer::stringValue(const VariableDef& definition) const
{
    return value(definition).toString();
}

QFont SettingsContainer::fontValue(const VariableDef& definition) const
{
    return fontFromValue(value(definition));
}

bool SettingsContainer::setBoolValue(const VariableDef& definition, bool newValue)
{
    // The comparison sees the default too: setting true where the default is already true stores
    // nothing and returns false. The setting then goes on following its default.
    if (boolValue(definition) == newValue)
        return false;
    writeValue(definition, newValue);
    return true;
}

bool SettingsContainer::setIntValue(const VariableDef& definition, int newValue)
{
    if (intValue(definition) == newValue)
        return false;
    writeValue(definition, newValue);
    return true;
}

bool SettingsContainer::setStringValue(const VariableDef& definition, const QString& newValue)
{
    if (stringValue(definition) == newValue)
        return false;
    writeValue(definition, newValue);
    return true;
}

bool SettingsContainer::setFontValue(const VariableDef& definition, const QFont& newValue)
{
    // Both sides are compared as text, the form that is stored, so fonts with the same description
    // count as equal.
    const QString text = newValue.toString();
    if (fontValue(definition).toString() == text)
        return false;
    writeValue(definition, text);
    return true;
}

// The typed setters end here; called directly, it writes even a value equal to the current one.
void SettingsContainer::writeValue(const VariableDef& definition, const QVariant& newValue)
{
    if (m_store)
        m_store->setVariable(definition, newValue);
}

void SettingsContainer::resetValue(const VariableDef& definition)
{
    if (m_store)
        m_store->removeVariable(definition);
}

} // namespace Orbel::UIUtil

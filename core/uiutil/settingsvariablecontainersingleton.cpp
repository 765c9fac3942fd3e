/*
 * Keeps named settings in a memory cache laid over the user's QSettings, and saves, exports and
 * imports them. A read looks in m_cache, then at the stored type and value, then at the declared
 * default; the non-constant read also caches what it finds. Setting a value changes only the
 * cache, and saveVariables(), called by the timer's sync() or by shutdown(), writes it out later,
 * while removing and clearing delete stored entries at once. m_declarations decides what may be
 * saved, exported or imported, so a setting has to be declared before those steps.
 */
#include "core/uiutil/settingsvariablecontainersingleton.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/settings.h"
#include "core/util/variabledefcatalogue.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFont>
#include <QIODevice>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QTime>
#include <QTimer>

#include <new>
#include <utility>

using Orbel::Util::VariableDef;

namespace Orbel::UIUtil {

namespace {

Orbel::Util::SingletonInstance<SettingsVariableContainerSingleton>
    instance("SettingsVariableContainerSingleton");

constexpr int syncIntervalMs = 2000;

// Written as the type tag both in the user settings and in exported XML, and compared on the way
// back. With another text here, complex values already stored or exported would no longer be
// recognised.
const QString complexVariantType = QStringLiteral("ComplexVariant");

// Settings that belong to this machine or hold a secret: never exported and
// never set from an imported text, whatever their declarations say.
bool isNeverTransferred(const QString& name)
{
    // exportXml() and importXml() both ask here, so a name added to the list is closed in both
    // directions. The import also asks with trailing digits removed, so password1 is refused like
    // password.
    static const QStringList names = {
        QStringLiteral("usedefaultprogramfolders"),
        QStringLiteral("mainprogramfolder"),
        QStringLiteral("shapesfolder"),
        QStringLiteral("dictionariesfolder"),
        QStringLiteral("fontsfolder"),
        QStringLiteral("password"),
    };
    return names.contains(name);
}

QString groupKey(const QString& name)
{
    // For a setting called Grid the three key helpers give Settings/Grid, Settings/Grid/Type and
    // Settings/Grid/Value. QSettings treats the slash as a group separator, which is how
    // clearVariables() can find the names as child groups.
    return QStringLiteral("Settings/") + name;
}

QString typeKey(const QString& name)
{
    return groupKey(name) + QStringLiteral("/Type");
}

QString valueKey(const QString& name)
{
    return groupKey(name) + QStringLiteral("/Value");
}

// The user store, or none when the registry settings are gone. An empty name
// has no key of its own (its group key would be the whole "Settings" group).
QSettings* storeFor(const QString& name)
{
    return name.isEmpty() ? nullptr : Orbel::Util::Settings::userSettings();
}

// The value as text when it has a text form that reads back. A string list
// of other than one entry converts to nothing, so it is not text here.
bool convertsToText(const QVariant& value, QString* text)
{
    if (!value.canConvert<QString>())
        return false;
    // canConvert() looks at the types only, and the conversion can still fail for a particular
    // value. It is therefore tried on a copy, and the caller's text is set only on success.
    QVariant converted = value;
    if (!converted.convert(QMetaType::fromType<QString>()))
        return false;
    *text = converted.toString();
    return true;
}

// Escaped for an attribute value; line breaks and tabs as references so that
// a parser keeps them instead of turning them into blanks.
QString attributeText(const QString& text)
{
    // Must come first: it escapes ampersands, so run after the replacements it would break the
    // character references that they insert.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return escaped;
}

// The value the text holds when it reads cleanly and has the expected type;
// otherwise an invalid value.
QVariant complexValueFromText(const QString& text, QMetaType expected)
{
    if (!expected.isValid())
        return QVariant();
    return stringToVariant(text, expected);
}

// The type a declaration promises for its value.
QMetaType declaredType(const VariableDeclaration& declaration)
{
    switch (declaration.definition.type()) {
    case VariableDef::StringType:
        return QMetaType::fromType<QString>();
    case VariableDef::IntType:
        return QMetaType::fromType<int>();
    case VariableDef::BoolType:
        return QMetaType::fromType<bool>();
    case VariableDef::TimeType:
        return QMetaType::fromType<QTime>();
    case VariableDef::FontType:
        return QMetaType::fromType<QFont>();
    case VariableDef::ColorType:
        return QMetaType::fromType<QColor>();
    case VariableDef::SizeType:
        return QMetaType::fromType<QSize>();
    case VariableDef::RealType:
        return QMetaType::fromType<double>();
    case VariableDef::StringListType:
        return QMetaType::fromType<QStringList>();
    case VariableDef::PointType:
        return QMetaType::fromType<QPoint>();
    case VariableDef::PointFType:
        return QMetaType::fromType<QPointF>();
    default:
        // Types without a case of their own go by the declared default. If that default is
        // invalid, so is the type returned, and complexValueFromText() then refuses the text.
        return declaration.defaultValue.metaType();
    }
}

// Stores a value as two entries, a type name and a text, from which readStoredVariable() rebuilds
// it, so both must agree on names and formats. Conversion to text is tried first: the integer 5 is
// stored as the text 5. A size or point has no such conversion and reaches its own branch.
void writeStoredValue(QSettings* store, const QString& name, const QVariant& value)
{
    QString type;
    QString text;
    if (convertsToText(value, &text)) {
        type = variantTypeName(value);
    } else if (value.typeId() == QMetaType::Bool) {
        type = QStringLiteral("Bool");
        text = intToString(value.toBool() ? 1 : 0);
    } else if (value.typeId() == QMetaType::Int) {
        type = QStringLiteral("Int");
        text = intToString(value.toInt());
    } else if (value.typeId() == QMetaType::QSize) {
        type = QStringLiteral("Size");
        text = sizeToString(value.toSize());
    } else if (value.typeId() == QMetaType::QSizeF) {
        const QSizeF size = value.toSizeF();
        type = QStringLiteral("SizeF");
        // Numbers filled in by arg() use a decimal point whatever the system locale, which leaves
        // the comma free as separator: 2.5 by 4 becomes 2.5,4.
        text = QStringLiteral("%1,%2").arg(size.width()).arg(size.height());
    } else if (value.typeId() == QMetaType::QPoint) {
        const QPoint point = value.toPoint();
        type = QStringLiteral("Point");
        text = QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
    } else if (value.typeId() == QMetaType::QPointF) {
        type = QStringLiteral("PointF");
        text = pointFToString(value.toPointF());
    } else if (value.typeId() == QMetaType::QColor) {
        type = QStringLiteral("Color");
        text = colorToString(value.value<QColor>());
    } else {
        type = complexVariantType;
        text = variantToString(value);
    }
    store->setValue(typeKey(name), type);
    store->setValue(valueKey(name), text);
}

} // namespace

SettingsVariableContainerSingleton::SettingsVariableContainerSingleton()
    : Singleton(instance)
{
    // Owned by the store, so that a store made after an earlier one was
    // destroyed saves on its own timer as well.
    m_syncTimer = new QTimer(this);
    m_syncTimer->setInterval(syncIntervalMs);
    connect(m_syncTimer, &QTimer::timeout, this, &SettingsVariableContainerSingleton::sync);
    // Ticks arrive only while this thread's event loop runs. The timer runs whether or not
    // automatic saving is on; sync() checks that at each tick.
    m_syncTimer->start();
}

SettingsVariableContainerSingleton::~SettingsVariableContainerSingleton() = default;

SettingsVariableContainerSingleton* SettingsVariableContainerSingleton::create()
{
    if (hasInstance())
        return Instance();
    // Made first, the registry settings are destroyed after the store.
    Orbel::Util::Settings::Instance();
    return new SettingsVariableContainerSingleton();
}

SettingsVariableContainerSingleton* SettingsVariableContainerSingleton::Instance()
{
    return instance.get(&create);
}

bool SettingsVariableContainerSingleton::hasInstance()
{
    return instance.exists();
}

QVariant SettingsVariableContainerSingleton::variable(const QString& name) const
{
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.constEnd())
        return cached.value();
    return readStoredVariable(name);
}

QVariant SettingsVariableContainerSingleton::variable(const QString& name)
{
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.constEnd())
        return cached.value();
    const QVariant value = readStoredVariable(name);
    // An invalid value is not cached, so an unknown name is looked up again next time and can be
    // found once it is stored or declared. Declared defaults are cached too, and from then on
    // count as cached values for saving and export.
    if (value.isValid())
        m_cache.insert(name, value);
    return value;
}

bool SettingsVariableContainerSingleton::hasVariable(const QString& name) const
{
    return m_cache.contains(name) || readStoredVariable(name).isValid();
}

bool SettingsVariableContainerSingleton::hasVariable(const QString& name)
{
    // Reading first pulls a stored or default value into the cache, which setVariable() depends
    // on. The second test covers a name that is cached with an invalid value.
    return variable(name).isValid() || m_cache.contains(name);
}

void SettingsVariableContainerSingleton::addVariable(const QString& name, const QString& notifyName,
                                                     const QVariant& value)
{
    // This method and setVariable() call each other without looping: only cached names are handed
    // over, and for those hasVariable() is true, so setVariable() does not come back here.
    if (m_cache.contains(name)) {
        setVariable(name, notifyName, value);
        return;
    }
    m_modified = true;
    m_cache.insert(name, value);
    emit variableAdded(notifyName);
}

void SettingsVariableContainerSingleton::setVariable(const QString& name, const QString& notifyName,
                                                     const QVariant& value)
{
    // Has to run before the comparison below, because it loads the stored or default value into
    // the cache. With 5 stored, setting 5 is then seen as no change and causes neither a signal
    // nor a modified flag.
    if (!hasVariable(name)) {
        addVariable(name, notifyName, value);
        return;
    }
    if (m_cache.value(name) == value)
        return;
    m_cache.insert(name, value);
    m_modified = true;
    emit variableChanged(notifyName);
    const auto declared = m_declarations.constFind(name);
    if (declared != m_declarations.constEnd()) {
        // Copied before emitting, since a slot may add declarations and so invalidate the
        // iterator.
        const int group = declared->definition.group();
        emit variableChanged(group);
        emit variableChanged(group, notifyName);
    }
}

// The declaration stays, so the next read answers the declared default. Stored entries are deleted
// at once, not at the next save, and no signal is emitted.
void SettingsVariableContainerSingleton::removeVariable(const QString& name, const QString& notifyName)
{
    Q_UNUSED(notifyName);
    m_cache.remove(name);
    if (QSettings* store = storeFor(name)) {
        store->remove(typeKey(name));
        store->remove(valueKey(name));
        store->remove(groupKey(name));
    }
    m_modified = true;
}

QStringList SettingsVariableContainerSingleton::variableNames() const
{
    return m_cache.keys();
}

void SettingsVariableContainerSingleton::saveVariables()
{
    const QStringList names = variableNames();
    for (const QString& name : names) {
        const auto declared = m_declarations.constFind(name);
        // An undeclared name stays in memory only: without a declaration there is no scope or
        // transient mark to judge by.
        if (declared == m_declarations.constEnd())
            continue;
        const VariableDef& definition = declared->definition;
        if (definition.isTransient() || definition.scope() == VariableDef::DocumentScope)
            continue;
        const QVariant value = variable(name);
        if (QSettings* store = storeFor(name))
            writeStoredValue(store, name, value);
        m_modified = true;
    }
}

void SettingsVariableContainerSingleton::clearVariables()
{
    if (QSettings* store = Orbel::Util::Settings::userSettings()) {
        // childGroups() lists the groups directly below the current one, so Settings is opened for
        // the listing. It is closed before the removals because the key helpers already start with
        // Settings/ and would otherwise address Settings/Settings/.
        store->beginGroup(QStringLiteral("Settings"));
        const QStringList names = store->childGroups();
        store->endGroup();
        for (const QString& name : names) {
            store->remove(typeKey(name));
            store->remove(valueKey(name));
            store->remove(groupKey(name));
        }
    }
    m_cache.clear();
}

QStringList SettingsVariableContainerSingleton::exportXml() const
{
    // Only cached settings are exported: a stored value or default that no non-constant read has
    // fetched is absent from the text.
    QStringList names;
    for (auto it = m_cache.constBegin(); it != m_cache.constEnd(); ++it) {
        const auto declared = m_declarations.constFind(it.key());
        if (declared != m_declarations.constEnd() && declared->definition.isExported()
            && !isNeverTransferred(it.key()))
            names.append(it.key());
    }
    names.sort(Qt::CaseSensitive);

    // The declaration shares the first entry with the root element, so the
    // lines joined with any separator still form one well-formed document.
    QStringList lines;
    lines.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n"));
    for (const QString& name : std::as_const(names)) {
        const QVariant value = m_cache.value(name);
        QString text;
        // A text XML cannot carry goes in the byte-list form, which keeps it.
        if (convertsToText(value, &text) && isXmlText(text)) {
            // The three texts go into one arg() call, which fills the places in a single pass;
            // chained calls would also replace a %2 that occurs inside a setting's name.
            lines.append(QStringLiteral("<Variable name=\"%1\" type=\"%2\" value=\"%3\" />\n")
                             .arg(attributeText(name), attributeText(variantTypeName(value)), attributeText(text)));
        } else {
            lines.append(QStringLiteral("<Variable name=\"%1\" type=\"%2\"><![CDATA[%3]]></Variable>\n")
                             .arg(attributeText(name), complexVariantType, variantToString(value)));
        }
    }
    lines.append(QStringLiteral("</Settings>\n"));
    return lines;
}

bool SettingsVariableContainerSingleton::importXml(const QDomDocument* document)
{
    // A text that did not parse, or is no settings text, is a failure the
    // caller reports; it never passes for an import that changed nothing.
    if (!document || document->isNull() || document->documentElement().tagName() != QLatin1String("Settings"))
        return false;

    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("Variable"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        const QString name = element.attribute(QStringLiteral("name"));
        const QString type = element.attribute(QStringLiteral("type"));

        // Trailing digits are split off as the member index: Recent12 gives the key Recent and the
        // index text 12, while Recent gives an empty index text.
        qsizetype keyLength = name.size();
        while (keyLength > 0 && name.at(keyLength - 1).isNumber())
            --keyLength;
        const QString key = name.left(keyLength);
        const QString indexText = name.mid(keyLength);

        // Only what this store would export itself may come back in.
        if (isNeverTransferred(key) || isNeverTransferred(name))
            continue;
        const auto declared = m_declarations.constFind(key);
        if (declared == m_declarations.constEnd() || !declared->definition.isExported())
            continue;
        const VariableDef definition = declared->definition;
        // A member index belongs to a numbered family only; a plain setting
        // must not be reached through a name with digits appended.
        const bool isFamily = definition.name().contains(QLatin1String("%1"));
        // Equal sides mean a mismatch: a family without an index, or a plain setting with one.
        // Grid3 is dropped when Grid is plain, and Recent without digits is dropped when its
        // definition is named Recent%1.
        if (isFamily == indexText.isEmpty())
            continue;

        QVariant value;
        if (type == complexVariantType) {
            value = complexValueFromText(element.text(), declaredType(*declared));
        } else {
            const int typeId = metaTypeIdFromName(type);
            if (typeId != 0) {
                value = QVariant(element.attribute(QStringLiteral("value")));
                value.convert(QMetaType(typeId));
            }
        }
        if (!value.isValid())
            continue;

        if (isFamily) {
            bool ok = false;
            // toInt() fails on a number beyond the int range and on characters such as a
            // superscript two, which isNumber() accepts; the element is then skipped.
            const int index = indexText.toInt(&ok, 10);
            if (!ok)
                continue;
            setVariable(definition, index, value);
        } else {
            setVariable(definition, value);
        }
    }
    return true;
}

bool SettingsVariableContainerSingleton::restoreDefaults()
{
    // No default is written back: once the cache and the stored entries are gone, the next read
    // falls through to the declared default.
    clearVariables();
    return true;
}

QVariant SettingsVariableContainerSingleton::readStoredVariable(const QString& name) const
{
    QSettings* store = storeFor(name);
    const QString typeText = store ? store->value(typeKey(name)).toString() : QString();
    // Null stands for a missing store as well as a missing Type entry, so past this block the
    // store is not null.
    if (typeText.isNull()) {
        // Both kinds answer the default unchanged: a text round trip would
        // turn a size or point default into an empty value.
        const auto declared = m_declarations.constFind(name);
        return declared != m_declarations.constEnd() ? declared->defaultValue : QVariant();
    }
    // A stored type without a value does not fall back to the default.
    if (!store->contains(valueKey(name)))
        return QVariant();
    const QString valueText = store->value(valueKey(name)).toString();
    if (typeText == complexVariantType)
        return stringToVariant(valueText);

    const int typeId = metaTypeIdFromName(typeText);
    // The formats must match those of writeStoredValue(), for example 3,4 for a point. An unknown
    // type name gives an invalid value, not the default.
    switch (typeId) {
    case 0:
        return QVariant();
    case QMetaType::Bool:
        return stringToBool(valueText);
    case QMetaType::QSize:
        return stringToSize(valueText);
    case QMetaType::QSizeF:
        return stringToSizeF(valueText);
    case QMetaType::QPoint:
        return stringToPoint(valueText);
    case QMetaType::QPointF:
        return stringToPointF(valueText);
    case QMetaType::QColor:
        return stringToColor(valueText);
    default: {
        QVariant value(valueText);
        value.convert(QMetaType(typeId));
        return value;
    }
    }
}

QVariant SettingsVariableContainerSingleton::readStoredVariable(const QString& name)
{
    // as_const picks the constant overload; a plain call would pick this method again and recurse
    // without end.
    return std::as_const(*this).readStoredVariable(name);
}

QList<VariableDef> SettingsVariableContainerSingleton::declarations() const
{
    QList<VariableDef> result;
    result.reserve(m_declarations.size());
    for (const VariableDeclaration& declaration : m_declarations)
        result.append(declaration.definition);
    return result;
}

VariableDef SettingsVariableContainerSingleton::declaration(const QString& name) const
{
    const auto declared = m_declarations.constFind(name);
    if (declared != m_declarations.constEnd())
        return declared->definition;
    // The catalogue supplies the definition only. A name found just there still counts as
    // undeclared for saving, export and import, which look in m_declarations.
    if (Orbel::Util::VariableDefCatalogue::contains(name))
        return Orbel::Util::VariableDefCatalogue::variableDef(name);
    return VariableDef();
}

VariableDeclarationTable* SettingsVariableContainerSingleton::declarationTable()
{
    return &m_declarations;
}

void SettingsVariableContainerSingleton::declare(const VariableDef& definition, const QVariant& defaultValue)
{
    declare(definition.name(), VariableDeclaration{ definition, defaultValue });
}

// The name may differ from the definition's own: importXml() looks a family up without its digits,
// so Recent is the key for a definition named Recent%1.
void SettingsVariableContainerSingleton::declare(const QString& name, const VariableDeclaration& declaration)
{
    if (!m_declarations.contains(name))
        m_declarations.insert(name, declaration);
}

bool SettingsVariableContainerSingleton::isModified() const
{
    return m_modified;
}

void SettingsVariableContainerSingleton::setModified(bool modified)
{
    m_modified = modified;
}

void SettingsVariableContainerSingleton::setAutoSync(bool on)
{
    // The timer keeps running; sync() and shutdown() read the flag when they are called.
    m_autoSync = on;
}

void SettingsVariableContainerSingleton::startup()
{
    if (!m_syncTimer->isActive())
        m_syncTimer->start();
}

void SettingsVariableContainerSingleton::sync()
{
    if (!m_autoSync || !m_modified)
        return;
    saveVariables();
    Orbel::Util::Settings::Instance()->sync();
}

void SettingsVariableContainerSingleton::shutdown()
{
    // Saves without asking for the modified flag or automatic saving; with the latter off, only
    // the explicit sync call is left out.
    saveVariables();
    if (m_autoSync)
        Orbel::Util::Settings::Instance()->sync();
}

} // namespace Orbel::UIUtil

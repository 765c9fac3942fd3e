/*
 * Guards the reading of stored values. A variable's declaration is first mapped to a Qt type, and
 * text is then accepted only if it yields exactly that type or stands for an absent value.
 */
#include "model/ops/storedvaluetext.h"

#include "core/uiutil/binarytext.h"
#include "core/util/variabledef.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QTime>

#include <utility>

namespace Orbel::Document {

QMetaType declaredValueType(const Util::VariableDef& definition)
{
    if (!definition.hasName())
        return QMetaType();
    switch (definition.type()) {
    case Util::VariableDef::StringType:
        return QMetaType::fromType<QString>();
    case Util::VariableDef::IntType:
        return QMetaType::fromType<int>();
    case Util::VariableDef::BoolType:
        return QMetaType::fromType<bool>();
    case Util::VariableDef::TimeType:
        return QMetaType::fromType<QTime>();
    case Util::VariableDef::FontType:
        return QMetaType::fromType<QFont>();
    case Util::VariableDef::ColorType:
        return QMetaType::fromType<QColor>();
    case Util::VariableDef::SizeType:
        return QMetaType::fromType<QSize>();
    case Util::VariableDef::RealType:
        return QMetaType::fromType<double>();
    case Util::VariableDef::StringListType:
        return QMetaType::fromType<QStringList>();
    case Util::VariableDef::PointType:
        return QMetaType::fromType<QPoint>();
    case Util::VariableDef::PointFType:
        return QMetaType::fromType<QPointF>();
    default:
        return QMetaType();
    }
}

bool storedValueFromText(const QString& text, QMetaType expected, QVariant* value)
{
    // A text of exactly 4194304 UTF-16 units still passes; one more is refused before any parsing.
    if (!value || text.size() > MaxStoredValueTextLength || !expected.isValid())
        return false;
    // Taken from the writer itself, once, so the comparison follows its format.
    static const QString invalidValueText = UIUtil::variantToString(QVariant());
    // This must precede the type check below, which would reject an invalid variant.
    if (text.trimmed() == invalidValueText) {
        *value = QVariant();
        return true;
    }
    QVariant read = UIUtil::stringToVariant(text, expected);
    // Nothing is converted: an int result is refused where a double is expected, and the caller's
    // value stays untouched.
    if (!read.isValid() || read.metaType() != expected)
        return false;
    *value = std::move(read);
    return true;
}

} // namespace Orbel::Document

/*
 * Supplies what DocumentPropertyOp needs for its nine properties: the conversions between a value
 * and its "val" text, and the functions that read and set each property. exchange() in the
 * template reads with current(), then calls store() if the held value differs; both rely on its
 * null check. The conversions come in pairs that must stay inverse, or a stored history would
 * replay other values.
 */
#include "model/ops/documentpropertyop.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "model/document/documentobj.h"
#include "model/ops/opregistry.h"

#include <QMetaType>
#include <QVariant>

namespace Orbel::Document {

QString propertyValueToText(const QString& value)
{
    // The XML writer escapes attribute values too, so an ampersand in a title is escaped twice.
    // The parser undoes one layer and unescapeXmlEntities() the other.
    return value.toHtmlEscaped();
}

QString propertyValueToText(const QStringList& value)
{
    return UIUtil::variantToString(QVariant(value));
}

QString propertyValueToText(int value)
{
    return UIUtil::intToString(value);
}

QString propertyValueToText(bool value)
{
    return UIUtil::intToString(value ? 1 : 0);
}

void propertyValueFromText(const QString& text, QString* value)
{
    *value = UIUtil::unescapeXmlEntities(text);
}

// The target type has to be named, as the text goes through a QVariant; a variant that cannot
// convert to a string list yields an empty one.
void propertyValueFromText(const QString& text, QStringList* value)
{
    *value = UIUtil::stringToVariant(text, QMetaType::fromType<QStringList>()).toStringList();
}

void propertyValueFromText(const QString& text, int* value)
{
    *value = UIUtil::stringToInt(text);
}

void propertyValueFromText(const QString& text, bool* value)
{
    int number = 0;
    // An int pointer selects the int overload; passing value on would call this function again. So
    // "0" reads as false and "1", or another number that is not zero, as true.
    propertyValueFromText(text, &number);
    *value = number != 0;
}

// Each store goes past DocumentObj's override (which would push another
// operation) to DocMetaObject's setter, which stores and announces.

QString DocumentTitleChangeOp::current(const DocumentObj* document)
{
    return document->title();
}

void DocumentTitleChangeOp::store(DocumentObj* document, const QString& value)
{
    document->DocLib::DocMetaObject::setTitle(value);
}

QString DocumentNotesChangeOp::current(const DocumentObj* document)
{
    return document->notes();
}

void DocumentNotesChangeOp::store(DocumentObj* document, const QString& value)
{
    document->DocLib::DocMetaObject::setNotes(value);
}

QStringList DocumentTagsChangeOp::current(const DocumentObj* document)
{
    return document->tags();
}

void DocumentTagsChangeOp::store(DocumentObj* document, const QStringList& value)
{
    document->DocLib::DocMetaObject::setTags(value);
}

QStringList DocumentCategoriesChangeOp::current(const DocumentObj* document)
{
    return document->categories();
}

void DocumentCategoriesChangeOp::store(DocumentObj* document, const QStringList& value)
{
    document->DocLib::DocMetaObject::setCategories(value);
}

int DocumentPriorityChangeOp::current(const DocumentObj* document)
{
    return document->priority();
}

void DocumentPriorityChangeOp::store(DocumentObj* document, const int& value)
{
    document->DocLib::DocMetaObject::setPriority(value);
}

QString DocumentAuthorChangeOp::current(const DocumentObj* document)
{
    return document->author();
}

void DocumentAuthorChangeOp::store(DocumentObj* document, const QString& value)
{
    document->DocLib::DocMetaObject::setAuthor(value);
}

QString DocumentEncodingChangeOp::current(const DocumentObj* document)
{
    return document->encoding();
}

void DocumentEncodingChangeOp::store(DocumentObj* document, const QString& value)
{
    document->DocLib::DocMetaObject::setEncoding(value);
}

QString DocumentLanguageChangeOp::current(const DocumentObj* document)
{
    return document->language();
}

void DocumentLanguageChangeOp::store(DocumentObj* document, const QString& value)
{
    document->DocLib::DocMetaObject::setLanguage(value);
}

bool DocumentAccessibleChangeOp::current(const DocumentObj* document)
{
    return document->isAccessible();
}

void DocumentAccessibleChangeOp::store(DocumentObj* document, const bool& value)
{
    document->DocLib::DocMetaObject::setIsAccessible(value);
}

void registerDocumentPropertyOperations()
{
    // Has to run before a history is read: readRecursive() warns and skips an element it cannot
    // create an operation for. A new property class has to be added to this list as well.
    registerOps<DocumentTitleChangeOp, DocumentNotesChangeOp, DocumentTagsChangeOp, DocumentCategoriesChangeOp,
                DocumentPriorityChangeOp, DocumentAuthorChangeOp, DocumentEncodingChangeOp,
                DocumentLanguageChangeOp, DocumentAccessibleChangeOp>();
}

} // namespace Orbel::Document

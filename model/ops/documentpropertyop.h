/*
 * Implements undoable single-value changes as one class template and a thin class for each
 * property. The template calls the deriving class's static members directly, so a property class
 * needs no virtual functions of its own. Control runs from doRedo() or doUndo() into exchange(),
 * which reads with current(), sets with store() and keeps the old value. Saving and loading go
 * through the overloaded text conversions, picked by the value's type. The one held value is all
 * that tells redo from undo, so the two must strictly alternate.
 */
#pragma once

#include "model/ops/documentop.h"
#include "model/ops/documentopactor.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

namespace Orbel::Document {

// The "val" forms: texts HTML-escaped, lists in the binary text form,
// numbers and flags in decimal ("1" or "0").
QString propertyValueToText(const QString& value);
// The template finds these overloads by the type of its value. For int and bool, which belong to
// no namespace, only overloads declared above the template are found, so a new value type needs
// its pair here.
QString propertyValueToText(const QStringList& value);
QString propertyValueToText(int value);
QString propertyValueToText(bool value);
// The result goes through a pointer because overloads cannot differ by return type alone; the
// pointer's type picks the conversion.
void propertyValueFromText(const QString& text, QString* value);
void propertyValueFromText(const QString& text, QStringList* value);
void propertyValueFromText(const QString& text, int* value);
void propertyValueFromText(const QString& text, bool* value);

// The family of undoable changes of one descriptive property of a document
// (title, notes, tags, ...). The operation holds one value: the new one
// until it is done, then the one it replaced, and so on in turn; done and
// undone alike it swaps its value with the document's. The swap stores
// through DocMetaObject's setter, which announces the change but makes no
// new operation. Each change raises the document version's minor number.
//
// Derived states its identity and its property once:
//   static constexpr int TypeId; ElementName[]; MenuText[]; Handler;
//   static Value current(const DocumentObj*);
//   static void store(DocumentObj*, const Value&);
// The "val" attribute is propertyValueToText of the value.
template <typename Derived, typename Value>
class DocumentPropertyOp : public DocumentOp
{
public:
    // There is no already-applied flag as in the style and print settings changes: the first
    // doRedo() sets the property, so the caller passes the new value and leaves the document
    // unchanged. menuText() is static and can be called before the base is built.
    DocumentPropertyOp(DocumentObj* document, const Value& value)
        : DocumentOp(document, menuText())
        , m_value(value)
    {
    }
    // A blank operation for the registry: no document, an empty value.
    DocumentPropertyOp()
        : m_value()
    {
        setText(menuText());
    }

    // Successive changes stay separate undo steps.
    bool mergeWith(const QUndoCommand*) override { return false; }
    // Both directions are the same swap. Two redos in a row would put the old value back.
    void doRedo(DocumentObj* document) override { exchange(document); }
    void doUndo(DocumentObj* document) override { exchange(document); }
    int typeId() const override { return Derived::TypeId; }
    QString elementName() const override { return QString::fromLatin1(Derived::ElementName); }
    QString defaultText() const override { return menuText(); }
    int kindFlags() const override { return MinorChange; }

    void accept(DocumentOpActor* actor) override
    {
        // Handler is a pointer to a member function of the actor, so a title change ends in
        // handleDocumentTitleChangeOp(). The cast holds as long as Derived names itself as the
        // template's first argument.
        if (actor)
            (actor->*Derived::Handler)(static_cast<Derived*>(this));
    }

    bool readDom(const QDomNode& node) override
    {
        if (!DocumentOp::readDom(node))
            return false;
        const QDomElement element = node.toElement();
        // A missing "val" is no failure: the value stays as it was, which for a blank operation is
        // an empty text or list, 0 or false.
        if (!element.isNull() && element.hasAttribute(QStringLiteral("val")))
            propertyValueFromText(element.attribute(QStringLiteral("val")), &m_value);
        return true;
    }

    void writeAttributes(QXmlStreamWriter* writer) const override
    {
        DocumentOp::writeAttributes(writer);
        // Writes whichever value is held now. After a done change of priority from 3 to 5 that is
        // 3; once undone it is 5.
        writer->writeAttribute(QStringLiteral("val"), propertyValueToText(m_value));
    }
    void writeContent(QXmlStreamWriter*) const override {}

    Value value() const { return m_value; }

    static QString menuText()
    {
        // The context must equal the one in each QT_TRANSLATE_NOOP below, or the translation is
        // not found and the English source text is shown.
        return QCoreApplication::translate("Orbel::Document::NodeOperations", Derived::MenuText);
    }

private:
    void exchange(DocumentObj* document)
    {
        if (!document)
            return;
        // A copy, taken before store() replaces the property; otherwise the value for the next
        // swap would be lost.
        const Value current = Derived::current(document);
        // Skips the setter, and with it the announcement, when nothing would change. With 3 in the
        // document and 5 held, 5 is stored and 3 held; with 5 in both, neither changes.
        if (!(current == m_value))
            Derived::store(document, m_value);
        m_value = current;
    }

    // Value-initialised by the blank constructor, so int and bool start at 0 and false instead of
    // undetermined.
    Value m_value;
};

// One class per property; the identity is that of the stored histories.
class DocumentTitleChangeOp : public DocumentPropertyOp<DocumentTitleChangeOp, QString>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 512;
    static constexpr char ElementName[] = "DocumentTitleChangeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document title");
    // Taking this address needs the full DocumentOpActor, which is why its header is included
    // above.
    static constexpr auto Handler = &DocumentOpActor::handleDocumentTitleChangeOp;
    static QString current(const DocumentObj* document);
    static void store(DocumentObj* document, const QString& value);
};

// Null and empty QStrings compare equal, so going from one to the other does not reach the setter.
class DocumentNotesChangeOp : public DocumentPropertyOp<DocumentNotesChangeOp, QString>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 513;
    static constexpr char ElementName[] = "DocumentNotesChangeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document notes");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentNotesChangeOp;
    static QString current(const DocumentObj* document);
    static void store(DocumentObj* document, const QString& value);
};

// List comparison heeds order: the same tags in another order count as a change and are stored.
class DocumentTagsChangeOp : public DocumentPropertyOp<DocumentTagsChangeOp, QStringList>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 514;
    static constexpr char ElementName[] = "DocumentTagsChangeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document tags");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentTagsChangeOp;
    static QStringList current(const DocumentObj* document);
    static void store(DocumentObj* document, const QStringList& value);
};

class DocumentCategoriesChangeOp : public DocumentPropertyOp<DocumentCategoriesChangeOp, QStringList>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 515;
    static constexpr char ElementName[] = "DocumentCategoriesChangeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document categories");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentCategoriesChangeOp;
    static QStringList current(const DocumentObj* document);
    static void store(DocumentObj* document, const QStringList& value);
};

// No range is checked here; the number goes to the setter as given.
class DocumentPriorityChangeOp : public DocumentPropertyOp<DocumentPriorityChangeOp, int>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 516;
    static constexpr char ElementName[] = "DocumentPriorityChangeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document priority");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentPriorityChangeOp;
    static int current(const DocumentObj* document);
    static void store(DocumentObj* document, const int& value);
};

class DocumentAuthorChangeOp : public DocumentPropertyOp<DocumentAuthorChangeOp, QString>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 517;
    static constexpr char ElementName[] = "DocumentAuthorChangeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document author");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentAuthorChangeOp;
    static QString current(const DocumentObj* document);
    static void store(DocumentObj* document, const QString& value);
};

class DocumentEncodingChangeOp : public DocumentPropertyOp<DocumentEncodingChangeOp, QString>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 518;
    static constexpr char ElementName[] = "DocumentEncodingChangeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document encoding");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentEncodingChangeOp;
    static QString current(const DocumentObj* document);
    static void store(DocumentObj* document, const QString& value);
};

class DocumentLanguageChangeOp : public DocumentPropertyOp<DocumentLanguageChangeOp, QString>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 519;
    static constexpr char ElementName[] = "DocumentLanguageChangeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document language");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentLanguageChangeOp;
    static QString current(const DocumentObj* document);
    static void store(DocumentObj* document, const QString& value);
};

// With false in the document and true held, a redo stores true and holds false, which is then
// written as "0".
class DocumentAccessibleChangeOp : public DocumentPropertyOp<DocumentAccessibleChangeOp, bool>
{
public:
    using DocumentPropertyOp::DocumentPropertyOp;
    static constexpr int TypeId = 520;
    static constexpr char ElementName[] = "DocumentAccessibleChangeOp";
    static constexpr char MenuText[] =
        QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change document accessible");
    static constexpr auto Handler = &DocumentOpActor::handleDocumentAccessibleChangeOp;
    static bool current(const DocumentObj* document);
    static void store(DocumentObj* document, const bool& value);
};

// Registers the nine classes with the operation registry.
void registerDocumentPropertyOperations();

} // namespace Orbel::Document

// Ideas of a test document called by name: each added with its own title,
// as a central idea or linked below a named parent, and bibliographic
// records to give them.
#pragma once

#include "model/bibref/bibrefstruct.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {
class IdeaNode;
class LayeredNode;
} // namespace Orbel::Document

namespace Orbel::Test {

class NamedIdeas
{
public:
    void reset(Orbel::Document::LayeredNode* layers);

    // A new idea of the kind with a separate title, a tree of its own or the
    // last child of the named parent on layer 0.
    Orbel::Document::IdeaNode* add(const QString& name, const QString& title, int kind,
                                   const QString& parent = QString());
    Orbel::Document::IdeaNode* operator[](const QString& name) const { return m_ideas.value(name); }

    // Forgets the name (the idea itself stays).
    void remove(const QString& name) { m_ideas.remove(name); }

    // "?" for an id that names none of the ideas, empty for the null id.
    QString nameOf(const QUuid& id) const;
    QStringList names(const QList<QUuid>& ids) const;
    // Every "{name}" replaced by that idea's id in braces form.
    QString withIds(QString text) const;
    // Every id in braces form replaced by "{NAME}".
    QString withNames(QString text) const;
    // <a href="#{id}">words</a> to the named idea.
    QString link(const QString& name, const QString& words) const;

private:
    Orbel::Document::LayeredNode* m_layers = nullptr;
    QMap<QString, Orbel::Document::IdeaNode*> m_ideas;
};

// An article by the author with the title and year, and the journal when one
// is given.
Orbel::BibRefLib::BibRefStruct articleRecord(const QString& author, const QString& title, const QVariant& year,
                                              const QString& journal = QString());

} // namespace Orbel::Test

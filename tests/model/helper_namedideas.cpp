/*
 * Lets tests speak of ideas by short names while the document knows them by id. reset() comes
 * first, since add() creates and links its ideas on the layers stored there, and the lookups and
 * text conversions then work from the map that add() fills. The map holds plain pointers and
 * deletes nothing, so it has to be reset whenever the document behind it is replaced.
 */
#include "tests/model/helper_namedideas.h"

#include "model/bibref/bibutils.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"

namespace Orbel::Test {

void NamedIdeas::reset(Orbel::Document::LayeredNode* layers)
{
    m_layers = layers;
    m_ideas.clear();
}

Orbel::Document::IdeaNode* NamedIdeas::add(const QString& name, const QString& title, int kind,
                                           const QString& parent)
{
    Orbel::Document::IdeaNode* made = addTreeIdea(m_layers, kind);
    made->setHasSeparateTitle_p(true);
    made->setTitle_p(title);
    // The parent must have been added before its child: an unknown name gives a null pointer here.
    if (!parent.isEmpty())
        addTreeLink(m_layers, m_ideas.value(parent), made);
    // Adding a name twice replaces the entry, and the earlier idea can then no longer be found by
    // name.
    m_ideas.insert(name, made);
    return made;
}

QString NamedIdeas::nameOf(const QUuid& id) const
{
    for (auto it = m_ideas.cbegin(); it != m_ideas.cend(); ++it) {
        if (it.value()->id() == id)
            return it.key();
    }
    return id.isNull() ? QString() : QStringLiteral("?");
}

QStringList NamedIdeas::names(const QList<QUuid>& ids) const
{
    QStringList result;
    for (const QUuid& id : ids)
        result << nameOf(id);
    return result;
}

QString NamedIdeas::withIds(QString text) const
{
    for (auto it = m_ideas.cbegin(); it != m_ideas.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value()->id().toString(QUuid::WithBraces));
    return text;
}

QString NamedIdeas::withNames(QString text) const
{
    // Upper case shows that an id was really translated: "{a}" sent through withIds() and back
    // reads "{A}".
    for (auto it = m_ideas.cbegin(); it != m_ideas.cend(); ++it)
        text.replace(it.value()->id().toString(QUuid::WithBraces),
                     QLatin1Char('{') + it.key().toUpper() + QLatin1Char('}'));
    return text;
}

QString NamedIdeas::link(const QString& name, const QString& words) const
{
    // Both arguments go into one arg() call, so a "%1" inside the words stays as it is.
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(m_ideas.value(name)->id().toString(QUuid::WithBraces), words);
}

Orbel::BibRefLib::BibRefStruct articleRecord(const QString& author, const QString& title, const QVariant& year,
                                              const QString& journal)
{
    namespace BibUtils = Orbel::BibRefLib::BibUtils;
    Orbel::BibRefLib::BibRefStruct record;
    record.setRefType(BibUtils::RefArticle);
    record.setFieldValue(BibUtils::FieldAuthor, author, true);
    if (!title.isEmpty())
        record.setFieldValue(BibUtils::FieldTitle, title, true);
    record.setFieldValue(BibUtils::FieldYear, year, true);
    if (!journal.isEmpty())
        record.setFieldValue(BibUtils::FieldJournal, journal, true);
    return record;
}

} // namespace Orbel::Test

// The rows of a list-of-tables idea's view: the table ideas its table lists
// on one layer, with their table number and title.
#pragma once

#include "model/idea/citationentry.h"
#include "model/models/idealoimodel.h"

#include <QString>
#include <QUuid>

namespace Orbel::Document {

class IdeaNode;

// The list-of-images model over table ideas. Its cells give no tooltip.
class IdeaLOTModel : public IdeaLOIModel
{
    Q_OBJECT

public:
    IdeaLOTModel(IdeaNode* listIdea, int layer, QObject* parent = nullptr);
    ~IdeaLOTModel() override;

public slots:
    void onIdeaNodeTableNoChanged(const QUuid& id, int layer, int number);
    void onIdeaNodeTableSetChanged(const QUuid& id, int set);

protected:
    int listedKind() const override;
    CitationTable listTable() const override;
    int numberOf(const IdeaNode* idea) const override;
    void followIdea(IdeaNode* idea) override;
    bool showsTooltips() const override { return false; }
    QString indexTooltip() const override;
    QString titleHeader() const override;
    QString titleTooltip() const override;
};

} // namespace Orbel::Document

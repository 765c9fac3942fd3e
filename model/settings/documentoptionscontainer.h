#pragma once

#include "core/uiutil/settingscontainer.h"
#include "core/util/variabledef.h"

#include <QSize>

namespace Orbel::Document {

// The program-wide options for new documents: the initial canvas size and
// the default idea size.
class DocumentOptionsContainer : public UIUtil::SettingsContainer
{
public:
    // Declared once for the whole program; none goes into exported settings.
    static const Util::VariableDef initialCanvasWidthVariable;
    static const Util::VariableDef initialCanvasHeightVariable;
    static const Util::VariableDef defaultIdeaSizeVariable;

    // Registers the three options; one already declared keeps its default.
    DocumentOptionsContainer(Util::VariableContainer* store, UIUtil::VariableDeclarationTable* declarations);
    ~DocumentOptionsContainer() override;

    // Each 0 without a store.
    int initialCanvasWidth() const;
    int initialCanvasHeight() const;
    QSize initialCanvasSize() const;
    int defaultIdeaSize() const;
};

} // namespace Orbel::Document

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

    using UIUtil::SettingsContainer::addVariables;
    // Adds the three options with their defaults unless they are added
    // already (the constructor adds them).
    void addVariables(bool alreadyAdded);

    // Each 0 without a store.
    int initialCanvasWidth() const;
    int initialCanvasHeight() const;
    QSize initialCanvasSize() const;
    int defaultIdeaSize() const;

    // Each writes only a value that differs from the stored one; nothing
    // without a store.
    void setInitialCanvasWidth(int width);
    void setInitialCanvasHeight(int height);
    void setDefaultIdeaSize(int size);
};

} // namespace Orbel::Document

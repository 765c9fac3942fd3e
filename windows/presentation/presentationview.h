#pragma once

namespace Orbel::Document {
class PresentationStyle;
}

namespace Orbel::PresentationMan {

// What the presentation control asks of whatever it presents: the document
// window, which passes it on to its map view and then its text view.
class PresentationView
{
public:
    virtual ~PresentationView();

    virtual bool canPresent() const = 0;
    // Whether there is anything to present.
    virtual bool isReadyToPresent() const = 0;
    // Takes the style's presentation settings; false for none.
    virtual bool preparePresentation(Document::PresentationStyle* style) = 0;
    // Beginning or ending twice in a row does nothing and answers true.
    virtual bool beginPresentation() = 0;
    virtual bool endPresentation() = 0;
    virtual bool rewindPresentation() = 0;
    // False at the end of the walk.
    virtual bool nextStep() = 0;
    // False when there is no previous step.
    virtual bool previousStep() = 0;
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
};

} // namespace Orbel::PresentationMan

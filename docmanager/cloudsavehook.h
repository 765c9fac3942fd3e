// How the cloud store takes part in saving. The cloud library sits above
// this one: it registers one hook with the document manager singleton, and
// with none registered every cloud branch of saving is skipped.
#pragma once

class QWidget;

namespace Orbel::Document {
class DocumentObj;
}

namespace Orbel::DocMan {

class CloudSaveHook
{
public:
    virtual ~CloudSaveHook();

    // The store is usable and holds a file for the document.
    virtual bool isCloudFile(Document::DocumentObj* doc) const = 0;
    // Writes the document into its cloud file; true when written (or the
    // upload started).
    virtual bool updateCloudFile(QWidget* parent, Document::DocumentObj* doc) = 0;
    // The autosave of a cloud document; true when the upload started.
    virtual bool autoSaveCloudFile(Document::DocumentObj* doc) = 0;
};

} // namespace Orbel::DocMan

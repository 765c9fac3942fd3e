// Snapshots, document properties and the converter of a window.
#include "app/appenv.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/exception.h"
#include "app/base/container.h"
#include "docmanager/batchconvertdialog.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/properties/documentpropertiesdialog.h"
#include "model/document/documentobj.h"
#include "widgets/dialogs/messagebox.h"
#include "widgets/dialogs/passworddialog.h"
#include "windows/docwindow.h"

#include <QPointer>

namespace Orbel::DocMan {

using Document::DocumentObj;

void DocumentManager::saveSnapshot()
{
    DocWindowMan::DocWindow* own = window();
    if (!own || !FeatureMan::FeatureManager::hasInstance()
        || !FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::Snapshots))
        return;
    DocLib::Doc* doc = own->doc();
    DocumentManagerSingleton* manager = singleton();
    if (!doc || !manager)
        return;
    if (doc->version() == doc->snapshotVersion()) {
        emit logMessage(DocumentManagerSingleton::LogStatus, tr("Document has not changed, snapshot not created."));
        return;
    }
    // The cloud store's own snapshot comes with the store; every document
    // takes the local path here. No exception leaves a slot: the unnamed
    // document's is shown as the application shows any other.
    try {
        manager->takeSnapshot(doc);
    } catch (const Util::Exception& e) {
        UIUtil::MessageBox::critical(mainWidget(), tr("Error"), e.message().toHtmlEscaped());
    }
}

void DocumentManager::editDocumentProperties()
{
    DocWindowMan::DocWindow* own = window();
    auto* doc = own ? qobject_cast<DocumentObj*>(own->doc()) : nullptr;
    if (!doc)
        return;
    // The views hand over what is being typed, so the dialog shows it.
    doc->setSafe();
    showDocumentProperties(doc);
}

void DocumentManager::showDocumentProperties(DocLib::Doc* document)
{
    auto* doc = qobject_cast<DocumentObj*>(document);
    if (!doc)
        return;
    OrbelBase::AppEnv* env = OrbelBase::AppEnv::hasInstance() ? OrbelBase::AppEnv::Instance() : nullptr;
    if (env && env->protectFileProperties()) {
        const QPointer<DocumentObj> guard(doc);
        if (!UIUtil::PasswordDialog::checkPassword(*env, 3, mainWidget()) || !guard)
            return;
    }
    auto* dialog = new DocumentPropertiesDialog(doc, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void DocumentManager::batchConvert()
{
    auto* dialog = new BatchConvertDialog(mainWidget(), QStringLiteral("batchconvertdialog"), false, Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The help manager comes from its own library: found by its slot.
    constexpr int helpManagerSlot = 13;
    QObject* help = container() ? container()->manager(helpManagerSlot) : nullptr;
    if (help && help->metaObject()->indexOfSlot("showPage(QString)") >= 0)
        connect(dialog, SIGNAL(showHelpPage(QString)), help, SLOT(showPage(QString)));
    dialog->open();
}

} // namespace Orbel::DocMan

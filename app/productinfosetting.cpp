/*
 * Keeps the number of the running product and the support texts derived from it. A change of
 * product runs fill(), which takes the publisher's entry from the product data and rebuilds the
 * stored texts, so their getters only return copies. The family name and the download address are
 * looked up on each call instead. Access goes through one shared instance object, which is given
 * create() as its factory.
 */
#include "app/productinfosetting.h"

#include "app/productdata.h"

#include <QCoreApplication>

namespace Orbel::ProductInfo {

namespace {

Orbel::Util::SingletonInstance<ProductInfoSetting> productInfoSettingInstance("ProductInfoSetting");

// The class declares no Q_OBJECT and so has no tr() context of its own; translations are found
// under exactly this name.
const char* const context = "Orbel::ProductInfo::ProductInfoSetting";

} // namespace

ProductInfoSetting::ProductInfoSetting()
    : Singleton(productInfoSettingInstance)
    , m_product(NoProduct)
{
    fill();
}

ProductInfoSetting::~ProductInfoSetting() = default;

ProductInfoSetting* ProductInfoSetting::create()
{
    // Checks for an existing object first, because Instance() itself passes this function on as
    // the factory.
    return hasInstance() ? Instance() : new ProductInfoSetting();
}

ProductInfoSetting* ProductInfoSetting::Instance()
{
    return productInfoSettingInstance.get(&create);
}

bool ProductInfoSetting::hasInstance()
{
    return productInfoSettingInstance.exists();
}

void ProductInfoSetting::setProduct(int product)
{
    m_product = product;
    fill();
}

void ProductInfoSetting::fill()
{
    // An unknown product gives -1 here, which publisherField() answers with an empty string, so no
    // separate case is needed.
    const int publisher = publisherIndex();
    m_supportEmailAddress = publisherField(publisher, SupportEmailField);
    m_supportTelephoneNumber = publisherField(publisher, TelephoneField);
    m_supportWebAddress = publisherField(publisher, SupportWebField);
    m_supportOpeningHours = publisherField(publisher, OpeningHoursField);
    m_purchaseAddress = publisherField(publisher, PurchaseField);
    // Reads the members set above, so it has to come last. One arg() call fills all markers in a
    // single pass, so a percent sequence inside an address is not replaced again.
    m_supportInformation =
        QCoreApplication::translate(context,
                                    "<html><body><b>Support Information:</b><br>support website: <a "
                                    "href=\"%1\">%1</a><br>support email: %2<br>support phone: %3<br>support "
                                    "opening hours: %4<br><br>Please have the information displayed in "
                                    "<b>%5->About %6...</b> to hand when contacting our support team.</body></html>")
            .arg(m_supportWebAddress, m_supportEmailAddress, m_supportTelephoneNumber, m_supportOpeningHours,
                 QCoreApplication::translate(context, "Help"), productFamilyName());
}

QString ProductInfoSetting::productTitle() const
{
    return productFamilyName();
}

QString ProductInfoSetting::productFamilyName() const
{
    // The qualified name is needed: inside the class the plain name finds this member, which takes
    // no argument.
    return Orbel::ProductInfo::productFamilyName(m_product);
}

QString ProductInfoSetting::downloadBaseUrl() const
{
    return publisherField(publisherIndex(), DownloadServerField);
}

int ProductInfoSetting::publisherIndex() const
{
    return Orbel::ProductInfo::publisherIndex(m_product);
}

} // namespace Orbel::ProductInfo

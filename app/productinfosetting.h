#pragma once

#include "core/util/singleton.h"

#include <QString>

namespace Orbel::ProductInfo {

// Which product runs and how its users reach support: the family name for
// window titles, the publisher's support and purchase addresses and the
// support text of the support and About windows, from the product data.
class ProductInfoSetting : public Orbel::Util::Singleton
{
public:
    ~ProductInfoSetting() override;

    // Made without a product: the contact texts stay empty.
    static ProductInfoSetting* create();
    static ProductInfoSetting* Instance();
    static bool hasInstance();

    int product() const { return m_product; }
    // Stores the product and fills every text again.
    void setProduct(int product);

    // The product family name, for window titles and the home page.
    QString productTitle() const;
    QString productFamilyName() const;
    // The download server's base address; empty when downloads are
    // unavailable.
    QString downloadBaseUrl() const;
    int publisherIndex() const;

    QString supportInformation() const { return m_supportInformation; }
    QString supportWebAddress() const { return m_supportWebAddress; }
    QString supportEmailAddress() const { return m_supportEmailAddress; }
    QString supportTelephoneNumber() const { return m_supportTelephoneNumber; }
    QString supportOpeningHours() const { return m_supportOpeningHours; }
    QString purchaseAddress() const { return m_purchaseAddress; }

private:
    ProductInfoSetting();

    void fill();

    int m_product;
    QString m_supportInformation;
    QString m_supportWebAddress;
    QString m_supportEmailAddress;
    QString m_supportTelephoneNumber;
    QString m_supportOpeningHours;
    QString m_purchaseAddress;
};

} // namespace Orbel::ProductInfo

// The program's product data: for each product the program can run as, its
// names, its publisher's numbered contact fields and its application
// strings. The program runs as one product, Orbel.
#pragma once

#include <QString>

namespace Orbel::ProductInfo {

// Product numbers.
enum Product : int {
    NoProduct = -1,
    OrbelProduct = 0,
};

// Publisher field numbers the program reads.
enum PublisherField : int {
    TelephoneField = 6,
    OpeningHoursField = 7,
    SupportEmailField = 8,
    SupportWebField = 9,
    PurchaseField = 10,
    WebSiteField = 15,
    DownloadServerField = 16,
    KnowledgeBaseField = 17,
    BetaInformationField = 18,
};

// Whether the product is in the data.
bool isKnownProduct(int product);
// Empty for an unknown product.
QString productFamilyName(int product);
QString productName(int product);
QString productCopyright(int product);
// The product's publisher entry; -1 for an unknown product.
int publisherIndex(int product);
// A field of a publisher entry; empty when the data does not have it.
QString publisherField(int publisher, int field);
// The product's application string 0 to 28, or null when it has none.
const char* productApplicationString(int product, int index);

} // namespace Orbel::ProductInfo

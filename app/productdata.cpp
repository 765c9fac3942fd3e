#include "app/productdata.h"

#include "core/util/applicationstrings.h"

namespace Orbel::ProductInfo {

namespace {

struct ProductRecord
{
    int product;
    int publisher;
    const char* familyName;
    const char* productName;
    const char* copyright;
};

const ProductRecord products[] = {
    { OrbelProduct, 0, "Orbel", "Orbel", "Copyright (c) the Orbel developers" },
};

// Contact and server fields of each publisher. Orbel publishes no support
// addresses and runs no download server, so its fields are all empty (an
// empty download server means downloads are unavailable).
constexpr int fieldCount = 19;
const char* const publisherFields[][fieldCount] = {
    { nullptr },
};
constexpr int publisherCount = int(sizeof publisherFields / sizeof publisherFields[0]);

const ProductRecord* findProduct(int product)
{
    for (const ProductRecord& record : products) {
        if (record.product == product)
            return &record;
    }
    return nullptr;
}

} // namespace

bool isKnownProduct(int product)
{
    return findProduct(product) != nullptr;
}

QString productFamilyName(int product)
{
    const ProductRecord* record = findProduct(product);
    return record ? QString::fromUtf8(record->familyName) : QString();
}

QString productName(int product)
{
    const ProductRecord* record = findProduct(product);
    return record ? QString::fromUtf8(record->productName) : QString();
}

QString productCopyright(int product)
{
    const ProductRecord* record = findProduct(product);
    return record ? QString::fromUtf8(record->copyright) : QString();
}

int publisherIndex(int product)
{
    const ProductRecord* record = findProduct(product);
    return record ? record->publisher : -1;
}

QString publisherField(int publisher, int field)
{
    if (publisher < 0 || publisher >= publisherCount || field < 0 || field >= fieldCount)
        return QString();
    const char* text = publisherFields[publisher][field];
    return text ? QString::fromUtf8(text) : QString();
}

const char* productApplicationString(int product, int index)
{
    // Orbel has none of the product texts the strings hold (the update
    // server's host among them): every slot stays empty.
    if (!findProduct(product) || index < 0 || index >= Orbel::Util::ApplicationStrings::Count)
        return nullptr;
    return "";
}

} // namespace Orbel::ProductInfo

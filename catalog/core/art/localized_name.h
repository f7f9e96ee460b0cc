#pragma once

#include <QString>

// The catalogue speaks English at the common base address and Vietnamese at "/vi/".
enum class CatalogLanguage { English, Vietnamese };

struct LocalizedName
{
    QString english;
    QString vietnamese;

    QString in(CatalogLanguage language) const
    {
        return language == CatalogLanguage::Vietnamese ? vietnamese : english;
    }
};

#pragma once

#include "catalog_store.h"
#include "model/catalog.h"

#include <optional>

// The catalogue a store holds, as the server answers from it: books in the order of their
// folders, each with its sub-books or its pictures in the order of their files.
namespace StoredCatalog {

// readAt: when the store was read, which dates every answer made from it.
Catalog build(const QList<StoredBook> &books, const QList<StoredPicture> &pictures, const QDateTime &readAt);
// Nothing, with the reason in the store's lastError(), when the store cannot be read.
std::optional<Catalog> read(CatalogStore &store, const QDateTime &readAt);

} // namespace StoredCatalog

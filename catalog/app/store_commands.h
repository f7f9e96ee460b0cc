#pragma once

#include "catalog_options.h"

#include <QTextStream>

// The commands that manage a stored catalogue: import, list and remove. Each returns the
// program's exit status: 0 done, 1 done in part or not at all (what went wrong is written to
// err).
namespace StoreCommands {

int run(const CatalogOptions &options, QTextStream &out, QTextStream &err);

} // namespace StoreCommands

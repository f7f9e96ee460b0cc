/*
 * Defines the document code's exception, which hands its reason to std::runtime_error.
 */
#include "document_error.h"

namespace scribbo {

DocumentError::DocumentError(const std::string &reason) : std::runtime_error(reason) { }

DocumentError::~DocumentError() = default;

} // namespace scribbo

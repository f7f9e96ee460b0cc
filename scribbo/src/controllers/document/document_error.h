#pragma once

#include <stdexcept>
#include <string>

namespace scribbo {

// A stored painting or journal entry that cannot be read or a painting that cannot be stored.
// what() is a one-line English reason, such as "truncated" or "checksum mismatch".
class DocumentError : public std::runtime_error
{
public:
    explicit DocumentError(const std::string &reason);
    ~DocumentError() override;
};

} // namespace scribbo

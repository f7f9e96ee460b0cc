#pragma once

#include <stdexcept>

namespace scribbo {

// An operation that the receiving object deliberately does not implement.
class UnimplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

} // namespace scribbo

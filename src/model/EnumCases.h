#pragma once

#include "base/JsonCoding.h"

#include <array>

namespace kx {

// All cases of a coded enumeration in declaration order, taken from its
// coding table so that the list of cases exists only once.
template<CodedEnum E> constexpr auto allCases()
{
    constexpr auto& values = EnumCoding<E>::values;
    std::array<E, values.size()> cases{};
    for (std::size_t i = 0; i < values.size(); ++i)
        cases[i] = values[i].first;
    return cases;
}

} // namespace kx

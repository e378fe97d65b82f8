#pragma once

#include <QSet>

#include <ranges>
#include <vector>

namespace kx {

// Each distinct value once, at the place of its first occurrence.
template<std::ranges::input_range Range> auto eindeutigStabil(const Range& values)
{
    using Value = std::ranges::range_value_t<Range>;
    std::vector<Value> result;
    QSet<Value> seen;
    for (const Value& value : values) {
        if (seen.contains(value))
            continue;
        seen.insert(value);
        result.push_back(value);
    }
    return result;
}

} // namespace kx

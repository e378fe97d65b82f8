#pragma once

#include "model/AufgabenKontext.h"

#include <QHashFunctions>

namespace kx {

// What the daily list shows. Only the context case carries a value, so a
// filter is built through its factories and compares by case and context.
class TodoFilter {
public:
    enum class Fall { heute, woche, offen, erledigt, kontext };

    static constexpr TodoFilter heute() { return TodoFilter(Fall::heute); }
    static constexpr TodoFilter woche() { return TodoFilter(Fall::woche); }
    static constexpr TodoFilter offen() { return TodoFilter(Fall::offen); }
    static constexpr TodoFilter erledigt() { return TodoFilter(Fall::erledigt); }
    static constexpr TodoFilter kontext(AufgabenKontext k) { return TodoFilter(Fall::kontext, k); }

    constexpr Fall fall() const { return m_fall; }
    // The context of a context filter; absent for every other case.
    constexpr std::optional<AufgabenKontext> gewaehlterKontext() const { return m_kontext; }

    bool operator==(const TodoFilter&) const = default;

private:
    constexpr explicit TodoFilter(Fall fall, std::optional<AufgabenKontext> k = std::nullopt)
        : m_fall(fall), m_kontext(k)
    {
    }

    Fall m_fall;
    std::optional<AufgabenKontext> m_kontext;
};

inline size_t qHash(const TodoFilter& f, size_t seed = 0)
{
    const auto k = f.gewaehlterKontext();
    return qHashMulti(seed, int(f.fall()), k ? int(*k) + 1 : 0);
}

} // namespace kx

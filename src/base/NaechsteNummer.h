#pragma once

#include <QtGlobal>

#include <limits>

namespace kx {

// The number after n. Numbers come from files and peers, so n may be the
// largest whole number; that one has no successor and is given again
// rather than wrapping to a negative number.
inline qint64 naechsteNummer(qint64 n)
{
    return n < std::numeric_limits<qint64>::max() ? n + 1 : n;
}

} // namespace kx

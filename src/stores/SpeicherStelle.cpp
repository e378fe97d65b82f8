#include "stores/SpeicherStelle.h"

namespace kx {

const std::optional<QString>& SpeicherStelle::ladeFehler() const
{
    static const std::optional<QString> keiner;
    return keiner;
}

} // namespace kx

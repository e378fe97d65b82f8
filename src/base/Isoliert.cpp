#include "base/Isoliert.h"

namespace kx {

QString isoliert(const QString& name)
{
    return QChar(0x2068) + name + QChar(0x2069);
}

} // namespace kx

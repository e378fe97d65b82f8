/*
 * Builds one key for two ids, sorted first, so both argument orders give the same key.
 */
#include "model/Project.h"

namespace kx {

QString Project::duplikatPaarKey(const QUuid& x, const QUuid& y)
{
    QString first = x.toString(QUuid::WithoutBraces).toUpper();
    QString second = y.toString(QUuid::WithoutBraces).toUpper();
    if (second < first)
        std::swap(first, second);
    return first + u'|' + second;
}

} // namespace kx

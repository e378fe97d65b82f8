#pragma once

#include <QByteArrayView>
#include <QString>

namespace kx {

// Standard Base64 (with padding) written straight into a QString: the same
// text as QString::fromLatin1(bytes.toBase64()), without the Latin-1 copy
// in between, which for an embedded file of 10 MiB is 14 MB of memory more.
class Base64Text {
public:
    static QString aus(QByteArrayView bytes);
};

} // namespace kx

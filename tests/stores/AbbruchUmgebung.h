#pragma once

#include "TestOrte.h"

#include <QProcessEnvironment>
#include <QString>

namespace kx::test {

// The environment of a helper that the preloaded abbruch_beim_umbenennen
// kills before its `schritt`th step that puts a name in place in `ordner`
// (see helper/AbbruchBeimUmbenennen.cpp).
inline QProcessEnvironment abbruchUmgebung(const QString& ordner, int schritt)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KX_ABBRUCH_BEIM_UMBENENNEN));
    umgebung.insert(QStringLiteral("KX_ABBRUCH_ORDNER"), ordner + QLatin1Char('/'));
    umgebung.insert(QStringLiteral("KX_ABBRUCH_NACH"), QString::number(schritt));
    return umgebung;
}

} // namespace kx::test

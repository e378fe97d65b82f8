/*
 * Opens a ZIP archive through a function looked up by name in the zip module; both factories share
 * one helper and pass either a path or bytes, the other being null.
 */
#include "base/ZipArchiv.h"

#include "base/Zusatzmodul.h"

namespace kx {

namespace {

std::unique_ptr<ZipArchiv> oeffnen(const QString* pfad, const QByteArray* daten, QString* fehler)
{
    const auto eintrag = reinterpret_cast<ZipArchiv::Oeffnen>(
        Zusatzmodul::funktion(QLatin1String(ZipArchiv::modulDatei), ZipArchiv::eintrag, fehler));
    if (!eintrag)
        return nullptr;
    // Takes ownership of the returned object; a null passes through without a text added here.
    return std::unique_ptr<ZipArchiv>(eintrag(pfad, daten));
}

} // namespace

std::unique_ptr<ZipArchiv> ZipArchiv::ausDatei(const QString& pfad, QString* fehler)
{
    return oeffnen(&pfad, nullptr, fehler);
}

std::unique_ptr<ZipArchiv> ZipArchiv::ausDaten(const QByteArray& daten, QString* fehler)
{
    return oeffnen(nullptr, &daten, fehler);
}

} // namespace kx

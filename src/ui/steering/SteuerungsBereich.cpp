/*
 * Maps each steering area to its raw string and its translated title, and a raw string back to its
 * area by comparing it with the output of rawValue().
 */
#include "ui/steering/SteuerungsBereich.h"

#include <QCoreApplication>

namespace kx {

QString rawValue(SteuerungsBereich bereich)
{
    switch (bereich) {
    case SteuerungsBereich::auslastung:
        return QStringLiteral("auslastung");
    case SteuerungsBereich::reporting:
        return QStringLiteral("reporting");
    case SteuerungsBereich::pool:
        return QStringLiteral("pool");
    }
    // Reached only with a value outside the enum; without a default case, compilers can warn about
    // an area missing above.
    return {};
}

// The comparison is case-sensitive: "pool" is found, "Pool" is not.
std::optional<SteuerungsBereich> steuerungsBereichFromRaw(const QString& raw)
{
    for (auto b : {SteuerungsBereich::auslastung, SteuerungsBereich::reporting, SteuerungsBereich::pool})
        if (rawValue(b) == raw)
            return b;
    return std::nullopt;
}

QString titel(SteuerungsBereich bereich)
{
    switch (bereich) {
    case SteuerungsBereich::auslastung:
        return QCoreApplication::translate("kx::SteuerungView", "Auslastung");
    case SteuerungsBereich::reporting:
        return QCoreApplication::translate("kx::SteuerungView", "Reporting");
    case SteuerungsBereich::pool:
        return QCoreApplication::translate("kx::SteuerungView", "Pool (alle Projekte)");
    }
    return {};
}

} // namespace kx

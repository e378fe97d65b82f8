/*
 * Maps each process category to its translated name and its symbol, and fixes the order in which
 * the categories are listed.
 */
#include "ui/processes/ProzessKategorieText.h"

#include <QCoreApplication>

namespace kx::ProzessKategorieText {

// Free functions have no tr() of their own, so the translation context is named by hand and must
// match the one in the translation files.
QString label(ProzessKategorie kategorie)
{
    switch (kategorie) {
    case ProzessKategorie::onboarding: return QCoreApplication::translate("ProzessKategorie", "Onboarding");
    case ProzessKategorie::vorbereitung: return QCoreApplication::translate("ProzessKategorie", "Vorbereitung");
    case ProzessKategorie::review: return QCoreApplication::translate("ProzessKategorie", "Review / Gate");
    case ProzessKategorie::abschluss: return QCoreApplication::translate("ProzessKategorie", "Abschluss");
    case ProzessKategorie::sonstiges: return QCoreApplication::translate("ProzessKategorie", "Sonstiges");
    }
    // Reached just for a value outside the enumerators. The switch has no default, so compilers
    // can warn when a new category is left out.
    return {};
}

QString symbol(ProzessKategorie kategorie)
{
    switch (kategorie) {
    case ProzessKategorie::onboarding: return QStringLiteral("figure.walk.arrival");
    case ProzessKategorie::vorbereitung: return QStringLiteral("checklist");
    case ProzessKategorie::review: return QStringLiteral("checkmark.seal");
    case ProzessKategorie::abschluss: return QStringLiteral("flag.checkered");
    case ProzessKategorie::sonstiges: return QStringLiteral("square.grid.2x2");
    }
    return {};
}

// A new category must be added here too, with the array size raised: the start sheet groups by
// this list and would otherwise leave its templates out.
const std::array<ProzessKategorie, 5>& alle()
{
    static const std::array<ProzessKategorie, 5> liste{ProzessKategorie::onboarding, ProzessKategorie::vorbereitung,
                                                       ProzessKategorie::review, ProzessKategorie::abschluss,
                                                       ProzessKategorie::sonstiges};
    return liste;
}

} // namespace kx::ProzessKategorieText

/*
 * Gives each working context its names, symbol and colour from one switch, from which the public
 * functions each pick a field. The switch holds untranslated source texts; translation happens on
 * each call to the two label functions, so the result follows the translators installed at that
 * time.
 */
#include "model/AufgabenKontext.h"

#include <QCoreApplication>

namespace kx {

namespace {

struct Darstellung {
    const char* label; // source text of the translation
    const char* kurzLabel; // source text of the translation
    const char* icon;
    SystemFarbe farbe;
};

// QT_TRANSLATE_NOOP only marks a literal for extraction and returns it unchanged. Its context must
// match the one passed to translate below, or the lookup finds nothing and the source text
// appears.
Darstellung darstellung(AufgabenKontext k)
{
    switch (k) {
    case AufgabenKontext::lead:
        return {QT_TRANSLATE_NOOP("AufgabenKontext", "Lead / Umsetzbarkeit"), QT_TRANSLATE_NOOP("AufgabenKontext", "Lead"), "sparkle.magnifyingglass",
                SystemFarbe::purple};
    case AufgabenKontext::intern:
        return {QT_TRANSLATE_NOOP("AufgabenKontext", "Intern"), QT_TRANSLATE_NOOP("AufgabenKontext", "Intern"), "building.2", SystemFarbe::blue};
    case AufgabenKontext::akquise:
        return {QT_TRANSLATE_NOOP("AufgabenKontext", "Akquise / Vertrieb"), QT_TRANSLATE_NOOP("AufgabenKontext", "Akquise"), "megaphone",
                SystemFarbe::orange};
    case AufgabenKontext::admin:
        return {QT_TRANSLATE_NOOP("AufgabenKontext", "Admin"), QT_TRANSLATE_NOOP("AufgabenKontext", "Admin"), "tray.full", SystemFarbe::teal};
    case AufgabenKontext::privat:
        return {QT_TRANSLATE_NOOP("AufgabenKontext", "Privat"), QT_TRANSLATE_NOOP("AufgabenKontext", "Privat"), "house", SystemFarbe::green};
    // This case leaves the switch so that a value outside the enumerators shares its entry below.
    case AufgabenKontext::sonstiges:
        break;
    }
    return {QT_TRANSLATE_NOOP("AufgabenKontext", "Sonstiges"), QT_TRANSLATE_NOOP("AufgabenKontext", "Sonstiges"), "square.grid.2x2", SystemFarbe::gray};
}

} // namespace

QString label(AufgabenKontext k)
{
    return QCoreApplication::translate("AufgabenKontext", darstellung(k).label);
}

QString kurzLabel(AufgabenKontext k)
{
    return QCoreApplication::translate("AufgabenKontext", darstellung(k).kurzLabel);
}

QString icon(AufgabenKontext k)
{
    return QString::fromUtf8(darstellung(k).icon);
}

SystemFarbe farbe(AufgabenKontext k)
{
    return darstellung(k).farbe;
}

} // namespace kx

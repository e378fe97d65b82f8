#pragma once

#include "base/Wirkungszeile.h"

#include <QString>

// The texts the program writes into a suggestion: its origin (the inbox
// groups by it), its description and its evidence. They are project data,
// synchronised to every member, so they are stored German whatever the
// interface language of the member who made them; the inbox shows them in
// its own language through the anzeige functions. A text the lead edited or
// an answer of the LLM stays as it is.
namespace kx::PLVorschlagText {

// Origins.
QString projektauswertung();
QString gateAnalyse();
QString backlogHygiene(const QString& datum);
QString meeting(const QString& titel, const QString& datum);
QString statusLink(const QString& externName);

// Descriptions and evidence.
QString ohneZitatGesamtschau();
QString ohneZitatGate(const QString& gateName);
QString bereitsErledigt(const QString& titel);
QString scheintErledigt(const QString& titel);
QString verwaist(const QString& titel);
// A status word of the status link ("fertig", "in_arbeit", …) as a phrase;
// an unknown word stays as sent.
QString externStatus(Fassung fassung, const QString& status);
QString externMeldung(const QString& titel, const QString& status);
QString externBeleg(const QString& status);

QString quelleAnzeige(const QString& gespeichert);
QString beschreibungAnzeige(const QString& gespeichert);
QString belegAnzeige(const QString& gespeichert);

} // namespace kx::PLVorschlagText

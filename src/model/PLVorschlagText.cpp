/*
 * Builds the German lines stored in a suggestion and turns stored lines back into the interface
 * language for display. A pattern serves both directions: a builder fills its places, and an
 * anzeige function later recognises the line by the same pattern and translates it. Status words
 * of the link take an extra step through a shared table, since the phrase inside the line needs
 * translating too. A description or evidence line that fits no pattern is returned as stored.
 */
#include "model/PLVorschlagText.h"

#include "base/GespeicherteZeilen.h"

#include <optional>

namespace kx::PLVorschlagText {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP entries below: the macro only marks a
// text for extraction, and the lookup at run time uses this constant.
constexpr const char* vorschlagKontext = "kx::PLVorschlagText";

const char* const auswertung = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Projektauswertung");
const char* const gate = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Gate-Analyse");
const char* const hygiene = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Backlog-Hygiene %1");
const char* const ausMeeting = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Meeting „%1“ · %2");
const char* const link = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Status-Link");
const char* const linkVon = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Status-Link · %1");
// The origins a note writes (Notiz::quelleLabel): its kind, title and day.
const char* const ausNotiz = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Notiz „%1“ · %2");
const char* const ausChat = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Chat „%1“ · %2");
const char* const ausTelefonat = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Telefonat „%1“ · %2");
const char* const ausGespraech = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Gespräch „%1“ · %2");

const char* const gesamtschau = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Ohne Zitat — aus der Gesamtschau mehrerer Meetings "
                                                                         "und der Wissensbasis abgeleitet, nicht aus einer "
                                                                         "einzelnen Aussage.");
const char* const gateUnvollstaendig =
    QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Ohne Zitat — die Gate-Analyse hat „%1“ als unvollständig erkannt.");
const char* const externBelegMuster = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Rückmeldung über den Status-Link (%1)");

const char* const erledigt =
    QT_TRANSLATE_NOOP("kx::PLVorschlagText", "„%1“ ist bereits erledigt — Status übernehmen (auf erledigt setzen).");
const char* const scheint = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "„%1“ scheint erledigt — zur Abnahme stellen?");
const char* const ohneZuordnung =
    QT_TRANSLATE_NOOP("kx::PLVorschlagText", "„%1“ ist verwaist (kein Verantwortlicher, keine Frist) — zuordnen oder schließen.");
const char* const externMeldungMuster = QT_TRANSLATE_NOOP("kx::PLVorschlagText", "„%1“: %2");

struct Statuswort {
    const char* wort;
    const char* text;
};
// statusAnzeige() finds a stored phrase by comparing it with these texts, so after rewording one,
// lines stored with the old phrase are no longer recognised. The words on the left are compared
// exactly, case included.
const Statuswort statuswoerter[] = {
    {"fertig", QT_TRANSLATE_NOOP("kx::PLVorschlagText", "als fertig gemeldet")},
    {"in_arbeit", QT_TRANSLATE_NOOP("kx::PLVorschlagText", "in Arbeit gemeldet")},
    {"blockiert", QT_TRANSLATE_NOOP("kx::PLVorschlagText", "blockiert / es gibt ein Thema")},
    {"offen", QT_TRANSLATE_NOOP("kx::PLVorschlagText", "noch nicht begonnen")},
    {"", QT_TRANSLATE_NOOP("kx::PLVorschlagText", "Status-Rückmeldung")},
};

QString deutsch(const char* muster)
{
    // Fassung::verlauf selects the stored form, Fassung::anzeige the one for the screen; storing
    // the latter would leave phrases that statusAnzeige() cannot match.
    return wirkungszeile(Fassung::verlauf, vorschlagKontext, muster);
}

// A stored status phrase in the interface language; none for another text.
std::optional<QString> statusAnzeige(const QString& gespeichert)
{
    for (const Statuswort& s : statuswoerter)
        if (gespeichert == deutsch(s.text))
            return wirkungszeile(Fassung::anzeige, vorschlagKontext, s.text);
    return std::nullopt;
}

// A line of `zeilen` whose place `platz` holds a status phrase.
QString mitStatus(const GespeicherteZeilen& zeilen, int platz, const QString& gespeichert)
{
    bool bekannt = false;
    const std::optional<QString> text = zeilen.uebersetzt(gespeichert, [&](int p, const QString& teil) {
        // Other places, such as a task title, are free text and pass through unchanged.
        if (p != platz)
            return teil;
        const std::optional<QString> status = statusAnzeige(teil);
        bekannt = status.has_value();
        return status.value_or(teil);
    });
    // A fitting pattern is not enough: an edited text such as „Server“: bitte prüfen also has the
    // form „%1“: %2, but its second part is no known phrase, so the whole text is returned
    // untouched.
    return text && bekannt ? *text : gespeichert;
}

} // namespace

QString projektauswertung()
{
    return deutsch(auswertung);
}

QString gateAnalyse()
{
    return deutsch(gate);
}

QString backlogHygiene(const QString& datum)
{
    return deutsch(hygiene).arg(datum);
}

QString meeting(const QString& titel, const QString& datum)
{
    // The two-argument arg() fills both places in one pass; with chained calls a title containing
    // %2 would have the date put into it.
    return deutsch(ausMeeting).arg(titel, datum);
}

QString statusLink(const QString& externName)
{
    return externName.isEmpty() ? deutsch(link) : deutsch(linkVon).arg(externName);
}

QString ohneZitatGesamtschau()
{
    return deutsch(gesamtschau);
}

QString ohneZitatGate(const QString& gateName)
{
    return deutsch(gateUnvollstaendig).arg(gateName);
}

QString bereitsErledigt(const QString& titel)
{
    return deutsch(erledigt).arg(titel);
}

QString scheintErledigt(const QString& titel)
{
    return deutsch(scheint).arg(titel);
}

QString verwaist(const QString& titel)
{
    return deutsch(ohneZuordnung).arg(titel);
}

QString externStatus(Fassung fassung, const QString& status)
{
    for (const Statuswort& s : statuswoerter)
        if (status == QLatin1String(s.wort))
            return wirkungszeile(fassung, vorschlagKontext, s.text);
    return status;
}

QString externMeldung(const QString& titel, const QString& status)
{
    // Status fertig on the task Login gives „Login“: als fertig gemeldet, which
    // beschreibungAnzeige() later takes apart again.
    return deutsch(externMeldungMuster).arg(titel, externStatus(Fassung::verlauf, status));
}

QString externBeleg(const QString& status)
{
    return deutsch(externBelegMuster).arg(externStatus(Fassung::verlauf, status));
}

QString quelleAnzeige(const QString& gespeichert)
{
    // Built once, at the first call. The note origins are listed although no function here writes
    // them, because Notiz::quelleLabel() does.
    static const GespeicherteZeilen zeilen(
        vorschlagKontext, {auswertung, gate, hygiene, ausMeeting, link, linkVon, ausNotiz, ausChat, ausTelefonat, ausGespraech});
    return zeilen.anzeige(gespeichert);
}

QString beschreibungAnzeige(const QString& gespeichert)
{
    static const GespeicherteZeilen hygieneZeilen(vorschlagKontext, {erledigt, scheint, ohneZuordnung});
    static const GespeicherteZeilen meldung(vorschlagKontext, {externMeldungMuster});
    if (std::optional<QString> text = hygieneZeilen.uebersetzt(gespeichert))
        return *text;
    // Place 2 is the status in „%1“: %2; place 1 holds the title.
    return mitStatus(meldung, 2, gespeichert);
}

QString belegAnzeige(const QString& gespeichert)
{
    static const GespeicherteZeilen ohneZitat(vorschlagKontext, {gesamtschau, gateUnvollstaendig});
    static const GespeicherteZeilen ueberLink(vorschlagKontext, {externBelegMuster});
    if (std::optional<QString> text = ohneZitat.uebersetzt(gespeichert))
        return *text;
    // Here the status is the only place, hence 1 and not 2 as in beschreibungAnzeige().
    return mitStatus(ueberLink, 1, gespeichert);
}

} // namespace kx::PLVorschlagText

/*
 * Creates entries about a task, supplies their fixed texts and stores them as JSON. The texts for
 * saving come from vermerk and zusammengefuehrt, and neu puts a text into a new entry. For
 * display, textAnzeige and quelleAnzeige take the saved text and look it up among known lines.
 * Both directions use the same constants, so changing a wording also changes which saved texts are
 * recognised.
 */
#include "model/Rueckmeldung.h"

#include "base/GespeicherteZeilen.h"
#include "base/Wirkungszeile.h"
#include "model/PLVorschlagText.h"

namespace kx {

namespace {

// Has to equal the context written out in the QT_TRANSLATE_NOOP calls below: the macro only marks
// a text for extraction, and the lookup goes by this name.
constexpr const char* rueckmeldungKontext = "kx::Rueckmeldung";

// Indexed by the Vermerk value, so the order has to follow that enum. textAnzeige lists the
// entries one by one, so a new one has to be added there too.
const char* const vermerke[] = {
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "zugewiesen"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "Zuweisung entfernt"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "Abnahme bestätigt (Prüfaufgabe)"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "Abnahme abgelehnt (Prüfaufgabe)"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "fertig gemeldet"),
};
const char* const zusammengefuehrtMuster = QT_TRANSLATE_NOOP("kx::Rueckmeldung", "Zusammengeführt: „%1“ ist in dieser Aufgabe aufgegangen.");

// Origins that are words rather than keys ("meeting:<id>" stays as it is).
const char* const quellen[] = {
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "manuell"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "automatisch"),
    QT_TRANSLATE_NOOP("kx::Rueckmeldung", "ki"),
};

} // namespace

QString Rueckmeldung::vermerk(Vermerk v)
{
    return wirkungszeile(Fassung::verlauf, rueckmeldungKontext, vermerke[int(v)]);
}

// The title is filled in last, so the text is looked up by its fixed pattern and a translation may
// place %1 where it needs it.
QString Rueckmeldung::zusammengefuehrt(const QString& titel)
{
    return wirkungszeile(Fassung::verlauf, rueckmeldungKontext, zusammengefuehrtMuster).arg(titel);
}

QString Rueckmeldung::textAnzeige(const QString& gespeichert)
{
    // Built on the first call and kept for later ones. A text that matches none of these lines
    // goes on to PLVorschlagText.
    static const GespeicherteZeilen zeilen(rueckmeldungKontext, {vermerke[0], vermerke[1], vermerke[2], vermerke[3], vermerke[4],
                                                     zusammengefuehrtMuster});
    if (std::optional<QString> text = zeilen.uebersetzt(gespeichert))
        return *text;
    return PLVorschlagText::beschreibungAnzeige(gespeichert);
}

QString Rueckmeldung::quelleAnzeige(const QString& gespeichert)
{
    static const GespeicherteZeilen woerter(rueckmeldungKontext, {quellen[0], quellen[1], quellen[2]});
    return woerter.anzeige(gespeichert);
}

// Stamps the entry with a new id and the current time. `statusAlt` and `statusNeu` keep their
// defaults, so a caller that records a status change sets them afterwards.
Rueckmeldung Rueckmeldung::neu(const QUuid& aufgabeId, Typ typ, const QString& text, const QString& quelle,
                               std::optional<double> restaufwandPT)
{
    Rueckmeldung r;
    r.id = QUuid::createUuid();
    r.aufgabeId = aufgabeId;
    r.typ = typ;
    r.text = text;
    r.restaufwandPT = restaufwandPT;
    r.datum = Date::now();
    r.quelle = quelle;
    return r;
}

bool fromJson(const JsonValue& v, Rueckmeldung& m)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.readId("id", m.id);
    r.readId("aufgabeId", m.aufgabeId);
    r.read("typ", m.typ);
    r.read("text", m.text);
    r.read("restaufwandPT", m.restaufwandPT);
    r.read("statusAlt", m.statusAlt);
    r.read("statusNeu", m.statusNeu);
    r.readDateOrNow("datum", m.datum);
    r.read("quelle", m.quelle);
    return true;
}

void toJson(JsonWriter& w, const Rueckmeldung& m)
{
    JsonObjectWriter o(w);
    o.write("id", m.id);
    o.write("aufgabeId", m.aufgabeId);
    o.write("typ", m.typ);
    o.write("text", m.text);
    o.writeIfPresent("restaufwandPT", m.restaufwandPT);
    o.writeIfPresent("statusAlt", m.statusAlt);
    o.writeIfPresent("statusNeu", m.statusNeu);
    o.write("datum", m.datum);
    o.write("quelle", m.quelle);
}

} // namespace kx

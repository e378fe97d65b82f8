/*
 * Closes a stage gate by releasing it, releasing it under a condition, or postponing its target
 * date. abschlussMoeglich() decides whether the chosen decision may be finished, and wirkung()
 * lists the consequences as text lines for preview and history. anwenden() then changes the
 * project and records those same lines in a history entry. It checks permission and that the gate
 * exists, but does not repeat the blocker check, so abschlussMoeglich() has to be asked first.
 * verlaufAnzeige() turns the stored German texts back into the interface language using the same
 * patterns.
 */
#include "rules/GateAbschluss.h"

#include "base/DateText.h"
#include "base/GespeicherteZeilen.h"
#include "base/Wirkungszeile.h"
#include "model/TextMatch.h"
#include "rules/GateCheck.h"

#include <algorithm>

namespace kx {

namespace {

// QT_TRANSLATE_NOOP only marks a literal for translation and leaves it unchanged. The context
// "GateAbschluss" must match the one passed to wirkungszeile() and GespeicherteZeilen, or the
// lookup misses.
const char* const verlaufZeile = QT_TRANSLATE_NOOP("GateAbschluss", "Entscheidung wird im Gate-Protokoll und im Projektverlauf vermerkt");
const char* const freigabeZeile = QT_TRANSLATE_NOOP("GateAbschluss", "Gate „%1“ wird freigegeben");
const char* const auflageZeile = QT_TRANSLATE_NOOP("GateAbschluss", "Auflagen-Aufgabe „%1“ wird angelegt und dem Gate zugeordnet");
const char* const zieldatumZeile = QT_TRANSLATE_NOOP("GateAbschluss", "Zieldatum wird auf %1 gesetzt");
const char* const offenZeile = QT_TRANSLATE_NOOP("GateAbschluss", "Gate bleibt offen");
// The history entry's name and trigger.
const char* const abschlussName = QT_TRANSLATE_NOOP("GateAbschluss", "Gate-Abschluss");
const char* const abschlussAusloeser = QT_TRANSLATE_NOOP("GateAbschluss", "Gate „%1“");

} // namespace

// The pointer refers into projekt->gates, so it is valid only until that vector changes.
const ProjektGate* GateAbschluss::gate(const Project* projekt, const QUuid& gateId)
{
    if (!projekt)
        return nullptr;
    const auto it = std::ranges::find(projekt->gates, gateId, &ProjektGate::id);
    return it == projekt->gates.end() ? nullptr : &*it;
}

bool GateAbschluss::abschlussMoeglich(const Project* projekt, const QUuid& gateId, const Date& heute) const
{
    if (projekt && !projekt->darfStrukturAendern())
        return false;
    switch (entscheidung) {
    case Entscheidung::freigeben: {
        const ProjektGate* g = gate(projekt, gateId);
        // A null project also yields a null gate, so the short circuit keeps *projekt from being
        // dereferenced. With a gate present, one blocker among the findings is enough to refuse a
        // plain release.
        return !g || !GateCheck::hatBlocker(GateCheck::pruefen(*g, *projekt, abgehakt, heute));
    }
    case Entscheidung::bedingt:
        // A conditional release skips the blocker check but needs a condition that is not empty
        // after trimming.
        return !TextMatch::horizontalGetrimmt(auflage).isEmpty();
    case Entscheidung::verschieben:
        return true;
    }
    return false;
}

QStringList GateAbschluss::wirkung(const ProjektGate* gate, Fassung fassung) const
{
    if (!gate)
        return {};
    const auto text = [fassung](const char* muster) { return wirkungszeile(fassung, "GateAbschluss", muster); };
    const QString freigabe = text(freigabeZeile).arg(gate->name);
    switch (entscheidung) {
    case Entscheidung::freigeben:
        return {freigabe, text(verlaufZeile)};
    case Entscheidung::bedingt: {
        QStringList zeilen{freigabe};
        const QString bedingung = TextMatch::horizontalGetrimmt(auflage);
        // Uses the same trimming and empty test as anwenden(), so the line appears exactly when a
        // task will be created.
        if (!bedingung.isEmpty())
            zeilen.append(text(auflageZeile).arg(bedingung));
        zeilen.append(text(verlaufZeile));
        return zeilen;
    }
    case Entscheidung::verschieben:
        return {text(zieldatumZeile).arg(DateText().abbreviatedDate(neuesZieldatum)), text(offenZeile), text(verlaufZeile)};
    }
    return {};
}

std::optional<QString> GateAbschluss::verlaufAnzeige(const QString& gespeichert)
{
    // Built once, on the first call. A pattern added to wirkung() or to the history entry must be
    // listed here too, otherwise its stored text is not recognised.
    static const GespeicherteZeilen zeilen("GateAbschluss", {verlaufZeile, freigabeZeile, auflageZeile, zieldatumZeile, offenZeile,
                                                             abschlussName, abschlussAusloeser});
    return zeilen.uebersetzt(gespeichert);
}

QString GateAbschluss::protokollEintrag(const ProjektGate& gate, const Date& jetzt) const
{
    // Indexed by the numeric value of entscheidung, so the order must follow the enum: freigeben
    // 0, bedingt 1, verschieben 2.
    static const QString woerter[] = {QStringLiteral("Freigegeben"), QStringLiteral("Bedingt freigegeben"),
                                      QStringLiteral("Verschoben")};
    QString eintrag = QStringLiteral("\n\n[") + DateText().abbreviatedDateTime(jetzt) + QStringLiteral("] ")
        + woerter[int(entscheidung)];
    // Without criteria the ratio is left out instead of reading 0/0. Counting runs over the gate's
    // own criteria, so ticks for other texts do not matter: three criteria with two of them ticked
    // give "2/3".
    if (!gate.kriterien.empty()) {
        const auto bestaetigt = std::ranges::count_if(gate.kriterien, [&](const QString& k) { return abgehakt.contains(k); });
        eintrag += QStringLiteral(" · Kriterien bestätigt: %1/%2").arg(bestaetigt).arg(gate.kriterien.size());
    }
    const QString text = protokoll.trimmed();
    if (!text.isEmpty())
        eintrag += u'\n' + text;
    return eintrag;
}

bool GateAbschluss::anwenden(Project& projekt, const QUuid& gateId, const Date& jetzt) const
{
    if (!projekt.darfStrukturAendern())
        return false;
    const auto it = std::ranges::find(projekt.gates, gateId, &ProjektGate::id);
    if (it == projekt.gates.end())
        return false;
    ProjektGate& g = *it;
    const QString name = g.name;
    const QStringList zeilen = wirkung(&g, Fassung::verlauf);

    switch (entscheidung) {
    case Entscheidung::freigeben:
        g.freigegeben = true;
        break;
    case Entscheidung::bedingt: {
        g.freigegeben = true;
        const QString bedingung = TextMatch::horizontalGetrimmt(auflage);
        if (!bedingung.isEmpty()) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = bedingung;
            // GateCheck::pruefen() selects items by gateId, so this link makes the condition part
            // of later checks of the gate.
            a.gateId = gateId;
            a.quelle = QStringLiteral("Gate-Abschluss");
            a.createdAt = jetzt;
            projekt.aufgaben.push_back(std::move(a));
        }
        break;
    }
    case Entscheidung::verschieben:
        g.zieldatum = neuesZieldatum;
        break;
    }
    // Appended for all three decisions, a postponement included. The entry starts with two line
    // breaks, which set it off from the existing purpose text.
    g.zweck += protokollEintrag(g, jetzt);

    FlowLauf lauf;
    lauf.id = QUuid::createUuid();
    // The gate's id stands in for a rule id, so repeated closings of one gate share it.
    lauf.flowId = gateId;
    lauf.flowName = wirkungszeile(Fassung::verlauf, "GateAbschluss", abschlussName);
    lauf.zeit = jetzt;
    lauf.ausloeser = wirkungszeile(Fassung::verlauf, "GateAbschluss", abschlussAusloeser).arg(name);
    // verlaufAnzeige() recognises single lines, so a reader has to split this text at the same
    // separator first.
    lauf.ergebnis = zeilen.join(QStringLiteral(" · "));
    lauf.alsVorschlag = false;
    // Inserted at the front, ahead of the entries already there.
    projekt.flowLaeufe.insert(projekt.flowLaeufe.begin(), std::move(lauf));
    return true;
}

} // namespace kx

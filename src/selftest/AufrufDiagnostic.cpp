/*
 * Searches source texts for calls that begin with the pattern in muster and compares the argument
 * fields used for the same task. aufrufe turns one text into a list of calls, with feldBei
 * recognising the single field. run gathers these by task name over all units, prints the tasks
 * found at two or more places and collects the errors. It works on plain text with bracket
 * counting and does not parse C++.
 */
#include "selftest/AufrufDiagnostic.h"

#include "selftest/QuellEinheiten.h"
#include "selftest/QuellText.h"
#include "selftest/SelbsttestBericht.h"

#include <map>
#include <ostream>
#include <set>

using namespace Qt::StringLiterals;

namespace kx::AufrufDiagnostic {

namespace {

const QString muster = u"LLMClient()."_s;

// Tasks that may be called with different fields, each with its reason. The reason is printed in
// the report, so an exemption stays visible.
const std::map<QString, QString>& ausnahmen()
{
    static const std::map<QString, QString> tabelle = {
        {u"orchestrate"_s, u"heute: hat einen Vorgabewert; Ansicht setzt ihn, Diagnose nimmt heute"_s},
    };
    return tabelle;
}

bool namenszeichen(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// ".name" followed by "=" but not "==", at position i (the dot).
QString feldBei(const QString& t, qsizetype i)
{
    qsizetype j = i + 1;
    if (j >= t.size() || !(t[j].isLetter() || t[j] == u'_'))
        return {};
    while (j < t.size() && namenszeichen(t[j]))
        ++j;
    const QString name = t.mid(i + 1, j - i - 1);
    while (j < t.size() && t[j].isSpace())
        ++j;
    if (j < t.size() && t[j] == u'=' && !(j + 1 < t.size() && t[j + 1] == u'='))
        return name;
    return {};
}

// One place that calls a task: the unit it was found in and the sorted fields it sets.
struct Stelle {
    QString einheit;
    QStringList felder;
};

} // namespace

std::vector<Aufruf> aufrufe(const QString& text)
{
    std::vector<Aufruf> ergebnis;
    qsizetype i = text.indexOf(muster);
    while (i >= 0) {
        qsizetype j = i + muster.size();
        while (j < text.size() && text[j].isLetterOrNumber())
            ++j;
        if (j >= text.size())
            break;
        Aufruf aufruf{.aufgabe = text.mid(i + muster.size(), j - i - muster.size()), .felder = {}};
        // Without a name and an opening bracket this is no call, and the search goes on behind it.
        // The definition of muster above is such a hit, as a quotation mark follows the pattern
        // there.
        if (aufruf.aufgabe.isEmpty() || text[j] != u'(') {
            i = text.indexOf(muster, j);
            continue;
        }
        // j stands on the call's opening bracket, so the first pass raises the depth to 1. It
        // cannot fall back to 0 before the matching bracket closes.
        int tiefe = 0;
        bool fertig = false;
        while (j < text.size() && !fertig) {
            // Literals and comments hold no field and no bracket.
            if (const QuellText::Stueck s = QuellText::bei(text, j); s.art != QuellText::Art::code) {
                j = s.ende;
                continue;
            }
            const QChar c = text[j];
            if (c == u'(' || c == u'[' || c == u'{') {
                ++tiefe;
            } else if (c == u')' || c == u']' || c == u'}') {
                fertig = --tiefe == 0;
            } else if (c == u'.' && tiefe == 2) {
                if (const QString feld = feldBei(text, j); !feld.isEmpty())
                    aufruf.felder.append(feld);
            }
            ++j;
        }
        if (!fertig)
            break; // open at the end: dropped, and the rest of the text with it
        // Sorting lets two places that set the same fields compare equal whatever their order in
        // the text.
        std::sort(aufruf.felder.begin(), aufruf.felder.end());
        ergebnis.push_back(std::move(aufruf));
        // Continues behind the closing bracket, so a call nested in the arguments of another is
        // not listed separately.
        i = text.indexOf(muster, j);
    }
    return ergebnis;
}

int run(std::ostream& out, const QStringList& args)
{
    const QString ordner = args.value(0, u"src"_s);
    const auto einheiten = QuellEinheiten::lesen(ordner);
    if (!einheiten) {
        SelbsttestBericht::zeile(out, u"aufruftest: Verzeichnis nicht lesbar: "_s + ordner);
        return 1;
    }
    // The map is ordered by task name, which keeps the report in the same order from run to run.
    std::map<QString, std::vector<Stelle>> stellen;
    bool irgendeiner = false;
    for (const QuellEinheit& einheit : *einheiten)
        for (const QuellDatei& datei : einheit.dateien)
            for (Aufruf& a : aufrufe(datei.text)) {
                irgendeiner = true;
                stellen[a.aufgabe].push_back({einheit.name, std::move(a.felder)});
            }

    SelbsttestBericht::zeile(out, u"KI-Aufrufe, die an mehreren Stellen vorkommen:"_s);
    QStringList fehler;
    for (const auto& [aufgabe, liste] : stellen) {
        if (liste.size() < 2)
            continue;
        // Each distinct set of fields is one entry. Places with "a,b" and "a" make two, and a
        // purely positional call adds the empty text as a variant of its own.
        std::set<QString> fassungen;
        for (const Stelle& s : liste)
            fassungen.insert(s.felder.join(u','));
        const bool ausgenommen = ausnahmen().contains(aufgabe);
        // A dot marks agreement, a tilde a difference that is exempted, a cross a difference that
        // makes the run fail.
        const QString zeichen = fassungen.size() == 1 ? u"·"_s : ausgenommen ? u"~"_s : u"✗"_s;
        SelbsttestBericht::zeile(out, u"   "_s + zeichen + u' ' + aufgabe);
        for (const Stelle& s : liste)
            SelbsttestBericht::zeile(out, u"       "_s + QuellEinheiten::spalte(s.einheit)
                                              + (s.felder.isEmpty() ? u"(nur positionell)"_s : s.felder.join(u", "_s)));
        if (fassungen.size() > 1 && !ausgenommen)
            fehler.append(aufgabe + u" wird mit verschiedenen Argumenten gerufen — "_s
                          + u"eine Stelle prüft damit einen Weg, den es sonst nicht gibt"_s);
    }
    QStringList ausnahmeTexte;
    for (const auto& [aufgabe, grund] : ausnahmen())
        ausnahmeTexte.append(aufgabe + u" ("_s + grund + u')');
    SelbsttestBericht::zeile(out, u"\nAusgenommen: "_s + ausnahmeTexte.join(u", "_s));

    // With no call found there would be nothing to compare and the run would succeed. Treating
    // this as an error shows when the pattern no longer fits the sources.
    if (!irgendeiner)
        fehler.append(u"kein einziger KI-Aufruf gefunden — das Suchmuster greift nicht mehr"_s);
    if (fehler.isEmpty()) {
        SelbsttestBericht::zeile(out, u"\n✓ Aufrufe: jede Stelle ruft dieselbe Fassung."_s);
        return 0;
    }
    SelbsttestBericht::zeile(out, u"\n✗ Aufrufe:"_s);
    for (const QString& f : fehler)
        SelbsttestBericht::zeile(out, u"   "_s + f);
    return 1;
}

void runAndExit(const QStringList& args)
{
    SelbsttestBericht::runAndExit([&](std::ostream& out) { return run(out, args); });
}

} // namespace kx::AufrufDiagnostic

/*
 * Feeds fixed answer texts to the lenient JSON reader and checks what comes out. Most cases go
 * through schnitt(), which cuts the object out of the text and decodes it into a ProtokollDoc, and
 * are then judged by the title. Cut-off answers are recognised by an opening brace without a
 * complete object. A small strict reader exists only to provoke a type error, whose wording is
 * then checked. All groups write into one report, so a failure in one does not stop the next.
 */
#include "selftest/RohJSONDiagnostic.h"

#include "ai/RohJSON.h"
#include "model/ProtokollDoc.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {

using namespace Qt::StringLiterals;

const QString p = u"Atlas Nord"_s;
const QString q = u"Kompass Süd"_s;

// A record read without tolerance: a wrong type is an error.
struct Streng {
    qint64 zahl = 0;
};

// Missing key, null and wrong type are told apart in this order, each with its own error. For
// `{"zahl":"drei"}` the key is there and not null, but toWholeNumber() yields nothing, so
// falscherTyp is thrown with the path `zahl`.
Streng strengLesen(const QByteArray& json)
{
    const auto doc = JsonDocument::parse(json);
    if (!doc)
        throw Dekodierfehler::beschaedigt({}, u"kein JSON"_s);
    const JsonValue zahl = doc->root().member("zahl");
    if (zahl.isMissing())
        throw Dekodierfehler::schluesselFehlt({}, u"zahl"_s);
    if (zahl.isNull())
        throw Dekodierfehler::wertFehlt({u"zahl"_s}, u"Int"_s);
    const auto wert = zahl.toWholeNumber();
    if (!wert)
        throw Dekodierfehler::falscherTyp({u"zahl"_s}, u"Int"_s);
    return Streng{*wert};
}

// The object cut out of the answer and decoded, or nothing.
std::optional<ProtokollDoc> schnitt(const QString& antwort)
{
    const auto objekt = RohJSON::objekt(antwort);
    if (!objekt)
        return std::nullopt;
    // A decoding error ends in the same empty result as a missing object, so callers cannot tell
    // the two apart. Other exceptions pass through.
    try {
        return RohJSON::dekodiere<ProtokollDoc>(objekt->toUtf8());
    } catch (const Dekodierfehler&) {
        return std::nullopt;
    }
}

class RohJSONLauf {
public:
    explicit RohJSONLauf(std::ostream& out) : m_bericht(u"JSON-Schnitt"_s, out) {}

    int ausfuehren()
    {
        schnittAusDerAntwort();
        geradesAnfuehrungszeichen();
        abbruchErkennen();
        begruendung();
        return m_bericht.abschluss(u"Vorrede, Nachwort, Umbrüche und Abbruch sitzen."_s);
    }

private:
    // Puts the title actually read into the label, so a wrong one can be seen in the report. An
    // answer that yields no document is recorded as a failure under the plain label.
    void laedt(const QString& label, const QString& antwort, const QString& titel)
    {
        if (const auto doc = schnitt(antwort))
            m_bericht.pruefe(label + u" — Titel „"_s + doc->titel + u'“', doc->titel == titel, true);
        else
            m_bericht.pruefe(label, false, true);
    }

    // Both halves are needed: the brace shows that an object was begun, the empty result that it
    // never closed. A refusal in plain prose has no brace and so does not count as cut off.
    bool abgebrochen(const QString& text) { return RohJSON::ohneZaun(text).contains(u'{') && !RohJSON::objekt(text); }

    void schnittAusDerAntwort()
    {
        const QString a = uR"({"titel":"A"})"_s;
        m_bericht.zeile(u"Schnitt aus der Antwort:"_s);
        laedt(u"schlichtes Objekt"_s, a, u"A"_s);
        laedt(u"in einem Codezaun"_s, u"```json\n"_s + a + u"\n```"_s, u"A"_s);
        laedt(u"mit Vorrede"_s, u"Gern! Hier das Protokoll:\n"_s + a, u"A"_s);
        // Cutting from the first opening to the last closing brace would take in `{name}` and the
        // prose before it, and the result would no longer be JSON.
        laedt(u"mit Nachwort samt Klammern"_s, a + u"\n\nHinweis: Platzhalter wie {name} bitte ersetzen."_s, u"A"_s);
        laedt(u"zwei Objekte — das erste zählt"_s, a + u"\n"_s + uR"({"titel":"B"})"_s, u"A"_s);
        // Not a raw literal, so `\n` is a real line break inside the JSON string, which strict
        // JSON forbids. The inputs with `uR"(...)"` keep their backslashes as JSON escapes.
        const QString umbruch = u"{\"titel\":\"A\",\"anlass\":\"Zeile 1\nZeile 2\"}"_s;
        laedt(u"roher Zeilenumbruch in einer Zeichenkette"_s, umbruch, u"A"_s);
        const auto mitUmbruch = schnitt(umbruch);
        m_bericht.pruefe(u"und der Umbruch bleibt erhalten"_s, mitUmbruch && mitUmbruch->anlass == u"Zeile 1\nZeile 2"_s, true);
        laedt(u"verschachteltes Objekt"_s, uR"({"titel":"A","todos":[{"aufgabe":"x"}]})"_s, u"A"_s);
        // Counting braces without regard to strings would end the object at the one inside the
        // text.
        laedt(u"geschweifte Klammer im Text"_s, uR"({"titel":"A","anlass":"Vorlage } mit Klammer"})"_s, u"A"_s);
        laedt(u"maskiertes Anführungszeichen"_s, uR"({"titel":"A","anlass":"er sagte \"ja\" dazu"})"_s, u"A"_s);
    }

    void geradesAnfuehrungszeichen()
    {
        m_bericht.abschnitt(u"Gerades Anführungszeichen im Text:"_s);
        // The straight quote after the name is followed by more words, not by a comma or a closing
        // brace, so it belongs to the text although it looks like the end of the string.
        const QString eine = uR"({"titel":"A","anlass":"Programm „)"_s + p + uR"(" konsolidieren"})"_s;
        laedt(u"deutsche Anführung mit geradem Schluss"_s, eine, u"A"_s);
        const auto satz = schnitt(eine);
        // The title stands before the critical place and would be right even if the sentence were
        // cut at the inner quote. Hence the check for the words on both sides of it.
        m_bericht.pruefe(u"und der ganze Satz bleibt erhalten"_s,
                         satz && satz->anlass.contains(p) && satz->anlass.contains(u"konsolidieren"_s), true);
        laedt(u"zwei solche Stellen"_s, uR"({"titel":"A","anlass":"„)"_s + p + uR"(" und „)"_s + q + uR"(" zusammen"})"_s, u"A"_s);
        // The counterpart: spaces stand between the closing quote and the comma, so looking only
        // at the very next character would not show that the string ends here.
        laedt(u"echtes Zeichenketten-Ende bleibt Ende"_s, uR"({"titel":"A"  ,  "anlass":"B"})"_s, u"A"_s);
    }

    void abbruchErkennen()
    {
        m_bericht.abschnitt(u"Abbruch erkennen:"_s);
        m_bericht.pruefe(u"offenes Objekt gilt als abgebrochen"_s, abgebrochen(uR"({"titel":"A","anlass":"lang und dann)"_s), true);
        m_bericht.pruefe(u"vollständiges Objekt nicht"_s, abgebrochen(uR"({"titel":"A"})"_s), false);
        m_bericht.pruefe(u"Text ganz ohne Klammer auch nicht"_s, abgebrochen(u"Es tut mir leid, ich kann das nicht."_s), false);
        m_bericht.pruefe(u"und ohne Klammer gibt es kein Objekt"_s, !RohJSON::objekt(u"Es tut mir leid."_s), true);
    }

    void begruendung()
    {
        m_bericht.abschnitt(u"Begründung statt Achselzucken:"_s);
        // The exception is the expected course, and the catch block returns after its checks. The
        // failing check after it is reached only if the wrong type was accepted.
        try {
            strengLesen(R"({"zahl":"drei"})");
        } catch (const Dekodierfehler& fehler) {
            const QString grund = RohJSON::grund(fehler);
            m_bericht.zeile(u"      → "_s + grund);
            m_bericht.pruefe(u"nennt das Feld"_s, grund.contains(u"zahl"_s), true);
            m_bericht.pruefe(u"und ist kein leerer Satz"_s, grund.size() > 20, true);
            return;
        }
        m_bericht.pruefe(u"Typfehler wird gemeldet"_s, false, true);
    }

    SelbsttestBericht m_bericht;
};

} // namespace

int RohJSONDiagnostic::run(std::ostream& out)
{
    return RohJSONLauf(out).ausfuehren();
}

void RohJSONDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx

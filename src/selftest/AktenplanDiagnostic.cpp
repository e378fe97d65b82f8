/*
 * Builds small projects, changes their folder plans through Project's own methods and compares the
 * outcome with fixed expectations. One project, akten, passes through aktenzeichen, eigenesZeichen
 * and verschieben in that order, each step starting from what the previous one left. The other
 * checks build their own projects, and the one from startplan is handed on to bestand for the JSON
 * round trip. All results collect in a single SelbsttestBericht, whose abschluss supplies the exit
 * code.
 */
#include "selftest/AktenplanDiagnostic.h"

#include "model/Aktenbaum.h"
#include "model/Project.h"
#include "selftest/ErzeugtesDokument.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>

namespace kx {

namespace {

Project leeresProjekt(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

// Builds a new Aktenbaum from the current plan on each call, so a change made to the plan just
// before is seen by the next comparison.
QString zeichen(const Project& p, const QUuid& ordner)
{
    return Aktenbaum(p.aktenplan).zeichen(ordner);
}

// The pointer leads into p.aktenplan and is nullptr for an unknown id. Use it before folders are
// added or removed, since that can move the entries.
Aktenordner* ordner(Project& p, const QUuid& id)
{
    const auto it = std::find_if(p.aktenplan.begin(), p.aktenplan.end(), [&](const Aktenordner& o) { return o.id == id; });
    return it == p.aktenplan.end() ? nullptr : &*it;
}

// Counts the folders that are the filing target for this kind. The callers expect exactly 1: 0
// would mean no target, 2 that an older target was not released.
qsizetype zieleFuer(const Project& p, DokumentArt art)
{
    return std::count_if(p.aktenplan.begin(), p.aktenplan.end(), [&](const Aktenordner& o) { return o.zielFuer == art; });
}

// Sends the project through encoding and decoding, as saving and loading would. A failure in
// either half gives std::nullopt, so callers test the result before reading it.
std::optional<Project> ueberJson(const Project& p)
{
    const auto bytes = encodeJson(p);
    if (!bytes)
        return std::nullopt;
    return decodeJson<Project>(*bytes);
}

// Folder ids kept by value. They go on naming the same folder when its code or its parent changes,
// which is why the checks pass ids around and not codes or pointers.
struct AktenIds {
    QUuid fachneutral, allgemein, fachlich, personal, allgPersonal, beschaffung;
};

// The order of creation matters, because the expected codes follow the position among siblings:
// Fachneutral comes before Allgemein and so gets 0, Allgemein gets 1. Swapping two calls here
// breaks the comparisons in aktenzeichen.
AktenIds aktenBaum(Project& akten)
{
    AktenIds ids;
    ids.fachneutral = akten.ordnerAnlegen(QStringLiteral("Fachneutral"), std::nullopt, std::nullopt);
    ids.allgemein = akten.ordnerAnlegen(QStringLiteral("Allgemein"), std::nullopt, std::nullopt);
    ids.fachlich = akten.ordnerAnlegen(QStringLiteral("Fachlich"), ids.allgemein, std::nullopt);
    ids.personal = akten.ordnerAnlegen(QStringLiteral("Personal"), ids.allgemein, std::nullopt);
    ids.allgPersonal = akten.ordnerAnlegen(QStringLiteral("Allg. Personal"), ids.personal, std::nullopt);
    ids.beschaffung = akten.ordnerAnlegen(QStringLiteral("Beschaffung"), ids.allgPersonal, std::nullopt);
    return ids;
}

// A code is the parent's code plus the folder's position counted from zero, with a dot in front of
// the third level. For Beschaffung that gives 1, then 11 for the second child, 11.0 with the dot,
// and 11.00 without a further one.
void aktenzeichen(SelbsttestBericht& b, const Project& akten, const AktenIds& ids)
{
    b.zeile(QStringLiteral("Aktenzeichen:"));
    b.gleich(QStringLiteral("erste oberste Ebene"), zeichen(akten, ids.fachneutral), QStringLiteral("0"));
    b.gleich(QStringLiteral("zweite oberste Ebene"), zeichen(akten, ids.allgemein), QStringLiteral("1"));
    b.gleich(QStringLiteral("erstes Kind von [1]"), zeichen(akten, ids.fachlich), QStringLiteral("10"));
    b.gleich(QStringLiteral("zweites Kind von [1]"), zeichen(akten, ids.personal), QStringLiteral("11"));
    b.gleich(QStringLiteral("dritte Ebene bekommt den Punkt"), zeichen(akten, ids.allgPersonal), QStringLiteral("11.0"));
    b.gleich(QStringLiteral("vierte Ebene hängt nur an"), zeichen(akten, ids.beschaffung), QStringLiteral("11.00"));
}

// Must run after aktenzeichen, because the code set here stays in akten and would spoil the
// expected 11.0.
void eigenesZeichen(SelbsttestBericht& b, Project& akten, const AktenIds& ids)
{
    b.abschnitt(QStringLiteral("Eigenes Zeichen:"));
    if (Aktenordner* o = ordner(akten, ids.allgPersonal))
        o->eigenesZeichen = QStringLiteral("11.1");
    b.gleich(QStringLiteral("gesetztes Zeichen gilt"), zeichen(akten, ids.allgPersonal), QStringLiteral("11.1"));
    // Beschaffung is the first child, so its 0 is appended to the code set by hand: 11.1 becomes
    // 11.10.
    b.gleich(QStringLiteral("und die Ebene darunter rechnet darauf weiter"), zeichen(akten, ids.beschaffung),
             QStringLiteral("11.10"));
}

void jenseitsDerZehn(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Jenseits der zehn:"));
    Project viele = leeresProjekt(QStringLiteral("v"), QStringLiteral("Viele"));
    const QUuid wurzel = viele.ordnerAnlegen(QStringLiteral("Wurzel"), std::nullopt, std::nullopt);
    // Runs to 10 inclusive and so makes eleven children, K0 to K10, one more than there are single
    // digits.
    for (int i = 0; i <= 10; ++i)
        viele.ordnerAnlegen(QStringLiteral("K") + QString::number(i), wurzel, std::nullopt);
    const auto kinder = Aktenbaum(viele.aktenplan).kinder(wurzel);
    // An index past the end yields an empty text instead of reading outside the list.
    const auto zeichenVon = [&](size_t index) { return index < kinder.size() ? zeichen(viele, kinder[index].id) : QString(); };
    // Index 9 is the last with a single digit: the root's 0 plus 9 gives 09. Index 10 would need
    // two digits and could be misread as a deeper level, so no code is expected.
    b.gleich(QStringLiteral("zehnter bekommt noch eins"), zeichenVon(9), QStringLiteral("09"));
    b.gleich(QStringLiteral("elfter bekommt keins"), zeichenVon(10), QString());
}

// The moves build on each other: Fachlich goes under Personal first and to the top level at the
// end. It began under Allgemein, so the plan is not restored afterwards.
void verschieben(SelbsttestBericht& b, Project& akten, const AktenIds& ids)
{
    b.abschnitt(QStringLiteral("Verschieben:"));
    b.pruefe(QStringLiteral("Ordner unter fremden Ordner: erlaubt"), akten.ordnerVerschieben(ids.fachlich, ids.personal), true);
    b.pruefe(QStringLiteral("unter sich selbst: abgelehnt"), akten.ordnerVerschieben(ids.allgemein, ids.allgemein), false);
    // Beschaffung lies below Allgemein by way of Personal and Allg. Personal. Accepting the move
    // would close a ring with no way up to the top level.
    b.pruefe(QStringLiteral("unter den eigenen Nachfahren: abgelehnt"), akten.ordnerVerschieben(ids.allgemein, ids.beschaffung),
             false);
    // A path of length 1 holds just the folder itself, which shows that the refused moves left no
    // parent behind.
    b.pruefe(QStringLiteral("und [1] hängt weiterhin oben"), Aktenbaum(akten.aktenplan).pfad(ids.allgemein).size() == 1, true);
    b.pruefe(QStringLiteral("auf die oberste Ebene zurück: erlaubt"), akten.ordnerVerschieben(ids.fachlich, std::nullopt), true);
}

// Returns false when the document the checks need could not be made.
bool loeschenUndEinsortieren(SelbsttestBericht& b)
{
    Project d = leeresProjekt(QStringLiteral("d"), QStringLiteral("D"));
    const QUuid oben = d.ordnerAnlegen(QStringLiteral("Oben"), std::nullopt, std::nullopt);
    const QUuid unten = d.ordnerAnlegen(QStringLiteral("Unten"), oben, std::nullopt);
    // Files a one-byte document into d, so that deletion has something to act on. Its content and
    // type play no part in the checks.
    ErzeugtesDokument{.inhalt = "x", .dateiname = QStringLiteral("a.docx"), .mimeTyp = QStringLiteral("x"),
                      .art = DokumentArt::protokoll, .sessionId = QStringLiteral("s1")}
        .ablegen(d);

    b.abschnitt(QStringLiteral("Löschen:"));
    // front() below needs at least one document. Without one the checks would say nothing, so the
    // caller reports a failed preparation.
    if (d.dokumente.empty())
        return false;
    const QUuid dokument = d.dokumente.front().id;
    // The document goes into the lower folder while the upper one gets deleted, so the checks also
    // cover documents in subfolders that disappear along with their parent.
    d.dokumentEinsortieren(dokument, unten);
    b.pruefe(QStringLiteral("Dokument liegt im Ordner"), d.dokumente.front().ordnerId == unten, true);
    d.ordnerLoeschen(oben);
    b.pruefe(QStringLiteral("Ordner weg"), d.aktenplan.empty(), true);
    b.pruefe(QStringLiteral("Unterordner mit weg"), Aktenbaum(d.aktenplan).kinder(std::nullopt).empty(), true);
    b.pruefe(QStringLiteral("Dokument lebt weiter"), d.dokumente.size() == 1, true);
    // The test for an empty list comes first, so a lost document shows up as a failed check and
    // not as an access to a missing element.
    b.pruefe(QStringLiteral("und ist wieder unsortiert"), !d.dokumente.empty() && !d.dokumente.front().ordnerId, true);

    b.abschnitt(QStringLiteral("Einsortieren:"));
    // A newly created UUID belongs to no folder of the plan. The document is unsorted at this
    // point and has to stay so.
    d.dokumentEinsortieren(dokument, QUuid::createUuid());
    b.pruefe(QStringLiteral("unbekannter Ordner wird nicht gesetzt"), !d.dokumente.empty() && !d.dokumente.front().ordnerId,
             true);
    return true;
}

// Returns the project with the default plan and the added Zweitablage, because bestand needs a
// filled plan with a filing target to save.
Project startplan(SelbsttestBericht& b)
{
    b.abschnitt(QStringLiteral("Startplan:"));
    Project n = leeresProjekt(QStringLiteral("n"), QStringLiteral("N"));
    n.startplanAnlegen();
    b.pruefe(QStringLiteral("legt Ordner an"), n.aktenplan.size() > 4, true);
    // Goes through allCases, so a kind added to DokumentArt later fails here until the default
    // plan has a target for it.
    for (const DokumentArt art : allCases<DokumentArt>())
        b.pruefe(QStringLiteral("genau ein Ablageziel für ") + enumQString(art), zieleFuer(n, art) == 1, true);
    // The size is taken before the second call. Equal sizes afterwards show that no folder was
    // created twice.
    const size_t vorher = n.aktenplan.size();
    n.startplanAnlegen();
    b.pruefe(QStringLiteral("erneutes Anlegen ändert nichts"), n.aktenplan.size() == vorher, true);
    // Creates a second folder as target for protokoll. The count must still be 1, so the earlier
    // folder has to give up its role.
    n.ordnerAnlegen(QStringLiteral("Zweitablage"), std::nullopt, DokumentArt::protokoll);
    b.pruefe(QStringLiteral("zweites Ziel derselben Art verdrängt das erste"), zieleFuer(n, DokumentArt::protokoll) == 1, true);
    return n;
}

void bestand(SelbsttestBericht& b, const Project& n)
{
    b.abschnitt(QStringLiteral("Bestand:"));
    // This JSON has no entry for the plan. Such a project must load with an empty plan and not be
    // rejected.
    const auto alt = decodeJson<Project>(QByteArrayView(R"({"id":"x","name":"Alt","createdAt":0})"));
    b.pruefe(QStringLiteral("Projekt ohne Aktenplan lädt"), alt.has_value(), true);
    // Tests alt again, because a failed check does not stop the function and the value may be
    // absent.
    b.pruefe(QStringLiteral("mit leerem Plan"), alt && alt->aktenplan.empty(), true);
    const auto geladen = ueberJson(n);
    b.pruefe(QStringLiteral("Aktenplan übersteht das Speichern"), geladen && geladen->aktenplan.size() == n.aktenplan.size(),
             true);
    b.pruefe(QStringLiteral("Ablageziel auch"), geladen && geladen->ablageZiel(DokumentArt::protokoll).has_value(), true);
}

} // namespace

int AktenplanDiagnostic::run(std::ostream& out)
{
    SelbsttestBericht b(QStringLiteral("Aktenplan"), out);
    Project akten = leeresProjekt(QStringLiteral("a"), QStringLiteral("Akten"));
    const AktenIds ids = aktenBaum(akten);
    aktenzeichen(b, akten, ids);
    eigenesZeichen(b, akten, ids);
    jenseitsDerZehn(b);
    verschieben(b, akten, ids);
    // Failed comparisons are collected and the run goes on. A missing document ends it at once
    // with its own result.
    if (!loeschenUndEinsortieren(b))
        return b.vorbereitungFehlgeschlagen(QStringLiteral("kein Dokument angelegt"));
    bestand(b, startplan(b));
    return b.abschluss(QStringLiteral("Zeichen, Verschieben, Löschen und Speichern tragen."));
}

void AktenplanDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx

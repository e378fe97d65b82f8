/*
 * Produces Word documents for a test run, from stored projects, from fixed sample minutes or from
 * minutes an LLM writes for a stored meeting, and reports progress line by line. The entry point
 * runAndExit reads the mode and the output path from the arguments, and each mode hands its
 * finished document to schreiben, whose result feeds the exit code. The sample mode goes on to
 * check the table grids of what it wrote. The meeting mode receives the writer of the minutes as a
 * function, so it runs the same way with mitLlm or with a substitute.
 */
#include "selftest/ProtokollDiagnostic.h"
#include "selftest/LiveLLMLauf.h"

#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "base/Graphemes.h"
#include "base/JsonCoding.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "documents/Docx.h"
#include "documents/ExportDatei.h"
#include "model/Session.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/SelbsttestBericht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace kx::ProtokollDiagnostic {

using namespace Qt::StringLiterals;

namespace {

// Writes the document; prints the success line with `was` or the error.
int schreiben(std::ostream& out, const QString& pfad, const QByteArray& docx, const QString& was)
{
    // An empty path is how ausgabePfad reports that there is no private folder; it is turned into
    // a message here, so the modes need no check of their own.
    if (pfad.isEmpty()) {
        SelbsttestBericht::zeile(out, u"protokolltest: FEHLER: kein privater temporärer Ordner verfügbar"_s);
        return 1;
    }
    if (const auto fehler = ExportDatei::schreiben(pfad, docx)) {
        SelbsttestBericht::zeile(out, u"protokolltest: FEHLER: "_s + *fehler);
        return 1;
    }
    // The text in `was` is set directly before "geschrieben", so it must be empty or end in a
    // blank: "sample " gives "sample geschrieben -> ...".
    SelbsttestBericht::zeile(out, u"protokolltest: "_s + was + u"geschrieben -> "_s + pfad + u" ("_s + QString::number(docx.size()) + u" Bytes)"_s);
    return 0;
}

// The first project with the most of something; the earliest wins a tie.
template<class Mass> std::optional<Project> meiste(const std::vector<Project>& projekte, Mass mass)
{
    const Project* bester = nullptr;
    // Only a strictly larger measure replaces the best so far: with 3, 5 and 5 the second project
    // is returned.
    for (const Project& p : projekte)
        if (!bester || mass(p) > mass(*bester))
            bester = &p;
    if (!bester)
        return std::nullopt;
    // Returned as a copy, because the list may be a temporary of the caller that is gone after the
    // call.
    return *bester;
}

qsizetype zaehle(QStringView text, QStringView muster)
{
    return text.count(muster);
}

} // namespace

// Takes the job by value and moves its texts and lists into the request, so a long transcript is
// not copied again.
QCoro::Task<ProtokollDoc> mitLlm(Auftrag auftrag)
{
    // Started before co_await rather than braced inside it: GCC 12 destroys such a temporary twice.
    auto anfrage = LLMClient().protokoll({.transcript = std::move(auftrag.transkript),
                                          .meetingDate = auftrag.meetingDate,
                                          .projektName = std::move(auftrag.projektName),
                                          .personen = std::move(auftrag.personen),
                                          .beteiligte = std::move(auftrag.beteiligte)});
    co_return co_await std::move(anfrage);
}

// The first argument is the mode and the second, if given, the output path; further ones are
// ignored.
QString ausgabePfad(const QStringList& args)
{
    if (args.size() >= 2)
        return QFileInfo(args[1]).absoluteFilePath();
    const QString privat = SafePath::privateTempDir();
    // An empty folder name must not reach QDir, which would take it for the current directory and
    // put the file there.
    return privat.isEmpty() ? QString() : QDir(privat).filePath(u"protokolltest.docx"_s);
}

// The texts carry ampersands, which XML needs escaped, as well as umlauts and heading and list
// markers in the context. There is no date in here; the caller supplies it when the body is built.
ProtokollDoc beispiel()
{
    const QString projekt = u"Hafenquartier Süd"_s;
    return ProtokollDoc{
        .projekt = projekt + u" – Testlauf"_s,
        .titel = u"Interner Kick-Off – "_s + projekt,
        .anlass = u"Kennenlernen des Teams & Klärung der To-Dos"_s,
        .teilnehmende = u"Lena Brandt, Tobias Keller (Brandt Consulting); Mara Vogt (Vogt Systems)"_s,
        .kontext = {u"### Ausgangslage"_s, u"Das Projekt startet mit einer Vorstudie."_s, u"- Workshop-Reihe mit sechs Terminen"_s,
                    u"- Fokus auf Big Picture & Aktenplan"_s},
        .verantwortlichkeiten = {{u"Lena Brandt"_s, u"Brandt Consulting / PL"_s, u"Gesamtprojektleitung"_s}},
        .festlegungen = {u"Zentrale Projektleitung als einzige Kommunikationsinstanz"_s},
        .todos = {{u"Vorbereitungsliste erstellen"_s, u"Tobias"_s, u"Donnerstagmittag"_s}},
        .termine = {{u"Freitag, 09:00"_s, u"Stand-up mit Hausaufgabenlisten"_s}},
        .naechsterMeilenstein = u"Stand-up am Freitag um 09:00 Uhr."_s,
    };
}

QString transkript(const std::vector<Segment>& segmente)
{
    QStringList zeilen;
    for (const Segment& s : segmente) {
        // Negative starts are raised to 0 before rounding down. A start of 75.9 becomes 75 and
        // prints as [01:15]; minutes run on past the hour, so 3725 gives [62:05].
        const auto sekunden = qint64(std::floor(std::max(0.0, s.start)));
        // The segment's text is appended after formatting, so percent signs in it are not read as
        // format codes.
        zeilen.append(QString::asprintf("[%02lld:%02lld] ", sekunden / 60, sekunden % 60) + s.text);
    }
    return zeilen.join(u'\n');
}

int raci(std::ostream& out, const QString& pfad)
{
    const auto projekt = meiste(DiagnoseDaten::projekte(), [](const Project& p) { return p.raci.size(); });
    // Having the most rows can still mean none: if no project has any RACI, the first one is
    // returned with an empty list, so both cases are tested.
    if (!projekt || projekt->raci.empty()) {
        SelbsttestBericht::zeile(out, u"protokolltest: kein Projekt mit RACI gefunden"_s);
        return 1;
    }
    SelbsttestBericht::zeile(out, u"protokolltest: RACI aus Projekt "_s + projekt->name + u" ("_s + QString::number(projekt->raci.size()) + u" Zeilen)"_s);
    return schreiben(out, pfad, Docx::raci(*projekt), QString());
}

// Length is measured in user-visible characters, both for choosing the project and for the printed
// count. The number of RACI rows plays no part in the choice and may be 0.
int governance(std::ostream& out, const QString& pfad)
{
    const auto projekt = meiste(DiagnoseDaten::projekte(), [](const Project& p) { return Graphemes::count(p.governance); });
    if (!projekt || projekt->governance.isEmpty()) {
        SelbsttestBericht::zeile(out, u"protokolltest: kein Projekt mit Governance gefunden"_s);
        return 1;
    }
    SelbsttestBericht::zeile(out, u"protokolltest: Governance aus Projekt "_s + projekt->name + u" ("_s + QString::number(Graphemes::count(projekt->governance))
                   + u" Zeichen, inkl. RACI: "_s + QString::number(projekt->raci.size()) + u" Zeilen)"_s);
    return schreiben(out, pfad, Docx::governance(*projekt, true), QString());
}

// Walks the XML as plain text from one table to the next. A table passes if it has a grid, as many
// grid columns as cells in its first row, and a fixed layout. It relies on tables not being
// nested, since the first closing tag found ends the table.
int rasterPruefung(std::ostream& out, const QString& body)
{
    int tabellen = 0;
    int fehlgeschlagen = 0;
    qsizetype ab = 0;
    for (;;) {
        const qsizetype anfang = body.indexOf(u"<w:tbl>"_s, ab);
        if (anfang < 0)
            break;
        const qsizetype ende = body.indexOf(u"</w:tbl>"_s, anfang);
        // A table that is never closed ends the scan and is not counted.
        if (ende < 0)
            break;
        // The 7 is the length of "<w:tbl>", so the view holds just what lies between the two tags.
        const QStringView tabelle = QStringView(body).sliced(anfang + 7, ende - anfang - 7);
        const qsizetype zeilenende = tabelle.indexOf(u"</w:tr>");
        // The first row stands for the column count; without a row end the whole table is
        // searched.
        const QStringView kopf = zeilenende < 0 ? tabelle : tabelle.first(zeilenende);
        const qsizetype raster = zaehle(tabelle, u"<w:gridCol ");
        // The pattern includes the closing bracket so that "<w:tcPr>" is not counted as a cell. In
        // the same way the blank after gridCol above keeps longer element names out.
        const qsizetype kopfspalten = zaehle(kopf, u"<w:tc>");
        const bool fest = tabelle.contains(u"<w:tblLayout w:type=\"fixed\"/>");
        // Three grid columns and three header cells pass, three and four do not. The lower bound
        // is needed because 0 and 0 would also be equal.
        const bool gut = raster >= 1 && raster == kopfspalten && fest;
        ++tabellen;
        if (!gut)
            ++fehlgeschlagen;
        SelbsttestBericht::zeile(out, u"   "_s + (gut ? u"·"_s : u"✗"_s) + u" Tabelle "_s + QString::number(tabellen) + u": "_s + QString::number(raster)
                       + u" gridCol, "_s + QString::number(kopfspalten) + u" Kopfspalten, feste Breite "_s + (fest ? u"ja"_s : u"NEIN"_s));
        // Continues behind the closing tag, which is 8 characters long.
        ab = ende + 8;
    }
    // Without this a body with no tables would pass, having no failures to count.
    if (tabellen == 0) {
        SelbsttestBericht::zeile(out, u"\n✗ protokolltest: keine Tabelle im Dokument gefunden — die Prüfung hat nichts gesehen"_s);
        return 1;
    }
    if (fehlgeschlagen > 0) {
        SelbsttestBericht::zeile(out, u"\n✗ protokolltest: "_s + QString::number(fehlgeschlagen) + u" von "_s + QString::number(tabellen)
                       + u" Tabellen ohne brauchbares Spaltenraster"_s);
        return 1;
    }
    SelbsttestBericht::zeile(out, u"\n✓ protokolltest: "_s + QString::number(tabellen) + u" Tabellen mit passendem Spaltenraster."_s);
    return 0;
}

int sample(std::ostream& out, const QString& pfad)
{
    constexpr double dauer = 3360;
    // Taken once and used for both builds of the body, so the checked text has the same date as
    // the written file.
    const Date jetzt = Date::now();
    if (schreiben(out, pfad, Docx::package(Docx::bodyTeile(beispiel(), jetzt, dauer)), u"sample "_s) != 0)
        return 1;
    // The body is built a second time as text, since the package is already packed into bytes. The
    // file is written before the check, so it stays in place for a look when the check fails.
    QString body;
    for (const QString& block : Docx::bodyTeile(beispiel(), jetzt, dauer))
        body += block;
    return rasterPruefung(out, body);
}

// The texts and the writer are taken by value because the coroutine may be suspended past the
// caller's statement; the stream is only referenced and has to outlive the task.
QCoro::Task<int> meeting(std::ostream& out, QString sessionId, QString pfad, Protokollierer protokollierer)
{
    QString fehler;
    const auto alle = DiagnoseDaten::sitzungen(fehler);
    if (!alle) {
        SelbsttestBericht::zeile(out, u"protokolltest: FEHLER: "_s + fehler);
        co_return 1;
    }
    const auto s = std::find_if(alle->begin(), alle->end(), [&](const Session& x) { return x.id == sessionId; });
    if (s == alle->end()) {
        SelbsttestBericht::zeile(out, u"protokolltest: Session "_s + sessionId + u" nicht gefunden"_s);
        co_return 1;
    }
    SelbsttestBericht::zeile(out, u"protokolltest: Session "_s + s->id + u", "_s + QString::number(s->segments.size()) + u" Segmente, erzeuge Protokoll …"_s);

    const auto projekte = DiagnoseDaten::projekte();
    // A meeting without a project id and one whose project is no longer stored are treated alike:
    // the minutes are requested without project name or participants.
    const auto projekt = std::find_if(projekte.begin(), projekte.end(), [&](const Project& p) { return s->projectId && p.id == *s->projectId; });
    const bool mitProjekt = projekt != projekte.end();
    Auftrag auftrag{
        .transkript = transkript(s->segments),
        .meetingDate = s->createdAt,
        .projektName = mitProjekt ? std::optional(projekt->name) : std::nullopt,
        .personen = DiagnoseDaten::pool().personen,
        .beteiligte = mitProjekt ? projekt->beteiligte : std::vector<Beteiligter>{},
    };
    // Printed before the call because auftrag is moved away below and its lists can no longer be
    // counted afterwards.
    SelbsttestBericht::zeile(out, u"  Stammdaten: "_s + QString::number(auftrag.personen.size()) + u" im Pool, "_s + QString::number(auftrag.beteiligte.size())
                   + u" Beteiligte"_s + (mitProjekt ? u" (Projekt "_s + projekt->name + u')' : u" (kein Projekt zugeordnet)"_s));

    ProtokollDoc doc;
    try {
        doc = co_await protokollierer(std::move(auftrag));
    } catch (...) {
        SelbsttestBericht::zeile(out, u"protokolltest: FEHLER: "_s + aiFehlerMeldung(std::current_exception()));
        co_return 1;
    }
    SelbsttestBericht::zeile(out, u"  projekt: "_s + doc.projekt);
    SelbsttestBericht::zeile(out, u"  titel: "_s + doc.titel);
    SelbsttestBericht::zeile(out, u"  anlass: "_s + doc.anlass);
    SelbsttestBericht::zeile(out, u"  teilnehmende: "_s + Graphemes::prefix(doc.teilnehmende, 90));
    SelbsttestBericht::zeile(out, u"  kontext: "_s + QString::number(doc.kontext.size()) + u" Absätze · verantwortlichkeiten: "_s
                   + QString::number(doc.verantwortlichkeiten.size()) + u" · festlegungen: "_s + QString::number(doc.festlegungen.size())
                   + u" · todos: "_s + QString::number(doc.todos.size()) + u" · termine: "_s + QString::number(doc.termine.size()));
    SelbsttestBericht::zeile(out, u"  meilenstein: "_s + doc.naechsterMeilenstein);
    // Uses the date and length of the meeting itself, not those of the test run.
    co_return schreiben(out, pfad, Docx::package(Docx::bodyTeile(doc, s->createdAt, s->duration)), QString());
}

QCoro::Task<> runAndExit(QStringList args, Protokollierer protokollierer)
{
    const QString modus = args.value(0);
    const QString pfad = ausgabePfad(args);
    int code = 0;
    if (modus == u"raci")
        code = raci(SelbsttestBericht::standardAusgabe(), pfad);
    else if (modus == u"governance")
        code = governance(SelbsttestBericht::standardAusgabe(), pfad);
    else if (modus == u"sample")
        code = sample(SelbsttestBericht::standardAusgabe(), pfad);
    else
        code = co_await meeting(SelbsttestBericht::standardAusgabe(), modus, pfad, std::move(protokollierer));
    LiveLLMLauf::beenden(code);
}

} // namespace kx::ProtokollDiagnostic

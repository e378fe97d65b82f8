/*
 * Prints what the backlog check suggests for one stored project. lauf picks the project, awaits
 * the suggestions and writes each through zeig, which looks up the titles of the tasks concerned.
 * The exit code tells whether the check ran, not what it found: 1 for no matching project or an
 * exception, otherwise 0, even with no suggestions.
 */
#include "selftest/HygieneDiagnostic.h"

#include "ai/BacklogHygiene.h"
#include "base/Graphemes.h"
#include "selftest/DiagnoseDaten.h"
#include "selftest/LiveLLMLauf.h"
#include "selftest/SelbsttestBericht.h"

#include <algorithm>

namespace kx::HygieneDiagnostic {

using namespace Qt::StringLiterals;

namespace {

QString typLabel(PLVorschlag::Typ typ)
{
    using T = PLVorschlag::Typ;
    switch (typ) {
    case T::statusaenderung: return u"Statusänderung"_s;
    case T::verzoegerung: return u"Verzögerung"_s;
    case T::neuerTask: return u"Neue Aufgabe"_s;
    case T::externRueckmeldung: return u"Extern-Rückmeldung"_s;
    case T::duplikat: return u"Mögliches Duplikat"_s;
    case T::vermutlichErledigt: return u"Vermutlich erledigt"_s;
    case T::thema: return u"Thema/Issue"_s;
    }
    return {};
}

// The first 70 characters of the title of the task with this id, or nothing.
std::optional<QString> titelVon(const Project& p, const std::optional<QUuid>& id)
{
    // A missing id and an id the project does not know both end as a null pointer, and zeig then
    // omits that part.
    const ProjektAufgabe* a = id ? p.aufgabeMitId(*id) : nullptr;
    if (!a)
        return std::nullopt;
    // Splitting into graphemes keeps the cut from falling inside a character made of several code
    // points.
    return Graphemes::split(a->titel).mid(0, 70).join(QString());
}

void zeig(SelbsttestBericht& b, const Project& p, const PLVorschlag& v)
{
    // With all parts present the line reads "[Mögliches Duplikat] 87% Ziel: A | geht auf: B".
    QString zeile = u"["_s + typLabel(v.typ) + u"]"_s;
    if (v.score)
        zeile += u" "_s + QString::number(*v.score) + u"%"_s;
    if (const auto ziel = titelVon(p, v.aufgabeId))
        zeile += u" Ziel: "_s + *ziel;
    if (const auto von = titelVon(p, v.duplikatVonId))
        zeile += u" | geht auf: "_s + *von;
    b.zeile(zeile);
    if (!v.beschreibung.isEmpty())
        b.zeile(u"   "_s + v.beschreibung);
    if (!v.belegText.isEmpty())
        b.zeile(u"   Beleg: "_s + v.belegText);
}

} // namespace

// The name is taken by value because the coroutine may outlast the caller's string. The stream is
// only referenced and must live until the task is done.
QCoro::Task<int> lauf(std::ostream& out, QString projektName)
{
    SelbsttestBericht b(u"Hygiene"_s, out);
    const auto treffer = DiagnoseDaten::projekteMit(projektName);
    if (treffer.empty()) {
        b.zeile(u"hygienetest: Projekt "_s + projektName + u" nicht gefunden"_s);
        co_return 1;
    }
    // Only the first match is checked. The reference stays valid across the co_await because
    // treffer lives in the coroutine frame.
    const Project& projekt = treffer.front();
    const auto offeneTasks = std::ranges::count_if(projekt.aufgaben, [](const ProjektAufgabe& a) {
        return a.art == ProjektAufgabe::Art::task && a.status != ProjektAufgabe::Status::abgenommen;
    });
    b.zeile(u"hygienetest: "_s + projekt.name + u" — "_s + QString::number(offeneTasks) + u" offene Tasks, "_s
            + QString::number(projekt.keinDuplikatPaare.size()) + u" Kein-Duplikat-Paar(e), prüfe …"_s);

    std::vector<PLVorschlag> vorschlaege;
    try {
        QCoro::Task<std::vector<PLVorschlag>> pruefung = BacklogHygiene::hygieneVorschlaege(projekt);
        // An exception from the check surfaces at the co_await, so this has to stay inside the
        // try.
        vorschlaege = co_await std::move(pruefung);
    } catch (...) {
        b.zeile(u"hygienetest: FEHLER: "_s + LiveLLMLauf::klartext(std::current_exception()));
        co_return 1;
    }
    b.zeile(u"\n== "_s + QString::number(vorschlaege.size()) + u" Vorschlag/Vorschläge =="_s);
    for (const PLVorschlag& v : vorschlaege)
        zeig(b, projekt, v);
    co_return 0;
}

QCoro::Task<> runAndExit(QStringList args)
{
    QCoro::Task<> gesamt = LiveLLMLauf::runAndExit([name = args.value(0)](std::ostream& out) { return lauf(out, name); });
    co_await std::move(gesamt);
}

} // namespace kx::HygieneDiagnostic

/*
 * Turns a meeting's minutes into a Word document and enters it in the project's document list.
 * wordProtokoll builds the package with its metadata; ablegen then files it, either over the
 * earlier document of the same kind and session or as a new first entry. Size and check-out are
 * tested before the project is touched, so a refusal leaves it unchanged. The folder is settled
 * last, once the entry is in the list.
 */
#include "documents/ProtokollAblage.h"

#include "base/Isoliert.h"
#include "documents/Docx.h"
#include "model/Aktenbaum.h"
#include "model/Todo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx::ProtokollAblage {

namespace {

// False for no folder as well as for an id that the plan does not contain, so ablegen treats a
// dangling folder like a missing one.
bool imPlan(const Project& projekt, const std::optional<QUuid>& ordnerId)
{
    return ordnerId && std::ranges::any_of(projekt.aktenplan, [&](const Aktenordner& o) { return o.id == *ordnerId; });
}

QString ordnerText(const Project& projekt, const QUuid& ordnerId)
{
    const auto it = std::ranges::find_if(projekt.aktenplan, [&](const Aktenordner& o) { return o.id == ordnerId; });
    const QString name = it == projekt.aktenplan.end() ? QString() : it->name;
    const QString code = Aktenbaum(projekt.aktenplan).zeichen(ordnerId);
    return code.isEmpty() ? name : u'[' + code + u"] "_s + name;
}

} // namespace

QString dokumentName(const Session& meeting)
{
    QString titel = reinerName(meeting.title);
    titel.replace(u'/', u'-');
    return Todo::isoDay.format(meeting.createdAt) + u" Protokoll — "_s + titel + u".docx"_s;
}

Dokument wordProtokoll(const ProtokollDoc& protokoll, const Session& meeting)
{
    return {
        .inhalt = Docx::package(Docx::bodyTeile(protokoll, meeting.createdAt, meeting.duration)),
        .name = dokumentName(meeting),
        .art = DokumentArt::protokoll,
        .mimeTyp = u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s,
        .sessionId = meeting.id,
        .text = meeting.analysis ? meeting.analysis->summary : QString(),
    };
}

Ergebnis ablegen(Project& projekt, const Dokument& dokument, const QString& werBinIch)
{
    if (dokument.inhalt.size() > maxBytes)
        return {.art = Ergebnis::Art::zuGross, .dokumentId = {}, .ordner = std::nullopt, .von = {}};

    auto& liste = projekt.dokumente;
    // The match goes by kind and session, not by name, so a meeting renamed since its last filing
    // still updates its old entry.
    const auto frueher = std::ranges::find_if(liste, [&](const ProjektDokument& d) {
        return d.art == dokument.art && d.herkunftSessionId == dokument.sessionId;
    });
    if (frueher != liste.end() && frueher->ausgechecktVon && *frueher->ausgechecktVon != werBinIch)
        return {.art = Ergebnis::Art::belegt, .dokumentId = frueher->id, .ordner = std::nullopt, .von = *frueher->ausgechecktVon};

    ProjektDokument neu;
    neu.id = QUuid::createUuid();
    neu.name = dokument.name;
    neu.text = dokument.text;
    neu.addedAt = Date::now();
    neu.dateiBase64 = dokument.inhalt.toBase64();
    neu.mimeTyp = dokument.mimeTyp;
    neu.groesse = dokument.inhalt.size();
    neu.art = dokument.art;
    neu.herkunftSessionId = dokument.sessionId;
    if (frueher != liste.end()) {
        // The register's entry lives on: its folder and a running check-out stay valid.
        neu.id = frueher->id;
        neu.ordnerId = frueher->ordnerId;
        neu.ausgechecktVon = frueher->ausgechecktVon;
        neu.ausgechecktAm = frueher->ausgechecktAm;
        neu.fassung = frueher->fassung + 1;
        *frueher = neu;
    } else {
        liste.insert(liste.begin(), neu);
    }
    // This runs for updates too: a document whose folder has left the plan is sorted again, while
    // one in an existing folder stays there.
    if (!imPlan(projekt, neu.ordnerId))
        if (const auto ziel = projekt.ablageZiel(dokument.art)) {
            projekt.dokumentEinsortieren(neu.id, *ziel);
            // neu is a separate copy of the list's entry, so it needs the folder as well for the
            // result below.
            neu.ordnerId = ziel;
        }
    // The repeated imPlan test guards the dereference: without a filing target ordnerId can still
    // be empty or dangling, and then no folder is reported.
    return {.art = Ergebnis::Art::abgelegt,
            .dokumentId = neu.id,
            .ordner = imPlan(projekt, neu.ordnerId) ? std::optional(ordnerText(projekt, *neu.ordnerId)) : std::nullopt,
            .von = {}};
}

} // namespace kx::ProtokollAblage

/*
 * Finds minutes files in a project's meeting folders and files them as embedded documents.
 * kandidaten only reads and returns a sorted list; ablegen takes one entry of it, reads the file
 * afresh and changes the project. A candidate is a snapshot, so ablegen checks existence and size
 * again.
 */
#include "documents/Nachtrag.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Isoliert.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "documents/ProjektDokumentDatei.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace kx::Nachtrag {

std::vector<Kandidat> kandidaten(const Project& projekt, const std::vector<Session>& sessions)
{
    std::vector<Kandidat> out;
    for (const Session& s : sessions) {
        if (s.projectId != projekt.id)
            continue;
        // The id names a folder: only when it stays inside the recordings folder.
        const QString pfad = SafePath::childPath(Paths::dataDir(), s.id + QStringLiteral("/protokoll.docx"));
        if (pfad.isEmpty())
            continue;
        const QFileInfo info(pfad);
        if (!info.isFile() || info.isSymLink() || info.size() <= 0)
            continue;
        if (!projekt.nachtragNoetig(s.id, DokumentArt::protokoll))
            continue;
        // A slash in the title would act as a path separator once the display name becomes a file
        // name, so it is replaced in this copy; sitzung keeps the title as it is.
        QString titel = reinerName(s.title);
        out.push_back({.datei = pfad,
                       .anzeige = DateText::isoDay(s.createdAt) + QStringLiteral(" Protokoll — ") + titel.replace(u'/', u'-')
                           + QStringLiteral(".docx"),
                       .sitzung = s.title,
                       .groesse = info.size(),
                       .sessionId = s.id,
                       .text = s.analysis ? s.analysis->summary : QString()});
    }
    // The names begin with the ISO day, so descending text order is newest first.
    std::stable_sort(out.begin(), out.end(), [](const Kandidat& a, const Kandidat& b) { return a.anzeige > b.anzeige; });
    return out;
}

// An empty result means success. The project is touched only after the checks have passed, so a
// returned reason leaves it unchanged.
std::optional<QString> ablegen(Project& projekt, const Kandidat& k)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("kx::Nachtrag", text); };
    // Size from the file system first: a file over the limit is never read whole.
    const QFileInfo info(k.datei);
    if (info.isFile() && info.size() > ProjektDokumentDatei::maxEingebettet)
        return tr("Zu groß für die Ablage im Projekt (über 10 MB).");
    // One byte more than the limit is allowed, so that a file that grew since the check above
    // shows as too large instead of passing as cut.
    const auto bytes = SafePath::readRegularFile(k.datei, nullptr, ProjektDokumentDatei::maxEingebettet + 1);
    if (!bytes)
        return tr("Die Datei ließ sich nicht lesen.");
    if (bytes->size() > ProjektDokumentDatei::maxEingebettet)
        return tr("Zu groß für die Ablage im Projekt (über 10 MB).");
    ProjektDokument d;
    d.id = QUuid::createUuid();
    d.name = k.anzeige;
    d.text = k.text;
    d.addedAt = Date::now();
    d.dateiBase64 = bytes->toBase64();
    d.mimeTyp = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    d.groesse = bytes->size();
    d.art = DokumentArt::protokoll;
    d.herkunftSessionId = k.sessionId;
    d.fassung = 1;
    const auto frueher = std::find_if(projekt.dokumente.begin(), projekt.dokumente.end(), [&](const ProjektDokument& x) {
        return x.art == DokumentArt::protokoll && x.herkunftSessionId == k.sessionId;
    });
    // The replacement keeps the place in the list but brings a new id.
    if (frueher != projekt.dokumente.end())
        *frueher = d;
    else
        projekt.dokumente.insert(projekt.dokumente.begin(), d);
    // Filing goes by id, so the document must already be in the list.
    if (const auto ziel = projekt.ablageZiel(DokumentArt::protokoll))
        projekt.dokumentEinsortieren(d.id, *ziel);
    return std::nullopt;
}

} // namespace kx::Nachtrag

/*
 * Reads the two stored lists into memory, joins sessions to projects by id, and prints one block
 * per project that has sessions. run loads and checks the data, projektZeilen picks and prints the
 * sessions of one project, and hatProtokollDatei looks on disk for each of them. The files are
 * opened read-only and everything goes out through one SelbsttestBericht. Missing documents are
 * reported as text and do not change the exit code.
 */
#include "selftest/AktenProbe.h"

#include "base/Graphemes.h"
#include "base/JsonCoding.h"
#include "base/SafePath.h"
#include "model/Project.h"
#include "model/Session.h"
#include "selftest/SelbsttestBericht.h"
#include "base/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

// Gives std::nullopt when the file cannot be opened, so the caller can tell an unreadable list
// from one that is merely empty.
template<class T> std::optional<std::vector<T>> leseListe(const QString& pfad)
{
    QFile file(pfad);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeJson<std::vector<T>>(file.readAll());
}

// Session ids come from the data file and may have come from the server:
// only an id that stays inside the recordings folder is looked up.
bool hatProtokollDatei(const QString& sessionId)
{
    if (!SafePath::isSafeComponent(sessionId))
        return false;
    const QString pfad = SafePath::childPath(Paths::dataDir(), sessionId + QStringLiteral("/protokoll.docx"));
    // childPath may answer with an empty path, which counts as no file. isFile also rejects a
    // directory that happens to bear this name.
    return !pfad.isEmpty() && QFileInfo(pfad).isFile();
}

// Cuts by grapheme and not by QChar, so an emoji or a letter with a combining accent is never
// split. A shorter text comes back whole.
QString anfang(const QString& text, qsizetype zeichen)
{
    return Graphemes::split(text).mid(0, zeichen).join(QString());
}

void projektZeilen(SelbsttestBericht& bericht, const Project& projekt, const std::vector<Session>& sessions)
{
    // The pointers refer into sessions, which stays unchanged for the whole call, so no Session is
    // copied.
    std::vector<const Session*> eigene;
    for (const auto& s : sessions)
        if (s.projectId == projekt.id)
            eigene.push_back(&s);
    if (eigene.empty())
        return;
    // The texts go into a single arg call, which fills all places in one pass. With chained calls
    // a project name containing "%2" would itself be filled in.
    bericht.zeile(QStringLiteral("  %1  [%2]  Sitzungen: %3, Register: %4")
                      .arg(projekt.name, projekt.id, QString::number(eigene.size()), QString::number(projekt.dokumente.size())));
    bool eineDatei = false;
    for (const Session* s : eigene) {
        if (!hatProtokollDatei(s->id))
            continue;
        eineDatei = true;
        const bool nachtrag = projekt.nachtragNoetig(s->id, DokumentArt::protokoll);
        bericht.zeile(QStringLiteral("      %1  Datei: ja  nachtragNoetig: %2  — %3")
                          .arg(s->id, nachtrag ? QStringLiteral("true") : QStringLiteral("false"), anfang(s->title, 40)));
    }
    if (!eineDatei)
        bericht.zeile(QStringLiteral("      (keine protokoll.docx in den Sitzungsordnern)"));
}

} // namespace

int AktenProbe::run(std::ostream& out)
{
    SelbsttestBericht bericht(QStringLiteral("Aktenprobe"), out);
    const auto projekte = leseListe<Project>(Paths::projectsFile());
    const auto sessions = leseListe<Session>(Paths::stateFile());
    // Both lists are needed for the join, so one failed read ends the run before anything is
    // counted.
    if (!projekte || !sessions) {
        bericht.zeile(QStringLiteral("Konnte projects.json/sessions.json nicht lesen"));
        return 1;
    }
    // These totals cover everything read. A project without sessions, or a session whose projectId
    // matches no project, is counted here but gets no line below.
    bericht.zeile(QStringLiteral("Projekte: %1, Sitzungen: %2\n").arg(projekte->size()).arg(sessions->size()));
    for (const auto& projekt : *projekte)
        projektZeilen(bericht, projekt, *sessions);
    return 0;
}

void AktenProbe::runAndExit()
{
    SelbsttestBericht::runAndExit([](std::ostream& out) { return run(out); });
}

} // namespace kx

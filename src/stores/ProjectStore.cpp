#include "stores/ProjectStore.h"

#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/Nebenbei.h"
#include "base/Paths.h"
#include "stores/Ruecklauf.h"
#include "stores/SessionStore.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace kx {

namespace {

StoreFileSpec projectsFile()
{
    return {.directory = Paths::dataFolder(),
            .fileName = QStringLiteral("projects.json"),
            .unreadableText = ProjectStore::tr("projects.json ist vorhanden, aber nicht lesbar."),
            .damagedText = ProjectStore::tr("projects.json konnte nicht gelesen werden. Gesichert: %1. "
                                            "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.")};
}

// A replaced record that is not kept is freed off the UI thread; a worker
// that let go of it frees it itself (a job started from a lowered thread
// would start lower still).
void entsorgen(std::unique_ptr<Project> record)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    nebenbeiLoslassen(std::shared_ptr<const Project>(std::move(record)));
}

} // namespace

struct ProjectStore::Vorrat {
    // Weak: the copy must not keep a replaced record alive.
    std::weak_ptr<const Project> quelle;
    QFuture<Project> kopie;
};

ProjectStore::ProjectStore(QObject* parent)
    : ProjectStore(Laden::sofort, parent)
{
}

ProjectStore::ProjectStore(Laden laden, QObject* parent)
    : Store(projectsFile(), laden, parent)
    , m_ruecklauf(std::make_shared<Ruecklauf<Project>>(2, &entsorgen))
{
    ladenBeimStart(laden);
}

ProjectStore::~ProjectStore()
{
    // Written while the records are still there; the base then waits for it.
    file().saveHeld();
    if (m_vorrat)
        m_vorrat->kopie.waitForFinished();
}

// The file as read, newest first, ready to be taken over.
struct ProjectStore::Gelesen {
    std::vector<Project> projects;
    std::optional<QString> ladeFehler;
    std::optional<QString> sicherung;
    std::shared_ptr<StoreFileSource> decoded;
};

std::function<Store::Uebernahme()> ProjectStore::leser()
{
    return [this, layout = file().layout(), halt = halt()]() -> Uebernahme {
        auto datei = StoreFile::read<RecordArray<Project>>(layout, halt);
        auto gelesen = std::make_shared<Gelesen>();
        gelesen->ladeFehler = std::move(datei.ladeFehler);
        gelesen->sicherung = std::move(datei.sicherung);
        gelesen->decoded = datei.decoded;
        if (datei.image) {
            gelesen->projects = std::move(datei.image->records);
            std::stable_sort(gelesen->projects.begin(), gelesen->projects.end(),
                             [](const Project& a, const Project& b) { return a.createdAt > b.createdAt; });
        }
        return [this, gelesen] { uebernehmen(std::move(*gelesen)); };
    };
}

void ProjectStore::uebernehmen(Gelesen gelesen)
{
    // Projects made while the file was still being read stay, on top of it.
    const RecordList<Project> neuere = std::move(m_projects);
    m_projects = RecordList<Project>(std::move(gelesen.projects));
    m_projects.ueberlagern(neuere);
    file().loaded(std::move(gelesen.ladeFehler), gelesen.decoded, std::move(gelesen.sicherung));
    if (!neuere.empty())
        save();
    Q_EMIT projectsChanged();
}

std::optional<std::size_t> ProjectStore::indexOf(const QString& id) const
{
    return m_projects.indexOf(id);
}

const Project* ProjectStore::project(const std::optional<QString>& id) const
{
    if (!id)
        return nullptr;
    const auto i = indexOf(*id);
    return i ? &m_projects[*i] : nullptr;
}

RecordList<Project>::Ptr ProjectStore::geteilt(const QString& id) const
{
    const auto i = indexOf(id);
    return i ? m_projects.shared(*i) : nullptr;
}

void ProjectStore::setBusy(const QString& projectId, bool busy)
{
    const bool changed = busy ? !m_busy.contains(projectId) : m_busy.contains(projectId);
    if (!changed)
        return;
    if (busy)
        m_busy.insert(projectId);
    else
        m_busy.remove(projectId);
    Q_EMIT busyChanged();
}

bool ProjectStore::aendernGeprueft(const QString& gesucht, const std::function<bool(Project&)>& aenderung,
                                   Reichweite reichweite)
{
    // A copy: the caller's id may live in the record that is replaced here.
    const QString id = gesucht;
    const auto i = indexOf(id);
    if (!i)
        return false;
    // The stored record is shared with views and the writer, so the change
    // works on a copy; a refused change throws the copy away and nothing else.
    std::optional<Project> kopie = vorratNehmen(m_projects.shared(*i));
    if (!kopie)
        kopie = kopieren(m_projects[*i]);
    if (!aenderung(*kopie) || !einsetzen(*i, id, std::move(*kopie), reichweite))
        return false;
    vorratAnlegen(m_projects.shared(*i));
    return true;
}

std::optional<Project> ProjectStore::vorratNehmen(const RecordList<Project>::Ptr& gespeichert)
{
    const std::unique_ptr<Vorrat> vorrat = std::move(m_vorrat);
    if (!vorrat || vorrat->quelle.lock() != gespeichert)
        return std::nullopt;
    // Still being copied (keys back to back): waiting costs what is left of
    // that copy, a second copy here all of one, and both fought for the same
    // processors. One not yet started is taken over and made here.
    vorrat->kopie.waitForFinished();
    return vorrat->kopie.takeResult();
}

void ProjectStore::vorratAnlegen(RecordList<Project>::Ptr gespeichert)
{
    // The worker reads the shared record only; its copy is what the next change may take.
    auto vorrat = std::make_unique<Vorrat>();
    vorrat->kopie = Fadenpool::allgemein().zukunft([quelle = gespeichert, ruecklauf = m_ruecklauf] { return ruecklauf->kopie(*quelle); });
    vorrat->quelle = gespeichert;
    m_vorrat = std::move(vorrat);
}

Project ProjectStore::kopieren(const Project& gespeichert)
{
    return m_ruecklauf->kopie(gespeichert);
}

void ProjectStore::update(const Project& project)
{
    update(Project(project));
}

void ProjectStore::update(Project&& project)
{
    // The whole state replaces the stored one, so it needs no copy of the
    // stored project first: a large project costs one copy at most.
    const QString id = project.id;
    if (const auto i = indexOf(id))
        einsetzen(*i, id, std::move(project));
}

bool ProjectStore::vorbereiten(std::size_t index, const QString& id, Project& geaendert, Reichweite reichweite)
{
    geaendert.id = id; // the change path never moves a record to another id
    geaendert.nummerierungAbgleichen();
    if (!schreibbar(schreibFehlerDerAenderung(index, geaendert, reichweite), tr("Projekt „%1“").arg(m_projects[index].name)))
        return false;
    geaendert.syncDirty = true;
    return true;
}

std::optional<QString> ProjectStore::schreibFehlerDerAenderung(std::size_t index, const Project& geaendert,
                                                               Reichweite reichweite) const
{
    // A change of one part leaves the rest as stored, and renumbering sets
    // whole numbers and the short code only, which are always written: the
    // part is all there is to read. Not so for a project that came in
    // another way (loaded, synced) and was never read here: that is read
    // whole once. Comparing each task with its stored copy to find the
    // changed ones cost three times what reading them all does.
    if (reichweite.nurTeil && m_geprueft.lock() == m_projects.shared(index))
        return reichweite.nurTeil(geaendert);
    return schreibFehler(geaendert);
}

bool ProjectStore::aendernBeide(const QString& erstes, const QString& zweites,
                                const std::function<bool(Project&, Project&)>& aenderung)
{
    const QString a = erstes;
    const QString b = zweites;
    const auto i = indexOf(a);
    const auto j = indexOf(b);
    if (!i || !j || *i == *j)
        return false;
    Project x = kopieren(m_projects[*i]);
    Project y = kopieren(m_projects[*j]);
    if (!aenderung(x, y) || !vorbereiten(*i, a, x) || !vorbereiten(*j, b, y))
        return false;
    m_projects.replace(*i, m_ruecklauf->teilen(std::move(x)));
    m_projects.replace(*j, m_ruecklauf->teilen(std::move(y)));
    m_geprueft = m_projects.shared(*j);
    save();
    Q_EMIT projectsChanged();
    Q_EMIT recordsChanged({a, b});
    countChange();
    return true;
}

bool ProjectStore::einsetzen(std::size_t index, const QString& id, Project geaendert, Reichweite reichweite)
{
    if (!vorbereiten(index, id, geaendert, reichweite))
        return false;
    m_projects.replace(index, m_ruecklauf->teilen(std::move(geaendert)));
    m_geprueft = m_projects.shared(index);
    save();
    Q_EMIT projectsChanged();
    Q_EMIT recordsChanged({id});
    countChange();
    return true;
}

Project ProjectStore::create(const QString& name)
{
    const QDateTime now = Clock::now();
    Project project;
    // Ids are creation seconds; a second project in the same second takes the
    // next free second, so no two projects ever share an id.
    QDateTime idZeit = now;
    do {
        project.id = idZeit.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        idZeit = idZeit.addSecs(1);
    } while (indexOf(project.id));
    project.name = name;
    project.createdAt = Date::fromDateTime(now);
    project.syncDirty = true;
    m_projects.prepend(project);
    save();
    Q_EMIT projectsChanged();
    Q_EMIT recordsInserted({project.id});
    countChange();
    return project;
}

void ProjectStore::remove(const Project& project, SessionStore& sessions)
{
    const QString id = project.id;
    const bool removed = m_projects.removeWhere([&](const Project& p) { return p.id == id; }) > 0;
    save();
    Q_EMIT projectsChanged();
    if (removed)
        Q_EMIT recordsRemoved({id});
    // The meetings let go only once projects.json no longer holds the
    // project: a stop between the two files leaves links that name no
    // project, which every list shows as without one, never the project
    // back with its meetings detached.
    nachErfolg(&sessions, [&sessions, id] { sessions.unlinkProject(id); });
}

void ProjectStore::applyFromSync(Project project)
{
    const QString id = project.id;
    const auto i = indexOf(id);
    // Moved in: a large project is not copied again on the UI thread.
    if (i)
        m_projects.replace(*i, std::move(project));
    else
        m_projects.prepend(std::move(project));
    if (gebuendelt())
        file().saveLater(m_projects);
    else
        save();
    Q_EMIT projectsChanged();
    if (i)
        Q_EMIT recordsChanged({id});
    else
        Q_EMIT recordsInserted({id});
}

void ProjectStore::applyFromSyncZuSenden(Project project)
{
    project.syncDirty = true;
    applyFromSync(std::move(project));
    countChange();
}

const Project* ProjectStore::notizHalter(const QUuid& notizId, const QString& ausser) const
{
    for (const Project& p : m_projects)
        if (p.id != ausser && std::ranges::find(p.notizen, notizId, &Notiz::id) != p.notizen.end())
            return &p;
    return nullptr;
}

void ProjectStore::save()
{
    file().save(m_projects);
}

} // namespace kx

#include "stores/SessionStore.h"

#include "base/Paths.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>

namespace kx {

namespace {

StoreFileSpec sessionsFile()
{
    return {.directory = Paths::dataFolder(),
            .fileName = QStringLiteral("sessions.json"),
            .unreadableText = SessionStore::tr("sessions.json ist vorhanden, aber nicht lesbar."),
            .damagedText = SessionStore::tr("sessions.json konnte nicht gelesen werden. Gesichert: %1. "
                                            "Bearbeitung gesperrt, damit nichts überschrieben wird.")};
}

int rank(SessionStatus status)
{
    switch (status) {
    case SessionStatus::recording:
    case SessionStatus::error: return 0;
    case SessionStatus::recorded: return 1;
    case SessionStatus::transcribed: return 2;
    case SessionStatus::analyzed: return 3;
    }
    return 0;
}

// Of several entries with one id the first with the highest rank stays; the
// survivors keep the order in which their ids first appear.
std::vector<Session> withoutDuplicates(std::vector<Session> loaded)
{
    std::vector<Session> kept;
    std::map<QString, std::size_t> index;
    for (auto& s : loaded) {
        const auto [it, isNew] = index.try_emplace(s.id, kept.size());
        if (isNew)
            kept.push_back(std::move(s));
        else if (rank(s.status) > rank(kept[it->second].status))
            kept[it->second] = std::move(s);
    }
    return kept;
}

// Heals what an interrupted run leaves; answers whether anything changed.
bool repair(Session& s)
{
    bool repaired = false;
    if (s.status == SessionStatus::recording) {
        s.status = SessionStatus::recorded;
        repaired = true;
    }
    if (s.hasDefaultTitle() && s.analysis && !s.analysis->titel.isEmpty()) {
        s.title = s.analysis->titel;
        repaired = true;
    }
    return repaired;
}

} // namespace

// The file as read and healed, ready to be taken over.
struct SessionStore::Gelesen {
    std::vector<Session> sessions;
    bool repaired = false;
    std::optional<QString> ladeFehler;
    std::optional<QString> sicherung;
    std::shared_ptr<StoreFileSource> decoded;
};

SessionStore::SessionStore(QObject* parent)
    : SessionStore(Laden::sofort, parent)
{
}

SessionStore::SessionStore(Laden laden, QObject* parent)
    : Store(sessionsFile(), laden, parent)
{
    ladenBeimStart(laden);
}

SessionStore::~SessionStore()
{
    // Written and waited for while the records are still there: what waits
    // for a write (a meeting folder that goes) reads them. Its wait ends
    // with m_ordnerWarten, before they go.
    file().flush();
}

std::function<Store::Uebernahme()> SessionStore::leser()
{
    return [this, layout = file().layout(), halt = halt()]() -> Uebernahme {
        auto datei = StoreFile::read<RecordArray<Session>>(layout, halt);
        auto gelesen = std::make_shared<Gelesen>();
        gelesen->ladeFehler = std::move(datei.ladeFehler);
        gelesen->sicherung = std::move(datei.sicherung);
        gelesen->decoded = datei.decoded;
        if (datei.image) {
            gelesen->sessions = withoutDuplicates(std::move(datei.image->records));
            for (auto& s : gelesen->sessions)
                gelesen->repaired = repair(s) || gelesen->repaired;
            std::stable_sort(gelesen->sessions.begin(), gelesen->sessions.end(),
                             [](const Session& a, const Session& b) { return a.createdAt > b.createdAt; });
        }
        return [this, gelesen] { uebernehmen(std::move(*gelesen)); };
    };
}

void SessionStore::uebernehmen(Gelesen gelesen)
{
    // Meetings recorded while the file was still being read stay, on top of it.
    const RecordList<Session> neuere = std::move(m_sessions);
    m_sessions = RecordList<Session>(std::move(gelesen.sessions));
    m_sessions.ueberlagern(neuere);
    file().loaded(std::move(gelesen.ladeFehler), gelesen.decoded, std::move(gelesen.sicherung));
    if (gelesen.repaired || !neuere.empty())
        save();
    Q_EMIT sessionsChanged();
}

const Session* SessionStore::session(const QString& id) const
{
    const auto i = m_sessions.indexOf(id);
    return i ? &m_sessions[*i] : nullptr;
}

RecordList<Session>::Ptr SessionStore::geteilt(const QString& id) const
{
    const auto i = m_sessions.indexOf(id);
    return i ? m_sessions.shared(*i) : nullptr;
}

void SessionStore::add(Session session)
{
    session.syncDirty = true;
    const QString id = session.id;
    if (!schreibbar(session, tr("Transkript „%1“").arg(session.title)))
        return;
    const auto i = m_sessions.indexOf(id);
    if (i)
        m_sessions.replace(*i, std::move(session));
    else
        m_sessions.prepend(std::move(session));
    saveAndTell(true);
    if (i)
        Q_EMIT recordsChanged({id});
    else
        Q_EMIT recordsInserted({id});
}

bool SessionStore::aendernGeprueft(const QString& gesucht, const std::function<bool(Session&)>& aenderung)
{
    // A copy: the caller's id may live in the record that is replaced here.
    const QString id = gesucht;
    const auto i = m_sessions.indexOf(id);
    if (!i)
        return false;
    Session session = m_sessions[*i];
    if (!aenderung(session))
        return false;
    session.id = id; // the change path never moves a record to another id
    session.syncDirty = true;
    if (!schreibbar(session, tr("Transkript „%1“").arg(m_sessions[*i].title)))
        return false;
    m_sessions.replace(*i, std::move(session));
    saveAndTell(true);
    Q_EMIT recordsChanged({id});
    return true;
}

void SessionStore::update(Session session)
{
    const QString id = session.id;
    // A meeting gone is skipped, as update() promises its callers.
    (void)aendern(id, [&](Session& s) { s = std::move(session); });
}

void SessionStore::unlinkProject(const QString& projectId)
{
    QStringList ids;
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions[i].projectId != projectId)
            continue;
        Session unlinked = m_sessions[i];
        unlinked.projectId.reset();
        unlinked.syncDirty = true;
        ids << unlinked.id;
        m_sessions.replace(i, std::move(unlinked));
    }
    if (ids.isEmpty())
        return;
    save();
    Q_EMIT sessionsChanged();
    Q_EMIT recordsChanged(ids);
    countChanges(int(ids.size()));
}

void SessionStore::remove(const Session& session)
{
    const QString id = session.id;
    const bool removed = m_sessions.removeWhere([&](const Session& s) { return s.id == id; }) > 0;
    saveAndTell(false);
    // The id becomes part of a path: only the recorder's form may name a folder.
    if (isRecordingId(id))
        ordnerEntfernenWennGesichert(id);
    if (removed)
        Q_EMIT recordsRemoved({id});
}

void SessionStore::applyFromSync(Session session)
{
    const QString id = session.id;
    const auto i = m_sessions.indexOf(id);
    if (i)
        m_sessions.replace(*i, std::move(session));
    else
        m_sessions.prepend(std::move(session));
    if (gebuendelt())
        file().saveLater(m_sessions);
    else
        save();
    Q_EMIT sessionsChanged();
    if (i)
        Q_EMIT recordsChanged({id});
    else
        Q_EMIT recordsInserted({id});
}

void SessionStore::ordnerEntfernenWennGesichert(const QString& id)
{
    // Audio and minutes go only once sessions.json no longer names the
    // meeting: a crash or a refused write before that brings the meeting
    // back, and it must come back whole. Saving locked, it stays in the
    // file; while the file is read nothing is written, and it stays too.
    if (laedt())
        return;
    nachErfolg(&m_ordnerWarten, [this, id] {
        // Brought back meanwhile (a sync): its folder is its own again.
        if (!m_sessions.indexOf(id))
            QDir(QDir(Paths::dataDir()).filePath(id)).removeRecursively();
    });
}

bool SessionStore::isRecordingId(const QString& id)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8}-[0-9]{6}")));
    return form.match(id).hasMatch();
}

void SessionStore::save()
{
    file().save(m_sessions);
}

void SessionStore::saveAndTell(bool counted)
{
    save();
    Q_EMIT sessionsChanged();
    if (counted)
        countChange();
}

} // namespace kx

#include "ui/main/MeetingsModell.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Fadenpool.h"
#include "base/ParallelFor.h"
#include "base/Tageswechsel.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"

#include <QFutureWatcher>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kx {

namespace {

struct Badge {
    QString text;
    Kit::Role farbe;
};

Badge statusBadge(SessionStatus status)
{
    switch (status) {
    case SessionStatus::recording: return {MeetingsModell::tr("● läuft"), Kit::Role::red};
    case SessionStatus::recorded: return {MeetingsModell::tr("aufgenommen"), Kit::Role::gray};
    case SessionStatus::transcribed: return {MeetingsModell::tr("transkribiert"), Kit::Role::blue};
    case SessionStatus::analyzed: return {MeetingsModell::tr("fertig"), Kit::Role::green};
    case SessionStatus::error: return {MeetingsModell::tr("Fehler"), Kit::Role::red};
    }
    return {};
}

} // namespace

MeetingsModell::MeetingsModell(SessionStore& sessions, ProjectStore& projects, QObject* parent)
    : SidebarModel(parent)
    , m_sessions(sessions)
    , m_projects(projects)
    , m_sortRaw(QStringLiteral("dateDesc"))
{
    // A row's date line says "Heute" or "Gestern".
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this] {
        m_zeilentexte.clear();
        alleZeilenGeaendert();
    });
    // Every change of either store goes through these first: the sorted list
    // holds the records it was made from and goes with them.
    connect(&m_sessions, &SessionStore::sessionsChanged, this, [this] { m_ungefiltert.reset(); });
    connect(&m_projects, &ProjectStore::projectsChanged, this, [this] { m_ungefiltert.reset(); });
    connect(&m_sessions, &Store::recordsInserted, this, [this](const QStringList& ids) {
        m_storeIndexAlt = true;
        for (const QString& id : ids)
            platzieren(id);
        vorbereitenVormerken(ids);
    });
    connect(&m_sessions, &Store::recordsChanged, this, [this](const QStringList& ids) {
        for (const QString& id : ids) {
            m_suchtexte.remove(id); // let go of the old record at once
            m_woerter.remove(id);
            m_zeilentexte.remove(id);
            platzieren(id);
        }
        vorbereitenVormerken(ids);
    });
    connect(&m_sessions, &Store::recordsRemoved, this, [this](const QStringList& ids) {
        m_storeIndexAlt = true;
        for (const QString& id : ids) {
            m_suchtexte.remove(id);
            m_woerter.remove(id);
            m_zeilentexte.remove(id);
            platzieren(id);
        }
    });
    connect(&m_projects, &Store::recordsChanged, this, &MeetingsModell::projektGeaendert);
    connect(&m_projects, &Store::recordsInserted, this, [this](const QStringList& ids) {
        m_projektIndexAlt = true;
        for (const QString& id : ids)
            projektMengeGeaendert(id);
    });
    connect(&m_projects, &Store::recordsRemoved, this, [this](const QStringList& ids) {
        m_projektIndexAlt = true;
        for (const QString& id : ids)
            projektMengeGeaendert(id);
    });
    // A store that has read its file: the list is built afresh once.
    connect(&m_sessions, &Store::geladen, this, [this] {
        m_storeIndexAlt = true;
        m_suchtexte.clear();
        m_woerter.clear();
        m_zeilentexte.clear();
        m_index.reset(); // of records gone
        m_indexAlt = true;
        m_alleVorzubereiten = true;
        m_vorbereitenAnstoss.start();
        neuAufbauen();
    });
    connect(&m_projects, &Store::geladen, this, [this] {
        m_projektIndexAlt = true;
        m_vorbereitenAnstoss.start();
        neuAufbauen();
    });
    // Many changes of one turn (a sync taking in meetings) make one job.
    m_vorbereitenAnstoss.setSingleShot(true);
    m_vorbereitenAnstoss.setInterval(0);
    connect(&m_vorbereitenAnstoss, &QTimer::timeout, this, &MeetingsModell::vorbereiten);
    m_vorbereitenAnstoss.start();
    neuAufbauen();
    // The first rows' dates, made while the meetings are still being read
    // and not on the UI thread between their arrival and the first rows.
    if (m_sessions.laedt())
        Fadenpool::allgemein().starten(&DateText::humanizedVorbereiten);
}

void MeetingsModell::vorbereitenVormerken(const QStringList& ids)
{
    for (const QString& id : ids)
        m_vorzubereiten.insert(id);
    m_vorbereitenAnstoss.start();
}

void MeetingsModell::vorbereiten()
{
    // A running job looks again when it ends; texts not made while a store
    // is read are started when it is. A search text needs the meeting only,
    // but made beside the projects' decode it takes the decode's cores (on
    // two cores the filled window came half as late again) and holds its
    // memory through the decode's peak. Texts a key made itself are made
    // here again, for their words.
    if (m_bereitetVor || wartetAufDaten())
        return;
    std::vector<SessionPtr> records;
    const auto aufnehmen = [&](SessionPtr s) {
        if (!s)
            return;
        const auto it = m_woerter.constFind(s->id);
        if (it == m_woerter.constEnd() || (*it)->record != s)
            records.push_back(std::move(s));
    };
    if (m_alleVorzubereiten) {
        const auto& liste = m_sessions.sessions();
        for (std::size_t i = 0; i < liste.size(); ++i)
            aufnehmen(liste.shared(i));
    } else {
        for (const QString& id : std::as_const(m_vorzubereiten))
            aufnehmen(m_sessions.geteilt(id));
    }
    m_alleVorzubereiten = false;
    m_vorzubereiten.clear();
    if (records.empty()) {
        if (m_indexAlt)
            indexMachen();
        else
            Q_EMIT suchtexteVorbereitet();
        return;
    }
    m_bereitetVor = true;
    m_texteJob = new QFutureWatcher<std::vector<TextPtr>>(this);
    connect(m_texteJob, &QFutureWatcherBase::finished, this, &MeetingsModell::texteJobFertig);
    // The job owns the records it reads: the store goes on changing meanwhile.
    m_texteJob->setFuture(Fadenpool::allgemein().zukunft(
        [records = std::move(records), aufgegeben = m_aufgegeben] {
            std::vector<TextPtr> texte(records.size());
            parallelFor(records.size(), [&](std::size_t i) {
                if (!aufgegeben->load(std::memory_order_relaxed))
                    texte[i] = std::make_shared<Vorbereitet>(Vorbereitet{records[i], SidebarOrdnung::suchtext(*records[i])});
            });
            return texte;
        },
        &m_texteJobHier));
}

void MeetingsModell::texteJobFertig()
{
    auto* const job = std::exchange(m_texteJob, nullptr);
    m_texteJobHier = {};
    job->disconnect(this); // taken over by a key: its late signal finds nothing to do
    job->deleteLater();
    m_bereitetVor = false;
    vorbereitetUebernehmen(job->future().takeResult());
}

void MeetingsModell::texteAbwarten()
{
    // Texts wait for both stores to be read; a key typed as the list
    // appears would otherwise make them all itself, beside the job that
    // makes them, and hold both at once.
    if (!m_texteJob && m_vorbereitenAnstoss.isActive()) {
        m_vorbereitenAnstoss.stop();
        vorbereiten();
    }
    if (!m_texteJob)
        return;
    if (m_texteJobHier)
        m_texteJobHier();
    m_texteJob->waitForFinished();
    texteJobFertig();
}

void MeetingsModell::indexMachen()
{
    m_indexAlt = false;
    m_bereitetVor = true;
    using IndexPtr = std::shared_ptr<const SuchIndex>;
    auto* beobachter = new QFutureWatcher<IndexPtr>(this);
    connect(beobachter, &QFutureWatcherBase::finished, this, [this, beobachter] {
        beobachter->deleteLater();
        m_bereitetVor = false;
        if (IndexPtr index = beobachter->future().takeResult()) {
            m_index = std::move(index);
            if (m_ungefiltert)
                for (Abschnitt& a : *m_ungefiltert)
                    indexPlatzieren(a);
        }
        vorbereiten();
    });
    beobachter->setFuture(Fadenpool::allgemein().zukunft([eintraege = m_woerter, aufgegeben = m_aufgegeben] {
        if (aufgegeben->load(std::memory_order_relaxed))
            return IndexPtr();
        return std::make_shared<const SuchIndex>(SuchIndex::aufbauen(eintraege));
    }));
}

MeetingsModell::~MeetingsModell()
{
    m_aufgegeben->store(true, std::memory_order_relaxed);
}

void MeetingsModell::vorbereitetUebernehmen(std::vector<TextPtr> texte)
{
    for (TextPtr& v : texte) {
        // Changed or gone meanwhile: its own change has asked for new texts.
        if (m_sessions.geteilt(v->record->id) != v->record)
            continue;
        const QString id = v->record->id;
        const SidebarOrdnung::Suchtext& text = v->text;
        m_woerter.insert(id, std::make_shared<const SuchIndex::Eintrag>(SuchIndex::Eintrag{
                                 v->record, {text.woerter(SuchIndex::titel), text.woerter(SuchIndex::rest)}, text.einheiten().latin1}));
        m_suchtexte.insert(id, std::move(v));
        m_indexAlt = true;
    }
    // A list sorted before the texts came takes them now, not on a key. A
    // change of the stores drops that list, so this is mostly the load's.
    if (m_ungefiltert)
        for (Abschnitt& a : *m_ungefiltert)
            textePlatzieren(a);
    vorbereiten();
}

void MeetingsModell::setSuche(const QString& searchText)
{
    const QString anfrage = SidebarOrdnung::suchAnfrage(searchText);
    if (anfrage == m_anfrage)
        return;
    // A longer text only hides rows: what it finds, the shorter one found.
    // Not across surrogates, whose folding looks at the neighbouring unit.
    const bool enger = !m_anfrage.isEmpty() && anfrage.contains(m_anfrage)
        && std::none_of(m_anfrage.begin(), m_anfrage.end(), [](QChar c) { return c.isSurrogate(); });
    if (!anfrage.isEmpty())
        texteAbwarten();
    m_anfrage = anfrage;
    setzeGruppen(aufbau(enger), Zeilen::gleich);
}

void MeetingsModell::setSortierung(const QString& sortRaw)
{
    if (sortRaw == m_sortRaw)
        return;
    m_sortRaw = sortRaw;
    m_ungefiltert.reset();
    setzeGruppen(aufbau(false), Zeilen::gleich);
}

const MeetingsModell::TextPtr& MeetingsModell::eintrag(const QString& id)
{
    TextPtr& v = m_suchtexte[id];
    if (!v)
        v = std::make_shared<Vorbereitet>();
    return v;
}

std::vector<char> MeetingsModell::passende(const std::vector<Kandidat>& kandidaten, std::vector<Abschnitt>& abschnitte)
{
    // Each section's kept hits belong to its last key, mostly the same for all.
    std::vector<SidebarOrdnung::Suchschritt> schritte;
    schritte.reserve(abschnitte.size());
    for (std::size_t i = 0; i < abschnitte.size(); ++i) {
        if (i > 0 && abschnitte[i].fundAnfrage == abschnitte[i - 1].fundAnfrage)
            schritte.push_back(schritte.back());
        else
            schritte.emplace_back(m_anfrage, abschnitte[i].fundAnfrage);
    }
    const auto schritt = [&](const Abschnitt* a) -> const SidebarOrdnung::Suchschritt& {
        return schritte[std::size_t(a - abschnitte.data())];
    };
    // Rows whose kept hit or units answer need nothing more. A row whose
    // kept texts are of its own record needs no look-up; the rest are found,
    // or made empty, here: the hash must not grow while the workers use the texts.
    std::vector<char> ja(kandidaten.size());
    std::vector<std::size_t> lesen;
    // Rows whose units were asked need not ask them again: those lie apart
    // in memory from the row's units here, and a key over every row is
    // mostly waiting for memory.
    std::vector<char> gefragt(kandidaten.size());
    // The index answers the rows it was made for, or leaves those to be read.
    const std::optional<SuchIndex::Treffer> treffer = m_index ? m_index->suchen(m_anfrage) : std::nullopt;
    m_zeilenOhneIndex = 0;
    for (std::size_t i = 0; i < kandidaten.size(); ++i) {
        Abschnitt& a = *kandidaten[i].abschnitt;
        const std::size_t r = kandidaten[i].zeile;
        if (treffer && a.indexStellen[r] >= 0) {
            const bool drin = treffer->hat(quint32(a.indexStellen[r]));
            if (treffer->genau || !drin) {
                ja[i] = drin;
                a.funde[r] = {};
                continue;
            }
        }
        ++m_zeilenOhneIndex;
        // A hit is kept only where the row's texts are its record's: the
        // kept hits alone answer most keys that lengthen the last one.
        if (const auto antwort = schritt(&a).ausFundstelle(a.funde[r])) {
            ja[i] = *antwort;
            continue;
        }
        TextPtr& text = a.texte[r];
        if (!a.einheitenDa[r]) {
            if (!text || text->record != a.sessions[r])
                text = eintrag(a.ids[qsizetype(r)]);
            if (text->record == a.sessions[r])
                einheitenSetzen(a, r, text->text.einheiten());
        }
        if (a.einheitenDa[r]) {
            if (const auto antwort = SidebarOrdnung::vorab(a.einheiten[r], schritt(&a), a.funde[r])) {
                ja[i] = *antwort;
                continue;
            }
            gefragt[i] = 1;
        } else {
            ++m_suchtexteBeimSuchen;
        }
        lesen.push_back(i);
    }
    // In runs of rows: one hand-over per row cost as much as a row's match.
    constexpr std::size_t lauf = 16;
    parallelFor((lesen.size() + lauf - 1) / lauf, [&](std::size_t l) {
        for (std::size_t k = l * lauf; k < std::min(lesen.size(), (l + 1) * lauf); ++k) {
            const Kandidat& c = kandidaten[lesen[k]];
            Abschnitt& a = *c.abschnitt;
            const SessionPtr& s = a.sessions[c.zeile];
            Vorbereitet& v = *a.texte[c.zeile];
            SidebarOrdnung::Fundstelle& fund = a.funde[c.zeile];
            ja[lesen[k]] = gefragt[lesen[k]] && v.record == s ? SidebarOrdnung::imText(*s, v.text, schritt(&a), fund)
                                                              : passtMit(v, s, schritt(&a), fund);
        }
    });
    for (const std::size_t i : lesen) {
        Abschnitt& a = *kandidaten[i].abschnitt;
        const std::size_t r = kandidaten[i].zeile;
        einheitenSetzen(a, r, a.texte[r]->text.einheiten());
    }
    for (Abschnitt& a : abschnitte)
        a.fundAnfrage = m_anfrage;
    return ja;
}

bool MeetingsModell::passt(const SessionPtr& s)
{
    if (m_anfrage.isEmpty())
        return true;
    Vorbereitet& v = *eintrag(s->id);
    if (v.record != s)
        ++m_suchtexteBeimSuchen;
    SidebarOrdnung::Fundstelle fund;
    return passtMit(v, s, SidebarOrdnung::Suchschritt(m_anfrage), fund);
}

bool MeetingsModell::passtMit(Vorbereitet& v, const SessionPtr& s, const SidebarOrdnung::Suchschritt& schritt,
                              SidebarOrdnung::Fundstelle& fund) const
{
    if (v.record != s) {
        v = {s, SidebarOrdnung::suchtext(*s)};
        fund = {};
    }
    return SidebarOrdnung::passt(*s, v.text, schritt, fund);
}

void MeetingsModell::neuAufbauen()
{
    setzeGruppen(aufbau(false));
}

void MeetingsModell::einheitenSetzen(Abschnitt& a, std::size_t r, const SidebarOrdnung::SuchEinheiten& einheiten)
{
    a.einheiten[r] = einheiten;
    a.einheitenDa[r] = 1;
}

void MeetingsModell::indexPlatzieren(Abschnitt& a) const
{
    a.indexStellen.assign(a.sessions.size(), -1);
    if (!m_index)
        return;
    for (std::size_t r = 0; r < a.sessions.size(); ++r)
        if (const auto slot = m_index->slot(a.ids[qsizetype(r)], a.sessions[r]))
            a.indexStellen[r] = qint32(*slot);
}

// The texts made so far, so that the first key finds their units at hand.
void MeetingsModell::textePlatzieren(Abschnitt& a) const
{
    for (std::size_t r = 0; r < a.sessions.size(); ++r) {
        if (a.einheitenDa[r])
            continue;
        const TextPtr text = m_suchtexte.value(a.ids[qsizetype(r)]);
        if (text && text->record == a.sessions[r]) {
            einheitenSetzen(a, r, text->text.einheiten());
            a.texte[r] = text;
        }
    }
}

std::vector<MeetingsModell::Abschnitt>& MeetingsModell::ungefiltert()
{
    if (m_ungefiltert)
        return *m_ungefiltert;
    const auto& liste = m_sessions.sessions();
    std::unordered_map<const Session*, std::size_t> stelle;
    stelle.reserve(liste.size());
    for (std::size_t i = 0; i < liste.size(); ++i)
        stelle.emplace(&liste[i], i);
    std::vector<Abschnitt> abschnitte;
    for (const auto& g : SidebarOrdnung::sessionGruppen(
             SidebarOrdnung::displayedSessions(SidebarOrdnung::pointers(liste), QString(), m_sortRaw),
             SidebarOrdnung::pointers(m_projects.projects()))) {
        Abschnitt a{g.id, g.name};
        a.sessions.reserve(g.sessions.size());
        a.ids.reserve(qsizetype(g.sessions.size()));
        a.zeiten.reserve(g.sessions.size());
        for (const Session* s : g.sessions) {
            a.sessions.push_back(liste.shared(stelle.at(s)));
            a.ids << s->id;
            a.zeiten.push_back(s->createdAt);
        }
        a.texte.resize(g.sessions.size());
        a.einheiten.resize(g.sessions.size());
        a.einheitenDa.resize(g.sessions.size());
        a.funde.resize(g.sessions.size());
        textePlatzieren(a);
        indexPlatzieren(a);
        abschnitte.push_back(std::move(a));
    }
    return m_ungefiltert.emplace(std::move(abschnitte));
}

std::vector<SidebarModel::Gruppe> MeetingsModell::aufbau(bool nurGezeigte)
{
    if (wartetAufDaten())
        return {};
    std::vector<Abschnitt>& abschnitte = ungefiltert();
    std::vector<Gruppe> gruppen;
    if (m_anfrage.isEmpty()) {
        for (const Abschnitt& a : abschnitte)
            gruppen.push_back({a.id, a.name, a.ids});
        return gruppen;
    }

    // The sorted sections, narrowed: what passes keeps its place in its section.
    std::vector<Kandidat> kandidaten;
    kandidaten.reserve(std::accumulate(abschnitte.begin(), abschnitte.end(), std::size_t(0),
                                       [](std::size_t n, const Abschnitt& a) { return n + a.sessions.size(); }));
    for (Abschnitt& a : abschnitte)
        for (std::size_t r = 0; r < a.sessions.size(); ++r) {
            if (!nurGezeigte || (a.gezeigtBekannt ? a.gezeigt[r] != 0 : gruppeVon(a.ids[qsizetype(r)]) != nullptr))
                kandidaten.push_back({&a, r});
            else
                a.funde[r] = {}; // hidden by an earlier key: nothing kept is looked at
        }
    const std::vector<char> ja = passende(kandidaten, abschnitte);
    for (Abschnitt& a : abschnitte) {
        a.gezeigt.assign(a.sessions.size(), 0);
        a.gezeigtBekannt = true;
    }
    for (std::size_t i = 0; i < kandidaten.size(); ++i)
        kandidaten[i].abschnitt->gezeigt[kandidaten[i].zeile] = ja[i];
    struct Uebrig {
        std::size_t abschnitt;
        Date neueste{-1e300};
        QStringList zeilen;
    };
    std::vector<Uebrig> uebrig;
    for (std::size_t i = 0; i < kandidaten.size();) {
        const Abschnitt& a = *kandidaten[i].abschnitt;
        std::size_t ende = i;
        while (ende < kandidaten.size() && kandidaten[ende].abschnitt == &a)
            ++ende;
        Uebrig u{std::size_t(&a - abschnitte.data())};
        // A section that keeps every row shares its list of ids.
        const bool alle = ende - i == a.sessions.size()
            && std::all_of(ja.begin() + qsizetype(i), ja.begin() + qsizetype(ende), [](char j) { return j != 0; });
        if (alle)
            u.zeilen = a.ids;
        for (; i < ende; ++i) {
            if (!ja[i])
                continue;
            const std::size_t r = kandidaten[i].zeile;
            u.neueste = std::max(u.neueste, a.zeiten[r]);
            if (!alle)
                u.zeilen << a.ids[qsizetype(r)];
        }
        if (!u.zeilen.isEmpty())
            uebrig.push_back(std::move(u));
    }
    // Sections by their newest meeting left, as sessionGruppen orders them;
    // "Neu / ohne Projekt" stays first.
    const auto projektAbschnitte = std::ranges::stable_partition(
        uebrig, [&](const Uebrig& u) { return abschnitte[u.abschnitt].id == SidebarOrdnung::ohneProjekt; });
    std::stable_sort(projektAbschnitte.begin(), projektAbschnitte.end(), [&](const Uebrig& a, const Uebrig& b) {
        if (a.neueste != b.neueste)
            return a.neueste > b.neueste;
        return projektIndex(abschnitte[a.abschnitt].id) < projektIndex(abschnitte[b.abschnitt].id);
    });
    for (Uebrig& u : uebrig)
        gruppen.push_back({abschnitte[u.abschnitt].id, abschnitte[u.abschnitt].name, std::move(u.zeilen)});
    return gruppen;
}

int MeetingsModell::storeIndex(const QString& id) const
{
    if (m_storeIndexAlt) {
        m_storeIndex.clear();
        const auto& list = m_sessions.sessions();
        m_storeIndex.reserve(qsizetype(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i)
            m_storeIndex.insert(list[i].id, int(i));
        m_storeIndexAlt = false;
    }
    return m_storeIndex.value(id, -1);
}

int MeetingsModell::projektIndex(const QString& id) const
{
    if (m_projektIndexAlt) {
        m_projektIndex.clear();
        const auto& list = m_projects.projects();
        for (std::size_t i = 0; i < list.size(); ++i)
            m_projektIndex.insert(list[i].id, int(i));
        m_projektIndexAlt = false;
    }
    return m_projektIndex.value(id, -1);
}

// Meetings sorted in before their projects are known would all stand under
// "Ohne Projekt" for a moment and then move out one by one: the list waits
// until both files are read.
bool MeetingsModell::wartetAufDaten() const
{
    return m_sessions.laedt() || m_projects.laedt();
}

QString MeetingsModell::zielGruppe(const SessionPtr& s)
{
    if (wartetAufDaten() || !passt(s))
        return {};
    if (s->projectId && projektIndex(*s->projectId) >= 0)
        return *s->projectId;
    return SidebarOrdnung::ohneProjekt;
}

// Made when first sorted: setting up the locale's collation is not free, and
// an empty folder at start-up sorts nothing.
const QCollator& MeetingsModell::order() const
{
    if (!m_order)
        m_order = SidebarOrdnung::textOrder();
    return *m_order;
}

bool MeetingsModell::zeileVor(const Session& a, const Session& b) const
{
    if (SidebarOrdnung::vorher(a, b, m_sortRaw, order()))
        return true;
    if (SidebarOrdnung::vorher(b, a, m_sortRaw, order()))
        return false;
    return storeIndex(a.id) < storeIndex(b.id);
}

Date MeetingsModell::neueste(const Gruppe& g) const
{
    Date d{-1e300};
    for (const QString& id : g.zeilen)
        if (const Session* s = m_sessions.session(id))
            d = std::max(d, s->createdAt);
    return d;
}

bool MeetingsModell::gruppeVor(const QString& a, const QString& b) const
{
    if (a == SidebarOrdnung::ohneProjekt)
        return b != a;
    if (b == SidebarOrdnung::ohneProjekt)
        return false;
    const Date na = neueste(*gruppe(a));
    const Date nb = neueste(*gruppe(b));
    if (na != nb)
        return na > nb;
    return projektIndex(a) < projektIndex(b);
}

// Puts one section where the order of sections wants it, by its neighbours.
void MeetingsModell::gruppeEinordnen(const QString& gruppenId)
{
    int pos = gruppenPosition(gruppenId);
    if (pos < 0)
        return;
    int ziel = pos;
    while (ziel > 0 && gruppeVor(gruppenId, gruppeAn(ziel - 1).id))
        --ziel;
    while (ziel + 1 < gruppenAnzahl() && gruppeVor(gruppeAn(ziel + 1).id, gruppenId))
        ++ziel;
    gruppeVerschieben(pos, ziel);
}

void MeetingsModell::platzieren(const QString& id)
{
    const SessionPtr geteilt = m_sessions.geteilt(id);
    const Session* s = geteilt.get();
    const Gruppe* alt = gruppeVon(id);
    const QString altId = alt ? alt->id : QString();
    const QString ziel = s ? zielGruppe(geteilt) : QString();

    if (alt && altId == ziel) {
        // Still in its section: stays put unless its neighbours say otherwise.
        const int row = int(alt->zeilen.indexOf(id));
        const Session* vor = row > 0 ? m_sessions.session(alt->zeilen[row - 1]) : nullptr;
        const Session* nach = row + 1 < alt->zeilen.size() ? m_sessions.session(alt->zeilen[row + 1]) : nullptr;
        if ((!vor || !zeileVor(*s, *vor)) && (!nach || !zeileVor(*nach, *s))) {
            zeileGeaendert(id);
            gruppeEinordnen(ziel);
            return;
        }
    }
    if (alt) {
        zeileEntfernen(id);
        if (alt->zeilen.isEmpty())
            gruppeEntfernen(gruppenPosition(altId));
        else
            gruppeEinordnen(altId);
    }
    if (ziel.isEmpty())
        return;
    if (!gruppe(ziel)) {
        const QString name = ziel == SidebarOrdnung::ohneProjekt ? SidebarOrdnung::ohneProjektName()
                                                                   : m_projects.project(ziel)->name;
        gruppeEinfuegen(ziel == SidebarOrdnung::ohneProjekt ? 0 : gruppenAnzahl(), ziel, name);
    }
    const Gruppe& g = *gruppe(ziel);
    const auto pos = std::partition_point(g.zeilen.begin(), g.zeilen.end(), [&](const QString& other) {
        const Session* o = m_sessions.session(other);
        return o && zeileVor(*o, *s);
    });
    zeileEinfuegen(ziel, int(pos - g.zeilen.begin()), id);
    gruppeEinordnen(ziel);
}

void MeetingsModell::projektGeaendert(const QStringList& ids)
{
    for (const QString& id : ids) {
        const int pos = gruppenPosition(id);
        if (const Project* p = m_projects.project(id); p && pos >= 0)
            gruppeUmbenennen(pos, p->name);
    }
}

// A project came or went: its meetings change section.
void MeetingsModell::projektMengeGeaendert(const QString& projectId)
{
    QStringList betroffen;
    for (const auto& s : m_sessions.sessions())
        if (s.projectId == projectId)
            betroffen << s.id;
    for (const QString& id : betroffen)
        platzieren(id);
}

// Kept while the row shows the same record; a change of the record or of
// the day drops it.
const MeetingsModell::Zeilentexte& MeetingsModell::zeilentexte(const QString& id, const SessionPtr& s) const
{
    auto it = m_zeilentexte.find(id);
    if (it != m_zeilentexte.end() && it->record == s)
        return *it;
    Zeilentexte t{s, DateText().humanized(s->createdAt, Clock::now()) + QStringLiteral(" · ") + SidebarOrdnung::durationText(s->duration)};
    const qsizetype todos = s->analysis ? qsizetype(s->analysis->todos.size()) : 0;
    if (todos > 0)
        t.symbole << QStringLiteral("checklist=") + QString::number(todos);
    if (!s->notes.isEmpty())
        t.symbole << QStringLiteral("note.text=");
    if (s->projectId)
        t.symbole << QStringLiteral("folder=");
    return *m_zeilentexte.insert(id, std::move(t));
}

QVariant MeetingsModell::zeilenDaten(const QString& id, int role) const
{
    const SessionPtr s = m_sessions.geteilt(id);
    if (!s)
        return {};
    switch (role) {
    case Qt::DisplayRole: return s->titelAnzeige();
    case Qt::ToolTipRole: return s->titelAnzeige().toHtmlEscaped();
    case UntertitelRolle: return zeilentexte(id, s).untertitel;
    case UntertitelSymboleRolle: return zeilentexte(id, s).symbole;
    case KapselTextRolle: return statusBadge(s->status).text;
    case KapselFarbeRolle: return int(statusBadge(s->status).farbe);
    default: return {};
    }
}

QVariant MeetingsModell::gruppenDaten(const Gruppe& g, int role) const
{
    const bool ohne = g.id == SidebarOrdnung::ohneProjekt;
    switch (role) {
    case Qt::DisplayRole: return g.name;
    case SymbolRolle: return ohne ? QStringLiteral("tray") : QStringLiteral("folder");
    case SymbolFarbeRolle: return int(ohne ? Kit::Role::secondary : Kit::Role::accent);
    default: return {};
    }
}

} // namespace kx

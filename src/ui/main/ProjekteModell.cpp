/*
 * Keeps a sidebar list of projects, grouped in sections, in step with three stores. The project
 * store decides rows and sections: a full load rebuilds the list through neuAufbauen, while single
 * inserts, changes and removals go through platzieren, which moves one row. The session store
 * feeds only the meeting counts, for which the last known project of each assigned meeting is
 * remembered. Lights are weighed when zeilenDaten is asked for them, then cached with an expiry
 * time and dropped when their project, the pool's persons or the day changes.
 */
#include "ui/main/ProjekteModell.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "model/SidebarOrdnung.h"
#include "planning/Arbeitspool.h"
#include "planning/Kalendertag.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"

#include <algorithm>
#include <chrono>

namespace kx {

namespace {

struct Licht {
    QString symbol;
    Kit::Role farbe;
};

// A caption item as the list's delegate reads it: symbol name, "=", text.
QString mitSymbol(const QString& symbol, const QString& text)
{
    return symbol + u'=' + text;
}

Licht licht(Arbeitspool::Ampel ampel)
{
    switch (ampel) {
    case Arbeitspool::Ampel::gruen: return {QStringLiteral("checkmark.circle.fill"), Kit::Role::green};
    case Arbeitspool::Ampel::gelb: return {QStringLiteral("exclamationmark.circle"), Kit::Role::yellow};
    case Arbeitspool::Ampel::rot: return {QStringLiteral("exclamationmark.triangle.fill"), Kit::Role::red};
    case Arbeitspool::Ampel::grau: return {QStringLiteral("minus.circle"), Kit::Role::gray};
    }
    return {};
}

// Until when a project's light stands: the lights weigh gate dates against
// today, so they change at midnight and when a gate's date has passed.
Date lichtGueltigBis(const Project& projekt, const Date& jetzt)
{
    Date bis = Kalendertag::beginn(Kalendertag::von(jetzt).addDays(1));
    // Strictly later than now: a date already reached would make the new light expire at once. At
    // 14:00, with gates at 09:00 and 17:00 today and one next week, the loop skips the first,
    // takes 17:00 and ignores the third, which lies past midnight.
    for (const ProjektGate& gate : projekt.gates)
        if (gate.zieldatum && *gate.zieldatum > jetzt && *gate.zieldatum < bis)
            bis = *gate.zieldatum;
    return bis;
}

constexpr qint64 einTagMs = 24 * 3600 * 1000;

} // namespace

ProjekteModell::ProjekteModell(ProjectStore& projects, SessionStore& sessions, PersonStore& personen, QObject* parent)
    : SidebarModel(parent)
    , m_projects(projects)
    , m_sessions(sessions)
    , m_personen(personen)
{
    m_ablauf.setSingleShot(true);
    connect(&m_ablauf, &QTimer::timeout, this, &ProjekteModell::alleZeilenGeaendert);
    // The timer does not run while the computer sleeps, and a clock set back
    // leaves kept lights valid too long: a new day weighs every light again.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this] {
        m_ampeln.clear();
        alleZeilenGeaendert();
    });
    meetingsZaehlen();
    connect(&m_projects, &Store::recordsInserted, this, [this](const QStringList& ids) {
        // An insert may shift the positions of other projects, so the index is marked stale before
        // platzieren searches with it; the whole batch then shares one rebuild.
        m_storeIndexAlt = true;
        for (const QString& id : ids)
            platzieren(id);
    });
    connect(&m_projects, &Store::recordsChanged, this, [this](const QStringList& ids) {
        for (const QString& id : ids) {
            // The gates may be what changed, so the light goes before the row is announced; the
            // other way round a repaint could still read the old one.
            m_ampeln.remove(id);
            platzieren(id);
        }
    });
    connect(&m_projects, &Store::recordsRemoved, this, [this](const QStringList& ids) {
        m_storeIndexAlt = true;
        for (const QString& id : ids)
            platzieren(id);
    });
    // One handler serves inserts, changes and removals, because meetingGeaendert compares what the
    // store holds now with the project remembered for the meeting.
    const auto meetings = [this](const QStringList& ids) {
        for (const QString& id : ids)
            meetingGeaendert(id);
    };
    connect(&m_sessions, &Store::recordsInserted, this, meetings);
    connect(&m_sessions, &Store::recordsChanged, this, meetings);
    connect(&m_sessions, &Store::recordsRemoved, this, meetings);
    // A store that has read its file: the list is built afresh once.
    connect(&m_projects, &Store::geladen, this, [this] {
        m_storeIndexAlt = true;
        m_ampeln.clear();
        neuAufbauen();
    });
    connect(&m_sessions, &Store::geladen, this, [this] {
        meetingsZaehlen();
        alleZeilenGeaendert();
    });
    // The lights weigh the gates against the pool's persons.
    connect(&m_personen, &PersonStore::poolChanged, this, [this] {
        m_ampeln.clear();
        alleZeilenGeaendert();
    });
    neuAufbauen();
}

void ProjekteModell::meetingsZaehlen()
{
    m_projektVon.clear();
    m_meetings.clear();
    for (const auto& s : m_sessions.sessions())
        if (s.projectId) {
            m_projektVon.insert(s.id, *s.projectId);
            ++m_meetings[*s.projectId];
        }
}

void ProjekteModell::neuAufbauen()
{
    std::vector<Gruppe> gruppen;
    for (const auto& g : SidebarOrdnung::projektGruppen(SidebarOrdnung::pointers(m_projects.projects()))) {
        Gruppe eigen{g.id, g.name, {}};
        for (const Project* p : g.projekte)
            eigen.zeilen << p->id;
        gruppen.push_back(std::move(eigen));
    }
    setzeGruppen(std::move(gruppen));
}

int ProjekteModell::storeIndex(const QString& id) const
{
    if (m_storeIndexAlt) {
        m_storeIndex.clear();
        const auto& list = m_projects.projects();
        for (std::size_t i = 0; i < list.size(); ++i)
            m_storeIndex.insert(list[i].id, int(i));
        m_storeIndexAlt = false;
    }
    return m_storeIndex.value(id, -1);
}

// Orders sections by name, with the ungrouped one last. Two named groups must both be sections of
// the model already, because their names are read through gruppe().
bool ProjekteModell::gruppeVor(const QString& a, const QString& b) const
{
    if (a == SidebarOrdnung::ohneGruppe)
        return false;
    if (b == SidebarOrdnung::ohneGruppe)
        return true;
    // The collation is set up when groups are first sorted, as the meetings' list does.
    if (!m_order)
        m_order = SidebarOrdnung::textOrder();
    return m_order->compare(gruppe(a)->name, gruppe(b)->name) < 0;
}

void ProjekteModell::ohneGruppeBenennen()
{
    const int pos = gruppenPosition(SidebarOrdnung::ohneGruppe);
    if (pos < 0)
        return;
    // The caption depends on the neighbours: alone the section is called "Projekte", beside others
    // "Ohne Gruppe". That is why platzieren ends here after moving a row, when sections may have
    // come or gone.
    gruppeUmbenennen(pos, gruppenAnzahl() > 1 ? tr("Ohne Gruppe") : tr("Projekte"));
}

// Brings one row in line with the store, whatever happened to the project. An absent project
// leaves the target id empty, so its row is only taken out; a project without a row is only put
// in; one whose group changed goes through both steps.
void ProjekteModell::platzieren(const QString& id)
{
    const Project* p = m_projects.project(id);
    const Gruppe* alt = gruppeVon(id);
    const QString altId = alt ? alt->id : QString();
    const QString ziel = p ? SidebarOrdnung::projektGruppenId(p->gruppe) : QString();
    if (alt && altId == ziel) {
        zeileGeaendert(id);
        return;
    }
    if (alt) {
        zeileEntfernen(id);
        if (alt->zeilen.isEmpty())
            gruppeEntfernen(gruppenPosition(altId));
    }
    if (!ziel.isEmpty()) {
        if (!gruppe(ziel)) {
            const QString name = p->gruppe.isEmpty() ? tr("Projekte") : p->gruppe;
            // Appended first, since gruppeVor reads the name from the model, then moved up past
            // each section it precedes. With A, C and the ungrouped section present, B starts at
            // 3, passes two and ends at 1.
            gruppeEinfuegen(gruppenAnzahl(), ziel, name);
            int pos = gruppenAnzahl() - 1;
            int an = pos;
            while (an > 0 && gruppeVor(ziel, gruppeAn(an - 1).id))
                --an;
            gruppeVerschieben(pos, an);
        }
        const Gruppe& g = *gruppe(ziel);
        const int index = storeIndex(id);
        // Rows follow the store order, so a binary search finds the place: among rows at store
        // positions 2, 5 and 9, a project at 7 goes in at row 2.
        const auto pos = std::partition_point(g.zeilen.begin(), g.zeilen.end(),
                                              [&](const QString& other) { return storeIndex(other) < index; });
        zeileEinfuegen(ziel, int(pos - g.zeilen.begin()), id);
    }
    ohneGruppeBenennen();
}

void ProjekteModell::zaehlen(const QString& projectId, int delta)
{
    m_meetings[projectId] += delta;
    zeileGeaendert(projectId);
}

void ProjekteModell::meetingGeaendert(const QString& sessionId)
{
    const Session* s = m_sessions.session(sessionId);
    const QString alt = m_projektVon.value(sessionId);
    const QString neu = s && s->projectId ? *s->projectId : QString();
    if (alt == neu)
        return;
    // A meeting moved from project A to B takes one from A and adds one to B. For a removed
    // meeting the store yields no session, so only the subtraction is left.
    if (!alt.isEmpty())
        zaehlen(alt, -1);
    if (neu.isEmpty()) {
        m_projektVon.remove(sessionId);
        return;
    }
    m_projektVon.insert(sessionId, neu);
    zaehlen(neu, +1);
}

std::optional<int> ProjekteModell::ampel(const Project& projekt) const
{
    const Date jetzt = Date::now();
    auto it = m_ampeln.find(projekt.id);
    if (it == m_ampeln.end() || jetzt >= it->gueltigBis) {
        // A missing light is cached as well, so a project without one is not weighed again on each
        // request.
        const auto a = Arbeitspool::projektAmpel(projekt, m_personen.personen(), jetzt);
        const Date bis = lichtGueltigBis(projekt, jetzt);
        it = m_ampeln.insert(projekt.id, {a ? std::optional<int>(int(*a)) : std::nullopt, bis});
        const qint64 ms = std::clamp<qint64>(qint64((bis.secondsSince2001 - jetzt.secondsSince2001) * 1000), 0, einTagMs);
        if (!m_ablauf.isActive() || m_ablauf.remainingTime() > ms)
            m_ablauf.start(std::chrono::milliseconds(ms));
    }
    return it->ampel;
}

QVariant ProjekteModell::zeilenDaten(const QString& id, int role) const
{
    const Project* p = m_projects.project(id);
    if (!p)
        return {};
    // Wrapped in a lambda so that only the three light roles pay for the weighing; a request for
    // the name or the subtitle does not touch the cache or the timer.
    const auto ampel = [&]() -> std::optional<Arbeitspool::Ampel> {
        const std::optional<int> a = this->ampel(*p);
        return a ? std::optional(Arbeitspool::Ampel(*a)) : std::nullopt;
    };
    switch (role) {
    case Qt::DisplayRole: return p->name;
    case SymbolRolle: return QStringLiteral("folder.fill");
    case SymbolFarbeRolle: return int(Kit::Role::accent);
    case ZusatzSymboleRolle: return p->kuerzel.isEmpty() ? QStringList() : QStringList{QStringLiteral("kuerzel=") + p->kuerzel};
    case AmpelSymbolRolle: {
        const auto a = ampel();
        return a ? licht(*a).symbol : QVariant();
    }
    case AmpelFarbeRolle: {
        const auto a = ampel();
        return a ? int(licht(*a).farbe) : QVariant();
    }
    case Qt::ToolTipRole: {
        const auto a = ampel();
        return a ? tr("Kritischstes Gate: ") + Arbeitspool::uiLabel(*a) : QVariant();
    }
    case UntertitelRolle: {
        const int n = m_meetings.value(id);
        return n > 0 ? tr("%n Transkripte", nullptr, n) : QString();
    }
    case UntertitelSymboleRolle: {
        // A project without an analysis counts as having no open topics, and zero gives an empty
        // list rather than "0 offen".
        const qsizetype offen = p->analysis ? qsizetype(p->analysis->offeneTopics.size()) : 0;
        if (offen == 0)
            return QStringList();
        const QString text = tr("%1 offen").arg(offen);
        return QStringList{mitSymbol(QStringLiteral("circle.dashed"), text)};
    }
    default: return {};
    }
}

QVariant ProjekteModell::gruppenDaten(const Gruppe& g, int role) const
{
    const bool ohne = g.id == SidebarOrdnung::ohneGruppe;
    switch (role) {
    case Qt::DisplayRole: return g.name;
    case SymbolRolle: return ohne ? QStringLiteral("tray") : QStringLiteral("folder.badge.gearshape");
    case SymbolFarbeRolle: return int(ohne ? Kit::Role::secondary : Kit::Role::accent);
    default: return {};
    }
}

} // namespace kx

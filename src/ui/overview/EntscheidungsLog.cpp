/*
 * Gathers the decisions of one project's meetings and hands them to a painted list inside a card.
 * Changes to the project or the sessions lead to folgen, which rebuilds the rows from the stores,
 * so no state of its own needs keeping in step. The list drops calls with equal rows, which keeps
 * frequent updates cheap.
 */
#include "ui/overview/EntscheidungsLog.h"

#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/SectionCard.h"
#include "ui/overview/EntscheidungsListe.h"
#include "ui/people/PersonLinkKontext.h"

#include <QVBoxLayout>

#include <algorithm>

namespace kx {

// The list takes a reference to the context, so m_kontext must stay declared before m_liste:
// members are initialised in the order of declaration.
EntscheidungsLog::EntscheidungsLog(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_kontext(new PersonLinkKontext(m_u.personen, this))
    , m_karte(new SectionCard(tr("Entscheidungs-Log"), QStringLiteral("checkmark.seal"), tr("Aus allen Meetings · neueste zuerst")))
    , m_liste(new EntscheidungsListe(*m_kontext))
{
    setObjectName(QStringLiteral("entscheidungsLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_karte);
    m_karte->inhalt()->addWidget(m_liste);
    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &EntscheidungsLog::folgen);
    folgen();
}

void EntscheidungsLog::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    // A project that is gone leaves no participants to link.
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    // The project's meetings, oldest first; equal starts keep the store's order.
    std::vector<const Session*> meetings;
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId && *s.projectId == m_u.projectId)
            meetings.push_back(&s);
    std::stable_sort(meetings.begin(), meetings.end(), [](const Session* a, const Session* b) { return a->createdAt < b->createdAt; });
    const auto zeilen = Uebersichtszahlen::entscheidungen(meetings);
    m_liste->setZeilen(zeilen);
    setVisible(!zeilen.empty());
}

QList<std::pair<QString, QString>> EntscheidungsLog::sichtbareZeilen() const
{
    QList<std::pair<QString, QString>> out;
    // isHidden tells whether the log itself was hidden for lack of decisions; isVisible would also
    // be false while a parent is not shown.
    if (isHidden())
        return out;
    for (std::size_t i = 0; i < m_liste->anzahl(); ++i)
        out.append({m_liste->datum(i), m_liste->text(i)});
    return out;
}

} // namespace kx

#include "ui/overview/EntscheidungsLog.h"

#include "base/DateText.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/SectionCard.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

EntscheidungsLog::EntscheidungsLog(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_kontext(new PersonLinkKontext(m_u.personen, this))
{
    setObjectName(QStringLiteral("entscheidungsLog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &EntscheidungsLog::neuBauen);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &EntscheidungsLog::neuBauen);
    neuBauen();
}

void EntscheidungsLog::neuBauen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    // The project's meetings, oldest first; equal starts keep the store's order.
    std::vector<const Session*> meetings;
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId && *s.projectId == m_u.projectId)
            meetings.push_back(&s);
    std::stable_sort(meetings.begin(), meetings.end(), [](const Session* a, const Session* b) { return a->createdAt < b->createdAt; });
    m_zeilen = Uebersichtszahlen::entscheidungen(meetings);

    if (m_karte) {
        UebersichtKit::weg(m_karte);
        m_karte = nullptr;
    }
    setVisible(!m_zeilen.empty());
    if (m_zeilen.empty())
        return;
    m_karte = new SectionCard(tr("Entscheidungs-Log"), QStringLiteral("checkmark.seal"), tr("Aus allen Meetings · neueste zuerst"));
    const DateText datum;
    for (const auto& e : m_zeilen) {
        auto* zeile = new QWidget;
        zeile->setObjectName(QStringLiteral("entscheidung"));
        auto* reihe = new QHBoxLayout(zeile);
        reihe->setContentsMargins(0, Kit::space::hairline, 0, Kit::space::hairline);
        reihe->setSpacing(Kit::space::medium);
        QLabel* tag = UebersichtKit::text(datum.skeleton(e.datum, u"ddMM"), Kit::Text::caption, Kit::Role::secondary);
        tag->setObjectName(QStringLiteral("datum"));
        tag->setFont(Kit::monospaced(tag->font()));
        tag->setFixedWidth(44);
        reihe->addWidget(tag, 0, Qt::AlignTop);
        auto* text = new VerlinkterText(*m_kontext);
        text->setObjectName(QStringLiteral("text"));
        text->setText(e.text);
        reihe->addWidget(text, 1);
        m_karte->inhalt()->addWidget(zeile);
    }
    layout()->addWidget(m_karte);
}

QList<std::pair<QString, QString>> EntscheidungsLog::sichtbareZeilen() const
{
    QList<std::pair<QString, QString>> out;
    if (!m_karte)
        return out;
    for (const QWidget* z : m_karte->findChildren<QWidget*>(QStringLiteral("entscheidung")))
        out.append({z->findChild<QLabel*>(QStringLiteral("datum"))->text(), z->findChild<VerlinkterText*>()->text()});
    return out;
}

} // namespace kx

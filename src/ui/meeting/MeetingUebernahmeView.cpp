#include "ui/meeting/MeetingUebernahmeView.h"

#include "ai/AIError.h"
#include "ai/KI.h"
#include "ai/LLMClient.h"
#include "ai/LLMEinstellungen.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/UebernahmeZeile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

QLabel* notiz(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setFont(Kit::font(Kit::Text::callout, parent->font()));
    Kit::setTextRole(l, Kit::Role::secondary);
    return l;
}

void leeren(QVBoxLayout* liste, std::vector<UebernahmeZeile*>& zeilen)
{
    for (UebernahmeZeile* z : zeilen) {
        liste->removeWidget(z);
        z->deleteLater();
    }
    zeilen.clear();
}

} // namespace

MeetingUebernahmeView::MeetingUebernahmeView(const QString& sessionId, SessionStore& sessions, ProjectStore& projects,
                                             QWidget* parent)
    : ReviewSheet(u"arrow.right.doc.on.clipboard"_s, tr("Ins Projekt übernehmen"), parent)
    , m_sessionId(sessionId)
    , m_sessions(sessions)
    , m_projects(projects)
    , m_kandidatenKopf(ueberschrift(QString(), this))
    , m_keineKandidaten(notiz(tr("Keine offenen ToDos/Empfehlungen im Meeting."), this))
    , m_kandidatenListe(new QVBoxLayout)
    , m_suchen(new QPushButton(this))
    , m_rueckmeldungHinweis(
          notiz(tr("Aktive Kandidaten landen als Vorschlag im PL-Dialog (mit Transkript-Beleg) — entschieden wird dort."),
                this))
    , m_fortschritt(new QWidget(this))
    , m_keineRueckmeldungen(notiz(tr("Keine eindeutigen Aussagen zu offenen Aufgaben gefunden."), this))
    , m_rueckmeldungListe(new QVBoxLayout)
    , m_abbrechen(addKnopf(tr("Abbrechen"), false))
    , m_uebernehmen(addKnopf(tr("Übernehmen")))
{
    aufbauen();
    aufbereiten();
}

std::optional<Session> MeetingUebernahmeView::session() const
{
    if (const Session* s = m_sessions.session(m_sessionId))
        return *s;
    return std::nullopt;
}

const Project* MeetingUebernahmeView::project() const
{
    const Session* s = m_sessions.session(m_sessionId);
    return s ? m_projects.project(s->projectId) : nullptr;
}

void MeetingUebernahmeView::aufbauen()
{
    setMinimumWidth(640);
    resize(720, 600);
    untertitelText()->setTextFormat(Qt::PlainText);

    m_kandidatenListe->setSpacing(Kit::space::row);
    inhalt()->setSpacing(Kit::space::card);
    inhalt()->addWidget(m_kandidatenKopf);
    inhalt()->addWidget(m_keineKandidaten);
    inhalt()->addLayout(m_kandidatenListe);

    m_suchen->setIcon(symbolIcon(u"brain"_s));
    m_suchen->setAutoDefault(false);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(ueberschrift(tr("Rückmeldungen zu offenen Aufgaben"), this));
    kopf->addStretch(1);
    kopf->addWidget(m_suchen);
    auto* balken = new QProgressBar(m_fortschritt);
    balken->setRange(0, 0);
    balken->setMaximumSize(80, 8);
    balken->setTextVisible(false);
    auto* fortschritt = new QHBoxLayout(m_fortschritt);
    fortschritt->setContentsMargins({});
    fortschritt->addWidget(balken);
    fortschritt->addWidget(notiz(tr("Transkript wird mit den offenen Aufgaben abgeglichen …"), this), 1);
    m_rueckmeldungListe->setSpacing(Kit::space::row);
    inhalt()->addSpacing(Kit::space::small);
    inhalt()->addLayout(kopf);
    inhalt()->addWidget(m_rueckmeldungHinweis);
    inhalt()->addWidget(m_fortschritt);
    inhalt()->addWidget(m_keineRueckmeldungen);
    inhalt()->addLayout(m_rueckmeldungListe);

    m_uebernehmen->setIcon(symbolIcon(u"checkmark.circle"_s));
    m_uebernehmen->setDefault(true);
    Kit::setProminent(m_uebernehmen);

    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_uebernehmen, &QPushButton::clicked, this, &MeetingUebernahmeView::anwenden);
    connect(m_suchen, &QPushButton::clicked, this, &MeetingUebernahmeView::rueckmeldungenSuchen);
    connect(meldung(), &MessageBar::closed, this, [this] { m_fehler.reset(); });
}

void MeetingUebernahmeView::aufbereiten()
{
    const std::optional<Session> s = session();
    const Project* p = project();
    setUntertitel(tr("Projekt: %1 · Alles einzeln abwählbar; nichts passiert ohne „Übernehmen“.")
                      .arg(p ? p->name : u"—"_s));
    m_kandidaten = s && p ? MeetingUebernahme::aufbereiten(*s, *p) : std::vector<TaskKandidat>{};
    kandidatenZeigen();
}

void MeetingUebernahmeView::kandidatenZeigen()
{
    leeren(m_kandidatenListe, m_kandidatZeilen);
    const Project* p = project();
    for (std::size_t i = 0; i < m_kandidaten.size(); ++i) {
        UebernahmeZeile* z = UebernahmeZeile::fuerKandidat(m_kandidaten[i], p);
        connect(z, &UebernahmeZeile::aktivGeaendert, this, [this, i](bool an) { setKandidatAktiv(i, an); });
        connect(z, &UebernahmeZeile::gateGewaehlt, this,
                [this, i](const std::optional<QUuid>& gate) { setKandidatGate(i, gate); });
        m_kandidatenListe->addWidget(z);
        m_kandidatZeilen.push_back(z);
    }
    m_kandidatenKopf->setText(tr("Aufgaben-Kandidaten (%1)").arg(m_kandidaten.size()));
    zustandZeigen();
}

void MeetingUebernahmeView::rueckmeldungenZeigen()
{
    leeren(m_rueckmeldungListe, m_rueckmeldungZeilen);
    for (std::size_t i = 0; i < m_rueckmeldungen.size(); ++i) {
        UebernahmeZeile* z = UebernahmeZeile::fuerRueckmeldung(m_rueckmeldungen[i]);
        connect(z, &UebernahmeZeile::aktivGeaendert, this, [this, i](bool an) { setRueckmeldungAktiv(i, an); });
        m_rueckmeldungListe->addWidget(z);
        m_rueckmeldungZeilen.push_back(z);
    }
    zustandZeigen();
}

void MeetingUebernahmeView::zustandZeigen()
{
    const bool leer = m_kandidaten.empty();
    m_kandidatenKopf->setVisible(!leer);
    m_keineKandidaten->setVisible(leer);

    const Project* p = project();
    const bool kannSuchen = KI::aktiv() && !m_rueckmeldungenGesucht;
    m_suchen->setVisible(kannSuchen);
    m_suchen->setText(m_sucheRueckmeldungen ? tr("KI vergleicht …") : tr("Im Meeting erkennen (KI)"));
    m_suchen->setEnabled(!m_sucheRueckmeldungen && p && !p->aufgaben.empty()
                         && LLMEinstellungen::shared().konfiguriert());
    kiHinweis(m_suchen);
    m_rueckmeldungHinweis->setVisible(m_rueckmeldungenGesucht && !m_rueckmeldungen.empty());
    m_fortschritt->setVisible(m_sucheRueckmeldungen);
    m_keineRueckmeldungen->setVisible(m_rueckmeldungenGesucht && !m_sucheRueckmeldungen && m_rueckmeldungen.empty());

    const bool etwasAn = std::ranges::any_of(m_kandidaten, &TaskKandidat::aktiv)
                         || std::ranges::any_of(m_rueckmeldungen, &RueckmeldungKandidat::aktiv);
    m_uebernehmen->setEnabled(etwasAn);
}

void MeetingUebernahmeView::setFehler(std::optional<QString> text)
{
    m_fehler = std::move(text);
    if (m_fehler)
        meldung()->showMessage(MessageBar::Kind::error, *m_fehler);
    else
        meldung()->clear();
}

void MeetingUebernahmeView::setKandidatAktiv(std::size_t index, bool aktiv)
{
    if (index >= m_kandidaten.size())
        return;
    m_kandidaten[index].aktiv = aktiv;
    m_kandidatZeilen[index]->setAktiv(aktiv);
    zustandZeigen();
}

void MeetingUebernahmeView::setKandidatGate(std::size_t index, const std::optional<QUuid>& gateId)
{
    if (index >= m_kandidaten.size())
        return;
    m_kandidaten[index].gateId = gateId;
    m_kandidatZeilen[index]->setGate(gateId);
}

void MeetingUebernahmeView::setRueckmeldungAktiv(std::size_t index, bool aktiv)
{
    if (index >= m_rueckmeldungen.size())
        return;
    m_rueckmeldungen[index].aktiv = aktiv;
    m_rueckmeldungZeilen[index]->setAktiv(aktiv);
    zustandZeigen();
}

void MeetingUebernahmeView::rueckmeldungenSuchen()
{
    const std::optional<Session> s = session();
    const Project* p = project();
    if (!s || !p || m_sucheRueckmeldungen || m_rueckmeldungenGesucht)
        return;
    m_sucheRueckmeldungen = true;
    setFehler(std::nullopt);
    zustandZeigen();
    // The numbers of the answer name places in this list, so it travels with the run.
    sucheLauf(this, MeetingUebernahme::transkript(*s), MeetingUebernahme::offeneAufgaben(*p));
}

QCoro::Task<> MeetingUebernahmeView::sucheLauf(QPointer<MeetingUebernahmeView> sheet, QString transkript,
                                               std::vector<ProjektAufgabe> gesendet)
{
    std::vector<RueckmeldungKandidat> gefunden;
    std::optional<QString> fehler;
    try {
        auto lauf = LLMClient().meetingRueckmeldungen({.transcript = std::move(transkript), .offeneAufgaben = gesendet});
        const MeetingRueckmeldungen antwort = co_await std::move(lauf);
        gefunden = MeetingUebernahme::rueckmeldungen(antwort, gesendet);
    } catch (...) {
        fehler = tr("Erkennung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (sheet)
        sheet->sucheFertig(std::move(gefunden), std::move(fehler));
}

void MeetingUebernahmeView::sucheFertig(std::vector<RueckmeldungKandidat> gefunden, std::optional<QString> fehler)
{
    m_sucheRueckmeldungen = false;
    m_rueckmeldungenGesucht = true;
    m_rueckmeldungen = std::move(gefunden);
    setFehler(std::move(fehler));
    rueckmeldungenZeigen();
}

void MeetingUebernahmeView::anwenden()
{
    const std::optional<Session> s = session();
    const Project* p = project();
    if (!s || !p)
        return;
    // The project as it is now: whatever changed while the sheet was open stays.
    m_projects.aendern(p->id, [&](Project& x) { MeetingUebernahme::anwenden(x, *s, m_kandidaten, m_rueckmeldungen); });
    Q_EMIT uebernommen();
    accept();
}

} // namespace kx

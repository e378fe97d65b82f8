/*
 * Builds the sheet that turns a meeting's action items and recommendations, plus feedback on open
 * tasks found by an LLM in the transcript, into changes of the meeting's project. Candidates are
 * made afresh from the stores whenever the meeting or project changes, and the user's choices in
 * m_wahl are laid over them. Rows know their candidate by a string key, which the place maps turn
 * into an index of the current list. The feedback search is a coroutine that hands its result back
 * through sucheFertig. The project stays untouched until anwenden passes both lists to the store.
 */
#include "ui/meeting/MeetingUebernahmeView.h"

#include "ai/AIError.h"
#include "ai/KI.h"
#include "ai/LLMClient.h"
#include "ai/LLMEinstellungen.h"
#include "base/Isoliert.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/meeting/UebernahmeZeile.h"
#include "ui/kit/NichtUebernommen.h"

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

// A task candidate is known by the action item it comes from, a recommendation by
// its text: the candidates are made afresh, with new ids, each time the sheet refills.
ZeilenListe::Schluessel schluessel(const std::vector<MeetingUebernahme::TaskKandidat>& kandidaten)
{
    ZeilenListe::Schluessel s;
    for (const MeetingUebernahme::TaskKandidat& k : kandidaten) {
        const QString basis = k.quellTodoId ? k.quellTodoId->toString(QUuid::WithoutBraces) : u"empfehlung:"_s + k.titel;
        QString key = basis;
        // Two candidates with the same base would share one row and one choice, so later ones get
        // a number: two recommendations titled "Budget" become "empfehlung:Budget" and
        // "empfehlung:Budget#2". The suffix follows list order.
        for (int n = 2; s.stellen.contains(key); ++n)
            key = basis + u'#' + QString::number(n);
        s.stellen.insert(key, qsizetype(s.liste.size()));
        s.liste.push_back(key);
    }
    return s;
}

// Feedback candidates can be keyed by their own id because a refill leaves m_rueckmeldungen alone;
// only a finished search replaces that list.
ZeilenListe::Schluessel schluessel(const std::vector<MeetingUebernahme::RueckmeldungKandidat>& kandidaten)
{
    return ZeilenListe::schluesselVon(kandidaten, &MeetingUebernahme::RueckmeldungKandidat::id);
}

} // namespace

MeetingUebernahmeView::MeetingUebernahmeView(const QString& sessionId, SessionStore& sessions, ProjectStore& projects,
                                             QWidget* parent)
    : SheetFrame(u"arrow.right.doc.on.clipboard"_s, tr("Ins Projekt übernehmen"), parent)
    , m_sessionId(sessionId)
    , m_sessions(sessions)
    , m_projects(projects)
    , m_kandidatenKopf(ueberschrift(QString(), this))
    , m_keineKandidaten(notiz(tr("Keine offenen ToDos/Empfehlungen im Meeting."), this))
    , m_kandidatenListe(new ZeilenListe([this](const QString& s) { return kandidatZeile(s); },
                                        [this](QWidget* z, const QString& s) {
                                            // A key that no longer has a place yields -1 and the
                                            // row is left as it is, so no index outside
                                            // m_kandidaten is used.
                                            if (const qsizetype i = m_kandidatStellen.value(s, -1); i >= 0)
                                                static_cast<UebernahmeZeile*>(z)->zeigeKandidat(
                                                    m_kandidaten[std::size_t(i)], project());
                                        }))
    , m_suchen(new QPushButton(this))
    , m_rueckmeldungHinweis(
          notiz(tr("Aktive Kandidaten landen als Vorschlag im PL-Dialog (mit Transkript-Beleg) — entschieden wird dort."),
                this))
    , m_fortschritt(new QWidget(this))
    , m_keineRueckmeldungen(notiz(tr("Keine eindeutigen Aussagen zu offenen Aufgaben gefunden."), this))
    , m_rueckmeldungListe(new ZeilenListe([this](const QString& s) { return rueckmeldungZeile(s); },
                                          [this](QWidget* z, const QString& s) {
                                              if (const qsizetype i = m_rueckmeldungStellen.value(s, -1); i >= 0)
                                                  static_cast<UebernahmeZeile*>(z)->zeigeRueckmeldung(
                                                      m_rueckmeldungen[std::size_t(i)]);
                                          }))
    , m_abbrechen(addKnopf(tr("Abbrechen"), false))
    , m_uebernehmen(addKnopf(tr("Übernehmen")))
{
    m_uebernehmen->setObjectName(QStringLiteral("uebernehmenKnopf"));
    m_abbrechen->setObjectName(QStringLiteral("abbrechenKnopf"));
    m_suchen->setObjectName(QStringLiteral("suchKnopf"));
    m_kandidatenKopf->setObjectName(QStringLiteral("kandidatenKopf"));
    m_rueckmeldungHinweis->setObjectName(QStringLiteral("rueckmeldungHinweis"));
    m_fortschritt->setObjectName(QStringLiteral("suchFortschritt"));
    aufbauen();
    // The rows are filled once by hand here, after aufbauen has placed the widgets; from then on
    // the two observers below call folgen for each change.
    aufbereiten();
    m_projektFolge = Beobachter::projekt(m_projects, projektId(), this, [this] { folgen(); });
    Beobachter::meeting(m_sessions, m_sessionId, this, [this] { folgen(); });
}

// Gives an empty string both when the meeting is gone and when it has no project, so the observer
// can be pointed at it without a special case.
QString MeetingUebernahmeView::projektId() const
{
    const Session* s = m_sessions.session(m_sessionId);
    return s ? s->projectId.value_or(QString()) : QString();
}

// A rename, a new gate or a meeting assigned elsewhere shows at once.
void MeetingUebernahmeView::folgen()
{
    // A meeting moved to another project needs the observer moved too, else changes of the new
    // project would go unnoticed. This comes before the refill and is skipped while the id is the
    // same.
    if (m_projektFolge->id() != projektId())
        m_projektFolge->setId(projektId());
    aufbereiten();
}

// Returns a copy, so a caller can go on working with the meeting while the stores change.
std::optional<Session> MeetingUebernahmeView::session() const
{
    if (const Session* s = m_sessions.session(m_sessionId))
        return *s;
    return std::nullopt;
}

// Looks the project up anew on each call and gives null without a meeting or project. The pointer
// belongs to the store, so it is used briefly and not kept in a field.
const Project* MeetingUebernahmeView::project() const
{
    const Session* s = m_sessions.session(m_sessionId);
    return s ? m_projects.project(s->projectId) : nullptr;
}

void MeetingUebernahmeView::aufbauen()
{
    Kit::setBlattGroesse(*this, {640, 0}, {720, 600});

    m_kandidatenListe->setObjectName(u"kandidatenListe"_s);
    m_kandidatenListe->setAbstand(Kit::space::row);
    inhalt()->setSpacing(Kit::space::card);
    inhalt()->addWidget(m_kandidatenKopf);
    inhalt()->addWidget(m_keineKandidaten);
    inhalt()->addWidget(m_kandidatenListe);

    m_suchen->setIcon(symbolIcon(u"brain"_s));
    // In a dialog a focused auto-default button would take over the Enter key; this keeps Enter on
    // the default button m_uebernehmen.
    m_suchen->setAutoDefault(false);
    auto* kopf = new QHBoxLayout;
    // The heading takes the width the button leaves, on one line.
    kopf->addWidget(ueberschrift(tr("Rückmeldungen zu offenen Aufgaben"), this), 1);
    kopf->addWidget(m_suchen);
    auto* balken = new QProgressBar(m_fortschritt);
    // A range from 0 to 0 makes the bar a busy indicator, as the run reports no progress.
    balken->setRange(0, 0);
    balken->setMaximumSize(80, 8);
    balken->setTextVisible(false);
    auto* fortschritt = new QHBoxLayout(m_fortschritt);
    fortschritt->setContentsMargins({});
    fortschritt->addWidget(balken);
    // The layout makes m_fortschritt the parent of this note, so text and bar appear and vanish
    // together.
    fortschritt->addWidget(notiz(tr("Transkript wird mit den offenen Aufgaben abgeglichen …"), this), 1);
    m_rueckmeldungListe->setObjectName(u"rueckmeldungListe"_s);
    m_rueckmeldungListe->setAbstand(Kit::space::row);
    inhalt()->addSpacing(Kit::space::small);
    inhalt()->addLayout(kopf);
    inhalt()->addWidget(m_rueckmeldungHinweis);
    inhalt()->addWidget(m_fortschritt);
    inhalt()->addWidget(m_keineRueckmeldungen);
    inhalt()->addWidget(m_rueckmeldungListe);

    m_uebernehmen->setIcon(symbolIcon(u"checkmark.circle"_s));
    m_uebernehmen->setDefault(true);
    Kit::setProminent(m_uebernehmen);

    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_uebernehmen, &QPushButton::clicked, this, &MeetingUebernahmeView::anwenden);
    connect(m_suchen, &QPushButton::clicked, this, &MeetingUebernahmeView::rueckmeldungenSuchen);
    // When the user closes the message, the stored failure goes with it, so m_fehler matches what
    // the bar shows.
    connect(meldung(), &MessageBar::closed, this, [this] { m_fehler.reset(); });
}

void MeetingUebernahmeView::aufbereiten()
{
    const std::optional<Session> s = session();
    const Project* p = project();
    setUntertitel(tr("Projekt: %1 · Alles einzeln abwählbar; nichts passiert ohne „Übernehmen“.")
                      .arg(p ? isoliert(p->name) : u"—"_s));
    // Without a meeting or a project the list is empty, so the loop below can use p without
    // checking it.
    m_kandidaten = s && p ? MeetingUebernahme::aufbereiten(*s, *p) : std::vector<TaskKandidat>{};
    const std::vector<QString> schluesselListe = schluessel(m_kandidaten).liste;
    for (std::size_t i = 0; i < m_kandidaten.size(); ++i) {
        // The fresh candidates carry their default settings; only those the user has touched have
        // an entry in m_wahl and are overridden.
        const auto wahl = m_wahl.constFind(schluesselListe[i]);
        if (wahl == m_wahl.cend())
            continue;
        TaskKandidat& k = m_kandidaten[i];
        k.aktiv = wahl->aktiv.value_or(k.aktiv);
        // The gate choice has two levels: an empty outer value means the user chose nothing, an
        // empty inner one means "no gate" was chosen. A chosen gate counts only while the project
        // still has it; if it was deleted, the candidate keeps its suggested gate and the choice
        // stays in m_wahl.
        if (wahl->gate && (!*wahl->gate || std::ranges::any_of(p->gates, [&](const ProjektGate& g) { return g.id == **wahl->gate; })))
            k.gateId = *wahl->gate;
    }
    kandidatenZeigen();
}

void MeetingUebernahmeView::kandidatenZeigen()
{
    ZeilenListe::Schluessel s = schluessel(m_kandidaten);
    // Places and keys must be in the fields before setZeilen, because the row callbacks look their
    // candidate up through them. The key list is copied first and moved into the widget
    // afterwards.
    m_kandidatStellen = std::move(s.stellen);
    m_kandidatSchluessel = s.liste;
    m_kandidatenListe->setZeilen(std::move(s.liste));
    m_kandidatenKopf->setText(tr("Aufgaben-Kandidaten (%1)").arg(m_kandidaten.size()));
    zustandZeigen();
}

void MeetingUebernahmeView::rueckmeldungenZeigen()
{
    // Follows the same order as kandidatenZeigen: the maps are renewed before the rows are built.
    ZeilenListe::Schluessel s = schluessel(m_rueckmeldungen);
    m_rueckmeldungStellen = std::move(s.stellen);
    m_rueckmeldungSchluessel = s.liste;
    m_rueckmeldungListe->setZeilen(std::move(s.liste));
    zustandZeigen();
}

// A row finds its candidate by key when used: the candidates' places change with each refill.
QWidget* MeetingUebernahmeView::kandidatZeile(const QString& schluessel)
{
    // The lookup has no fallback check: a row is built only for a key that kandidatenZeigen has
    // just entered in the map.
    const auto i = std::size_t(m_kandidatStellen.value(schluessel));
    UebernahmeZeile* z = UebernahmeZeile::fuerKandidat(m_kandidaten[i], project());
    connect(z, &UebernahmeZeile::aktivGeaendert, this, [this, schluessel](bool an) {
        if (const qsizetype stelle = m_kandidatStellen.value(schluessel, -1); stelle >= 0)
            setKandidatAktiv(std::size_t(stelle), an);
    });
    connect(z, &UebernahmeZeile::gateGewaehlt, this, [this, schluessel](const std::optional<QUuid>& gate) {
        if (const qsizetype stelle = m_kandidatStellen.value(schluessel, -1); stelle >= 0)
            setKandidatGate(std::size_t(stelle), gate);
    });
    return z;
}

QWidget* MeetingUebernahmeView::rueckmeldungZeile(const QString& schluessel)
{
    const auto i = std::size_t(m_rueckmeldungStellen.value(schluessel));
    UebernahmeZeile* z = UebernahmeZeile::fuerRueckmeldung(m_rueckmeldungen[i]);
    connect(z, &UebernahmeZeile::aktivGeaendert, this, [this, schluessel](bool an) {
        if (const qsizetype stelle = m_rueckmeldungStellen.value(schluessel, -1); stelle >= 0)
            setRueckmeldungAktiv(std::size_t(stelle), an);
    });
    return z;
}

// Derives visibility and enabling of the controls from the current fields, so it must run after
// each change to the lists, their active flags or the search flags.
void MeetingUebernahmeView::zustandZeigen()
{
    const bool leer = m_kandidaten.empty();
    m_kandidatenKopf->setVisible(!leer);
    m_keineKandidaten->setVisible(leer);

    const Project* p = project();
    const bool kannSuchen = KI::aktiv() && !m_rueckmeldungenGesucht;
    m_suchen->setVisible(kannSuchen);
    m_suchen->setText(m_sucheRueckmeldungen ? tr("KI vergleicht …") : tr("Im Meeting erkennen (KI)"));
    // A search needs a project with at least one task to compare against and a configured LLM;
    // while one is running the button stays visible but disabled.
    m_suchen->setEnabled(!m_sucheRueckmeldungen && p && !p->aufgaben.empty()
                         && LLMEinstellungen::shared().konfiguriert());
    kiHinweis(m_suchen);
    m_rueckmeldungHinweis->setVisible(m_rueckmeldungenGesucht && !m_rueckmeldungen.empty());
    m_fortschritt->setVisible(m_sucheRueckmeldungen);
    m_keineRueckmeldungen->setVisible(m_rueckmeldungenGesucht && !m_sucheRueckmeldungen && m_rueckmeldungen.empty());

    // One active entry in either list is enough to enable the button; with everything deselected
    // there is nothing to take over.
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
    // The choice goes to three places: the candidate for anwenden, m_wahl so that it survives the
    // next refill, and the row so that a call from outside it shows too.
    m_kandidaten[index].aktiv = aktiv;
    m_wahl[m_kandidatSchluessel[index]].aktiv = aktiv;
    if (auto* z = static_cast<UebernahmeZeile*>(m_kandidatenListe->zeile(m_kandidatSchluessel[index])))
        z->setAktiv(aktiv);
    zustandZeigen();
}

void MeetingUebernahmeView::setKandidatGate(std::size_t index, const std::optional<QUuid>& gateId)
{
    if (index >= m_kandidaten.size())
        return;
    m_kandidaten[index].gateId = gateId;
    // An empty gateId is stored as a choice of its own, so "no gate" also survives a refill. The
    // button state does not depend on gates and needs no update here.
    m_wahl[m_kandidatSchluessel[index]].gate = gateId;
    if (auto* z = static_cast<UebernahmeZeile*>(m_kandidatenListe->zeile(m_kandidatSchluessel[index])))
        z->setGate(gateId);
}

void MeetingUebernahmeView::setRueckmeldungAktiv(std::size_t index, bool aktiv)
{
    if (index >= m_rueckmeldungen.size())
        return;
    // No entry in m_wahl is needed, since refills do not rebuild this list.
    m_rueckmeldungen[index].aktiv = aktiv;
    if (auto* z = static_cast<UebernahmeZeile*>(m_rueckmeldungListe->zeile(m_rueckmeldungSchluessel[index])))
        z->setAktiv(aktiv);
    zustandZeigen();
}

void MeetingUebernahmeView::rueckmeldungenSuchen()
{
    const std::optional<Session> s = session();
    const Project* p = project();
    if (!s || !p || m_sucheRueckmeldungen || m_rueckmeldungenGesucht)
        return;
    // The flag is set before the run starts, so a second click returns at the check above and the
    // busy state is visible at once.
    m_sucheRueckmeldungen = true;
    setFehler(std::nullopt);
    zustandZeigen();
    // The numbers of the answer name places in this list, so it travels with the run.
    sucheLauf(this, MeetingUebernahme::transkript(*s), MeetingUebernahme::offeneAufgaben(*p));
}

// The sheet may be closed while the answer is awaited. Transcript and tasks are therefore taken by
// value and live in the coroutine, and the sheet is held by a QPointer that turns null when it is
// deleted.
QCoro::Task<> MeetingUebernahmeView::sucheLauf(QPointer<MeetingUebernahmeView> sheet, QString transkript,
                                               std::vector<ProjektAufgabe> gesendet)
{
    std::vector<RueckmeldungKandidat> gefunden;
    std::optional<QString> fehler;
    try {
        // The task list is copied into the request rather than moved, because the answer is
        // matched against the same list afterwards.
        auto lauf = LLMClient().meetingRueckmeldungen({.transcript = std::move(transkript), .offeneAufgaben = gesendet});
        const MeetingRueckmeldungen antwort = co_await std::move(lauf);
        gefunden = MeetingUebernahme::rueckmeldungen(antwort, gesendet);
    } catch (...) {
        fehler = tr("Erkennung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    // With the sheet gone the result is dropped. Errors arrive here as text, so both outcomes take
    // the same path.
    if (sheet)
        sheet->sucheFertig(std::move(gefunden), std::move(fehler));
}

void MeetingUebernahmeView::sucheFertig(std::vector<RueckmeldungKandidat> gefunden, std::optional<QString> fehler)
{
    // Both flags and the list are set before rueckmeldungenZeigen, which ends in zustandZeigen and
    // reads them to hide the progress and choose between hint, rows and the "nothing found" note.
    m_sucheRueckmeldungen = false;
    m_rueckmeldungenGesucht = true;
    m_rueckmeldungen = std::move(gefunden);
    setFehler(std::move(fehler));
    rueckmeldungenZeigen();
}

void MeetingUebernahmeView::anwenden()
{
    // If the meeting or its project has vanished meanwhile, the sheet stays open and nothing is
    // written.
    const std::optional<Session> s = session();
    const Project* p = project();
    if (!s || !p)
        return;
    // The project as it is now: whatever changed while the sheet was open stays.
    if (!m_projects.aendern(p->id, [&](Project& x) { MeetingUebernahme::anwenden(x, *s, m_kandidaten, m_rueckmeldungen); }))
        NichtUebernommen::melden(this, m_projects, p->id);
    Q_EMIT uebernommen();
    accept();
}

} // namespace kx

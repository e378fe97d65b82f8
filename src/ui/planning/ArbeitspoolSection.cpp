/*
 * Shows one project's planning state as widgets and writes the user's decisions back through the
 * project store. Construction builds the widgets once; after that folgen() is the single path from
 * stored data to screen: it looks the project up, sets the header, and either recomputes the
 * blocks and pool rows or empties the model. Signals for people, day change and AI settings call
 * folgen() directly, while project signals pass pruefen() first, which compares shared record
 * pointers. Edits take the opposite way through aendern(), so widgets don't hold the truth about
 * the project. The chip lists read their content from m_chips by key, so that table has to be
 * filled before a list gets its rows.
 */
#include "ui/planning/ArbeitspoolSection.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Date.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "model/ProjektPlanung.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/planning/EskalationsBlock.h"
#include "ui/planning/PlanungsChips.h"
#include "ui/planning/PoolListe.h"
#include "ui/planning/PoolModell.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

namespace {

QLabel* poolText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent, bool fett = false)
{
    QLabel* l = Kit::textLabel(text, stil, parent);
    if (fett)
        l->setFont(Kit::bold(l->font()));
    Kit::setTextRole(l, rolle);
    return l;
}

// A titled column of chips, one per gate or skill, kept by its id.
QWidget* chipBlock(const QString& titel, ZeilenListe* chips, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* v = new QVBoxLayout(block);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(Kit::space::small);
    v->addWidget(poolText(titel, Kit::Text::caption, Kit::Role::secondary, block, true));
    chips->setAlleBauen();
    chips->setAbstand(Kit::space::small);
    v->addWidget(chips);
    return block;
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order here. m_liste
// dereferences m_modell and takes its callback from m_aktionen, so both must stay declared before
// it, as m_inhalt must before the widgets parented to it. The callbacks are read from m_aktionen
// because the parameter has already been moved from.
ArbeitspoolSection::ArbeitspoolSection(QString projectId, ProjectStore& projects, PersonStore& personen,
                                       Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_personen(personen)
    , m_aktionen(std::move(aktionen))
    , m_schalter(new QCheckBox(tr("Planung aktiv"), this))
    , m_kiChip(KI::aktiv() ? new AktionsChip(tr("KI-Orchestrierung"), QStringLiteral("brain.filled.head.profile"),
                                             Kit::Role::accent, false, this)
                           : nullptr)
    , m_logChip(new AktionsChip(QString(), QStringLiteral("list.bullet.rectangle"), Kit::Role::accent, false, this))
    , m_aus(poolText(tr("Pool, Gate-Ampeln und Rückmeldungen sind aus — Schalter aktivieren, um das Planungs-Modul "
                        "für dieses Projekt zu nutzen."),
                     Kit::Text::caption, Kit::Role::secondary, this))
    , m_inhalt(new QWidget(this))
    , m_bloecke(new QWidget(m_inhalt))
    , m_poolKopf(poolText(QString(), Kit::Text::caption, Kit::Role::secondary, m_inhalt, true))
    , m_poolLeer(poolText(tr("Der Pool ist leer — Aufgaben treten ein, sobald ihre Abhängigkeiten abgenommen und ihre "
                             "Phase freigegeben ist."),
                          Kit::Text::caption, Kit::Role::secondary, m_inhalt))
    , m_modell(new PoolModell(this))
    , m_liste(new PoolListe(*m_modell,
                            {.onOpenTask = m_aktionen.onOpenTask,
                             .onStatus =
                                 [this](const QUuid& id, ProjektAufgabeStatus neu) {
                                     // Only the id travels with the callback; the task is looked
                                     // up in the record being changed, so a row that has gone
                                     // stale can't write through an old pointer.
                                     aendern([&](Project& p) { ProjektPlanung::statusSetzen(p, id, neu); });
                                 },
                             .onEntscheiden =
                                 [this](const QUuid& id, bool angenommen) {
                                     aendern([&](Project& p) { p.pruefTaskEntscheiden(id, angenommen); });
                                 }},
                            m_inhalt))
{
    setObjectName(QStringLiteral("arbeitspoolSection"));
    m_aus->setObjectName(QStringLiteral("planungAus"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Kit::margins(Kit::space::panel));
    v->setSpacing(Kit::space::large);

    // The controls break below the title where the column is narrow, so the
    // title stays on their first line.
    auto* kopfZeile = new QWidget(this);
    auto* kopf = new FlowLayout(kopfZeile, Kit::space::medium);
    kopf->setContentsMargins({});
    kopf->setZeileFuellen(true);
    auto* titelPaar = new QWidget(kopfZeile);
    auto* paar = new QHBoxLayout(titelPaar);
    paar->setContentsMargins({});
    paar->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(QStringLiteral("tray.full"), Kit::symbolPixels(15), Kit::colour(Kit::Role::primary, palette()),
                                   devicePixelRatioF()));
    auto* titel = Kit::textLabel(tr("Arbeitspool"), Kit::Text::title3, this);
    titel->setFont(Kit::bold(titel->font()));
    titel->setWordWrap(false);
    titel->setObjectName(QStringLiteral("arbeitspoolTitel"));
    paar->addWidget(symbol);
    paar->addWidget(titel);
    paar->addStretch(1);
    kopf->addWidget(titelPaar);
    m_logChip->setObjectName(QStringLiteral("rueckmeldungenChip"));
    m_schalter->setObjectName(QStringLiteral("planungSchalter"));
    m_schalter->setToolTip(tr("Aktiviert Arbeitspool, Kritikalitäts-Ampeln, Rückmeldungen und Prüfaufgaben für dieses Projekt."));
    // The chip is null when AI functions were off at construction, so every use of it is guarded,
    // here and in folgeKopf().
    if (m_kiChip) {
        m_kiChip->setObjectName(QStringLiteral("kiOrchestrierung"));
        m_kiChip->setToolTip(tr("Skill-Matching + Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst."));
        kopf->addWidget(m_kiChip);
        connect(m_kiChip, &AktionsChip::clicked, this, [this] {
            // The callback is optional: calling an empty std::function would throw.
            if (m_aktionen.onOrchestrierung)
                m_aktionen.onOrchestrierung();
        });
    }
    kopf->addWidget(m_logChip);
    kopf->addWidget(m_schalter);
    v->addWidget(kopfZeile);
    v->addWidget(m_aus);

    auto* inhalt = new QVBoxLayout(m_inhalt);
    inhalt->setContentsMargins(0, 0, 0, 0);
    inhalt->setSpacing(Kit::space::large);
    // Has to run before the first folgen() below, which dereferences the widgets made there.
    baueBloecke();
    inhalt->addWidget(m_bloecke);
    auto* pool = new QVBoxLayout;
    pool->setSpacing(Kit::space::row);
    pool->addWidget(m_poolKopf);
    pool->addWidget(m_liste);
    m_poolLeer->setContentsMargins(0, Kit::space::small, 0, Kit::space::small);
    pool->addWidget(m_poolLeer);
    inhalt->addLayout(pool);
    v->addWidget(m_inhalt);
    v->addStretch(1);

    connect(m_logChip, &AktionsChip::clicked, this, &ArbeitspoolSection::zeigeLog);
    // The switch writes the stored flag; what it shows follows the store.
    connect(m_schalter, &QCheckBox::clicked, this, [this](bool an) {
        // The check box has already flipped when clicked arrives, so the earlier state is taken
        // from the store, not from the widget. If the project is gone after the attempt, there is
        // no record left to follow and the box is put back to this value.
        const bool vorher = current() && current()->planungAktiv;
        aendern([an](Project& p) { p.planungAktiv = an; });
        if (!current())
            m_schalter->setChecked(vorher);
    });
    connect(&m_projects, &ProjectStore::projectsChanged, this, &ArbeitspoolSection::pruefen);
    // Straight to folgen(), not pruefen(): a change in the people pool leaves the project's record
    // as it was, and the pointer comparison would drop the update although capacities and names
    // have changed.
    connect(&m_personen, &PersonStore::poolChanged, this, &ArbeitspoolSection::folgen);
    // Working days to the gates and what is due count from today.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &ArbeitspoolSection::folgen);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &ArbeitspoolSection::folgen);
    // The signal reports any key, so all but the AI switch are ignored; otherwise each unrelated
    // setting would recompute the whole section.
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            folgen();
    });
    // Remember the record about to be drawn, so that a following projectsChanged for other
    // projects doesn't draw it a second time.
    m_gesehen = m_projects.geteilt(m_projectId);
    folgen();
}

const Project* ArbeitspoolSection::current() const
{
    // Looked up on each call and not kept, because a change can replace or remove the record. Null
    // when the store has no such project; callers have to test for it.
    return m_projects.project(m_projectId);
}

void ArbeitspoolSection::aendern(const std::function<void(Project&)>& aenderung)
{
    if (m_projects.aendern(m_projectId, aenderung))
        return;
    // The stored state is what the screen shows already, but for the field
    // still held for the user: it says why its value was not taken.
    NichtUebernommen::melden(this, m_projects, m_projectId);
}

// Only a replaced record of this project costs a new rendering.
void ArbeitspoolSection::pruefen()
{
    // Compares the shared pointers, not the contents: with the same record still in the store this
    // costs one comparison, however many tasks the project has. It relies on the store putting a
    // new record in place for a change. A removed project differs from the remembered one as well
    // and so reaches folgen(), which then shows the off state.
    RecordList<Project>::Ptr jetzt = m_projects.geteilt(m_projectId);
    if (jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    folgen();
}

void ArbeitspoolSection::folgen()
{
    // A missing project is treated like one with planning switched off. The hint and the content
    // are set from the same flag, so exactly one of them is shown. In the off state the model is
    // emptied too, so the hidden list doesn't keep rows of a state that no longer holds.
    const Project* p = current();
    const bool an = p && p->planungAktiv;
    folgeKopf(p);
    m_aus->setVisible(!an);
    m_inhalt->setVisible(an);
    if (an)
        bloeckeBauen(*p);
    else
        m_modell->setZeilen({});
}

void ArbeitspoolSection::folgeKopf(const Project* p)
{
    // Accepts null, which gives the off state; p is read further down only where an is true.
    const bool an = p && p->planungAktiv;
    Eingabeschutz::zeige(m_schalter, an);
    if (m_kiChip) {
        m_kiChip->setVisible(an && KI::aktiv());
        // Visibility and usability are separate: with AI on but no provider configured the chip
        // stays in view, disabled.
        m_kiChip->setEnabled(LLMEinstellungen::shared().konfiguriert());
        kiHinweis(m_kiChip);
    }
    m_logChip->setVisible(an);
    if (an) {
        const QString titel = tr("Rückmeldungen (%1)").arg(qsizetype(p->rueckmeldungen.size()));
        auto teile = m_logChip->teile();
        // Only the text of the second part is replaced, so the chip must have been built with at
        // least two parts; the others are handed back as they were. With three reports it reads
        // "Rückmeldungen (3)".
        teile[1].text = titel;
        m_logChip->setTeile(std::move(teile));
        m_logChip->setToolTip(titel);
        m_logChip->setAccessibleName(titel);
    }
}

void ArbeitspoolSection::bloeckeBauen(const Project& p)
{
    // Taken once, so that gates, escalations, bottlenecks and pool count from the same day even if
    // midnight passes during the calculation.
    const Date heute = Date::now();
    const auto& personen = m_personen.personen();
    const auto& skills = m_personen.skills();
    const auto gates = Arbeitspool::kritikalitaet(p, personen, heute);
    const QStringList saetze = Arbeitspool::eskalationen(p, gates, personen, skills, heute, Arbeitspool::Ausgabe::bildschirm);
    const auto engpaesse = Arbeitspool::engpaesse(p, personen, skills, heute);
    const auto pool = Arbeitspool::pool(p, personen, skills, heute);
    // The one project itself: a list of it would copy every task.
    const auto abdeckung = Arbeitspool::skillAbdeckungVon(p);

    // Everything is computed before the first widget changes. The escalations build on the gates
    // above, so the sentences and the gate chips rest on the same figures.
    eskalationZeigen(p, saetze);
    // Emptied once for both lists, before either is filled: chips of vanished gates and skills go,
    // and the second chipsZeigen() adds to the first. Clearing inside chipsZeigen() would take the
    // gate chips away again. Gate and skill ids share this one table, so they must not coincide.
    m_chips.clear();
    chipsZeigen(m_gateChips, m_gateBlock, ZeilenListe::schluesselVon(gates, [](const auto& g) { return g.gate.id; }),
                PlanungsChips::gateChips(gates));
    std::vector<Arbeitspool::SkillEngpass> gezeigt;
    // The keys and the chips below are both made from this filtered list, so that index i means
    // the same skill in both.
    std::ranges::copy_if(engpaesse, std::back_inserter(gezeigt), [](const auto& e) { return PlanungsChips::zeigen(e); });
    chipsZeigen(m_engpassChips, m_engpassBlock, ZeilenListe::schluesselVon(gezeigt, &Arbeitspool::SkillEngpass::skillId),
                PlanungsChips::engpassChips(gezeigt));
    // Explains an empty bottleneck area only where missing skills are the cause: with offen 4 and
    // mitSkills 0 the line shows, with mitSkills 1 or offen 0 it doesn't.
    m_ohneSkills->setVisible(gezeigt.empty() && abdeckung.mitSkills == 0 && abdeckung.offen >= 1);
    // isHidden() asks for each block's own flag. isVisible() would be false for all of them while
    // m_bloecke or the section is not shown, and the container, once hidden, could never come
    // back. This has to follow the calls above that set those flags.
    m_bloecke->setVisible(!m_eskalation->isHidden() || !m_gateBlock->isHidden() || !m_engpassBlock->isHidden()
                          || !m_ohneSkills->isHidden());

    std::vector<PoolZeile> zeilen;
    zeilen.reserve(pool.size());
    for (const auto& e : pool)
        zeilen.push_back(PoolZeile::von(e, p));
    m_poolKopf->setText(tr("%n Aufgaben bereit — nach Dringlichkeit", nullptr, int(zeilen.size())));
    m_poolKopf->setVisible(!zeilen.empty());
    m_liste->setVisible(!zeilen.empty());
    m_poolLeer->setVisible(zeilen.empty());
    // Last, because the rows are moved away here; the count and the visibility above still need
    // them.
    m_modell->setZeilen(std::move(zeilen));
}

void ArbeitspoolSection::baueBloecke()
{
    auto* v = new QVBoxLayout(m_bloecke);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(Kit::space::large);
    // The box's button for measures starts the same action as the AI chip in the header. The
    // threshold goes through aendern(), so the box shows a new value only once the store has it.
    m_eskalation = new EskalationsBlock(
        {.onSchwelle = [this](double wert) { aendern([wert](Project& x) { x.eskalationsSchwelle = wert; }); },
         .onMassnahmen = m_aktionen.onOrchestrierung},
        m_bloecke);
    // Hidden from the start to match the default m_eskalationStand, which has no sentences:
    // eskalationZeigen() returns early when the state equals it and would not hide the box itself.
    m_eskalation->hide();
    v->addWidget(m_eskalation);
    // Both callbacks look the chip up when they are called, so they deliver whatever m_chips holds
    // at that moment. One makes the widget for a key, the other refreshes an existing one; since
    // they depend on the key alone, the two lists can share them.
    const auto fabrik = [this](const QString& key) { return PlanungsChips::kapsel(m_chips.value(key)); };
    const auto auffrischen = [this](QWidget* k, const QString& key) { PlanungsChips::setzen(k, m_chips.value(key)); };
    m_gateChips = new ZeilenListe(fabrik, auffrischen);
    m_gateChips->setObjectName(QStringLiteral("gateChips"));
    m_gateBlock = chipBlock(tr("Gate-Kritikalität (Puffer × Kapazität ÷ Restaufwand)"), m_gateChips, m_bloecke);
    v->addWidget(m_gateBlock);
    // Stands where the bottleneck chips would be: it needs an empty chip list, and then
    // chipsZeigen() hides that block.
    m_ohneSkills = poolText(tr("Skill-Engpässe: keine Aufgabe trägt Skills — ohne die lässt sich kein Engpass berechnen."),
                            Kit::Text::caption2, Kit::Role::tertiary, m_bloecke);
    v->addWidget(m_ohneSkills);
    m_engpassChips = new ZeilenListe(fabrik, auffrischen);
    m_engpassChips->setObjectName(QStringLiteral("engpassChips"));
    m_engpassBlock = chipBlock(tr("Skill-Engpässe (Bedarf ÷ Kapazität bis zum nächsten Gate)"), m_engpassChips, m_bloecke);
    v->addWidget(m_engpassBlock);
}

void ArbeitspoolSection::eskalationZeigen(const Project& p, const QStringList& saetze)
{
    // The box follows only when what it says changes; each sentence keeps its line.
    const std::tuple stand{saetze, p.eskalationsSchwelle, KI::aktiv(), LLMEinstellungen::shared().konfiguriert()};
    // The two AI flags belong to the comparison because zeigen() also updates the AI button;
    // without them, switching AI off would leave the button standing as long as sentences and
    // threshold stay equal.
    if (stand == m_eskalationStand)
        return;
    m_eskalationStand = stand;
    m_eskalation->setVisible(!saetze.isEmpty());
    // With no sentences the box is only hidden and keeps its old text. That is harmless, since the
    // next sentences differ from the remembered empty list and so lead to zeigen().
    if (!saetze.isEmpty())
        m_eskalation->zeigen(saetze, p.eskalationsSchwelle);
}

void ArbeitspoolSection::chipsZeigen(ZeilenListe* liste, QWidget* block, const ZeilenListe::Schluessel& schluessel,
                                     const std::vector<PlanungsChips::Chip>& chips)
{
    // Fill the table before setZeilen(), whose callbacks read it by key. The keys and the chips
    // run in parallel, so schluessel.liste needs at least as many entries as chips.
    for (std::size_t i = 0; i < chips.size(); ++i)
        m_chips.insert(schluessel.liste[i], chips[i]);
    liste->setZeilen(schluessel.liste);
    block->setVisible(!chips.empty());
}

QStringList ArbeitspoolSection::sichtbareTexte() const
{
    QStringList texte;
    // isVisibleTo(this) leaves the section's own state out, so the texts can be read while it is
    // off screen, yet labels inside a hidden block drop out. Labels that carry only a pixmap have
    // no text and are skipped.
    for (const QLabel* l : findChildren<QLabel*>())
        if (l->isVisibleTo(this) && !l->text().isEmpty())
            texte.append(l->text());
    return texte;
}

RueckmeldungsLogView* ArbeitspoolSection::zeigeLog()
{
    auto* log = new RueckmeldungsLogView(m_projectId, m_projects, m_personen, this);
    log->setAttribute(Qt::WA_DeleteOnClose);
    // Accepting or rejecting a dialog hides it without closing it, so finished has to arrange the
    // deletion as well. open() returns at once; the pointer handed back is valid only until the
    // dialog has finished.
    connect(log, &QDialog::finished, log, &QObject::deleteLater);
    log->open();
    return log;
}

void ArbeitspoolSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), Kit::radius::card, Kit::radius::card);
    // The colour is taken from the palette at each painting, so the card follows a palette change
    // without being rebuilt.
    painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::cardFill));
}

} // namespace kx

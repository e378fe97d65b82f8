/*
 * Shows the planning fields of one task and writes edits straight through m_pfad. zeigen() pushes
 * the current project and task into the fields and hides the rows that planungsZeilen() rules out;
 * m_sichtbar and m_personenStand remember what was shown last, so unchanged parts are left alone.
 * The menus are filled when they are about to open, from the live project and not from the last
 * zeigen(). The rows are registered in m_zeilen by the constructor, and zeigen() relies on finding
 * them there.
 */
#include "ui/inspector/PlanungsBlock.h"

#include "base/Clock.h"
#include "base/ZahlText.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "planning/Aufwand.h"
#include "time/Zuordnung.h"
#include "ui/inspector/PunktListe.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

using Art = ProjektAufgabe::Art;
namespace R = InspektorRegeln;

QLabel* notiz(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Names and hints are shown as typed, even if they contain something that looks like markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil));
    Kit::setTextRole(l, rolle);
    return l;
}

// A choice capsule's parts in a tint that follows the value.
void auswahlZeigen(AuswahlKapsel* k, const QString& text, Kit::Role tint)
{
    // setTeile() takes the complete set of parts, so the arrow is passed again although just the
    // text and its tint vary.
    k->setTeile({
        {.text = text, .style = Kit::Text::caption, .role = tint},
        {.symbol = QStringLiteral("chevron.up.chevron.down"), .symbolPoints = 8, .role = Kit::Role::secondary},
    });
}

// Effort figures: one fraction digit in the user's locale.
// Never narrower than its hint needs: "Remaining" is longer than "Rest".
ZahlFeld* zahlFeld(const QString& platzhalter, int breite, QWidget* parent)
{
    auto* feld = new ZahlFeld(1, platzhalter, parent);
    feld->setAccessibleName(platzhalter);
    QStyleOptionFrame rahmen;
    rahmen.initFrom(feld);
    // initFrom() does not fill in the line width, and without it the frame would be missing from
    // the computed size.
    rahmen.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &rahmen, feld);
    const QMargins rand = feld->textMargins() + feld->contentsMargins();
    // Like QLineEdit's own size hint: the text, two pixels each side, the margins and the frame.
    const QSize text(feld->fontMetrics().horizontalAdvance(platzhalter) + 4 + rand.left() + rand.right(),
                     feld->fontMetrics().height());
    const int noetig = feld->style()->sizeFromContents(QStyle::CT_LineEdit, &rahmen, text, feld).width();
    // The larger value wins: a width of 52 with a hint that needs 71 gives 71, while a hint that
    // needs 40 leaves it at 52.
    feld->setFixedWidth(std::max(breite, noetig));
    return feld;
}

QAction* eintrag(QMenu* menu, const QString& text, const QString& symbol)
{
    return menu->addAction(symbolIcon(symbol), Kit::woertlich(text));
}

} // namespace

// Creates the fields and menus once, connects them and then hands them to their rows. Later
// refreshes show, hide and refill these widgets but do not rebuild them.
PlanungsBlock::PlanungsBlock(const InspektorPfad& pfad, PersonStore& personen, SyncEngine& sync,
                             std::function<void()> onStatusLink, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_personen(personen)
    , m_sync(sync)
    , m_zugewiesen(new PersonDropdown({}, this))
    , m_verantwortlich(new PersonDropdown({}, this))
    , m_fristSetzen(new AktionsChip(tr("setzen"), QStringLiteral("calendar.badge.plus"), Kit::Role::accent, false, this))
    , m_frist(new DatumFeld(Uebernahme::ganz, this))
    , m_fristLoeschen(new QToolButton(this))
    , m_budget(zahlFeld(tr("PT"), 60, this))
    , m_storyPoints(zahlFeld(tr("SP"), 52, this))
    , m_spPT(notiz(QString(), Kit::Text::caption, Kit::Role::secondary, this))
    , m_aufwand(zahlFeld(tr("PT"), 52, this))
    , m_rest(zahlFeld(tr("Rest"), 52, this))
    , m_restPT(notiz(tr("PT"), Kit::Text::caption, Kit::Role::secondary, this))
    , m_restWert(notiz(QString(), Kit::Text::callout, Kit::Role::primary, this))
    , m_restAus(notiz(tr("aus Tätigkeiten"), Kit::Text::caption2, Kit::Role::tertiary, this))
    , m_kategorie(new QLineEdit(this))
    , m_kategorieKnopf(new QToolButton(this))
    , m_sprint(new AuswahlKapsel(QString(), Kit::Role::secondary, {}, this))
    , m_skills(new AuswahlKapsel(QString(), Kit::Role::secondary, {}, this))
    , m_abh(new AuswahlKapsel(QString(), Kit::Role::secondary, {}, this))
    , m_gate(new AuswahlKapsel(QString(), Kit::Role::secondary, {}, this))
    , m_statusLink(new AktionsChip(tr("Status-Link erzeugen"), QStringLiteral("link.badge.plus"), Kit::Role::accent, false, this))
    , m_hinweis(notiz(QString(), Kit::Text::caption2, Kit::Role::secondary, this))
    , m_subtasks(new PunktListe(
          {tr("Subtask"), QStringLiteral("checkmark.circle.fill"), QStringLiteral("circle"), 10,
           tr("Der Subtask wurde gelöscht, während du ihn bearbeitet hast: „%1“ ist nicht gespeichert.")},
          {.umschalten = [this](const QUuid& id) { subtaskAendern(id, [](SubAufgabe& s) { s.status = R::subtaskGetickt(s.status); }); },
           .text = [this](const QUuid& id, const QString& t) { subtaskAendern(id, [&](SubAufgabe& s) { s.titel = t; }); },
           .entfernen = [this](const QUuid& id) {
               // Works by id on the stored task, so a subtask that has already gone is no special
               // case.
               m_pfad.aufgabe([&](ProjektAufgabe& a) { std::erase_if(a.subtasks, [&](const SubAufgabe& s) { return s.id == id; }); });
           }},
          this))
    , m_subtaskPlus(new AktionsChip(tr("Subtask"), QStringLiteral("plus.circle"), Kit::Role::accent, false, this))
    , m_kategorieMenu(new QMenu(this))
    , m_sprintMenu(new QMenu(this))
    , m_skillMenu(new QMenu(this))
    , m_abhMenu(new QMenu(this))
    , m_gateMenu(new QMenu(this))
{
    // Starts the deadline at the present moment; fristZeigen() then replaces this button with the
    // date field, where another day can be picked.
    connect(m_fristSetzen, &AktionsChip::clicked, this,
            [this] { m_pfad.aufgabe([](ProjektAufgabe& a) { a.faellig = Date::now(); }); });
    m_frist->setCalendarPopup(true);
    m_frist->setAccessibleName(tr("Frist"));
    connect(m_frist, &QDateEdit::userDateChanged, this, [this](const QDate& tag) {
        m_pfad.aufgabe([&](ProjektAufgabe& a) {
            // Picking a day keeps the stored time of day.
            const QDateTime alt = (a.faellig ? *a.faellig : Date::now()).toDateTime();
            // A deadline on the 3rd at 17:30 that is moved to the 10th stays at 17:30 in its time
            // zone. If none is stored, the present time of day is used.
            a.faellig = Date::fromDateTime(QDateTime(tag, alt.time(), alt.timeZone()));
        });
    });
    m_fristLoeschen->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill")));
    m_fristLoeschen->setAutoRaise(true);
    m_fristLoeschen->setAccessibleName(tr("Frist entfernen"));
    // Resetting the optional removes the deadline altogether, and the button for setting one
    // returns.
    connect(m_fristLoeschen, &QToolButton::clicked, this, [this] { m_pfad.aufgabe([](ProjektAufgabe& a) { a.faellig.reset(); }); });

    // Each figure reads with its unit after it ("3,5 PT", "5 SP").
    const auto binden = [this](ZahlFeld* feld, const QString& einheit, std::optional<double> ProjektAufgabe::*wert) {
        feld->setEinheiten({einheit});
        // The pointer to member lets one handler serve four figures; it is captured by value
        // because the parameters of binden end with the call. The optional is assigned as it
        // comes, so an empty one clears the stored figure.
        connect(feld, &ZahlFeld::festgelegt, this,
                [this, wert](const std::optional<double>& v) { m_pfad.aufgabe([&](ProjektAufgabe& a) { a.*wert = v; }); });
    };
    binden(m_budget, m_budget->placeholderText(), &ProjektAufgabe::budgetPT);
    binden(m_storyPoints, m_storyPoints->placeholderText(), &ProjektAufgabe::storyPoints);
    binden(m_aufwand, m_aufwand->placeholderText(), &ProjektAufgabe::aufwandPT);
    // The remaining effort takes its unit from the label beside it, because its placeholder reads
    // "Rest" and is no unit.
    binden(m_rest, m_restPT->text(), &ProjektAufgabe::restaufwandPT);

    m_kategorie->setPlaceholderText(tr("z. B. Migration, Review"));
    m_kategorie->setAccessibleName(tr("Kategorie"));
    m_kategorie->setMaximumWidth(160);
    m_kategorie->setMinimumWidth(80);
    // textEdited reports typing but not setText(), so showing the stored category does not write
    // it back.
    connect(m_kategorie, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_pfad.aufgabe([&](ProjektAufgabe& a) { a.kategorie = t; }); });
    m_kategorieKnopf->setIcon(symbolIcon(QStringLiteral("chevron.down.circle")));
    m_kategorieKnopf->setAutoRaise(true);
    m_kategorieKnopf->setAccessibleName(tr("Vorhandene Kategorien"));
    // The button has no action of its own, so pressing it opens the menu at once.
    m_kategorieKnopf->setPopupMode(QToolButton::InstantPopup);
    m_kategorieKnopf->setMenu(m_kategorieMenu);

    m_sprint->setMenu(m_sprintMenu);
    m_skills->setMenu(m_skillMenu);
    m_abh->setMenu(m_abhMenu);
    m_gate->setMenu(m_gateMenu);
    // Filling on opening keeps entries and ticks in step with the store without rebuilding five
    // menus on each refresh.
    for (QMenu* m : {m_kategorieMenu, m_sprintMenu, m_skillMenu, m_abhMenu, m_gateMenu})
        connect(m, &QMenu::aboutToShow, this, [this, m] { fuellen(m); });

    m_statusLink->setToolTip(tr("Öffentlicher Mini-Link für Externe ohne Konto: Status, Restaufwand, Freitext — landet als Vorschlag im PL-Dialog"));
    // The block does not create the link itself: the click calls onStatusLink, and progress and
    // outcome come back through setStatusLink().
    connect(m_statusLink, &AktionsChip::clicked, this, std::move(onStatusLink));
    // The hint can be marked with the mouse, so its text can be copied.
    m_hinweis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_hinweis->setWordWrap(true);
    m_hinweis->hide();

    connect(m_subtaskPlus, &AktionsChip::clicked, this, [this] {
        // A new subtask starts planned and without a title. Its fresh id is what later ticking,
        // editing and removing find it by.
        m_pfad.aufgabe([](ProjektAufgabe& a) { a.subtasks.push_back({QUuid::createUuid(), QString(), ProjektAufgabeStatus::geplant, {}}); });
    });

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::medium);
    spalte->addWidget(zeile(Zeile::zugewiesen, tr("Zugewiesen"), {m_zugewiesen}));
    spalte->addWidget(zeile(Zeile::verantwortlich, tr("Verantwortlich"), {m_verantwortlich}));
    spalte->addWidget(zeile(Zeile::frist, tr("Frist"), {m_fristSetzen, m_frist, m_fristLoeschen}));
    auto* budgetHinweis = notiz(tr("PT für die zulaufende Arbeit (Abhängigkeiten)"), Kit::Text::caption, Kit::Role::secondary, this);
    // A narrow panel wraps the note rather than growing past its edge.
    budgetHinweis->setWordWrap(true);
    spalte->addWidget(zeile(Zeile::budget, tr("Budget"), {m_budget}, budgetHinweis));
    spalte->addWidget(zeile(Zeile::storyPoints, tr("Story Points"), {m_storyPoints, m_spPT}));
    spalte->addWidget(zeile(Zeile::sprint, tr("Sprint"), {m_sprint}));
    spalte->addWidget(zeile(Zeile::aufwand, tr("Aufwand / Rest"), {m_aufwand, restGruppe(), m_restAus}));
    spalte->addWidget(zeile(Zeile::kategorie, tr("Kategorie"), {m_kategorie, m_kategorieKnopf}));
    spalte->addWidget(zeile(Zeile::skills, tr("Skills"), {m_skills}));
    spalte->addWidget(zeile(Zeile::abhaengigkeiten, tr("Hängt ab von"), {m_abh}));
    spalte->addWidget(zeile(Zeile::gate, tr("Gate"), {m_gate}));
    spalte->addWidget(zeile(Zeile::extern_, tr("Extern"), {m_statusLink}));
    spalte->addWidget(m_hinweis);
    auto* sub = new QWidget(this);
    auto* subSpalte = new QVBoxLayout(sub);
    subSpalte->setContentsMargins({});
    subSpalte->setSpacing(Kit::space::small);
    subSpalte->addWidget(m_subtasks);
    subSpalte->addWidget(m_subtaskPlus, 0, Qt::AlignLeft);
    // Subtasks have no label at the side, so this row is entered by hand and not through zeile(),
    // and m_labels has no entry for it.
    m_zeilen[Zeile::subtasks] = sub;
    spalte->addWidget(sub);
}

QWidget* PlanungsBlock::restGruppe()
{
    // The "/" wraps together with the remaining effort it introduces, never
    // left alone at the end of a line.
    auto* gruppe = new QWidget(this);
    auto* reihe = new QHBoxLayout(gruppe);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::row);
    QLabel* trenner = notiz(QStringLiteral("/"), Kit::Text::body, Kit::Role::secondary, gruppe);
    // No member keeps the divider, so the object name is the way to find it.
    trenner->setObjectName(QStringLiteral("aufwandTrenner"));
    // The typed field with its unit and the plain value take turns in the same place;
    // aufwandZeigen() decides which of them shows.
    for (QWidget* teil : std::initializer_list<QWidget*>{trenner, m_rest, m_restPT, m_restWert})
        reihe->addWidget(teil);
    return gruppe;
}

// Builds one labelled row and registers it under z. Label, controls and note sit inside the
// returned widget, so hiding that one hides the whole row.
QWidget* PlanungsBlock::zeile(Zeile z, const QString& text, std::initializer_list<QWidget*> teile, QLabel* darunter)
{
    // In a narrow panel the controls wrap under the label instead of running past the edge.
    auto* w = new QWidget(this);
    auto* spalte = new QVBoxLayout(w);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::small);
    auto* reiheFeld = new QWidget(w);
    auto* reihe = new FlowLayout(reiheFeld, Kit::space::row);
    reihe->setContentsMargins({});
    auto* label = notiz(text, Kit::Text::caption, Kit::Role::secondary, reiheFeld);
    // A common minimum lines up the controls of rows with short labels; a longer label takes the
    // room it needs.
    label->setMinimumWidth(84);
    reihe->addWidget(label);
    for (QWidget* teil : teile)
        reihe->addWidget(teil);
    spalte->addWidget(reiheFeld);
    // The note goes under the flowing controls instead of among them, so it has the full width of
    // the row to wrap in.
    if (darunter)
        spalte->addWidget(darunter);
    // Both entries must exist before the first zeigen(), which uses operator[]: a missing row
    // would be added there as a null pointer and then called.
    m_zeilen[z] = w;
    m_labels[z] = label;
    return w;
}

bool PlanungsBlock::zeigt(Zeile z) const
{
    // isHidden() reflects how the row itself was set, even while the panel is off screen. at()
    // throws for a row that was never registered.
    return !m_zeilen.at(z)->isHidden();
}

QString PlanungsBlock::beschriftung(Zeile z) const
{
    // The text is read from the label because zeigen() changes that of the effort row. find() adds
    // nothing to the map for a row without a label, such as the subtasks, which yields an empty
    // string.
    const auto it = m_labels.find(z);
    return it == m_labels.end() ? QString() : it->second->text();
}

// The project may be null: sprint and gate then show their default texts, and the person fields
// get no participants. The visible rows are settled first, since subtasksZeigen() reads
// m_sichtbar.
void PlanungsBlock::zeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    const R::PlanungsZeilen s = R::planungsZeilen(project, aufgabe, m_sync.kontoAktuell().has_value());
    // The first pass is forced: a fresh m_sichtbar could already equal s while the widgets still
    // stand as they were built.
    if (m_erstesZeigen || !(s == m_sichtbar)) {
        m_erstesZeigen = false;
        m_sichtbar = s;
        m_zeilen[Zeile::budget]->setVisible(s.budget);
        m_zeilen[Zeile::storyPoints]->setVisible(s.storyPoints);
        m_zeilen[Zeile::sprint]->setVisible(s.sprint);
        m_zeilen[Zeile::aufwand]->setVisible(s.aufwand);
        m_labels[Zeile::aufwand]->setText(s.aufwandInPT ? tr("Aufwand (PT) / Rest") : tr("Aufwand / Rest"));
        m_zeilen[Zeile::kategorie]->setVisible(s.kategorie);
        m_zeilen[Zeile::skills]->setVisible(s.skills);
        m_zeilen[Zeile::abhaengigkeiten]->setVisible(s.abhaengigkeiten);
        m_zeilen[Zeile::extern_]->setVisible(s.extern_);
        m_zeilen[Zeile::subtasks]->setVisible(s.subtasks);
    }
    // The hint needs both its row and a text. A text that was set while the row was hidden
    // therefore appears once the row does.
    m_hinweis->setVisible(s.extern_ && !m_hinweis->text().isEmpty());
    personenZeigen(project, aufgabe);
    fristZeigen(aufgabe);
    m_budget->setWert(aufgabe.budgetPT);
    m_storyPoints->setWert(aufgabe.storyPoints);
    // Without story points the conversion is hidden, so the text left in it from before does not
    // matter.
    m_spPT->setVisible(aufgabe.storyPoints.has_value());
    if (aufgabe.storyPoints)
        m_spPT->setText(QStringLiteral("= ") + ZahlText::personentage(R::storyPointsPT(project, *aufgabe.storyPoints)));
    aufwandZeigen(project, aufgabe);
    Eingabeschutz::zeige(m_kategorie, aufgabe.kategorie);
    if (s.kategorie) {
        // Whether any category exists at all; the list itself is gathered when the menu opens.
        bool irgendeine = false;
        // The search spans the projects of the store because the menu offers categories from all
        // of them. It stops at the first one found, and with none the button is hidden instead of
        // opening an empty menu.
        for (const Project& p : m_pfad.store().projects()) {
            for (const ProjektAufgabe& a : p.aufgaben)
                if (!a.kategorie.isEmpty()) {
                    irgendeine = true;
                    break;
                }
            if (irgendeine)
                break;
        }
        m_kategorieKnopf->setVisible(irgendeine);
    }
    menuLabelsZeigen(project, aufgabe);
    subtasksZeigen(aufgabe);
}

// Gathers what both person fields depend on into one PersonenStand and sets them again only when
// it differs from the last. A further input for these fields has to go into that struct too, or a
// change in it alone would not reach them.
void PlanungsBlock::personenZeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    PersonenStand stand;
    if (project)
        stand.personen = project->beteiligte;
    for (const Beteiligter& b : stand.personen)
        if (aufgabe.zugewiesenId == b.id) {
            stand.zName = b.name;
            break;
        }
    // The responsible person's name is stored in the task, while the assignee's is looked up by id
    // and stays empty if no participant matches.
    stand.vName = aufgabe.verantwortlich;
    stand.zId = aufgabe.zugewiesenId;
    stand.vId = aufgabe.verantwortlichId;
    stand.pool = m_personen.personen();
    const auto& konto = m_sync.kontoAktuell();
    // Without an account no user id is passed on, just nullopt.
    stand.ich = Zuordnung::person(konto ? std::optional(konto->benutzerId) : std::nullopt, stand.pool);
    if (m_personenStand == stand)
        return;
    m_personenStand = stand;
    // The handlers keep the id and receive the project as it is stored when the user picks, so
    // nothing from this refresh can go stale in them. They use projekt() because the rules take
    // the whole project together with the task id.
    const QUuid id = m_pfad.aufgabeId();
    m_zugewiesen->setFelder({
        .personen = stand.personen,
        .name = stand.zName,
        .selectedId = stand.zId,
        .onSelect = [this, id](std::optional<Beteiligter> b) { m_pfad.projekt([&](Project& p) { R::zuweisen(p, id, b); }); },
        .onAdopt = {},
        .pool = stand.pool,
        .onAusPool = [this, id](Person person) { m_pfad.projekt([&](Project& p) { R::ausPool(p, id, person, false); }); },
        .ichSelbst = stand.ich,
        .darstellung = PersonDropdown::Darstellung::kapsel,
    });
    // Differs from the assignee in two points: a bare name can be taken over through onAdopt, and
    // ausPool() is called with true.
    m_verantwortlich->setFelder({
        .personen = stand.personen,
        .name = stand.vName,
        .selectedId = stand.vId,
        .onSelect = [this, id](std::optional<Beteiligter> b) { m_pfad.projekt([&](Project& p) { R::verantwortlichSetzen(p, id, b); }); },
        .onAdopt = [this, id](QString name) { m_pfad.projekt([&](Project& p) { R::verantwortlichUebernehmen(p, id, name); }); },
        .pool = stand.pool,
        .onAusPool = [this, id](Person person) { m_pfad.projekt([&](Project& p) { R::ausPool(p, id, person, true); }); },
        .ichSelbst = stand.ich,
        .darstellung = PersonDropdown::Darstellung::kapsel,
    });
}

// Shows either the button that sets a deadline or the date field with its remove button. Without a
// deadline the hidden field keeps the day it showed last.
void PlanungsBlock::fristZeigen(const ProjektAufgabe& aufgabe)
{
    m_fristSetzen->setVisible(!aufgabe.faellig);
    m_frist->setVisible(aufgabe.faellig.has_value());
    m_fristLoeschen->setVisible(aufgabe.faellig.has_value());
    if (aufgabe.faellig)
        m_frist->zeigen(aufgabe.faellig->toDateTime().date());
}

void PlanungsBlock::aufwandZeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    m_aufwand->setWert(aufgabe.aufwandPT);
    // The field is offered only where the typed rest is what counts and no
    // booking has been made; elsewhere the one remaining effort shows as text.
    using Quelle = ProjektAufgabe::RestQuelle;
    const Quelle quelle = aufgabe.restQuelle();
    // Both conditions count: with a typed rest and no bookings the field shows, while a single
    // booking turns it into text.
    const bool getippt = quelle == Quelle::getippt && aufgabe.taetigkeiten.empty();
    m_rest->setVisible(getippt);
    m_restPT->setVisible(getippt);
    m_restWert->setVisible(!getippt);
    m_restAus->setVisible(!getippt);
    if (getippt) {
        // With an estimate of 3 and no rest typed, the empty field shows the 3 as its hint; once a
        // rest of 1 is typed, the hint is "Rest" again.
        m_rest->setWert(aufgabe.restaufwandPT);
        // Left empty, the rest is the estimate: the field says so.
        m_rest->setPlaceholderText(aufgabe.aufwandPT && !aufgabe.restaufwandPT ? ZahlText::kurz(*aufgabe.aufwandPT, 1) : tr("Rest"));
        return;
    }
    // From here on the rest is computed and cannot be edited; the label beside it names where it
    // comes from.
    m_restWert->setText(ZahlText::personentage(R::restaufwand(project, aufgabe)));
    m_restAus->setText(restHerkunft(quelle));
}

QString PlanungsBlock::restHerkunft(ProjektAufgabe::RestQuelle quelle)
{
    switch (quelle) {
    case ProjektAufgabe::RestQuelle::termin: return tr("Termin");
    case ProjektAufgabe::RestQuelle::subtasks: return tr("aus Subtasks");
    case ProjektAufgabe::RestQuelle::erledigt: return tr("erledigt");
    // A typed rest reaches this function only when there are bookings, since aufwandZeigen() shows
    // the field otherwise. That is why it shares the text of the activities.
    case ProjektAufgabe::RestQuelle::taetigkeiten:
    case ProjektAufgabe::RestQuelle::getippt: break;
    }
    return tr("aus Tätigkeiten");
}

void PlanungsBlock::menuLabelsZeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    // These defaults stay when nothing is chosen and also when the id matches nothing in the
    // project, so a task whose sprint was deleted reads "Backlog".
    QString sprint = tr("Backlog");
    QString gate = tr("wählen …");
    if (project) {
        for (const Sprint& s : project->sprints)
            if (aufgabe.sprintId == s.id) {
                sprint = s.name;
                break;
            }
        for (const ProjektGate& g : project->gates)
            if (aufgabe.gateId == g.id) {
                gate = g.name;
                break;
            }
    }
    auswahlZeigen(m_sprint, sprint, Kit::Role::secondary);
    auswahlZeigen(m_gate, gate, aufgabe.gateId ? Kit::Role::purple : Kit::Role::secondary);

    QStringList skills;
    // Skill ids that the store does not know are passed over.
    for (const QUuid& id : aufgabe.skillIds)
        if (const auto s = m_personen.skill(id))
            skills << s->name;
    auswahlZeigen(m_skills, aufgabe.skillIds.empty() ? tr("wählen …") : skills.join(QStringLiteral(", ")),
                  aufgabe.skillIds.empty() ? Kit::Role::secondary : Kit::Role::accent);
    // The capsule gives the number of dependencies instead of their titles, which keeps it short:
    // three of them are passed as a count of 3.
    auswahlZeigen(m_abh,
                  aufgabe.abhaengigkeiten.empty() ? tr("wählen …")
                                                  : tr("%n Aufgaben", nullptr, int(aufgabe.abhaengigkeiten.size())),
                  aufgabe.abhaengigkeiten.empty() ? Kit::Role::secondary : Kit::Role::orange);
}

void PlanungsBlock::subtasksZeigen(const ProjektAufgabe& aufgabe)
{
    // Relies on zeigen() having updated m_sichtbar in the same pass; a hidden list is not filled.
    if (!m_sichtbar.subtasks)
        return;
    std::vector<PunktListe::Eintrag> eintraege;
    eintraege.reserve(aufgabe.subtasks.size());
    // Only the status abgenommen counts as ticked; a subtask in another status is shown as open.
    for (const SubAufgabe& s : aufgabe.subtasks)
        eintraege.push_back({s.id, s.titel, s.status == ProjektAufgabeStatus::abgenommen});
    m_subtasks->zeigen(eintraege);
}

// Finds the subtask by id in the stored task and applies f to it once. If it has been deleted
// meanwhile, f is not called, so f must not be relied on for side effects.
void PlanungsBlock::subtaskAendern(const QUuid& id, const std::function<void(SubAufgabe&)>& f)
{
    m_pfad.aufgabe([&](ProjektAufgabe& a) {
        for (SubAufgabe& s : a.subtasks)
            if (s.id == id) {
                f(s);
                break;
            }
    });
}

// While laeuft is true the button is locked, so a second click cannot start another run. A missing
// hinweis clears the old text; one that is given is kept even while its row is hidden, for
// zeigen() to show later.
void PlanungsBlock::setStatusLink(bool laeuft, const std::optional<QString>& hinweis)
{
    m_statusLink->setEnabled(!laeuft);
    m_statusLink->setTeile({
        {.symbol = QStringLiteral("link.badge.plus"), .symbolPoints = 10, .role = Kit::Role::accent},
        {.text = laeuft ? tr("erzeuge …") : tr("Status-Link erzeugen"), .style = Kit::Text::caption, .role = Kit::Role::accent},
    });
    m_hinweis->setText(hinweis.value_or(QString()));
    m_hinweis->setVisible(hinweis.has_value() && m_sichtbar.extern_);
}

// These accessors fill the menu just as opening it would, so a caller gets current entries without
// showing it. A new fill deletes the actions of the one before, so pointers to them must not be
// kept.
QMenu* PlanungsBlock::kategorieMenu() { fuellen(m_kategorieMenu); return m_kategorieMenu; }
QMenu* PlanungsBlock::skillMenu() { fuellen(m_skillMenu); return m_skillMenu; }
QMenu* PlanungsBlock::abhaengigkeitsMenu() { fuellen(m_abhMenu); return m_abhMenu; }
QMenu* PlanungsBlock::gateMenu() { fuellen(m_gateMenu); return m_gateMenu; }

// Fills whichever of the five menus is passed, told apart by pointer. It is cleared before the
// task is looked up, so a task that has gone leaves an empty menu and no outdated entries.
void PlanungsBlock::fuellen(QMenu* menu)
{
    menu->clear();
    const Project* project = m_pfad.liveProjekt();
    const ProjektAufgabe* aufgabe = m_pfad.liveAufgabe();
    if (!aufgabe)
        return;
    // The changes passed in hold ids and not pointers: project and aufgabe point at live data that
    // may have been replaced by the time an entry is clicked.
    const auto setzen = [this](QAction* a, std::function<void(ProjektAufgabe&)> f) {
        connect(a, &QAction::triggered, this, [this, f = std::move(f)] { m_pfad.aufgabe(f); });
    };
    const QString haken = QStringLiteral("checkmark");
    if (menu == m_kategorieMenu) {
        for (const QString& k : R::vorhandeneKategorien(m_pfad.store().projects()))
            connect(menu->addAction(Kit::woertlich(k)), &QAction::triggered, this, [this, k] {
                // The field may have the keyboard, where a refresh would wait.
                m_kategorie->setText(k);
                // Setting the field's text by code does not emit textEdited, so the choice has to
                // be saved here.
                m_pfad.aufgabe([&](ProjektAufgabe& a) { a.kategorie = k; });
            });
    } else if (menu == m_sprintMenu) {
        // The first entry stands for "no sprint": choosing it resets the id, and it carries the
        // tick while none is set.
        setzen(eintrag(menu, tr("Product-Backlog"), !aufgabe->sprintId ? haken : QStringLiteral("tray.full")),
               [](ProjektAufgabe& a) { a.sprintId.reset(); });
        if (project)
            for (const Sprint& s : project->sprints)
                setzen(eintrag(menu, s.name.isEmpty() ? tr("(Sprint)") : s.name,
                               aufgabe->sprintId == s.id ? haken : QStringLiteral("arrow.triangle.2.circlepath")),
                       [id = s.id](ProjektAufgabe& a) { a.sprintId = id; });
    } else if (menu == m_skillMenu) {
        // A disabled entry tells the user where skills are created, instead of a menu that opens
        // empty.
        if (m_personen.skills().empty())
            menu->addAction(tr("Skills im Mitarbeiter-Bereich anlegen"))->setEnabled(false);
        for (const Skill& s : m_personen.skills()) {
            const bool drin = std::find(aufgabe->skillIds.begin(), aufgabe->skillIds.end(), s.id) != aufgabe->skillIds.end();
            // drin decides the symbol alone. The click switches the id in the list as stored at
            // that moment, so several skills can be set one after another.
            setzen(eintrag(menu, s.name, drin ? haken : QStringLiteral("wrench.and.screwdriver")),
                   [id = s.id](ProjektAufgabe& a) { R::umschalten(a.skillIds, id); });
        }
    } else if (menu == m_abhMenu) {
        // The candidates are pointers to tasks and are used within this call only; the handlers
        // below take the id. Without a project there are none, and the disabled entry appears.
        const auto kandidaten = project ? R::abhaengigkeitsKandidaten(*project, aufgabe->id) : std::vector<const ProjektAufgabe*>{};
        if (kandidaten.empty())
            menu->addAction(tr("Keine anderen Aufgaben"))->setEnabled(false);
        for (const ProjektAufgabe* k : kandidaten) {
            const auto& abh = aufgabe->abhaengigkeiten;
            const bool drin = std::find(abh.begin(), abh.end(), k->id) != abh.end();
            setzen(eintrag(menu, k->titel, drin ? haken : QStringLiteral("link")),
                   [id = k->id](ProjektAufgabe& a) { R::umschalten(a.abhaengigkeiten, id); });
        }
    } else if (menu == m_gateMenu) {
        // Works like the sprint menu: a task has one gate at most, so choosing another replaces
        // the id, and this entry resets it.
        setzen(eintrag(menu, tr("Kein Gate"), !aufgabe->gateId ? haken : QStringLiteral("tray")),
               [](ProjektAufgabe& a) { a.gateId.reset(); });
        if (project)
            for (const ProjektGate& g : R::gatesGeordnet(*project))
                setzen(eintrag(menu, g.name, aufgabe->gateId == g.id ? haken : QStringLiteral("signpost.right")),
                       [id = g.id](ProjektAufgabe& a) { a.gateId = id; });
    }
}

} // namespace kx

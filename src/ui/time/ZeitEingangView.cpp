/*
 * Shows a project's time entries that have no task yet, newest first, and lets the user add, edit,
 * discard or assign them. Each action is a change on the project store, and a change that is not
 * taken is reported through NichtUebernommen. Signals from the project store, the person store and
 * the sync engine all lead to folgen, which recomputes the totals, the assignable tasks and one
 * key per entry. ZeilenListe gets those keys and works with machZeile to build a row and
 * auffrischen to update it. Rows hold ids, not entries, so each read and write looks the entry up
 * again.
 */
#include "ui/time/ZeitEingangView.h"

#include "base/ZahlText.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/Zeitbuchung.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UngelesenerText.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/time/ZeitUmgebung.h"
#include "ui/kit/NichtUebernommen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

constexpr int eingangBreite = 640;
constexpr int eingangListeMin = 180;
constexpr int eingangListeMax = 360;
constexpr int eingangLeerMin = 160;

QLabel* eingangText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // The parent must not be null here, since the style is derived from its font.
    label->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(label, rolle);
    return label;
}

// Rows are keyed by entry id and its occurrence, so a duplicated id still shows twice.
QUuid eingangId(const QString& schluessel)
{
    // The key must contain '#'. Keys ending in #0 and #1 for a duplicated id both lead back to
    // that same id.
    return QUuid::fromString(QStringView(schluessel).left(schluessel.indexOf(u'#')));
}

// One reading of the clock serves both dates, so a new entry's booking time equals its creation
// time. lies also uses this as a blank substitute.
Taetigkeit leererEintrag()
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::now();
    t.erstelltAm = t.datum;
    return t;
}

} // namespace

// The three labels take m_summe as their parent, so it must be initialised before them; that
// follows the order of declaration in the class, not the order of this list.
ZeitEingangView::ZeitEingangView(Quellen quellen, QString projectId, QWidget* parent)
    : SheetFrame(QStringLiteral("tray.full"), tr("Zeit-Eingang"), parent, Koerper::fest)
    , m_q(quellen)
    , m_projectId(std::move(projectId))
    , m_nachtragen(new QPushButton(symbolIcon(QStringLiteral("plus")), tr("Zeit nachtragen"), this))
    , m_summe(new QWidget(this))
    , m_offen(eingangText({}, Kit::Text::callout, Kit::Role::primary, m_summe))
    , m_fakturierbar(eingangText({}, Kit::Text::caption, Kit::Role::green, m_summe))
    , m_intern(eingangText({}, Kit::Text::caption, Kit::Role::secondary, m_summe))
    , m_scroll(new QScrollArea(this))
    , m_liste(nullptr)
    , m_leer(new EmptyState(this))
{
    setFixedWidth(eingangBreite);
    setUntertitel(tr("Erfasste Zeiten ohne Aufgabe. Sie zählen erst in die Planung, wenn sie einer "
                     "Aufgabe zugeordnet sind — bis dahin sind sie hier geparkt."));
    m_nachtragen->setObjectName(QStringLiteral("nachtragenKnopf"));
    m_nachtragen->setAutoDefault(false);
    addKopfWidget(m_nachtragen);

    m_summe->setObjectName(QStringLiteral("summenZeile"));
    m_offen->setObjectName(QStringLiteral("offenText"));
    m_fakturierbar->setObjectName(QStringLiteral("fakturierbarText"));
    m_intern->setObjectName(QStringLiteral("internText"));
    m_offen->setFont(Kit::bold(m_offen->font()));
    auto* summe = new QHBoxLayout(m_summe);
    summe->setContentsMargins(0, 0, 0, 0);
    summe->setSpacing(Kit::space::card);
    summe->addWidget(m_offen);
    summe->addWidget(m_fakturierbar);
    summe->addWidget(m_intern);
    summe->addStretch(1);

    // The cast in the second callback holds because the first one, machZeile, creates nothing but
    // TaetigkeitZeile rows.
    m_liste = new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { auffrischen(static_cast<TaetigkeitZeile*>(z), s); });
    m_liste->layout()->setSpacing(Kit::space::medium);
    auto* listenRahmen = new QWidget;
    auto* listenStapel = new QVBoxLayout(listenRahmen);
    listenStapel->setContentsMargins(0, 0, Kit::space::medium, 0);
    listenStapel->addWidget(m_liste);
    listenStapel->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("eingangListe"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always present, the rows keep their width when the list outgrows the visible
    // area, and their notes do not rewrap.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setMinimumHeight(eingangListeMin);
    m_scroll->setMaximumHeight(eingangListeMax);
    m_scroll->setWidget(listenRahmen);
    m_liste->beobachte(m_scroll);

    m_leer->setObjectName(QStringLiteral("platzhalter"));
    m_leer->setContent(QStringLiteral("checkmark.circle"), tr("Nichts offen"),
                       tr("Alle erfassten Zeiten sind einer Aufgabe zugeordnet."));
    m_leer->setMinimumHeight(eingangLeerMin);

    inhalt()->addWidget(m_summe);
    inhalt()->addWidget(m_scroll, 1);
    inhalt()->addWidget(m_leer, 1);
    addFertig()->setObjectName(QStringLiteral("fertigKnopf"));

    connect(m_nachtragen, &QPushButton::clicked, this, &ZeitEingangView::nachtragen);
    // Entries and tasks come from the projects, the offered persons and billing types from the
    // person store, and the account has a part in who "Mir zuweisen" means, so a change in any of
    // the three redraws the sheet.
    connect(&m_q.projekte, &ProjectStore::projectsChanged, this, &ZeitEingangView::folgen);
    connect(&m_q.personen, &PersonStore::poolChanged, this, &ZeitEingangView::folgen);
    connect(&m_q.sync, &SyncEngine::kontoChanged, this, &ZeitEingangView::folgen);
    folgen();
}

// open returns at once while the sheet stays up. The sheet deletes itself on closing, so the
// returned pointer must not be used after that.
ZeitEingangView* ZeitEingangView::oeffnen(QWidget* parent, Quellen quellen, const QString& projectId)
{
    auto* view = new ZeitEingangView(quellen, projectId, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::WindowModal);
    view->open();
    return view;
}

// The pointers lead into projekt and hold only until its entries change. Entries with equal dates
// keep their stored order.
std::vector<const Taetigkeit*> ZeitEingangView::eintraege(const Project& projekt)
{
    std::vector<const Taetigkeit*> liste;
    liste.reserve(projekt.zeitEingang.size());
    for (const Taetigkeit& t : projekt.zeitEingang)
        liste.push_back(&t);
    std::stable_sort(liste.begin(), liste.end(), [](const Taetigkeit* a, const Taetigkeit* b) { return a->datum > b->datum; });
    return liste;
}

// Returns pointers into projekt, under the same limit as eintraege. Only tasks and milestones
// qualify, and accepted ones are kept but go to the end.
std::vector<const ProjektAufgabe*> ZeitEingangView::zuordenbareAufgaben(const Project& projekt)
{
    std::vector<const ProjektAufgabe*> liste;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.art == ProjektAufgabe::Art::task || a.art == ProjektAufgabe::Art::milestone)
            liste.push_back(&a);
    // Character-code order, not the locale's: "Zulu" before "alpha", umlauts after "z".
    std::stable_sort(liste.begin(), liste.end(), [](const ProjektAufgabe* a, const ProjektAufgabe* b) {
        const bool aFertig = a->status == ProjektAufgabe::Status::abgenommen;
        const bool bFertig = b->status == ProjektAufgabe::Status::abgenommen;
        // If just one of the two is accepted, the open one comes first whatever the titles: an
        // open "Beta" stands before an accepted "Alpha".
        if (aFertig != bFertig)
            return bFertig;
        return QStringView(a->titel).compare(QStringView(b->titel), Qt::CaseSensitive) < 0;
    });
    return liste;
}

// Null once the project is gone, so callers check before using it. The pointer is fetched again
// for each use and not kept.
const Project* ZeitEingangView::projekt() const
{
    return m_q.projekte.project(m_projectId);
}

void ZeitEingangView::folgen()
{
    const Project* p = projekt();
    const bool hatEintraege = p && !p->zeitEingang.empty();
    m_summe->setVisible(hatEintraege);
    m_scroll->setVisible(hatEintraege);
    // With the project gone, list and placeholder are both hidden, as "Nichts offen" would be a
    // statement about a project that no longer exists.
    m_leer->setVisible(p && !hatEintraege);

    std::vector<ZeilenListe::Gruppe> gruppen(1);
    // The old pointers lead into an earlier state of the project, so they are dropped even when it
    // is gone. The list must be filled again before setGruppen, because auffrischen builds the
    // rows' task menus from it.
    m_aufgaben.clear();
    if (p) {
        m_aufgaben = zuordenbareAufgaben(*p);
        // Only the inbox counts here, each entry by its own flag.
        Zeitbuchung::Fakturierbarkeit fakt;
        for (const Taetigkeit& t : p->zeitEingang)
            (t.fakturierbar ? fakt.ja : fakt.nein) += t.stunden;
        // Entries of 1.5 h billable and 0.5 h internal give 2 h open, 1.5 h and 0.5 h. A part with
        // no hours is hidden.
        m_offen->setText(tr("%1 h offen").arg(ZahlText::stunden(fakt.ja + fakt.nein)));
        m_fakturierbar->setText(tr("%1 h fakturierbar").arg(ZahlText::stunden(fakt.ja)));
        m_fakturierbar->setVisible(fakt.ja > 0);
        m_intern->setText(tr("%1 h intern").arg(ZahlText::stunden(fakt.nein)));
        m_intern->setVisible(fakt.nein > 0);
        // Counts how often each id has come up, starting at 0. The key does not depend on the
        // position in the list, so an entry with a unique id keeps its key when a new date moves
        // it.
        QHash<QUuid, int> vorkommen;
        for (const Taetigkeit* t : eintraege(*p))
            gruppen[0].zeilen.push_back(t->id.toString() + u'#' + QString::number(vorkommen[t->id]++));
    }
    m_liste->setGruppen(std::move(gruppen));
}

// The row's binding needs a value in every case, so an entry that is gone yields a blank one. That
// one is not stored and has a new id at each call.
Taetigkeit ZeitEingangView::lies(const QUuid& id) const
{
    if (const Project* p = projekt())
        for (const Taetigkeit& t : p->zeitEingang)
            if (t.id == id)
                return t;
    return leererEintrag();
}

void ZeitEingangView::schreibe(const QUuid& id, const Taetigkeit& neu)
{
    const ProjektTeil::Eingang teil{id};
    const auto ersetzen = [&](Taetigkeit& t) {
        t = neu;
        // The stored id wins over the one in neu, so no write can detach the entry from the key
        // its row was built with.
        t.id = id;
    };
    if (!m_q.projekte.aendernTeil(m_projectId, teil, ersetzen))
        NichtUebernommen::meldenTeil(this, m_q.projekte, m_projectId, teil);
}

void ZeitEingangView::verwerfen(const QUuid& id)
{
    // Goes by id alone, so entries that share an id are removed together.
    if (!m_q.projekte.aendern(m_projectId, [&](Project& p) { std::erase_if(p.zeitEingang, [&](const Taetigkeit& t) { return t.id == id; }); }))
        NichtUebernommen::melden(this, m_q.projekte, m_projectId);
}

void ZeitEingangView::zuordnen(const QUuid& id, const QUuid& aufgabeId)
{
    // Written back also when nothing moved: the change is counted all the same.
    if (!m_q.projekte.aendern(m_projectId, [&](Project& p) { Zeitbuchung::ordneZu(id, aufgabeId, p); }))
        NichtUebernommen::melden(this, m_q.projekte, m_projectId);
}

void ZeitEingangView::nachtragen()
{
    Taetigkeit t = leererEintrag();
    if (const auto ich = ZeitUmgebung::meinePerson(m_q.sync, m_q.personen))
        t.personId = ich->id;
    // Put at the front so that the stable sort in eintraege shows it above other entries with the
    // same date. If the user's own person is not known, it goes in without this preset.
    if (!m_q.projekte.aendern(m_projectId, [&](Project& p) { p.zeitEingang.insert(p.zeitEingang.begin(), t); }))
        NichtUebernommen::melden(this, m_q.projekte, m_projectId);
}

QWidget* ZeitEingangView::machZeile(const QString& schluessel)
{
    const QUuid id = eingangId(schluessel);
    // The row starts with no choices, and auffrischen below supplies them; the empty attach
    // callback means no attach button. The strip from zubehoer has to be handed over here, because
    // zuordnenChip finds the chip only once it is inside the row.
    auto* zeile = new TaetigkeitZeile({[this, id] { return lies(id); }, [this, id](const Taetigkeit& t) { schreibe(id, t); }},
                                      {}, [this, id] { verwerfen(id); }, {}, zubehoer(schluessel));
    // Assigning moves the entry as stored: hours or a date typed in the row
    // that do not read are shown first, not lost with the row.
    UngelesenerText::schuetzen(zuordnenChip(zeile), zeile);
    auffrischen(zeile, schluessel);
    return zeile;
}

// Builds the strip under the note with an empty menu, which auffrischen fills. The object names
// given here are the ones zuordnenChip, zuordnenMenu and keineAufgabenText search for, so both
// places must change together.
QWidget* ZeitEingangView::zubehoer(const QString& schluessel)
{
    auto* zeile = new QWidget;
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Kit::space::row);
    layout->addWidget(ZeitSymbol::label(QStringLiteral("arrow.turn.down.right"), Kit::Role::tertiary, 9, zeile));
    auto* chip = new AktionsChip(tr("Aufgabe zuordnen"), QStringLiteral("checklist"), Kit::Role::accent, true, zeile);
    chip->setObjectName(QStringLiteral("zuordnen"));
    auto* menu = new QMenu(zeile);
    menu->setObjectName(QStringLiteral("zuordnenMenu"));
    chip->setMenu(menu);
    layout->addWidget(chip);
    auto* keine = eingangText(tr("Keine offenen Aufgaben im Projekt."), Kit::Text::caption2, Kit::Role::secondary, zeile);
    keine->setObjectName(QStringLiteral("keineAufgaben"));
    layout->addWidget(keine);
    layout->addStretch(1);
    zeile->setProperty("schluessel", schluessel);
    return zeile;
}

void ZeitEingangView::auffrischen(TaetigkeitZeile* zeile, const QString& schluessel)
{
    const Project* p = projekt();
    if (!p)
        return;
    const auto& alle = m_q.personen.abrechnungsarten();
    // The project's own selection fills the billing menu, and if it is empty the chip becomes a
    // toggle. The full list is there only to name a type outside that selection.
    zeile->setAngebot({m_q.personen.personen(), ZeitUmgebung::meinePerson(m_q.sync, m_q.personen), p->abrechnungsarten(alle), alle});
    QMenu* menu = zuordnenMenu(zeile);
    menu->clear();
    const QUuid id = eingangId(schluessel);
    for (const ProjektAufgabe* a : m_aufgaben) {
        // The action keeps the id, not the task pointer, because the menu can outlive the project
        // state the pointer leads into.
        const QUuid aufgabeId = a->id;
        connect(menu->addAction(Kit::woertlich(a->titel)), &QAction::triggered, this, [this, id, aufgabeId] { zuordnen(id, aufgabeId); });
    }
    // With no task to assign to, the chip is disabled and the hint beside it explains why.
    zuordnenChip(zeile)->setEnabled(!m_aufgaben.empty());
    keineAufgabenText(zeile)->setVisible(m_aufgaben.empty());
}

std::vector<TaetigkeitZeile*> ZeitEingangView::zeilen() const
{
    std::vector<TaetigkeitZeile*> out;
    for (QWidget* z : m_liste->zeilen())
        out.push_back(static_cast<TaetigkeitZeile*>(z));
    return out;
}

// findChild searches all levels below the row, which is needed because the chip sits inside the
// strip and not directly in the row.
AktionsChip* ZeitEingangView::zuordnenChip(const TaetigkeitZeile* zeile)
{
    return zeile->findChild<AktionsChip*>(QStringLiteral("zuordnen"));
}

// Found although the menu is a popup, because zubehoer creates it as a child of the strip.
QMenu* ZeitEingangView::zuordnenMenu(const TaetigkeitZeile* zeile)
{
    return zeile->findChild<QMenu*>(QStringLiteral("zuordnenMenu"));
}

QLabel* ZeitEingangView::keineAufgabenText(const TaetigkeitZeile* zeile)
{
    return zeile->findChild<QLabel*>(QStringLiteral("keineAufgaben"));
}

} // namespace kx

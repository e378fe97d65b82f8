/*
 * Lets the user book worked hours on a project after the fact and edit the current day's bookings
 * in place. The unbooked entry lives in m_entwurf; the chosen target lives apart from it in
 * m_projektId and m_aufgabeId, and wahlZeigen() derives the buttons and the hint from all three.
 * buchen() writes the draft into the project store, and edits to listed rows go there through
 * schreibe() and loesche(). None of these redraws the list: the store's signals lead to
 * aufbauen(), which queries the day again and passes it to heuteZeigen() while the form is open.
 */
#include "ui/time/ZeitNachtragenView.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "base/ZahlText.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/UngelesenerText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/time/ZeitHinweis.h"
#include "ui/kit/NichtUebernommen.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Shows its text literally: with Qt::PlainText a label does not interpret markup. The font is
// derived from the parent's, so the parent must already carry the font it is to keep.
QLabel* kleinerText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(label, rolle);
    return label;
}

// A long name would widen the whole window: the button shows its start and
// the name in full as tool tip.
void knopfText(QToolButton* knopf, const std::optional<QString>& name, const QString& ohne)
{
    // A width in average characters, not a count: at an average of 7 pixels the limit is 224
    // pixels, so a name in narrow letters shows more than 32 of them and one in wide letters
    // fewer.
    constexpr int zeichen = 32;
    const QFontMetrics fm(knopf->font());
    knopf->setText(name ? Kit::woertlich(fm.elidedText(*name, Qt::ElideRight, fm.averageCharWidth() * zeichen)) : ohne);
    // Without a name the tool tip is cleared, so that of an earlier choice does not linger.
    knopf->setToolTip(name.value_or(QString()));
}

// The button has no action of its own; pressing it opens the menu at once. setMenu() does not take
// ownership: the menus passed in are children of the view and live as long as it does.
QToolButton* menuKnopf(QMenu* menu, QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setPopupMode(QToolButton::InstantPopup);
    knopf->setMenu(menu);
    knopf->setFont(Kit::font(Kit::Text::caption, parent->font()));
    return knopf;
}

// Kinds without a case of their own share the checklist symbol. Appointments would fall there too,
// but offeneAufgaben() keeps them out of the menu.
QString aufgabeSymbol(ProjektAufgabe::Art art)
{
    switch (art) {
    case ProjektAufgabe::Art::milestone:
        return QStringLiteral("flag.checkered");
    case ProjektAufgabe::Art::topic:
        return QStringLiteral("circle.dashed");
    default:
        return QStringLiteral("checklist");
    }
}

} // namespace

// Members are initialised in the order the header declares them, so m_form must stay declared
// before m_buchen and m_hinweis, which take it as their parent. The two chooser buttons are not
// initialised here; they get their values in the loop further down, before wahlZeigen() first uses
// them.
ZeitNachtragenView::ZeitNachtragenView(ZeitUmgebung umgebung, bool offen, QWidget* parent)
    : QWidget(parent)
    , m_u(umgebung)
    , m_offen(offen)
    , m_kopf(new QPushButton(this))
    , m_chevron(nullptr)
    , m_summe(nullptr)
    , m_form(new QWidget(this))
    , m_entwurfsZeile(nullptr)
    , m_projektMenu(new QMenu(this))
    , m_aufgabeMenu(new QMenu(this))
    , m_buchen(new QPushButton(symbolIcon(QStringLiteral("checkmark.circle")), tr("Buchen"), m_form))
    , m_hinweis(new ZeitHinweis(QStringLiteral("tray"),
                                tr("Ohne Aufgabe landet die Zeit im Zeit-Eingang des Projekts und zählt noch nicht in "
                                   "Rest und Gate-Ampel."),
                                false, m_form))
    , m_heuteBlock(new QWidget(this))
    , m_heuteListe(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                                   [this](QWidget* zeile, const QString& s) {
                                       // The cast holds because machZeile() creates every row of
                                       // this list as a TaetigkeitZeile. This callback refreshes
                                       // an existing row from m_buchungen, so the map must already
                                       // hold the new bookings when it runs.
                                       auto* z = static_cast<TaetigkeitZeile*>(zeile);
                                       const Zeitbuchung::Buchung b = m_buchungen.value(s);
                                       herkunftZeigen(z->findChild<QWidget*>(QStringLiteral("herkunft")), b);
                                       z->setAngebot(angebot(b.ort.projektId));
                                   }))
{
    m_kopf->setObjectName(QStringLiteral("kopf"));
    m_projektMenu->setObjectName(QStringLiteral("projektMenu"));
    m_aufgabeMenu->setObjectName(QStringLiteral("aufgabeMenu"));
    m_buchen->setObjectName(QStringLiteral("buchenKnopf"));
    UngelesenerText::schuetzen(m_buchen, this);
    m_hinweis->setObjectName(QStringLiteral("eingangHinweis"));
    m_heuteBlock->setObjectName(QStringLiteral("heuteBlock"));
    m_entwurf = leererEntwurf();
    // The person is left open and filled in by erscheinen(), at the end of the constructor or, if
    // none is known by then, when the view is next shown.
    m_entwurf.personId.reset();

    // Header: the whole row flips the form.
    m_kopf->setFlat(true);
    m_kopf->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, and the size hint of a QPushButton does not count a
    // layout placed on it, so the height is given here.
    m_kopf->setMinimumHeight(24);
    auto* kopf = new QHBoxLayout(m_kopf);
    kopf->setContentsMargins(0, 0, 0, 0);
    kopf->setSpacing(Kit::space::row);
    m_chevron = ZeitSymbol::label(QStringLiteral("chevron.right"), Kit::Role::secondary, 9, m_kopf);
    kopf->addWidget(m_chevron);
    kopf->addWidget(ZeitSymbol::label(QStringLiteral("square.and.pencil"), Kit::Role::secondary, 12, m_kopf));
    auto* titel = kleinerText(tr("Zeit nachtragen"), Kit::Text::callout, Kit::Role::primary, m_kopf);
    // The label lies on top of the button; mouse events pass through it to m_kopf, which makes the
    // whole row react as one.
    titel->setAttribute(Qt::WA_TransparentForMouseEvents);
    kopf->addWidget(titel);
    kopf->addStretch(1);
    kopf->addSpacing(Kit::space::small);
    m_summe = kleinerText({}, Kit::Text::caption2, Kit::Role::tertiary, m_kopf);
    m_summe->setObjectName(QStringLiteral("summe"));
    m_summe->setAttribute(Qt::WA_TransparentForMouseEvents);
    kopf->addWidget(m_summe);

    // Draft row with its choosers.
    auto* waehler = new QWidget;
    auto* waehlerStapel = new QVBoxLayout(waehler);
    waehlerStapel->setContentsMargins(0, 0, 0, 0);
    waehlerStapel->setSpacing(Kit::space::small);
    // One pass for each chooser, the project first. Each pass also sets the matching member,
    // m_projektKnopf or m_aufgabeKnopf.
    for (const bool projekt : {true, false}) {
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(Kit::space::row);
        zeile->addWidget(kleinerText(projekt ? tr("Projekt") : tr("Aufgabe"), Kit::Text::caption2, Kit::Role::secondary,
                                     waehler));
        QToolButton* knopf = menuKnopf(projekt ? m_projektMenu : m_aufgabeMenu, waehler);
        (projekt ? m_projektKnopf : m_aufgabeKnopf) = knopf;
        knopf->setObjectName(projekt ? QStringLiteral("projektKnopf") : QStringLiteral("aufgabeKnopf"));
        zeile->addWidget(knopf);
        zeile->addStretch(1);
        waehlerStapel->addLayout(zeile);
    }
    // The row works on m_entwurf through the two callbacks. Whoever replaces the draft from
    // outside must therefore call aktualisieren(), as the discard callback does. The offer starts
    // without a project; wahlZeigen() sets the real one at the end of the constructor.
    m_entwurfsZeile = new TaetigkeitZeile(
        {[this] { return m_entwurf; }, [this](const Taetigkeit& t) { m_entwurf = t; }}, angebot(std::nullopt),
        [this] { m_entwurf = leererEntwurf(); m_entwurfsZeile->aktualisieren(); wahlZeigen(); }, {}, waehler, m_form);
    m_entwurfsZeile->setObjectName(QStringLiteral("entwurfsZeile"));
    connect(m_entwurfsZeile->stundenFeld(), &QLineEdit::editingFinished, this, &ZeitNachtragenView::wahlZeigen);
    connect(m_entwurfsZeile->stundenFeld(), &QLineEdit::textEdited, this, [this] {
        // The button follows the typed hours before the field is left.
        const std::optional<double> wert = m_entwurfsZeile->stundenFeld()->gelesen(m_entwurfsZeile->stundenFeld()->text()).wert;
        // This judges the text being typed, whereas wahlZeigen() judges the hours held in
        // m_entwurf. Text that cannot be read as a number, or reads as 0, turns the button off, as
        // does a missing project.
        m_buchen->setEnabled(m_projektId && wert && *wert > 0);
    });
    Kit::setProminent(m_buchen);
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(Kit::space::row);
    form->addWidget(m_entwurfsZeile);
    form->addWidget(m_buchen);
    form->addWidget(m_hinweis);

    // Today's bookings.
    auto* trenner = new QFrame(m_heuteBlock);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    auto* heute = new QVBoxLayout(m_heuteBlock);
    heute->setContentsMargins(0, Kit::space::tiny, 0, 0);
    heute->setSpacing(Kit::space::row);
    heute->addWidget(trenner);
    heute->addWidget(kleinerText(tr("Heute gebucht"), Kit::Text::caption, Kit::Role::secondary, m_heuteBlock));
    // The list shows the bookings in memory; while they cannot be written it says so.
    m_nichtGespeichert = kleinerText({}, Kit::Text::caption, Kit::Role::red, m_heuteBlock);
    m_nichtGespeichert->setObjectName(QStringLiteral("nichtGespeichert"));
    m_nichtGespeichert->setWordWrap(true);
    heute->addWidget(m_nichtGespeichert);
    // A long day scrolls inside the window instead of stretching it past the screen.
    m_heuteListe->setObjectName(QStringLiteral("heute"));
    m_heuteListe->setAbstand(Kit::space::row);
    // Created without a parent: the scroll area takes ownership in setWidget() below, and
    // m_heuteListe, also created without one, becomes a child of this widget through the layout.
    auto* liste = new QWidget;
    auto* listeStapel = new QVBoxLayout(liste);
    listeStapel->setContentsMargins(0, 0, 0, 0);
    listeStapel->addWidget(m_heuteListe);
    listeStapel->addStretch(1);
    m_heuteScroll = new QScrollArea(m_heuteBlock);
    m_heuteScroll->setFrameShape(QFrame::NoFrame);
    m_heuteScroll->setWidgetResizable(true);
    m_heuteScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heuteScroll->setWidget(liste);
    m_heuteScroll->viewport()->setAutoFillBackground(false);
    liste->setAutoFillBackground(false);
    heute->addWidget(m_heuteScroll);
    m_heuteListe->beobachte(m_heuteScroll);

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(0, 0, 0, 0);
    stapel->setSpacing(Kit::space::medium);
    stapel->addWidget(m_kopf);
    stapel->addWidget(m_form);
    stapel->addWidget(m_heuteBlock);

    connect(m_kopf, &QPushButton::clicked, this, [this] { setOffen(!m_offen); });
    connect(m_buchen, &QPushButton::clicked, this, &ZeitNachtragenView::buchen);
    connect(m_projektMenu, &QMenu::aboutToShow, this, &ZeitNachtragenView::fuelleProjektMenu);
    connect(m_aufgabeMenu, &QMenu::aboutToShow, this, &ZeitNachtragenView::fuelleAufgabeMenu);
    // Projects, people and the account all affect which bookings count as today's own, so each of
    // these changes rebuilds the view. A change of the save error only updates the notice and
    // leaves the rows alone.
    connect(&m_u.projekte, &ProjectStore::projectsChanged, this, &ZeitNachtragenView::aufbauen);
    connect(&m_u.projekte, &Store::geladen, this, &ZeitNachtragenView::aufbauen);
    connect(&m_u.projekte, &Store::speicherFehlerChanged, this, &ZeitNachtragenView::speicherStandZeigen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &ZeitNachtragenView::aufbauen);
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, &ZeitNachtragenView::aufbauen);
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &ZeitNachtragenView::neuerTag);
    // The gaps in person and project are filled first, so that the redraw that follows already
    // shows the preselected project.
    erscheinen();
    aufbauen();
}

// Runs on every show, not just the first, so a person or last used project that was unknown at
// construction is picked up later. The choosers are redrawn because erscheinen() may have set a
// project.
void ZeitNachtragenView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    erscheinen();
    wahlZeigen();
}

// Setting the current state again does nothing, so offenGeaendert reports real changes only. It is
// emitted after the redraw, so a listener finds the form already shown or hidden.
void ZeitNachtragenView::setOffen(bool offen)
{
    if (m_offen == offen)
        return;
    m_offen = offen;
    aufbauen();
    Q_EMIT offenGeaendert(offen);
}

// Each draft gets an id of its own, so two bookings made one after the other never share one. The
// day and the creation time start as the same instant; buchen() later renews only the creation
// time.
Taetigkeit ZeitNachtragenView::leererEntwurf() const
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::now();
    t.erstelltAm = t.datum;
    t.personId = m_u.meinePersonId();
    return t;
}

// For example, when 3 March ends, a draft dated 3 March 14:00 moves to the present moment, while
// one set back to 1 March keeps its date. The comparison uses the local day.
void ZeitNachtragenView::neuerTag(const QDate& geendet)
{
    // A draft still on the day that just ended is for the new day, as a fresh
    // form's is; a day the user chose further back stays.
    if (m_entwurf.datum.toDateTime().toLocalTime().date() == geendet) {
        m_entwurf.datum = Date::now();
        m_entwurfsZeile->aktualisieren();
    }
    // Needed even if the draft stays as it is, because heute() now covers a different day and both
    // the list and the sum change with it.
    aufbauen();
}

// Fills gaps only: a person or project already set is never replaced, so showing the view again
// does not undo a choice.
void ZeitNachtragenView::erscheinen()
{
    if (!m_entwurf.personId)
        m_entwurf.personId = m_u.meinePersonId();
    if (!m_projektId)
        m_projektId = m_u.zuletztProjekt();
    m_entwurfsZeile->aktualisieren();
}

// A task belongs to one project, so the old choice is dropped and the booking goes to the inbox
// until a task is picked. Choosing the same project again drops it as well.
void ZeitNachtragenView::waehleProjekt(const QString& id)
{
    m_projektId = id;
    m_aufgabeId.reset();
    wahlZeigen();
}

// No id means the time inbox of the project.
void ZeitNachtragenView::waehleAufgabe(const std::optional<QUuid>& id)
{
    m_aufgabeId = id;
    wahlZeigen();
}

// The pointers refer into projekt.aufgaben and become invalid when that list changes, so use them
// at once and do not keep them. The stable sort leaves tasks with equal numbers in stored order:
// 3, 1, 3 becomes 1, 3, 3 with the first 3 still ahead of the second.
std::vector<const ProjektAufgabe*> ZeitNachtragenView::offeneAufgaben(const Project& projekt)
{
    std::vector<const ProjektAufgabe*> liste;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.art != ProjektAufgabe::Art::termin && a.status != ProjektAufgabe::Status::abgenommen)
            liste.push_back(&a);
    std::stable_sort(liste.begin(), liste.end(),
                     [](const ProjektAufgabe* a, const ProjektAufgabe* b) { return a->nummer < b->nummer; });
    return liste;
}

std::vector<Zeitbuchung::Buchung> ZeitNachtragenView::heute() const
{
    const QDate tag = Date::now().toDateTime().date();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The end is the start of the following day rather than 24 hours later, since a day on which
    // the clocks change lasts 23 or 25 hours.
    return Zeitbuchung::imZeitraum(Date::fromDateTime(tag.startOfDay(zone)),
                                   Date::fromDateTime(tag.addDays(1).startOfDay(zone)), m_u.projekte.projects(),
                                   m_u.meinePersonId());
}

// A task with an empty title reads like no task here, so no separator is left dangling. The symbol
// in herkunftZeigen() still tells the two apart, as it asks only whether a title is present.
QString ZeitNachtragenView::herkunft(const Zeitbuchung::Buchung& b)
{
    if (b.aufgabeTitel && !b.aufgabeTitel->isEmpty())
        return b.projektName + QStringLiteral(" · ") + *b.aufgabeTitel;
    return b.projektName;
}

// Without a project, or with an id that finds none, the project's own billing types are empty,
// while the full list is still passed along.
TaetigkeitZeile::Angebot ZeitNachtragenView::angebot(const std::optional<QString>& projektId) const
{
    const Project* projekt = m_u.projekt(projektId);
    const auto& alle = m_u.personen.abrechnungsarten();
    return {m_u.personen.personen(), m_u.meinePerson(),
            projekt ? projekt->abrechnungsarten(alle) : std::vector<Abrechnungsart>{}, alle};
}

// The day is queried once, and that one result feeds the sum, the visibility and the rows. The sum
// stays visible while the form is collapsed: bookings of 1.5 and 0.75 hours show as 2.25.
void ZeitNachtragenView::aufbauen()
{
    const auto zeilen = heute();
    double summe = 0.0;
    for (const auto& b : zeilen)
        summe += b.taetigkeit.stunden;
    m_summe->setText(summe > 0 ? tr("heute %1 h").arg(ZahlText::stunden(summe)) : QString());
    m_summe->setVisible(summe > 0);
    m_chevron->setPixmap(symbolPixmap(m_offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                      Kit::symbolPixels(9), Kit::colour(Kit::Role::secondary, palette()),
                                      devicePixelRatioF()));
    m_form->setVisible(m_offen);
    m_heuteBlock->setVisible(m_offen && !zeilen.empty());
    speicherStandZeigen();
    wahlZeigen();
    // Collapsed, the rows are left as they were; setOffen() comes back through here and brings
    // them up to date. An empty day still goes through, so that old rows are removed.
    if (m_offen)
        heuteZeigen(zeilen);
}

void ZeitNachtragenView::speicherStandZeigen()
{
    const auto fehler = SpeicherQuittung::fehler(m_u.projekte);
    m_nichtGespeichert->setText(fehler ? SpeicherQuittung::nichtGespeichert(*fehler) : QString());
    m_nichtGespeichert->setVisible(fehler.has_value());
}

// Must run after every change to the draft, the project or the task, since the buttons and the
// hint are not bound to them in any other way.
void ZeitNachtragenView::wahlZeigen()
{
    const Project* projekt = m_u.projekt(m_projektId);
    knopfText(m_projektKnopf, projekt ? std::optional(projekt->name) : std::nullopt, tr("wählen …"));
    std::optional<QString> aufgabeTitel;
    if (projekt && m_aufgabeId)
        for (const ProjektAufgabe& a : projekt->aufgaben)
            if (a.id == *m_aufgabeId) {
                aufgabeTitel = a.titel;
                break;
            }
    knopfText(m_aufgabeKnopf, aufgabeTitel, tr("Eingang"));
    m_aufgabeKnopf->setEnabled(m_projektId.has_value());
    // The same condition as the guard at the top of buchen(); keep the two in step, or the button
    // offers a click that does nothing.
    m_buchen->setEnabled(m_projektId && m_entwurf.stunden > 0);
    // The hint is about the inbox, so it appears once a project is chosen and goes away when a
    // task is.
    m_hinweis->setVisible(m_projektId && !m_aufgabeId);
    m_entwurfsZeile->setAngebot(angebot(m_projektId));
}

// Filled each time it opens, so it needs no update when projects change. clear() deletes the old
// actions, which the menu owns, and their connections with them.
void ZeitNachtragenView::fuelleProjektMenu()
{
    m_projektMenu->clear();
    for (const Project* p : m_u.neuesteZuerst()) {
        // The id is copied for the callback, because the project behind the pointer may have
        // changed or gone by the time the entry is clicked.
        const QString id = p->id;
        const QString titel = p->name.isEmpty() ? tr("(ohne Name)") : Kit::woertlich(p->name);
        connect(ZeitSymbol::eintrag(m_projektMenu, m_projektId == id ? QStringLiteral("checkmark") : QStringLiteral("folder"), titel),
                &QAction::triggered, this, [this, id] { waehleProjekt(id); });
    }
}

void ZeitNachtragenView::fuelleAufgabeMenu()
{
    m_aufgabeMenu->clear();
    // The inbox entry comes before the project check, so the menu is never empty, and it carries
    // the check mark while no task is chosen.
    connect(ZeitSymbol::eintrag(m_aufgabeMenu, m_aufgabeId ? QStringLiteral("tray") : QStringLiteral("checkmark"),
                          tr("— ohne Aufgabe (Eingang)")),
            &QAction::triggered, this, [this] { waehleAufgabe(std::nullopt); });
    const Project* projekt = m_u.projekt(m_projektId);
    if (!projekt)
        return;
    m_aufgabeMenu->addSeparator();
    for (const ProjektAufgabe* a : offeneAufgaben(*projekt)) {
        const QUuid id = a->id;
        const QString titel = a->titel.isEmpty() ? tr("(ohne Titel)") : Kit::woertlich(a->titel);
        connect(ZeitSymbol::eintrag(m_aufgabeMenu, m_aufgabeId == id ? QStringLiteral("checkmark") : aufgabeSymbol(a->art), titel),
                &QAction::triggered, this, [this, id] { waehleAufgabe(id); });
    }
}

// The draft is replaced only after the store has accepted the booking. The chosen project and task
// are kept, so several entries can be booked on the same target in a row.
void ZeitNachtragenView::buchen()
{
    if (!m_projektId || m_entwurf.stunden <= 0)
        return;
    Taetigkeit eintrag = m_entwurf;
    // The creation time is that of the booking, not of the draft: a draft begun at 9:00 and booked
    // at 17:00 is created at 17:00, while its own date stays untouched.
    eintrag.erstelltAm = Date::now();
    if (!eintrag.personId)
        eintrag.personId = m_u.meinePersonId();
    const QString projektId = *m_projektId;
    const auto aufgabeId = m_aufgabeId;
    // The callback captures locals by reference, so it relies on being run before aendern()
    // returns.
    if (!m_u.projekte.aendern(projektId, [&](Project& p) { Zeitbuchung::lege(eintrag, aufgabeId, p); }))
        return; // the project is gone; the draft stays
    m_u.merkeProjekt(projektId);
    m_entwurf = leererEntwurf();
    m_entwurfsZeile->aktualisieren();
    wahlZeigen();
}

// If the store does not carry out the change, the user is told, as the edit would otherwise vanish
// without a word. loesche() handles this the same way.
void ZeitNachtragenView::schreibe(const Zeitbuchung::Zeitort& ort, const Taetigkeit& t)
{
    if (!m_u.projekte.aendern(ort.projektId, [&](Project& p) { Zeitbuchung::schreibe(t, ort, p); }))
        NichtUebernommen::melden(this, m_u.projekte, ort.projektId);
}

void ZeitNachtragenView::loesche(const Zeitbuchung::Zeitort& ort)
{
    if (!m_u.projekte.aendern(ort.projektId, [&](Project& p) { Zeitbuchung::loesche(ort, p); }))
        NichtUebernommen::melden(this, m_u.projekte, ort.projektId);
}

// Builds the empty line and lets herkunftZeigen() fill it, so creating and updating follow one
// path. Both object names are looked up later and must not be changed on one side only.
QWidget* ZeitNachtragenView::herkunftZeile(const Zeitbuchung::Buchung& b) const
{
    auto* zeile = new QWidget;
    zeile->setObjectName(QStringLiteral("herkunft"));
    auto* layout = new QHBoxLayout(zeile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Kit::space::small);
    auto* symbol = new QLabel(zeile);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(symbol);
    auto* text = new GekuerzteZeile(zeile);
    text->setFont(Kit::font(Kit::Text::caption2, zeile->font()));
    Kit::setTextRole(text, Kit::Role::tertiary);
    text->setObjectName(QStringLiteral("herkunftText"));
    layout->addWidget(text, 1);
    herkunftZeigen(zeile, b);
    return zeile;
}

// A booking assigned elsewhere keeps its row; only its origin line changes.
void ZeitNachtragenView::herkunftZeigen(QWidget* zeile, const Zeitbuchung::Buchung& b)
{
    const QString name = b.aufgabeTitel ? QStringLiteral("folder") : QStringLiteral("tray");
    QLabel* symbol = nullptr;
    // The symbol cannot be found by name, because its name records which icon it shows. It is
    // recognised as the direct child label that is not the text, so the line must come from
    // herkunftZeile() and hold no further label.
    for (QLabel* l : zeile->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<GekuerzteZeile*>(l))
            symbol = l;
    // The name serves as a memory of the icon, so the pixmap is drawn only when it changes. A new
    // label has no name yet and is therefore drawn the first time.
    if (symbol->objectName() != name) {
        symbol->setObjectName(name);
        symbol->setPixmap(symbolPixmap(name, Kit::symbolPixels(9), Kit::colour(Kit::Role::tertiary, zeile->palette()),
                                       zeile->devicePixelRatioF()));
    }
    zeile->findChild<GekuerzteZeile*>(QStringLiteral("herkunftText"))->setVoll(herkunft(b));
}

void ZeitNachtragenView::heuteZeigen(const std::vector<Zeitbuchung::Buchung>& zeilen)
{
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(zeilen, [](const Zeitbuchung::Buchung& b) { return b.ort.taetigkeitId; });
    // The map must be complete before setZeilen() runs, since the callbacks that build and refresh
    // the rows look up their bookings in it. Clearing it first drops bookings that are no longer
    // listed.
    m_buchungen.clear();
    for (auto it = stellen.cbegin(); it != stellen.cend(); ++it)
        m_buchungen.insert(it.key(), zeilen[std::size_t(it.value())]);
    m_heuteListe->setZeilen(std::move(schluessel));
    // Last, because the height depends on the rows just set.
    heuteHoeheAnpassen();
}

// The row reads and writes its entry where the list last found it: a booking
// moved from the inbox to a task keeps its row.
QWidget* ZeitNachtragenView::machZeile(const QString& schluessel)
{
    // Looks the place up anew on each call and returns a copy, so the place stays valid during a
    // write or delete even if m_buchungen is rebuilt meanwhile. The key is captured by value, as
    // the row outlives this call.
    const auto ort = [this, schluessel] { return m_buchungen.value(schluessel).ort; };
    auto* zeile = new TaetigkeitZeile(
        {[this, schluessel, ort] {
             // The store's current entry comes first. If it is no longer found at the known place,
             // the copy from the last listing stands in until the list is redrawn.
             if (auto t = Zeitbuchung::lies(ort(), m_u.projekte.projects()))
                 return *t;
             return m_buchungen.value(schluessel).taetigkeit;
         },
         [this, ort](const Taetigkeit& t) { schreibe(ort(), t); }},
        angebot(ort().projektId), [this, ort] { loesche(ort()); }, {}, herkunftZeile(m_buchungen.value(schluessel)),
        m_heuteListe);
    zeile->setObjectName(QStringLiteral("heute-") + schluessel);
    return zeile;
}

void ZeitNachtragenView::heuteHoeheAnpassen()
{
    QWidget* liste = m_heuteScroll->widget();
    liste->adjustSize();
    int hoehe = std::min(heuteMaxHoehe, liste->sizeHint().height());
    // On a small screen the list gives way, so the window stays on it.
    if (const QScreen* bildschirm = screen()) {
        // The height that the rest of the window needs: its size hint less the list's present
        // height.
        const int rest = window()->sizeHint().height() - m_heuteScroll->height();
        const int frei = bildschirm->availableGeometry().height() - rest - Kit::space::window;
        // With 700 pixels available, a rest of 400 and a margin of 20, frei is 280, so a list
        // wanting 330 gets 280. If frei were only 20, heuteMinHoehe would raise the limit to 60.
        // That minimum applies to the limit, not to the list: one that needs just 40 stays at 40.
        hoehe = std::min(hoehe, std::max(heuteMinHoehe, frei));
    }
    m_heuteScroll->setFixedHeight(hoehe);
}

} // namespace kx

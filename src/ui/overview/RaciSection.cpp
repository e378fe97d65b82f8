/*
 * Shows a project's RACI matrix as a filterable list of cards and writes the edits made there to
 * the project store. Each edit goes through a change on the store, and a refused one is reported
 * by NichtUebernommen. The cards are not touched by the writing methods: the project observer
 * calls folgen, which filters the stored rows, sets the controls and lets the list create, keep or
 * drop cards by row id. The list's callbacks read m_zeilen and m_stellen, so folgen must set both
 * before it hands over the keys.
 */
#include "ui/overview/RaciSection.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Isoliert.h"
#include "documents/Docx.h"
#include "documents/Export.h"
#include "documents/ProjektExport.h"
#include "model/ProjektTeam.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/overview/RaciKarte.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Passed to exportieren as an int; its switch treats everything but Word and CSV as Markdown.
enum RaciFormat { raciWord, raciCsv, raciMarkdown };

// Gives null when no id is set or when no participant has it, for example after the chosen person
// was removed. The pointer leads into p.beteiligte and holds only while that vector is unchanged.
const Beteiligter* raciBeteiligter(const Project& p, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (const Beteiligter& b : p.beteiligte)
        if (b.id == *id)
            return &b;
    return nullptr;
}

} // namespace

// The two callbacks given to m_karten run later, from setZeilen, and by then need the members that
// folgen fills. The constructor ends with a first folgen, so the section shows the stored rows
// without waiting for a change.
RaciSection::RaciSection(UebersichtUmgebung umgebung, std::function<void()> onKonsolidieren, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_filterLeiste(new QWidget)
    , m_suche(new QLineEdit)
    , m_person(new QToolButton)
    , m_zaehler(UebersichtKit::text({}, Kit::Text::caption, Kit::Role::secondary))
    , m_karten(new ZeilenListe([this](const QString& s) { return karte(s); },
                               [this](QWidget* k, const QString& s) { static_cast<RaciKarte*>(k)->zeigen(zeile(s)); }))
    , m_keine(UebersichtKit::text(tr("Keine Zeile passt zum Filter."), Kit::Text::callout, Kit::Role::secondary))
{
    setObjectName(QStringLiteral("raci"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);

    // The buttons break below the title where the column is narrow, as in the
    // Governance header above, so the title stays on their first line.
    auto* kopf = new QWidget(this);
    auto* fluss = new FlowLayout(kopf, Kit::space::medium);
    fluss->setContentsMargins({});
    fluss->setZeileFuellen(true);
    QWidget* titel = UebersichtKit::symbolText(QStringLiteral("tablecells"), tr("RACI"), Kit::Text::title3, Kit::Role::primary, true);
    titel->setObjectName(QStringLiteral("raciTitel"));
    fluss->addWidget(titel);
    // Decided once, at construction. Without the button folgen skips its state, which is why it
    // tests m_konsolidieren first.
    if (KI::aktiv()) {
        m_konsolidieren = new QPushButton(symbolIcon(QStringLiteral("arrow.triangle.merge")), tr("Konsolidieren (KI)"));
        m_konsolidieren->setObjectName(QStringLiteral("raciKonsolidieren"));
        m_konsolidieren->setToolTip(tr("Bündelt Dubletten und Einzelaufgaben auf Deliverable-Ebene — mit Vorschau vor dem Ersetzen."));
        connect(m_konsolidieren, &QPushButton::clicked, this, [onKonsolidieren] {
            // Calling an empty std::function would throw, so a section built without this action
            // ignores the click.
            if (onKonsolidieren)
                onKonsolidieren();
        });
        // The provider settings are read once here and then followed.
        connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &RaciSection::folgen);
        fluss->addWidget(m_konsolidieren);
    }
    m_export = UebersichtKit::exportMenue({
        {tr("RACI (Word)"), [this] { exportieren(QStringLiteral("raci.docx"), raciWord); }},
        {tr("RACI (CSV für Excel)"), [this] { exportieren(QStringLiteral("raci.csv"), raciCsv); }},
        {tr("RACI (Markdown)"), [this] { exportieren(QStringLiteral("raci.md"), raciMarkdown); }},
    });
    fluss->addWidget(m_export);
    QPushButton* vorlage = UebersichtKit::vorlageKnopf();
    connect(vorlage, &QPushButton::clicked, this, &RaciSection::vorlageAnwenden);
    fluss->addWidget(vorlage);
    stapel->addWidget(kopf);
    m_exportFehler = FehlerZeile::neu(QStringLiteral("exportFehler"));
    stapel->addWidget(m_exportFehler);
    stapel->addWidget(UebersichtKit::text(tr("R = Responsible (führt aus) · A = Accountable (verantwortlich, genau eine Person) · "
                                             "C = Consulted · I = Informed. Wird von der KI-Auswertung aktualisiert."),
                                          Kit::Text::caption, Kit::Role::secondary, true));

    m_filterLeiste->setObjectName(QStringLiteral("raciFilterLeiste"));
    auto* leiste = new QHBoxLayout(m_filterLeiste);
    leiste->setContentsMargins({});
    m_suche->setObjectName(QStringLiteral("raciSuche"));
    m_suche->setPlaceholderText(tr("Nach Aufgabe oder Name filtern"));
    m_suche->setClearButtonEnabled(true);
    // textChanged also fires when the text is set or cleared by code, so m_filter cannot drift
    // from what the field shows.
    connect(m_suche, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_filter = t;
        folgen();
    });
    leiste->addWidget(m_suche, 1);
    m_person->setObjectName(QStringLiteral("raciPerson"));
    m_person->setPopupMode(QToolButton::InstantPopup);
    m_person->setMenu(new QMenu(m_person));
    // Filled as it opens: a keystroke in a card changes the project, not the menu.
    connect(m_person->menu(), &QMenu::aboutToShow, this, &RaciSection::personMenueFuellen);
    leiste->addWidget(m_person);
    m_zaehler->setObjectName(QStringLiteral("raciZaehler"));
    leiste->addWidget(m_zaehler);
    stapel->addWidget(m_filterLeiste);

    m_verloren = FehlerZeile::neu(QStringLiteral("raciVerloren"));
    stapel->addWidget(m_verloren);
    m_karten->setObjectName(QStringLiteral("raciKarten"));
    // A card may go because a filter no longer matches its row: only a row gone from the project lost its typing.
    m_karten->setVerlust([this](const QString& schluessel, QWidget*, const QString& getippt) {
        // Asks the store, not m_zeilen, since m_zeilen holds just the rows that pass the filter.
        // If the row is still there, the card was merely filtered out and no message appears; if
        // the row or the whole project is gone, the typed text is quoted in the message.
        const Project* p = m_u.projects.project(m_u.projectId);
        if (p && std::ranges::find(p->raci, ZeilenListe::idVon(schluessel), &RACIEintrag::id) != p->raci.end())
            return;
        FehlerZeile::bisZurEingabe(
            m_verloren, this,
            tr("Die RACI-Zeile wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.").arg(getippt));
    });
    m_karten->layout()->setSpacing(0);
    stapel->addWidget(m_karten);
    m_keine->setObjectName(QStringLiteral("raciKeine"));
    stapel->addWidget(m_keine);
    auto* neu = new QPushButton(symbolIcon(QStringLiteral("plus")), tr("RACI-Zeile hinzufügen"));
    neu->setObjectName(QStringLiteral("raciHinzufuegen"));
    neu->setFlat(true);
    Kit::setTextRole(neu, Kit::Role::accent);
    connect(neu, &QPushButton::clicked, this, &RaciSection::zeileHinzufuegen);
    stapel->addWidget(neu, 0, Qt::AlignLeft);

    // A change of the participants keeps the cards: their pickers read the
    // people as they open.
    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    folgen();
}

// Judges the Accountable cell by its text alone. An empty or blank cell gives orange; "Anna, Ben",
// "Anna/Ben" or "Anna und Ben" gives yellow; "Anna" gives no warning.
std::optional<RaciSection::Warnung> RaciSection::accountableWarnung(const RACIEintrag& zeile)
{
    const QString a = TextMatch::horizontalGetrimmt(zeile.accountable);
    if (a.isEmpty())
        return Warnung{Kit::Role::orange, tr("Kein Accountable gesetzt — jede RACI-Zeile braucht genau eine rechenschaftspflichtige Person.")};
    // The spaces around "und" matter: without them a single name such as "Gundula" would count as
    // two people.
    if (a.contains(u',') || a.contains(u'/') || a.contains(QStringLiteral(" und ")))
        return Warnung{Kit::Role::yellow,
                       tr("Mehrere Accountables („%1“) — nach RACI-Regel sollte genau EINE Person rechenschaftspflichtig sein.").arg(isoliert(a))};
    return std::nullopt;
}

// Returns copies of the matching rows in project order. Both filters must match if both are set:
// the person's name is looked for in the four role cells, the typed text in the deliverable as
// well. Both are case-insensitive substring searches, so "ann" finds "Anna" and "Hannes".
std::vector<RACIEintrag> RaciSection::gefiltert(const Project& p, const QString& filter, const std::optional<QUuid>& person)
{
    std::vector<RACIEintrag> out;
    // The cells hold names, not ids, so the chosen id is turned into the participant's present
    // name. If the id is no longer found, the name stays empty and the person filter lets every
    // row through.
    const Beteiligter* b = raciBeteiligter(p, person);
    const QString name = b ? b->name : QString();
    const QString text = TextMatch::horizontalGetrimmt(filter);
    for (const RACIEintrag& r : p.raci) {
        const auto hat = [&](const QString& such, bool mitAufgabe) {
            return (mitAufgabe && r.aufgabe.contains(such, Qt::CaseInsensitive)) || r.responsible.contains(such, Qt::CaseInsensitive)
                || r.accountable.contains(such, Qt::CaseInsensitive) || r.consulted.contains(such, Qt::CaseInsensitive)
                || r.informed.contains(such, Qt::CaseInsensitive);
        };
        if (!name.isEmpty() && !hat(name, false))
            continue;
        if (!text.isEmpty() && !hat(text, true))
            continue;
        out.push_back(r);
    }
    return out;
}

QList<RaciKarte*> RaciSection::karten() const
{
    QList<RaciKarte*> out;
    // The cast holds because karte, the list's factory, creates nothing but RaciKarte.
    for (QWidget* k : m_karten->zeilen())
        out.append(static_cast<RaciKarte*>(k));
    return out;
}

// No id means all people. The id is kept rather than the name, so the filter follows a participant
// who is renamed.
void RaciSection::setPersonFilter(const std::optional<QUuid>& id)
{
    m_personFilter = id;
    folgen();
}

// Brings the whole section up to date from the store and the two filters. It runs after project
// changes, filter changes and, with the AI button present, changes of the provider settings, so it
// must give the same result when called repeatedly.
void RaciSection::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    static const Project leer;
    // A project that is not found is treated as an empty one: no rows, no counter, and export
    // disabled.
    const Project& projekt = p ? *p : leer;
    const std::vector<RACIEintrag> zeilen = gefiltert(projekt, m_filter, m_personFilter);
    const int alle = int(projekt.raci.size());

    // The bar appears from six rows on. An active filter keeps it visible below that, or the user
    // could not clear the filter after rows were deleted.
    m_filterLeiste->setVisible(alle > 5 || !m_filter.isEmpty() || m_personFilter);
    // Shown only while rows are filtered out, for example "3 von 8".
    m_zaehler->setVisible(int(zeilen.size()) != alle);
    m_zaehler->setText(tr("%1 von %2").arg(zeilen.size()).arg(alle));
    const Beteiligter* gewaehlt = raciBeteiligter(projekt, m_personFilter);
    m_person->setText(gewaehlt ? Kit::woertlich(gewaehlt->name) : tr("Person"));
    // Only for a filter without a match; a matrix without rows does not show this line.
    m_keine->setVisible(zeilen.empty() && alle > 0);
    m_export->setEnabled(alle > 0);
    m_export->setToolTip(alle > 0 ? QString() : tr("Noch keine Zeilen in der Matrix — nichts zu exportieren"));
    if (m_konsolidieren) {
        // Consolidating needs at least two rows to merge and a configured provider.
        m_konsolidieren->setEnabled(alle >= 2 && LLMEinstellungen::shared().konfiguriert());
        kiHinweis(m_konsolidieren);
    }

    // Cards stay by their row's id and follow it, so typing keeps its field.
    // A row id met twice (a hand-edited file) still gets a card of its own.
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(zeilen, &RACIEintrag::id);
    m_zeilen = std::move(zeilen);
    // Must be set before setZeilen below, whose callbacks look up rows through zeile.
    m_stellen = std::move(schluessel.stellen);
    // An empty list takes no gap in the column; hidden only after its rows are
    // set, which first asks about the row with the keyboard.
    m_karten->setZeilen(std::move(schluessel.liste));
    UebersichtKit::zeigen(m_karten, !m_zeilen.empty());
    // Typing right after "add" fills the new row instead of pressing the button again.
    if (const QUuid neu = std::exchange(m_neu, {}); !neu.isNull())
        if (auto* karte = static_cast<RaciKarte*>(m_karten->zeigen(neu.toString(QUuid::WithoutBraces))))
            karte->aufgabe()->setFocus(Qt::OtherFocusReason);
}

// Expects a key from the latest folgen. The reference leads into m_zeilen and is valid only until
// folgen replaces that vector.
const RACIEintrag& RaciSection::zeile(const QString& schluessel) const
{
    return m_zeilen[std::size_t(m_stellen.value(schluessel))];
}

RaciKarte* RaciSection::karte(const QString& schluessel)
{
    return new RaciKarte(*this, zeile(schluessel));
}

// Rebuilds the menu from the present participants at each opening. Those without a name are left
// out, since gefiltert could not filter by an empty name.
void RaciSection::personMenueFuellen()
{
    const Project* gefunden = m_u.projects.project(m_u.projectId);
    static const Project leer;
    const Project& p = gefunden ? *gefunden : leer;
    QMenu* menu = m_person->menu();
    // QMenu::clear deletes the actions the menu owns, and their connections go with them, so
    // repeated openings do not pile up handlers.
    menu->clear();
    QAction* alle = menu->addAction(tr("Alle Personen"));
    alle->setCheckable(true);
    alle->setChecked(!m_personFilter);
    connect(alle, &QAction::triggered, this, [this] { setPersonFilter(std::nullopt); });
    menu->addSeparator();
    for (const Beteiligter& b : p.beteiligte) {
        if (b.name.isEmpty())
            continue;
        QAction* a = menu->addAction(Kit::woertlich(b.name));
        a->setCheckable(true);
        // With no filter set the comparison is false for each participant, and only the first
        // entry is checked.
        a->setChecked(m_personFilter == b.id);
        // Copied, because the participant may have moved or gone by the time the action is
        // triggered.
        const QUuid id = b.id;
        connect(a, &QAction::triggered, this, [this, id] { setPersonFilter(id); });
    }
}

// Called for each edit in a card's field. It addresses just this one row as a part of the project,
// and a refusal is reported for that same part.
void RaciSection::zelleSchreiben(const QUuid& zeile, QString RACIEintrag::*feld, const QString& text)
{
    const ProjektTeil::RaciZeile teil{zeile};
    if (!m_u.projects.aendernTeil(m_u.projectId, teil, [&](RACIEintrag& r) { return ProjektTeam::raciZelleSetzen(r, feld, text); }))
        NichtUebernommen::meldenTeil(this, m_u.projects, m_u.projectId, teil);
}

void RaciSection::nameAnhaengen(const QUuid& zeile, QString RACIEintrag::*feld, const QString& name)
{
    if (!m_u.projects.aendern(m_u.projectId, [&](Project& p) { return ProjektTeam::raciNameAnhaengen(p, zeile, feld, name); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

// Runs on the press, before the picker's menu opens, so the menu offers the people as they are
// now. Without a signed-in account the picker gets no person for the user; without a project it
// keeps what it had.
void RaciSection::pickerFuellen(RaciKarte& karte) const
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    const std::vector<Person>& pool = m_u.personen.personen();
    const auto& konto = m_u.sync.kontoAktuell();
    karte.personenSetzen(p->beteiligte, pool, konto ? Zuordnung::person(konto->benutzerId, pool) : std::nullopt);
}

// Takes two separate changes: first the person is taken into the project with a freshly made id on
// offer, then the name is appended to the cell. Each reports its own refusal.
void RaciSection::ausPool(const QUuid& zeile, QString RACIEintrag::*feld, const Person& person)
{
    if (!m_u.projects.aendern(m_u.projectId, [&](Project& p) { return ProjektTeam::poolPersonAufnehmen(p, person, QUuid::createUuid()); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
    nameAnhaengen(zeile, feld, person.name);
}

void RaciSection::zeileLoeschen(const QUuid& zeile)
{
    if (!m_u.projects.aendern(m_u.projectId, [&](Project& p) { return ProjektTeam::raciZeileEntfernen(p, zeile); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

void RaciSection::zeileHinzufuegen()
{
    const QUuid id = QUuid::createUuid();
    // Set before the change, so that folgen finds the id even if the store notifies from within
    // aendern. folgen takes it once and moves the focus to the new card.
    m_neu = id;
    if (!m_u.projects.aendern(m_u.projectId, [&](Project& p) { p.raci.push_back(RACIEintrag{.id = id}); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

void RaciSection::vorlageAnwenden()
{
    if (!m_u.projects.aendern(m_u.projectId, [](Project& p) { ProjektTeam::raciVorlageAnwenden(p); }))
        NichtUebernommen::melden(this, m_u.projects, m_u.projectId);
}

// Exports the stored project, so the file holds the whole matrix even while a filter hides some
// rows.
void RaciSection::exportieren(const QString& dateiName, int format)
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    QByteArray inhalt;
    switch (format) {
    case raciWord: inhalt = Docx::raci(*p); break;
    case raciCsv: inhalt = Export::raciCSV(*p).toUtf8(); break;
    default: inhalt = Export::raciMarkdown(*p).toUtf8(); break;
    }
    // Failures appear in the line under the section's head, through the reporter passed here.
    ProjektExport::exportData(m_u.projectId, dateiName, inhalt, FehlerZeile::melder(m_exportFehler), m_u.ordnerZeigen);
}

} // namespace kx

/*
 * Shows a project's filed and unfiled documents and writes the user's changes to them into the
 * project store. neuBauen() is the pass the rest leads to: it reads the stored project, swaps the
 * scaffold when the kind of view changes and then brings boxes and row lists in line. Changes go
 * through aendern(), which writes and lets a waiting observer catch up at once, so state the new
 * rows should show is set before that call. The row lists know their rows by string keys; the row
 * callbacks turn a key back into an id and read its depth and folder from maps that
 * baumSchluessel() has filled beforehand.
 */
#include "ui/overview/AktenRegister.h"

#include "base/ZahlText.h"
#include "documents/Nachtrag.h"
#include "model/Aktenbaum.h"
#include "model/ProjektAkten.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/overview/AktenLage.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DokumentRow.h"
#include "ui/overview/OrdnerZweig.h"
#include "ui/overview/Tafel.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Row keys: a folder, a document, the hint of an open empty folder.
constexpr QChar ordnerTaste = u'o';
constexpr QChar dokumentTaste = u'd';
constexpr QChar leerTaste = u'l';

// One character for the kind, then the id without braces. The kind is needed because an open empty
// folder has two rows with the same id, its own ("o...") and its hint ("l...").
QString schluessel(QChar art, const QUuid& id)
{
    return art + id.toString(QUuid::WithoutBraces);
}

// Reverses schluessel(): skips the kind character and parses the rest. Text that is no id gives a
// null QUuid.
QUuid schluesselId(const QString& s)
{
    return QUuid::fromString(QStringView(s).mid(1));
}

// Where the rows of a folder's documents and its empty hint begin.
int inhaltEinzug(int tiefe)
{
    // The depth handed in is that of the folder, not of its content, hence the + 1: below a
    // top-level folder (depth 0) content starts at one step plus 20, below a folder of depth 2 at
    // three steps plus 20.
    return (tiefe + 1) * OrdnerZweig::einzug + 20;
}

} // namespace

// Ends with a first pass, so the register is filled as soon as it exists. The observer is created
// before that, since neuZeigen(), folgenJetzt() and umschalten() use it without a null check. The
// inbox is held by reference and has to outlive this widget.
AktenRegister::AktenRegister(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_eingang(eingang)
    , m_stapel(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("aktenRegister"));
    m_stapel->setContentsMargins({});
    m_beobachter = Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { neuBauen(); });
    // Meetings name the documents' origin and the minutes still to be filed.
    m_sitzungen = new Nachzug(this, [this] { neuBauen(); });
    // nachtragAbgleichen() reads the session store, so a change there calls for a pass even when
    // the project itself stays the same.
    connect(&m_u.sessions, &SessionStore::sessionsChanged, m_sitzungen, &Nachzug::anstossen);
    neuBauen();
}

// Defined here because the header only declares AktenLage, and the unique_ptr needs the complete
// type to delete it.
AktenRegister::~AktenRegister() = default;

// Looked up by id at each call. Callers test for null and ask again after a change, as
// zielSetzen() does to tell a vanished project from an unchanged one.
const Project* AktenRegister::projekt() const
{
    return m_u.projects.project(m_u.projectId);
}

// The change may return a bool, as in nameUebernehmen(), or nothing, as in ordnerLoeschen(). The
// screen follows whether or not the store reports a change; what false means is left to the
// caller, which redraws, shows the change's own error or calls nichtUebernommen().
template<class F> bool AktenRegister::aendern(F&& aenderung)
{
    const bool geaendert = m_u.projects.aendern(m_u.projectId, std::forward<F>(aenderung));
    folgenJetzt();
    return geaendert;
}

void AktenRegister::nichtUebernommen()
{
    // A rename mode or note set for the change goes with it.
    m_umbenennen.reset();
    setHinweis(std::nullopt);
    setFehler(NichtUebernommen::text(m_u.projects));
    // A pass is due even with an unchanged project: rename mode belongs to this object, and the
    // project store does not report it.
    neuZeigen();
}

// Does nothing while no change is pending, so a write that altered nothing costs no pass. Use
// neuZeigen() where the register's own state has changed.
void AktenRegister::folgenJetzt()
{
    if (m_beobachter->faellig())
        m_beobachter->nachholen();
}

// Runs a pass in either case, for state the store knows nothing of, such as rename mode or the
// open folders. It is one pass, not two, because the observer's callback is neuBauen() itself.
void AktenRegister::neuZeigen()
{
    // A change of the project waiting for the next turn is taken along.
    if (m_beobachter->faellig())
        m_beobachter->nachholen();
    else
        neuBauen();
}

QString AktenRegister::zielText(DokumentArt art)
{
    switch (art) {
    case DokumentArt::protokoll: return tr("Protokolle");
    case DokumentArt::aktionsplan: return tr("Aktionspläne");
    case DokumentArt::statusbericht: return tr("Statusberichte");
    case DokumentArt::anhang: return tr("Angehängte Quellen");
    }
    // Reached only by a value outside the kinds above. The switch has no default label, so a
    // compiler can warn when a new kind is missing here.
    return {};
}

// The text is stored before the signal goes out, since the signal carries no text and
// AktenplanSection reads it back through hinweis().
void AktenRegister::setHinweis(std::optional<QString> text)
{
    m_hinweis = std::move(text);
    Q_EMIT hinweisChanged();
}

// The register keeps no error text of its own. It lives in m_eingang, where AktenplanSection reads
// it for its error line and nachtragen() compares it before taking it back.
void AktenRegister::setFehler(std::optional<QString> text)
{
    m_eingang.setDocError(std::move(text));
}

void AktenRegister::setAuscheckLaeuft(std::optional<QUuid> id)
{
    m_auscheckLaeuft = id;
    neuZeigen();
}

// Takes a short way when the last pass still matches the stored project: the tree gets new keys
// and the clicked row is refreshed, while the other boxes stay untouched. With no tree, no m_lage
// or a change pending, a full pass runs instead.
void AktenRegister::umschalten(const QUuid& ordner)
{
    // remove() returns true if the folder was open, which closes it; only a folder that was not in
    // the set is inserted.
    if (!m_offen.remove(ordner))
        m_offen.insert(ordner);
    // The project as the last pass read it: only the rows below the folder come or go.
    const bool gelesen = m_baum && m_lage && &m_lage->projekt == projekt() && !m_beobachter->faellig();
    if (!gelesen)
        return neuZeigen();
    // Passing false leaves out the refresh of the rows that stay, so the toggled folder's own row
    // is refreshed by hand below. baumSchluessel() also refills the depths and folders that newly
    // opened rows need.
    zeilenSetzen(m_baum, baumSchluessel(*m_lage), false);
    const QString zweig = schluessel(ordnerTaste, ordner);
    // The list may hold no widget for this key, since rows are built only as far as the view
    // shows; then there is nothing to refresh.
    if (QWidget* zeile = m_baum->zeile(zweig))
        baumAuffrischen(zeile, zweig);
    UebersichtKit::auslegen(m_baum);
}

void AktenRegister::pfadOeffnen(const QUuid& ordner)
{
    if (const Project* p = projekt())
        for (const Aktenordner& o : Aktenbaum(p->aktenplan).pfad(ordner))
            m_offen.insert(o.id);
    neuZeigen();
}

void AktenRegister::umbenennenBeginnen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p)
        return;
    // A folder that is not in the plan gives an empty start name instead of ending the call.
    const auto it = std::find_if(p->aktenplan.begin(), p->aktenplan.end(), [&](const Aktenordner& o) { return o.id == ordner; });
    m_neuerName = it != p->aktenplan.end() ? it->name : QString();
    m_umbenennen = ordner;
    neuZeigen();
}

void AktenRegister::umbenennenAbbrechen()
{
    m_umbenennen.reset();
    neuZeigen();
}

void AktenRegister::nameUebernehmen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p || std::none_of(p->aktenplan.begin(), p->aktenplan.end(), [&](const Aktenordner& o) { return o.id == ordner; }))
        return;
    // Rename mode ends before the write, so the pass that follows it already shows the row without
    // its editor.
    m_umbenennen.reset();
    const QString name = m_neuerName;
    // False also covers a name that altered nothing. No change may be pending then, so the row
    // needs a pass of its own to leave rename mode.
    if (!aendern([&](Project& q) { return ProjektAkten::ordnerUmbenennen(q, ordner, name); }))
        neuZeigen();
}

void AktenRegister::unterordnerAnlegen(const QUuid& eltern)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    // ebeneSchluessel() descends only into open folders. Without this the new folder would get no
    // row, and its rename mode would stay out of sight.
    m_offen.insert(eltern);
    // Renaming starts from the same text the folder is created with, so confirming without typing
    // keeps that name.
    m_neuerName = tr("Neuer Ordner");
    // Rename mode is set before the write-back's rebuild shows the folder.
    if (!aendern([&](Project& q) { m_umbenennen = q.ordnerAnlegen(tr("Neuer Ordner"), eltern, std::nullopt); }))
        nichtUebernommen();
}

// No kind means no filing target and is handed on as it is. A false result alone does not lead to
// a message; the project also has to be missing when it is looked up again.
void AktenRegister::zielSetzen(const QUuid& ordner, std::optional<DokumentArt> art)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    // An unknown folder changes nothing: the tree drops it as it follows.
    if (!aendern([&](Project& q) { return ProjektAkten::ablageZielSetzen(q, ordner, art); }) && !projekt())
        nichtUebernommen();
}

// The id may stay behind in m_offen. The tree is walked from the plan's folders, so an open id
// without a folder yields no row.
void AktenRegister::ordnerLoeschen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    if (!aendern([&](Project& q) { q.ordnerLoeschen(ordner); }))
        nichtUebernommen();
}

// Once the plan holds folders, the pass after the write picks Ansicht::baum, and geruestBauen()
// puts the tree in the place of the proposal.
void AktenRegister::strukturVorschlagen()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    if (!aendern([](Project& q) { q.startplanAnlegen(); }))
        nichtUebernommen();
}

// Serves the button below the tree and the one in the proposal box. No folder has to be opened
// first, since the top level is always listed; from the proposal, the first folder switches the
// view to the tree.
void AktenRegister::neuerOberOrdner()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    m_neuerName = tr("Neuer Ordner");
    if (!aendern([&](Project& q) { m_umbenennen = q.ordnerAnlegen(tr("Neuer Ordner"), std::nullopt, std::nullopt); }))
        nichtUebernommen();
}

// Counts a document only if it lies in no folder and the plan has a target for its kind. With
// three unsorted documents, two of them minutes, and a target for minutes alone, the result is 2;
// minutes already in a folder do not count.
int AktenRegister::vorsortierbar() const
{
    const Project* p = projekt();
    if (!p)
        return 0;
    return int(std::count_if(p->dokumente.begin(), p->dokumente.end(),
                             [&](const ProjektDokument& d) { return !d.ordnerId && p->ablageZiel(d.art); }));
}

void AktenRegister::vorsortieren()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern() || vorsortierbar() == 0)
        return;
    // Opened before the write-back, so the tree is built once with them.
    const Aktenbaum baum(p->aktenplan);
    // Opens every folder that is a filing target, along with the path down to it, whether or not a
    // document will land there.
    for (const Aktenordner& o : p->aktenplan)
        if (o.zielFuer)
            for (const Aktenordner& auf : baum.pfad(o.id))
                m_offen.insert(auf.id);
    // Set before the write-back, whose rebuild shows it; taken back when the store refuses.
    m_hinweis = tr("Einsortiert — aufgeklappt, damit Sie sehen, wohin.");
    // The change counts as one only if at least one document was moved. Otherwise
    // nichtUebernommen() clears the hint set above and puts the error in its place.
    if (!aendern([](Project& q) { return ProjektAkten::nachArtVorsortieren(q) > 0; }))
        return nichtUebernommen();
    // The hint was assigned without setHinweis(), so its listeners hear of it only here, after the
    // change has gone through.
    Q_EMIT hinweisChanged();
}

void AktenRegister::dateienAblegen(const QList<QUrl>& dateien, const QUuid& ordner)
{
    m_eingang.importieren(dateien, ordner);
    // Opens this one folder and leaves those above it as they are, unlike pfadOeffnen().
    m_offen.insert(ordner);
    neuZeigen();
}

// The order of steps matters. The scaffold comes first because the later steps write into its
// widgets; then the document positions and m_lage, which the row callbacks read; then the boxes
// and lists; the layout comes last, when the rows are in place.
void AktenRegister::neuBauen()
{
    m_ich = DokumentRow::werBinIch(*this);
    const Project* p = projekt();
    const Ansicht ansicht = !p ? Ansicht::keine : p->aktenplan.empty() ? Ansicht::vorschlag : Ansicht::baum;
    // The scaffold is kept while the view stays the same, so its row widgets survive a pass. The
    // test of m_inhalt covers a first pass without a project, where m_ansicht already equals
    // Ansicht::keine.
    if (!m_inhalt || ansicht != m_ansicht)
        geruestBauen(ansicht);
    m_dokumentStelle.clear();
    if (!p) {
        // m_lage refers to the project it was made from, so it must not outlast it.
        m_lage.reset();
        return;
    }
    // Notes where each document stands, so that dokument() needs no search per row. If an id
    // occurs twice, the later position replaces the earlier one.
    for (qsizetype i = 0; i < qsizetype(p->dokumente.size()); ++i)
        m_dokumentStelle.insert(p->dokumente[std::size_t(i)].id, i);
    m_lage = std::make_unique<AktenLage>(*p);
    nachtragAbgleichen(*p);
    if (ansicht == Ansicht::vorschlag)
        vorschlagAbgleichen(*p);
    if (m_baum)
        zeilenSetzen(m_baum, baumSchluessel(*m_lage));
    // Unsorted documents show with or without a plan.
    loseAbgleichen(*p, *m_lage);
    if (m_ober)
        m_ober->setEnabled(p->darfStrukturAendern());
    // Shown now, not on the next turn of the event loop: a click sees its result at once.
    if (isVisible())
        m_inhalt->show();
    // The lists are laid out before the content around them, from the inside out. m_baum is null
    // in the proposal view.
    for (QWidget* liste : {static_cast<QWidget*>(m_baum), static_cast<QWidget*>(m_loseListe)})
        if (liste)
            UebersichtKit::auslegen(liste);
    UebersichtKit::auslegen(m_inhalt);
}

// Shared by the tree and the unsorted list. The tree's keys have to come from a fresh
// baumSchluessel(), because the list may ask for rows during this call and the callbacks then read
// the maps it filled.
void AktenRegister::zeilenSetzen(ZeilenListe* liste, std::vector<QString> schluessel, bool auffrischen)
{
    // Each row shown under a visible list would lay out the whole tab again:
    // the list's column rests while its rows move and works once after; only
    // then can the list measure how far its rows reach.
    QLayout* spalte = liste->layout();
    spalte->setEnabled(false);
    liste->setZeilen(std::move(schluessel), auffrischen);
    spalte->setEnabled(true);
    // A layout request taken while the column rested did nothing, and an
    // invalidated layout asks no second time: the column works now.
    spalte->invalidate();
    spalte->activate();
    liste->fuellen();
}

// Tries the position noted by the last pass and trusts it only if the id there matches. If a
// document stood at 5 and one before it was removed, position 5 now holds another id or lies past
// the end, and the search finds it at 4. The pointer leads into the project's own list, so use it
// at once and do not keep it across a change.
const ProjektDokument* AktenRegister::dokument(const QUuid& id)
{
    const Project* p = projekt();
    if (!p)
        return nullptr;
    const qsizetype i = m_dokumentStelle.value(id, -1);
    // The project may have changed since the pass: then the id is looked for.
    if (i >= 0 && i < qsizetype(p->dokumente.size()) && p->dokumente[std::size_t(i)].id == id)
        return &p->dokumente[std::size_t(i)];
    const auto it = std::find_if(p->dokumente.begin(), p->dokumente.end(), [&](const ProjektDokument& d) { return d.id == id; });
    return it == p->dokumente.end() ? nullptr : &*it;
}

// Empties both maps before the walk, so they describe exactly the rows listed now. One set of seen
// ids serves the whole walk, which gives a folder at most one row in the entire tree.
std::vector<QString> AktenRegister::baumSchluessel(const AktenLage& lage)
{
    std::vector<QString> out;
    m_tiefen.clear();
    m_ordner.clear();
    QSet<QUuid> gesehen;
    ebeneSchluessel(out, std::nullopt, 0, lage, gesehen);
    return out;
}

// Appends one level in display order: a folder, then, if it is open, its subfolders and after them
// its documents. An open top-level folder A with a closed subfolder B and a document D gives A at
// depth 0, B at 1 and D at 0; documents carry their folder's depth because inhaltEinzug() adds the
// step.
void AktenRegister::ebeneSchluessel(std::vector<QString>& out, const std::optional<QUuid>& eltern, int tiefe, const AktenLage& lage,
                                    QSet<QUuid>& gesehen)
{
    for (const Aktenordner& o : lage.kinder(eltern)) {
        // A doubled id in stored data would lead back into the same folder.
        if (gesehen.contains(o.id))
            continue;
        gesehen.insert(o.id);
        // Keeps a copy of the folder, so that building or refreshing its row needs no search
        // through the plan.
        m_ordner.insert(o.id, o);
        out.push_back(schluessel(ordnerTaste, o.id));
        m_tiefen.insert(out.back(), tiefe);
        if (!m_offen.contains(o.id))
            continue;
        // The size before the content tells whether anything was added. If neither a subfolder nor
        // a document gave a row, the folder gets the hint row, with a key of its own.
        const std::size_t vorher = out.size();
        ebeneSchluessel(out, o.id, tiefe + 1, lage, gesehen);
        const auto& dokumente = lage.dokumente(o.id);
        for (const ProjektDokument* d : dokumente) {
            out.push_back(schluessel(dokumentTaste, d->id));
            m_tiefen.insert(out.back(), tiefe);
        }
        if (out.size() == vorher) {
            out.push_back(schluessel(leerTaste, o.id));
            m_tiefen.insert(out.back(), tiefe);
        }
    }
}

// Builds the widget for a key, chosen by its first character, so a key must not be empty. Its
// counterpart baumAuffrischen() has to handle the same kinds with the same indents.
QWidget* AktenRegister::baumZeile(const QString& s)
{
    const QUuid id = schluesselId(s);
    const int tiefe = m_tiefen.value(s);
    if (s.front() == ordnerTaste) {
        auto* zweig = new OrdnerZweig(*this, id);
        if (m_lage)
            zweig->abgleichen(m_ordner.value(id), tiefe, *m_lage);
        return zweig;
    }
    if (s.front() == leerTaste) {
        auto* leer = new QWidget;
        auto* reihe = new QHBoxLayout(leer);
        reihe->setContentsMargins(inhaltEinzug(tiefe), 0, 0, 0);
        // The text is looked up in the translation context of OrdnerZweig, not in that of this
        // class.
        QLabel* text = UebersichtKit::text(OrdnerZweig::tr("leer — Dateien hierher ziehen"), Kit::Text::caption, Kit::Role::tertiary);
        text->setObjectName(QStringLiteral("ordnerLeer"));
        reihe->addWidget(text);
        return leer;
    }
    const ProjektDokument* d = dokument(id);
    // Gone since the last pass: its key goes with the next one.
    if (!d)
        return new QWidget;
    auto* zeile = new DokumentRow(*this, *d);
    // baumAuffrischen() must subtract the same 6, or a row would shift sideways at its first
    // refresh.
    zeile->setEinzug(inhaltEinzug(tiefe) - 6);
    return zeile;
}

// Sets the indent anew along with the content, since a kept row may now lie at another depth. A
// blank widget that stood in for a vanished document matches no branch and is passed over.
void AktenRegister::baumAuffrischen(QWidget* zeile, const QString& s)
{
    const QUuid id = schluesselId(s);
    const int tiefe = m_tiefen.value(s);
    if (auto* zweig = qobject_cast<OrdnerZweig*>(zeile)) {
        if (m_lage)
            zweig->abgleichen(m_ordner.value(id), tiefe, *m_lage);
    } else if (auto* dz = qobject_cast<DokumentRow*>(zeile)) {
        dz->setEinzug(inhaltEinzug(tiefe) - 6);
        if (const ProjektDokument* d = dokument(id))
            dz->auffrischen(*d);
    } else if (s.front() == leerTaste) {
        zeile->layout()->setContentsMargins(inhaltEinzug(tiefe), 0, 0, 0);
    }
}

// The unsorted list is flat and holds only documents, so the key's kind is not looked at and no
// indent is set.
QWidget* AktenRegister::loseZeile(const QString& s)
{
    const ProjektDokument* d = dokument(schluesselId(s));
    if (!d)
        return new QWidget;
    return new DokumentRow(*this, *d);
}

// Discards the old content and builds the widgets of one view, still without rows. The pointers
// into the old content are reset first, because neuBauen() and umschalten() take null to mean that
// a part does not exist in this view.
void AktenRegister::geruestBauen(Ansicht ansicht)
{
    if (m_inhalt)
        UebersichtKit::weg(m_inhalt);
    m_ansicht = ansicht;
    m_nachtrag = nullptr;
    m_nachtragStand.clear();
    m_vorschlag = nullptr;
    m_baum = nullptr;
    m_lose = nullptr;
    m_loseZahl = nullptr;
    m_vorsortieren = nullptr;
    m_vorsortierbar = nullptr;
    m_loseListe = nullptr;
    m_ober = nullptr;
    m_inhalt = new QWidget(this);
    auto* stapel = new QVBoxLayout(m_inhalt);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::medium);
    m_stapel->addWidget(m_inhalt);
    // Without a project the empty content widget is all there is. neuBauen() returns before it
    // would reach the unsorted list, which stays null here.
    if (ansicht == Ansicht::keine)
        return;
    if (ansicht == Ansicht::vorschlag) {
        m_vorschlag = vorschlag();
        stapel->addWidget(m_vorschlag);
    }
    if (ansicht == Ansicht::baum) {
        auto* baum = new Tafel({.radius = Kit::radius::panel});
        baum->setObjectName(QStringLiteral("ordnerBaum"));
        auto* rahmen = new QVBoxLayout(baum);
        rahmen->setContentsMargins(Kit::margins(10));
        m_baum = new ZeilenListe([this](const QString& s) { return baumZeile(s); },
                                 [this](QWidget* zeile, const QString& s) { baumAuffrischen(zeile, s); });
        m_baum->setAbstand(2);
        rahmen->addWidget(m_baum);
        stapel->addWidget(baum);
    }
    loseBauen(stapel);
    // The proposal box brings its own button for a first folder, so the one below is built for the
    // tree alone.
    if (ansicht != Ansicht::baum)
        return;
    m_ober = new QPushButton(symbolIcon(QStringLiteral("folder.badge.plus")), tr("Ordner auf oberster Ebene"));
    m_ober->setObjectName(QStringLiteral("oberOrdner"));
    m_ober->setFlat(true);
    connect(m_ober, &QPushButton::clicked, this, &AktenRegister::neuerOberOrdner);
    stapel->addWidget(m_ober, 0, Qt::AlignLeft);
}

// Creates the box with an empty count and an empty sentence. loseAbgleichen() fills them and
// decides at each pass whether the box shows.
void AktenRegister::loseBauen(QVBoxLayout* aussen)
{
    m_lose = new Tafel({.radius = Kit::radius::panel});
    m_lose->setObjectName(QStringLiteral("unsortiert"));
    auto* stapel = new QVBoxLayout(m_lose);
    stapel->setContentsMargins(Kit::margins(10));
    stapel->setSpacing(4);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    kopf->addWidget(UebersichtKit::symbol(QStringLiteral("tray"), Kit::Text::body, Kit::Role::secondary));
    QLabel* titel = UebersichtKit::text(tr("Nicht einsortiert"), Kit::Text::body, Kit::Role::primary);
    titel->setFont(Kit::semibold(titel->font()));
    kopf->addWidget(titel);
    m_loseZahl = UebersichtKit::text(QString(), Kit::Text::caption2, Kit::Role::secondary);
    m_loseZahl->setObjectName(QStringLiteral("unsortiertAnzahl"));
    kopf->addWidget(m_loseZahl);
    kopf->addStretch();
    stapel->addLayout(kopf);
    stapel->addWidget(UebersichtKit::text(tr("Über das Kontextmenü eines Dokuments in einen Ordner legen."), Kit::Text::caption2,
                                          Kit::Role::tertiary, true));
    m_vorsortieren = new QPushButton(symbolIcon(QStringLiteral("arrow.down.doc")), tr("Nach Art vorsortieren"));
    m_vorsortieren->setObjectName(QStringLiteral("vorsortieren"));
    connect(m_vorsortieren, &QPushButton::clicked, this, &AktenRegister::vorsortieren);
    stapel->addWidget(m_vorsortieren, 0, Qt::AlignLeft);
    m_vorsortierbar = UebersichtKit::text(QString(), Kit::Text::caption2, Kit::Role::tertiary, true);
    m_vorsortierbar->setObjectName(QStringLiteral("vorsortierbar"));
    stapel->addWidget(m_vorsortierbar);
    m_loseListe = new ZeilenListe([this](const QString& s) { return loseZeile(s); },
                                  [this](QWidget* zeile, const QString& s) {
                                      // The cast passes over the blank widget that loseZeile()
                                      // returns for a vanished document.
                                      if (auto* dz = qobject_cast<DokumentRow*>(zeile))
                                          if (const ProjektDokument* d = dokument(schluesselId(s)))
                                              dz->auffrischen(*d);
                                  });
    m_loseListe->setAbstand(4);
    stapel->addWidget(m_loseListe);
    aussen->addWidget(m_lose);
}

void AktenRegister::loseAbgleichen(const Project& p, const AktenLage& lage)
{
    const auto& lose = lage.dokumente(std::nullopt);
    UebersichtKit::zeigen(m_lose, !lose.empty());
    std::vector<QString> schluesselListe;
    schluesselListe.reserve(lose.size());
    for (const ProjektDokument* d : lose)
        schluesselListe.push_back(schluessel(dokumentTaste, d->id));
    // Done before the early return, so that rows of documents filed in the meantime leave the list
    // even when the box ends up hidden.
    zeilenSetzen(m_loseListe, std::move(schluesselListe));
    if (lose.empty())
        return;
    const int anzahl = int(lose.size());
    m_loseZahl->setText(QString::number(anzahl));
    // With five unsorted documents, three of them with a target, the count shows 5 and the
    // sentence "3 von 5". With no target the button and the sentence are hidden, while the box
    // stays.
    const int n = vorsortierbar();
    UebersichtKit::zeigen(m_vorsortieren, n >= 1);
    UebersichtKit::zeigen(m_vorsortierbar, n >= 1);
    // Files in bulk: a structure decision, only where darfStrukturAendern() holds.
    m_vorsortieren->setEnabled(p.darfStrukturAendern());
    m_vorsortierbar->setText(tr("%1 von %2 haben ein Ablageziel — der Rest bleibt hier.").arg(n).arg(anzahl));
}

void AktenRegister::nachtragAbgleichen(const Project& p)
{
    // Only this project's meetings are copied for the look at their files.
    std::vector<Session> sitzungen;
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId == p.id)
            sitzungen.push_back(s);
    const auto liste = Nachtrag::kandidaten(p, sitzungen);
    QStringList stand;
    // Four entries per candidate, covering what the box displays and the id its button uses. A
    // difference in one of them, such as a new file size, makes the box be built again.
    for (const Nachtrag::Kandidat& k : liste)
        stand << k.sessionId << k.anzeige << QString::number(k.groesse) << k.sitzung;
    // Leaves the box and its buttons alone when a pass was run for some other reason. The second
    // test also rebuilds when the box is missing although there are candidates, as after a change
    // of scaffold.
    if (stand == m_nachtragStand && (m_nachtrag != nullptr) == !liste.empty())
        return;
    m_nachtragStand = stand;
    if (m_nachtrag)
        UebersichtKit::weg(m_nachtrag);
    m_nachtrag = liste.empty() ? nullptr : nachtragBox(liste);
    if (m_nachtrag) {
        // Position 0 puts the box above everything else in the content. The cast holds because
        // geruestBauen() gives m_inhalt a QVBoxLayout.
        static_cast<QVBoxLayout*>(m_inhalt->layout())->insertWidget(0, m_nachtrag);
        UebersichtKit::jetztZeigen(m_nachtrag);
    }
}

void AktenRegister::vorschlagAbgleichen(const Project& p)
{
    // Both lay out structure: only where darfStrukturAendern() holds.
    const bool darf = p.darfStrukturAendern();
    // Reaches every push button inside the box, so a button added there later is switched along
    // with these even if it does not change the structure.
    for (QPushButton* knopf : m_vorschlag->findChildren<QPushButton*>())
        knopf->setEnabled(darf);
}

void AktenRegister::nachtragen(const QString& sessionId)
{
    setFehler(std::nullopt);
    setHinweis(std::nullopt);
    const Project* p = projekt();
    if (!p)
        return;
    std::vector<Session> sitzungen;
    // Has to select the meetings as nachtragAbgleichen() does, so that a candidate shown in the
    // box is found again here.
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId == p->id)
            sitzungen.push_back(s);
    const auto liste = Nachtrag::kandidaten(*p, sitzungen);
    // The candidates are worked out anew at the click, since the box shows the state of an earlier
    // pass. A meeting that is no longer among them ends the call without a message.
    const auto k = std::find_if(liste.begin(), liste.end(), [&](const Nachtrag::Kandidat& x) { return x.sessionId == sessionId; });
    if (k == liste.end())
        return;
    std::optional<QString> fehler;
    // ablegen() returns an error text or nothing. The assignment keeps the text for use after the
    // write, and the negation turns it into the answer for the store: an error means false, no
    // error means true.
    const bool abgelegt = aendern([&](Project& q) { return !(fehler = Nachtrag::ablegen(q, *k)); });
    // Tested before abgelegt, which is false in this case too; otherwise the general message would
    // take the place of the specific one.
    if (fehler)
        return setFehler(fehler);
    if (!abgelegt)
        return nichtUebernommen();
    // Confirmed once the project file holds it, never before.
    SpeicherQuittung::quittieren(m_u.projects, this, tr("Bei den Dokumenten abgelegt — über den Sync für alle sichtbar."),
                                 {.zeigen = [this](const QString& text, bool fehler) { fehler ? setFehler(text) : setHinweis(text); },
                                  .zuruecknehmen =
                                      [this](const QString& text) {
                                          // Takes back only its own message. If another error has
                                          // replaced it in the meantime, that one stays.
                                          if (m_eingang.docError() == text)
                                              setFehler(std::nullopt);
                                      }});
}

QWidget* AktenRegister::nachtragBox(const std::vector<Nachtrag::Kandidat>& liste)
{
    auto* box = new Tafel({.farbe = Kit::Role::orange, .fuellung = Kit::alpha::hint, .radius = Kit::radius::panel});
    box->setObjectName(QStringLiteral("nachtrag"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(10));
    stapel->setSpacing(6);
    QWidget* kopf = UebersichtKit::symbolText(QStringLiteral("tray.and.arrow.down"), tr("Auf diesem Rechner gefunden, noch nicht abgelegt"),
                                              Kit::Text::body, Kit::Role::orange, true);
    stapel->addWidget(kopf);
    stapel->addWidget(UebersichtKit::text(tr("Diese Dokumente wurden erzeugt, bevor es dieses Register gab. Sie liegen nur lokal — abgelegt "
                                             "wandern sie über den Sync ins Team."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    for (const Nachtrag::Kandidat& k : liste) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(8);
        reihe->addWidget(UebersichtKit::symbol(QStringLiteral("doc.richtext"), Kit::Text::body, Kit::Role::orange));
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        QLabel* name = UebersichtKit::text(k.anzeige, Kit::Text::body, Kit::Role::primary);
        name->setObjectName(QStringLiteral("nachtragName"));
        spalte->addWidget(name);
        // Both values go into a single arg() call, so a "%1" or "%2" inside a meeting's title is
        // not mistaken for a place marker.
        spalte->addWidget(UebersichtKit::text(tr("%1 · aus „%2“").arg(ZahlText::ganzeKilobytes(k.groesse), k.sitzung),
                                              Kit::Text::caption2, Kit::Role::secondary));
        reihe->addLayout(spalte, 1);
        auto* ablegen = new QPushButton(tr("Ablegen"));
        ablegen->setObjectName(QStringLiteral("nachtragAblegen"));
        // Copied for the click handler, because the candidate list belongs to the pass that builds
        // the box and is gone by the time of a click.
        const QString sessionId = k.sessionId;
        connect(ablegen, &QPushButton::clicked, this, [this, sessionId] { nachtragen(sessionId); });
        reihe->addWidget(ablegen);
        stapel->addLayout(reihe);
    }
    return box;
}

// Stays until the plan holds a folder; either button can bring that about. The buttons' enabled
// state is not set here but by vorschlagAbgleichen() at each pass.
QWidget* AktenRegister::vorschlag()
{
    auto* box = new Tafel({.radius = Kit::radius::panel});
    box->setObjectName(QStringLiteral("planVorschlag"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(12));
    stapel->addWidget(UebersichtKit::text(tr("Für dieses Projekt gibt es noch keine Ordnerstruktur."), Kit::Text::body, Kit::Role::primary, true));
    stapel->addWidget(UebersichtKit::text(tr("Ein Vorschlag mit Projektsteuerung (Protokolle, Statusberichte, Aktionspläne) und "
                                             "Unterlagen — danach frei änderbar."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    auto* vorschlagen = new QPushButton(tr("Struktur vorschlagen"));
    vorschlagen->setObjectName(QStringLiteral("strukturVorschlagen"));
    Kit::setProminent(vorschlagen);
    connect(vorschlagen, &QPushButton::clicked, this, &AktenRegister::strukturVorschlagen);
    auto* leer = new QPushButton(tr("Leeren Ordner anlegen"));
    leer->setObjectName(QStringLiteral("leerenOrdnerAnlegen"));
    connect(leer, &QPushButton::clicked, this, &AktenRegister::neuerOberOrdner);
    reihe->addWidget(vorschlagen);
    reihe->addWidget(leer);
    reihe->addStretch();
    stapel->addLayout(reihe);
    return box;
}

} // namespace kx

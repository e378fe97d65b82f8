/*
 * Builds the card from which a project's AI runs, reports and exports are started, and keeps its
 * controls in step with the stores. The constructor creates the widgets once; after that folgen()
 * recomputes visibility, enabling and texts from scratch on each connected signal, and
 * zeilenFolgen() does the caption rows. Runs are handed to ProjektLaeufe with the project id and a
 * melder(), through which error texts and finished reports come back. Exports of both kinds, the
 * direct Markdown files and the previewed report, end in exportieren(). The card holds the project
 * by id and looks it up anew when needed.
 */
#include "ui/evaluation/KIKarte.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ai/ProjektAuswertung.h"
#include "ai/ProjektLaeufe.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "documents/Export.h"
#include "documents/ProjektExport.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/evaluation/ReportPreview.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/review/PLDialogView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

constexpr int laufBreite = 36;

// The label starts empty and gets its text from zeilenFolgen(); the name is its object name. It
// has no parent until a layout takes it in.
QLabel* kartenZeile(const QString& name)
{
    auto* label = Kit::textLabel(QString(), Kit::Text::caption, nullptr);
    label->setObjectName(name);
    Kit::setTextRole(label, Kit::Role::secondary);
    return label;
}

QLabel* symbolLabel(const QString& symbol, const QWidget* neben)
{
    auto* label = new QLabel;
    // As high as a caption line, so the symbol matches the first line of the text beside it. The
    // pixmap is drawn once, with the colour and pixel ratio that the neighbouring widget has at
    // this moment.
    const int groesse = QFontMetrics(Kit::font(Kit::Text::caption)).height();
    label->setPixmap(symbolPixmap(symbol, groesse, Kit::colour(Kit::Role::secondary, neben->palette()),
                                  neben->devicePixelRatioF()));
    label->setAlignment(Qt::AlignTop);
    return label;
}

// A caption row with a symbol before its text.
QWidget* symbolReihe(QLabel* symbol, QLabel* text)
{
    auto* reihe = new QWidget;
    auto* layout = new QHBoxLayout(reihe);
    layout->setContentsMargins({});
    layout->setSpacing(Kit::space::row);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return reihe;
}

// Open for the enabling rules: any entry not accepted, whatever its title.
int offeneEintraege(const Project& p)
{
    // folgen() compares this count with the thresholds of two menu actions: 5 for consolidating, 1
    // for the gate analysis.
    return int(std::ranges::count_if(p.aufgaben,
                                     [](const ProjektAufgabe& a) { return a.status != ProjektAufgabe::Status::abgenommen; }));
}

} // namespace

KIKarte::KIKarte(Umgebung u, QWidget* parent)
    : RundeFlaeche(Kit::alpha::cardFill, Kit::radius::card, parent)
    , m_u(std::move(u))
{
    setObjectName(u"kiKarte"_s);
    setAccessibleName(tr("KI-Karte"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::panel));
    stapel->setSpacing(Kit::space::large);
    stapel->addWidget(baueAktionsReihe());
    // For failed exports alone; errors of AI runs go out through onErrorText in melder().
    m_exportFehler = FehlerZeile::neu(QStringLiteral("exportFehler"));
    stapel->addWidget(m_exportFehler);

    m_hinweis = kartenZeile(u"kiHinweisZeile"_s);
    m_hinweisSymbol = symbolLabel(u"sparkles"_s, this);
    m_hinweisReihe = symbolReihe(m_hinweisSymbol, m_hinweis);
    stapel->addWidget(m_hinweisReihe);
    m_zuletzt = kartenZeile(u"zuletztZeile"_s);
    stapel->addWidget(m_zuletzt);
    m_triage = kartenZeile(u"triageZeile"_s);
    m_triageReihe = symbolReihe(symbolLabel(u"wand.and.stars"_s, this), m_triage);
    stapel->addWidget(m_triageReihe);
    m_meetings = kartenZeile(u"meetingsZeile"_s);
    stapel->addWidget(m_meetings);

    // The card follows the project, the busy set, the meetings and the AI settings.
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &KIKarte::folgen);
    connect(&m_u.projects, &ProjectStore::busyChanged, this, &KIKarte::folgen);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &KIKarte::folgen);
    connect(&m_u.defaults, &UserDefaults::changed, this, &KIKarte::folgen);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &KIKarte::folgen);
    // "zuletzt ausgewertet: Heute, …" turns into yesterday.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &KIKarte::folgen);
    // The first fill: until here the captions and the two push buttons have no text. It comes last
    // because folgen() writes to widgets that the steps above create.
    folgen();
}

// Returns a widget without a parent, which the constructor's layout takes over. Along the way it
// sets the button, menu and progress members that folgen() relies on.
QWidget* KIKarte::baueAktionsReihe()
{
    // Two groups that wrap onto two lines in a narrow column rather than
    // asking it for more width.
    auto* reihe = new QWidget;
    auto* fluss = new FlowLayout(reihe, Kit::space::medium);
    fluss->setContentsMargins({});
    auto* links = new QWidget;
    auto* layout = new QHBoxLayout(links);
    layout->setContentsMargins({});
    layout->setSpacing(Kit::space::medium);
    fluss->addWidget(links);

    m_auswerten = new QPushButton(symbolIcon(u"sparkles"_s), QString());
    m_auswerten->setObjectName(u"auswertenKnopf"_s);
    Kit::setProminent(m_auswerten);
    // False leaves it to the run to decide what needs updating; the menu's complete evaluation
    // passes true.
    connect(m_auswerten, &QPushButton::clicked, this, [this] { auswerten(false); });
    layout->addWidget(m_auswerten);

    m_kiMenue = new QToolButton;
    m_kiMenue->setObjectName(u"kiMenueKnopf"_s);
    m_kiMenue->setIcon(symbolIcon(u"chevron.down.circle"_s));
    m_kiMenue->setAutoRaise(true);
    m_kiMenue->setPopupMode(QToolButton::InstantPopup);
    m_kiMenue->setToolTip(tr("Weitere KI-Aktionen"));
    m_kiMenue->setAccessibleName(tr("Weitere KI-Aktionen"));
    m_kiMenue->setMenu(baueKiMenue());
    layout->addWidget(m_kiMenue);

    m_lauf = new QProgressBar;
    m_lauf->setObjectName(u"laufAnzeige"_s);
    // An empty range makes Qt show a moving busy bar, since the card has no measure of progress.
    m_lauf->setRange(0, 0);
    m_lauf->setTextVisible(false);
    m_lauf->setFixedSize(laufBreite, Kit::space::medium);
    m_lauf->setAccessibleName(tr("KI-Lauf läuft"));
    layout->addSpacing(Kit::space::small);
    layout->addWidget(m_lauf, 0, Qt::AlignVCenter);
    auto* rechts = new QWidget;
    // From here on the variable stands for the right-hand group, so widgets added below land there
    // and not beside the progress bar.
    layout = new QHBoxLayout(rechts);
    layout->setContentsMargins({});
    layout->setSpacing(Kit::space::medium);
    fluss->addWidget(rechts);

    // The way into the suggestion inbox, with its count of open suggestions.
    m_vorschlaege = new QPushButton(symbolIcon(u"tray.and.arrow.down"_s), QString());
    m_vorschlaege->setObjectName(u"plDialogKnopf"_s);
    connect(m_vorschlaege, &QPushButton::clicked, this, [this] {
        // The callback is optional; calling an empty std::function would throw.
        if (m_u.onOpenVorschlaege)
            m_u.onOpenVorschlaege();
    });
    layout->addWidget(m_vorschlaege);

    m_export = new QToolButton;
    m_export->setObjectName(u"exportKnopf"_s);
    m_export->setText(tr("Exportieren"));
    m_export->setIcon(symbolIcon(u"square.and.arrow.up"_s));
    m_export->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_export->setPopupMode(QToolButton::InstantPopup);
    m_export->setMenu(baueExportMenue());
    layout->addWidget(m_export);
    return reihe;
}

QMenu* KIKarte::baueKiMenue()
{
    // The card is the parent because QToolButton::setMenu() does not take ownership of the menu.
    auto* menu = new QMenu(this);
    m_komplett = menu->addAction(symbolIcon(u"arrow.counterclockwise"_s), tr("Komplett neu auswerten (alle Bereiche)"));
    m_komplett->setObjectName(u"komplettAktion"_s);
    connect(m_komplett, &QAction::triggered, this, [this] { auswerten(true); });
    m_konsolidieren = menu->addAction(symbolIcon(u"arrow.triangle.merge"_s),
                                      tr("Board konsolidieren (KI) — Milestones/Aufgaben zusammenfassen"));
    m_konsolidieren->setObjectName(u"konsolidierenAktion"_s);
    connect(m_konsolidieren, &QAction::triggered, this, &KIKarte::konsolidieren);
    // Qt reads a single & in an action's text as the mark of a shortcut letter, so this text,
    // unlike the two above, goes through Kit::woertlich().
    m_gate = menu->addAction(symbolIcon(u"signpost.right.and.left"_s),
                             Kit::woertlich(tr("Gate-Analyse (KI) — Stage-Gates definieren & gliedern")));
    m_gate->setObjectName(u"gateAktion"_s);
    connect(m_gate, &QAction::triggered, this, &KIKarte::gateAnalyse);
    return menu;
}

// Holds two kinds of export: the status reports start an AI run and show up later in a preview,
// while the two Markdown entries write the project's present state at once. Just the first kind
// disappears when the AI functions are off.
QMenu* KIKarte::baueExportMenue()
{
    auto* menu = new QMenu(this);
    m_internAktion = menu->addAction(symbolIcon(u"doc.badge.clock"_s), tr("Status-Bericht erstellen (intern)"));
    m_internAktion->setObjectName(u"berichtInternAktion"_s);
    connect(m_internAktion, &QAction::triggered, this, [this] { bericht(true); });
    m_externAktion = menu->addAction(symbolIcon(u"doc.badge.clock.fill"_s), tr("Status-Bericht erstellen (extern)"));
    m_externAktion->setObjectName(u"berichtExternAktion"_s);
    connect(m_externAktion, &QAction::triggered, this, [this] { bericht(false); });
    // Kept as a member so that folgen() can hide it with the two reports; otherwise a separator
    // would head the menu with nothing above it.
    m_berichtTrenner = menu->addSeparator();
    m_projektbericht = menu->addAction(symbolIcon(u"doc.text"_s), tr("Projektbericht (Markdown)"));
    m_projektbericht->setObjectName(u"projektberichtAktion"_s);
    connect(m_projektbericht, &QAction::triggered, this, [this] {
        // Looked up at the moment of the click, not when the menu is built: the project may have
        // changed or gone since, and then nothing is exported.
        const Project* p = m_u.projects.project(m_u.projectId);
        if (p)
            exportieren(u"projektbericht.md"_s, Export::projectReport(*p, laeufe().meetings(m_u.projectId)).toUtf8());
    });
    m_aufgaben = menu->addAction(symbolIcon(u"checklist"_s), tr("Alle Aufgaben (Checkliste)"));
    m_aufgaben->setObjectName(u"aufgabenAktion"_s);
    connect(m_aufgaben, &QAction::triggered, this, [this] {
        const Project* p = m_u.projects.project(m_u.projectId);
        if (p)
            exportieren(u"projekt-aufgaben.md"_s, Export::projectTasks(*p, laeufe().meetings(m_u.projectId)).toUtf8());
    });
    return menu;
}

ProjektLaeufe& KIKarte::laeufe() const
{
    // Asked for on each use with the same three stores, so the card holds no reference to the
    // runs.
    return ProjektLaeufe::bei(m_u.projects, m_u.sessions, m_u.personen);
}

bool KIKarte::beschaeftigt() const
{
    // Goes by project id, so a run on another project does not lock this card.
    return m_u.projects.busy().contains(m_u.projectId);
}

// Sets the state of the controls from the stores and settings as they are now, without regard to
// which signal came, so it can be called at any time and repeated without harm. If the project is
// no longer found, the card stays as it last was.
void KIKarte::folgen()
{
    const Project* gefunden = m_u.projects.project(m_u.projectId);
    if (!gefunden)
        return;
    const Project& p = *gefunden;
    int meetings = 0;
    int analysiert = 0;
    for (const Session& s : m_u.sessions.sessions()) {
        // The empty case is tested first, as an optional without a value must not be dereferenced.
        if (!s.projectId || *s.projectId != m_u.projectId)
            continue;
        ++meetings;
        if (s.status == SessionStatus::analyzed)
            ++analysiert;
    }
    const bool ki = KI::aktiv();
    // Two levels: ki decides whether the AI controls are shown, bereit whether they can be used.
    // With the functions on but nothing configured, they are visible and disabled.
    const bool bereit = ki && LLMEinstellungen::shared().konfiguriert();
    const bool busy = beschaeftigt();
    // Consolidating and the gate analysis rebuild gates and entries: structure decisions.
    const bool nurNutzer = !p.darfStrukturAendern();
    const int offen = offeneEintraege(p);

    // Without AI functions the AI controls are not there at all.
    m_auswerten->setVisible(ki);
    m_kiMenue->setVisible(ki);
    m_lauf->setVisible(ki && busy);
    m_internAktion->setVisible(ki);
    m_externAktion->setVisible(ki);
    m_berichtTrenner->setVisible(ki);

    m_auswerten->setText(busy ? tr("Werte Projekt aus …") : Kit::woertlich(tr("KI: auswerten & strukturieren")));
    // The evaluation needs at least one meeting. With two meetings and a configured model it is
    // enabled; once the project is busy it is disabled and its text tells of the run.
    m_auswerten->setEnabled(!busy && meetings > 0 && bereit);
    kiHinweis(m_auswerten);
    // The menu button already covers busy and bereit, so the three actions inside check no more
    // than their own conditions.
    m_kiMenue->setEnabled(!busy && bereit);
    kiHinweis(m_kiMenue);
    m_komplett->setEnabled(meetings > 0);
    // Four open entries leave it disabled, five enable it, provided the user may change the
    // structure.
    m_konsolidieren->setEnabled(offen >= 5 && !nurNutzer);
    // One open entry is enough here, but the project has to follow a method with gates: waterfall
    // or hybrid.
    m_gate->setEnabled(offen > 0 && !nurNutzer
                       && (p.methode == Projektmethode::wasserfall || p.methode == Projektmethode::hybrid));
    m_internAktion->setEnabled(bereit);
    m_externAktion->setEnabled(bereit);
    kiHinweis(m_internAktion);
    kiHinweis(m_externAktion);
    // Disabling the whole button during a run also covers the report actions, which test just
    // bereit themselves.
    m_export->setEnabled(!busy);
    m_vorschlaege->setText(Kit::woertlich(PLDialogView::knopfText(&p)));
    zeilenFolgen(p, meetings, analysiert);
}

// Fills the caption rows below the buttons; analysiert is the part of meetings that is already
// analysed, so it is never larger than meetings.
void KIKarte::zeilenFolgen(const Project& p, int meetings, int analysiert)
{
    const bool ki = KI::aktiv();
    const bool bereit = ki && LLMEinstellungen::shared().konfiguriert();
    m_hinweisReihe->setVisible(ki);
    // The symbol marks the hint that a key is missing; with a working configuration the
    // explanation stands without it.
    m_hinweisSymbol->setVisible(!bereit);
    m_hinweis->setText(bereit ? tr("Wertet nur aus, was nötig ist: Ohne neue Meetings/Wissen passiert nichts; sonst "
                                   "qualifiziert eine Triage vorab, welche Bereiche das LLM aktualisieren muss.")
                              : tr("KI-Funktionen sind optional. Ohne API-Key bleibt die Projektverwaltung voll nutzbar — Key "
                                   "in den Einstellungen hinterlegen, um Auswertung/Struktur/Berichte zu aktivieren."));

    m_zuletzt->setVisible(p.lastAnalyzedAt.has_value());
    if (p.lastAnalyzedAt)
        m_zuletzt->setText(tr("zuletzt ausgewertet: %1").arg(DateText().humanized(*p.lastAnalyzedAt, Clock::now())));
    m_triageReihe->setVisible(!p.lastTriage.isEmpty());
    m_triage->setText(ProjektAuswertung::anzeige(p.lastTriage));

    // The role colour is taken from the card's own palette: the secondary
    // tone is a shade of the text colour and would fade on every refresh.
    m_meetings->setPalette(palette());
    if (meetings == 0) {
        m_meetings->setText(tr("Noch keine Meetings zugeordnet – ordne einer Aufnahme dieses Projekt zu (im Aufnahme-Detail)."));
        Kit::setTextRole(m_meetings, Kit::Role::orange);
    } else {
        m_meetings->setText(tr("Tipp: %n Meetings sind noch nicht KI-ausgewertet – die Projektauswertung nutzt dann deren "
                               "Transkript direkt.",
                               nullptr, int(meetings - analysiert)));
        Kit::setTextRole(m_meetings, Kit::Role::secondary);
    }
    m_meetings->setVisible(meetings == 0 || analysiert < meetings);
}

// The reporting channel given to each run: errors go to the owner of the card if it set a
// callback, a finished report goes to berichtZeigen(). Both functions capture this, and the card
// names itself as the receiver.
ProjektLaeufe::Melder KIKarte::melder()
{
    return {.empfaenger = this,
            .fehlerZeile = [this](const std::optional<QString>& text) {
                if (m_u.onErrorText)
                    m_u.onErrorText(text);
            },
            .bericht = [this](const QString& text) { berichtZeigen(text); }};
}

void KIKarte::auswerten(bool force)
{
    // Nothing is returned here; the buttons change when the stores signal, which leads back to
    // folgen().
    laeufe().auswerten(m_u.projectId, force, melder());
}

// The text depends on nothing but the flag. It ends either with the promise that the old state can
// be restored or with the warning that it is lost, so the flag must be right before the user is
// asked.
QString KIKarte::konsolidierungsFrage(bool verlaufVerfuegbar)
{
    return tr("Die KI fasst die offenen Milestones, Aufgaben und Topics zu einem kompakten Board zusammen (Datums-Varianten "
              "und Dopplungen werden bereinigt). Erledigte Einträge bleiben unverändert. Zusammengefasste Einträge behalten, "
              "was ihre Quellen hatten: Status, Verantwortliche, Notizen, Checklisten, Arbeitskontext, Zeiten und "
              "Dokumente; bei Kategorie, Story Points, Sprint, Budget und Herkunft gilt der erste Wert, weitere stehen "
              "in den Notizen.")
         + u' '
         + (verlaufVerfuegbar ? tr("Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen.")
                              : tr("Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg."));
}

void KIKarte::konsolidieren()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    // A history needs both a signed-in account and a project that has a server version; a project
    // that exists just locally gets the warning even when the user is signed in.
    const bool verlauf = m_u.sync.kontoAktuell().has_value() && p->serverVersion.has_value();
    const auto antwort = ModalQuestion::ask(this, {.title = tr("Board konsolidieren?"),
                                                   .text = konsolidierungsFrage(verlauf),
                                                   .confirmText = tr("Konsolidieren"),
                                                   .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    // The run gets the id and not p: the project may have been replaced while the question was
    // open, so the pointer is not used after it.
    laeufe().konsolidieren(m_u.projectId, melder());
}

void KIKarte::gateAnalyse()
{
    // Asked first because the run rearranges the board. The text is the same for each project, so
    // unlike in konsolidieren() no lookup is needed here.
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Gate-Analyse durchführen?"),
               .text = tr("Die KI definiert Quality Gates (Entscheidungspunkte mit Freigabe-Kriterien) und ordnet die offenen "
                          "Milestones/Aufgaben den Gates zu. Was zum Bestehen noch fehlt, landet als Vorschlag im PL-Dialog — "
                          "angelegt wird nichts ohne deine Bestätigung. Das Board wird danach nach Gates gegliedert; bestehende "
                          "Gate-Freigaben bleiben erhalten."),
               .confirmText = tr("Analysieren"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    laeufe().gateAnalyse(m_u.projectId, melder());
}

void KIKarte::bericht(bool intern)
{
    // Returns before the flag below is touched, so a request during a run cannot change the kind
    // under which that run's report is later shown.
    if (beschaeftigt())
        return;
    // The report comes back as bare text, so its kind is remembered here for the preview's title
    // and the file name.
    m_letzterIntern = intern;
    laeufe().bericht(m_u.projectId, intern, melder());
}

void KIKarte::berichtZeigen(const QString& text)
{
    // Stored before the preview opens, because its export button calls berichtExportieren(), which
    // reads this member and not the preview's text.
    m_berichtText = text;
    // A sheet still open from an earlier report is closed first; its export button would otherwise
    // save the new text.
    if (m_blatt)
        m_blatt->close();
    m_blatt = new ReportPreview(ReportPreview::titel(m_letzterIntern), m_berichtText, [this] { berichtExportieren(); }, this);
    // Closed by its button or Escape, the sheet goes; the report text stays for the next export.
    connect(m_blatt, &QDialog::finished, m_blatt, &QObject::deleteLater);
    // Unlike exec(), open() returns at once, so the run that delivered the report is not held up
    // until the user closes the sheet.
    m_blatt->open();
}

void KIKarte::berichtExportieren()
{
    // The name is formed from the time of the export, not from the time the report was made.
    exportieren(ProjektAuswertung::berichtDateiname(m_letzterIntern, Clock::now()), m_berichtText.toUtf8());
}

// The common end of all exports. The content arrives as finished bytes, with texts already turned
// into UTF-8 by the callers, and a failure is shown in the card's own error row.
void KIKarte::exportieren(const QString& dateiName, const QByteArray& inhalt)
{
    ProjektExport::exportData(m_u.projectId, dateiName, inhalt, FehlerZeile::melder(m_exportFehler), m_u.ordnerZeigen);
}

} // namespace kx

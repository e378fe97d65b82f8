/*
 * Shows one project's suggestion inbox as a sheet and carries the lead's decisions into the store.
 * folgen() is the one redraw path: it reads the project afresh and updates the head, the cards and
 * the decided list, whether the cause is a project change, the AI setting, showing the sheet or an
 * edit. Buttons on the cards arrive in aufAktion(), which either writes through entscheide() or
 * closes the sheet and calls back. m_anpassenId names the single card being adapted. The backlog
 * check is a coroutine that may outlive the sheet and reports through hygieneFertig() if the sheet
 * still exists.
 */
#include "ui/review/PLDialogView.h"

#include "ai/AIError.h"
#include "ai/BacklogHygiene.h"
#include "ai/KI.h"
#include "base/UserDefaults.h"
#include "model/PLVorschlagText.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/review/PLEntschiedeneListe.h"
#include "ui/review/PLVorschlagKarte.h"
#include "ui/kit/NichtUebernommen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace kx {

using namespace Qt::StringLiterals;
using Aktion = PLDialogInhalt::Aktion;

PLDialogView::PLDialogView(ProjectStore& store, QString projectId, OnOpenMeeting onOpenMeeting, OnOpenTask onOpenTask,
                           QWidget* parent)
    : SheetFrame(u"tray.and.arrow.down"_s, tr("PL-Dialog"), parent)
    , m_store(store)
    , m_projectId(std::move(projectId))
    , m_onOpenMeeting(std::move(onOpenMeeting))
    , m_onOpenTask(std::move(onOpenTask))
    , m_anzahl(new Kapsel)
    , m_pruefen(new QPushButton(symbolIcon(u"sparkles"_s), QString()))
    , m_pruefAbbrechen(new QPushButton(tr("Prüfung abbrechen")))
    , m_fertig(addKnopf(tr("Fertig")))
    , m_leer(new QLabel(tr("Inbox leer — neue Vorschläge kommen aus Meeting-Übernahmen und der Backlog-Prüfung.")))
    , m_verloren(new QLabel)
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* w, const QString& s) { zeileZeigen(w, s); }))
    , m_entschieden(new PLEntschiedeneListe)
{
    setObjectName(u"plDialog"_s);
    Kit::setBlattGroesse(*this, {560, 480}, {760, 680});
    setUntertitel(tr("Jeder Vorschlag trägt seinen Beleg. Du entscheidest — nichts passiert automatisch."));

    m_anzahl->setFuellung(Kapsel::Fuellung{Kit::Role::purple, 0.15});
    // Push buttons in a QDialog are auto-default, so a focused one would take Return. Switching
    // that off here and below leaves Return to „Fertig“.
    m_pruefen->setAutoDefault(false);
    m_pruefen->setFont(Kit::font(Kit::Text::caption));
    m_pruefAbbrechen->setAutoDefault(false);
    m_pruefAbbrechen->setFont(Kit::font(Kit::Text::caption));
    m_pruefAbbrechen->hide();
    addKopfWidget(m_anzahl);
    addKopfWidget(m_pruefen);
    addKopfWidget(m_pruefAbbrechen);
    m_fertig->setDefault(true);

    m_leer->setWordWrap(true);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_liste->setAbstand(Kit::space::medium);
    inhalt()->addWidget(m_leer);
    m_verloren->setObjectName(u"anpassungVerloren"_s);
    // The label quotes what the lead typed, which must not be read as rich text.
    m_verloren->setTextFormat(Qt::PlainText);
    m_verloren->setWordWrap(true);
    Kit::setTextRole(m_verloren, Kit::Role::orange);
    m_verloren->hide();
    inhalt()->addWidget(m_verloren);
    inhalt()->addWidget(m_liste);
    inhalt()->addSpacing(Kit::space::section);
    inhalt()->addWidget(m_entschieden);

    connect(m_fertig, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pruefen, &QPushButton::clicked, this, &PLDialogView::hygieneStarten);
    connect(m_pruefAbbrechen, &QPushButton::clicked, this, &PLDialogView::hygieneAbbrechen);
    Beobachter::projekt(m_store, m_projectId, this, [this] { folgen(); });
    // The check button depends on this setting; changes to other keys need no redraw.
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            folgen();
    });
    folgen();
}

PLDialogView::~PLDialogView() = default;

PLDialogView* PLDialogView::oeffnen(QWidget* parent, ProjectStore& store, const QString& projectId,
                                    OnOpenMeeting onOpenMeeting, OnOpenTask onOpenTask)
{
    auto* view = new PLDialogView(store, projectId, std::move(onOpenMeeting), std::move(onOpenTask), parent);
    // The sheet deletes itself on closing and open() returns at once, so a caller must not use the
    // returned pointer after the sheet has closed.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->open();
    return view;
}

// A null project has no open suggestions and gives the plain label; three open ones give
// "PL-Dialog (3 offen)".
QString PLDialogView::knopfText(const Project* projekt)
{
    const auto offen = PLDialogInhalt::offene(projekt).size();
    return offen == 0 ? tr("PL-Dialog") : tr("PL-Dialog (%1 offen)").arg(offen);
}

void PLDialogView::showEvent(QShowEvent* event)
{
    // The LLM access may have been set up while the sheet was closed.
    folgen();
    SheetFrame::showEvent(event);
}

void PLDialogView::keyPressEvent(QKeyEvent* event)
{
    // Return in the adapt editor must not close the sheet and drop the edits.
    if (m_anpassenId && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    // A line edit hands Return on to its dialog, where it would press the default button „Fertig“.
    // The guard above applies only while a card is being adapted.
    SheetFrame::keyPressEvent(event);
}

// The order matters: a lost edit must be noticed before folgeKarten() removes the card that still
// holds the text, and m_anpassenId must be settled before the cards are drawn from it.
void PLDialogView::folgen()
{
    const Project* p = m_store.project(m_projectId);
    const std::vector<PLVorschlag> offene = PLDialogInhalt::offene(p);
    if (m_anpassenId && std::ranges::find(offene, *m_anpassenId, &PLVorschlag::id) == offene.end()) {
        // Taken meanwhile, by a sync or another window: its card goes with the edits in it.
        if (const PLVorschlagKarte* k = karte(*m_anpassenId)) {
            const PLVorschlagKarte::Entwurf e = k->entwurf();
            // Quotes the title if its field is in use and not blank, otherwise the description.
            // isVisibleTo() asks whether the field would show along with its card, so the answer
            // also holds while the sheet itself is hidden.
            const QString getippt = k->titelFeld()->isVisibleTo(k) && !e.titel.trimmed().isEmpty() ? e.titel : e.beschreibung;
            m_verloren->setText(tr("Der Vorschlag, den du angepasst hast, wurde inzwischen entschieden oder entfernt — "
                                   "deine Anpassung „%1“ ist nicht übernommen.")
                                    .arg(getippt.trimmed()));
            m_verloren->show();
        }
        m_anpassenId.reset();
    }
    folgeKopf(offene.size());
    // While a check runs the hint stays hidden, even with no open suggestion, since findings may
    // still arrive.
    m_leer->setVisible(offene.empty() && !m_hygieneLaeuft);
    folgeKarten(offene);
    m_entschieden->zeige(PLDialogInhalt::entschiedene(p));
}

// The check button disappears when KI::aktiv() is false, but is merely disabled while
// KI::hinweis() returns something or a check is running. The cancel button depends on the run
// alone, so it stays reachable if the setting changes meanwhile.
void PLDialogView::folgeKopf(std::size_t offene)
{
    m_anzahl->setTeile({{.text = PLDialogInhalt::anzahlOffen(qsizetype(offene)), .bold = true, .role = Kit::Role::purple}});
    m_anzahl->setVisible(offene > 0);

    m_pruefen->setVisible(KI::aktiv());
    m_pruefen->setEnabled(!KI::hinweis() && !m_hygieneLaeuft);
    m_pruefen->setText(m_hygieneLaeuft ? tr("KI prüft …") : tr("Backlog prüfen (KI)"));
    m_pruefen->setToolTip(tr("Duplikate, vermutlich Erledigtes und Verwaistes finden"));
    kiHinweis(m_pruefen);
    m_pruefAbbrechen->setVisible(m_hygieneLaeuft);
}

// A group's heading is a row of its own, keyed by its label.
static const QString kopfPrefix = u"kopf:"_s;
static const QChar kopfNummer = QChar(0x1f); // never in a label

void PLDialogView::folgeKarten(const std::vector<PLVorschlag>& offene)
{
    // Cards stay while their suggestion stays open, so an open editor keeps its text.
    m_offene = offene;
    // m_stellen maps a card's key to its position in m_offene. The two must be replaced together,
    // or a key would lead to the wrong suggestion.
    m_stellen.clear();
    for (std::size_t i = 0; i < m_offene.size(); ++i) {
        const QString s = m_offene[i].id.toString(QUuid::WithoutBraces);
        if (!m_stellen.contains(s)) // a doubled id shows once
            m_stellen.insert(s, qsizetype(i));
    }
    std::vector<QString> schluessel;
    // One set serves headings and cards: an id's text has only hex digits and hyphens, so it
    // cannot equal a key that begins with "kopf:".
    QSet<QString> vergeben;
    for (const PLDialogInhalt::Gruppe& gruppe : PLDialogInhalt::gruppen(offene)) {
        // Labels equal but for case read alike: each keeps a heading of its own.
        QString kopf = kopfPrefix + gruppe.label.toUpper();
        // Labels "Team" and "TEAM" both give "kopf:TEAM"; the second becomes "kopf:TEAM", the
        // separator and "2", a third would end in "3". machZeile() cuts the text at the separator,
        // so all of them read TEAM.
        for (int n = 2; vergeben.contains(kopf); ++n)
            kopf = kopfPrefix + gruppe.label.toUpper() + kopfNummer + QString::number(n);
        vergeben.insert(kopf);
        schluessel.push_back(kopf);
        for (const PLVorschlag& v : gruppe.vorschlaege)
            if (const QString s = v.id.toString(QUuid::WithoutBraces); !vergeben.contains(s)) {
                vergeben.insert(s);
                schluessel.push_back(s);
            }
    }
    // Comes last, because the list's callbacks look up their suggestion in m_offene and m_stellen.
    m_liste->setZeilen(std::move(schluessel));
}

QWidget* PLDialogView::machZeile(const QString& schluessel)
{
    if (schluessel.startsWith(kopfPrefix)) {
        // Drops the prefix and whatever follows the separator, leaving just the label in capitals.
        auto* kopf = new QLabel(schluessel.mid(kopfPrefix.size()).section(kopfNummer, 0, 0));
        kopf->setTextFormat(Qt::PlainText);
        kopf->setFont(Kit::bold(Kit::font(Kit::Text::caption)));
        kopf->setContentsMargins(0, Kit::space::small + Kit::space::tiny, 0, 0); // the dots of "MÄRZ"
        Kit::setTextRole(kopf, Kit::Role::secondary);
        return kopf;
    }
    auto* karte = new PLVorschlagKarte;
    connect(karte, &PLVorschlagKarte::aktion, this, &PLDialogView::aufAktion);
    connect(karte, &PLVorschlagKarte::meetingOeffnen, this, [this](const QString& sessionId) {
        // Copied before accept(), since closing may delete the sheet and the callback must not
        // depend on it. The sheet closes first, so the meeting does not open behind it.
        const OnOpenMeeting oeffne = m_onOpenMeeting;
        accept();
        if (oeffne)
            oeffne(sessionId);
    });
    // A new card is filled by the same code that refreshes an existing one.
    zeileZeigen(karte, schluessel);
    return karte;
}

void PLDialogView::zeileZeigen(QWidget* zeile, const QString& schluessel)
{
    auto* karte = qobject_cast<PLVorschlagKarte*>(zeile);
    if (!karte)
        return; // a heading says its key
    // value() returns 0 for an unknown key, so card keys must come from folgeKarten(), which fills
    // m_stellen from the same list first.
    const PLVorschlag& v = m_offene[std::size_t(m_stellen.value(schluessel))];
    karte->zeige(m_store.project(m_projectId), v, m_anpassenId == v.id);
}

QStringList PLDialogView::gruppenLabels() const
{
    QStringList out;
    for (QWidget* w : m_liste->zeilen())
        if (auto* kopf = qobject_cast<QLabel*>(w))
            out << kopf->text();
    return out;
}

QList<PLVorschlagKarte*> PLDialogView::karten() const
{
    QList<PLVorschlagKarte*> out;
    for (QWidget* w : m_liste->zeilen())
        if (auto* karte = qobject_cast<PLVorschlagKarte*>(w))
            out << karte;
    return out;
}

// Null when no card is shown for this id, for instance because the suggestion was decided
// meanwhile; callers have to check.
PLVorschlagKarte* PLDialogView::karte(const QUuid& id) const
{
    return qobject_cast<PLVorschlagKarte*>(m_liste->zeile(id.toString(QUuid::WithoutBraces)));
}

// The buttons are worded per kind, but most lead to one of two decisions, accept or reject. Among
// the accepting ones only verknuepfen passes a different DuplikatAktion.
void PLDialogView::aufAktion(const QUuid& id, Aktion aktion)
{
    using D = Project::DuplikatAktion;
    switch (aktion) {
    case Aktion::verknuepfen: annehmen(id, D::verknuepfen); return;
    case Aktion::zusammenfuehren:
    case Aktion::zurAbnahme:
    case Aktion::uebernehmen: annehmen(id, D::zusammenfuehren); return;
    case Aktion::keinDuplikat:
    case Aktion::bleibtOffen:
    case Aktion::ablehnen: ablehnen(id); return;
    case Aktion::anpassen: anpassenStart(id); return;
    case Aktion::angepasstUebernehmen: anpassenSpeichern(id); return;
    case Aktion::abbrechen: anpassenAbbrechen(); return;
    case Aktion::aufgabeOeffnen: {
        // The task id is read from the card before accept() closes the sheet. Nothing is written
        // to the store, so the suggestion stays open.
        const PLVorschlagKarte* k = karte(id);
        const std::optional<QUuid> aufgabe = k ? k->vorschlag().aufgabeId : std::nullopt;
        const OnOpenTask oeffne = m_onOpenTask;
        accept();
        if (aufgabe && oeffne)
            oeffne(*aufgabe);
        return;
    }
    }
}

// Runs one change through the store and shows the reason if it is refused. The callers' lambdas
// capture locals by reference, so the operation must not be kept beyond this call.
void PLDialogView::entscheide(const std::function<void(Project&)>& operation)
{
    if (!m_store.aendern(m_projectId, operation))
        meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(m_store));
}

// The false marks an acceptance without edits; anpassenSpeichern() passes true. Redrawing is left
// to the project observer set up in the constructor.
void PLDialogView::annehmen(const QUuid& id, Project::DuplikatAktion aktion)
{
    entscheide([&](Project& p) { p.vorschlagUebernehmen(id, false, aktion); });
}

void PLDialogView::ablehnen(const QUuid& id)
{
    entscheide([&](Project& p) { p.vorschlagAblehnen(id); });
}

void PLDialogView::anpassenStart(const QUuid& id)
{
    PLVorschlagKarte* k = karte(id);
    if (!k)
        return;
    // Starting on another card drops the edits of the first.
    m_anpassenId = id;
    m_verloren->hide();
    // Switches the card to its editor before the draft is loaded and the focus set. The card
    // pointer stays good across the redraw, because a card is kept as long as its suggestion is
    // open.
    folgen();
    const PLVorschlag& v = k->vorschlag();
    // The draft starts from the displayed form of the description; anpassenSpeichern() compares
    // against that same form to see whether it was edited.
    k->ladeEntwurf({.beschreibung = PLVorschlagText::beschreibungAnzeige(v.beschreibung), .titel = v.neuerTitel, .rest = v.restaufwandPT});
    (PLDialogInhalt::zeigtTitel(v.typ) ? static_cast<QWidget*>(k->titelFeld()) : k->beschreibungFeld())->setFocus();
}

void PLDialogView::anpassenSpeichern(const QUuid& id)
{
    PLVorschlagKarte* k = karte(id);
    // An effort that is no number is named at its field; the edits stay open to correct it.
    if (k && m_anpassenId == id && k->restUnlesbarMelden())
        return;
    // Without a card in adaptation under this id there is no draft, and the call ends in a plain
    // redraw without storing anything.
    const std::optional<PLVorschlagKarte::Entwurf> entwurf =
        k && m_anpassenId == id ? std::optional(k->entwurf()) : std::nullopt;
    // Cleared after the draft is read but before the decision: once decided, the suggestion is no
    // longer open, and a redraw with the id still set would report the edits as lost.
    m_anpassenId.reset();
    if (entwurf)
        entscheide([&](Project& p) {
            // Looks the suggestion up in the project handed over by the store, since the card
            // holds only an earlier state and the entry may be gone.
            const auto it = std::ranges::find(p.vorschlaege, id, &PLVorschlag::id);
            if (it != p.vorschlaege.end()) {
                // A description the lead left as shown keeps its stored form.
                if (entwurf->beschreibung != PLVorschlagText::beschreibungAnzeige(it->beschreibung))
                    it->beschreibung = entwurf->beschreibung;
                it->neuerTitel = entwurf->titel;
                it->restaufwandPT = entwurf->rest;
            }
            p.vorschlagUebernehmen(id, true, Project::DuplikatAktion::zusammenfuehren);
        });
    folgen();
}

void PLDialogView::anpassenAbbrechen()
{
    // With the id cleared first, folgen() closes the editor without the message about lost edits.
    m_anpassenId.reset();
    folgen();
}

void PLDialogView::hygieneStarten()
{
    const Project* p = m_store.project(m_projectId);
    if (m_hygieneLaeuft || !p)
        return;
    // Set before the coroutine is called: a QCoro task starts running at once and may reach
    // hygieneFertig() before the call returns.
    m_hygieneLaeuft = true;
    meldung()->clear();
    // Each run needs a fresh token; one cancelled earlier would still report abgebrochen().
    m_abbruch = LLMAbbruch();
    folgen();
    // Not kept: closing the sheet does not stop the check, and its findings are still filed.
    hygieneLauf(this, &m_store, *p, m_abbruch);
}

// Only requests the stop. m_hygieneLaeuft stays set until the coroutine ends in hygieneFertig(),
// so no second check can start in between.
void PLDialogView::hygieneAbbrechen()
{
    if (m_hygieneLaeuft)
        m_abbruch.abbrechen();
}

// Static, with the project copied into the coroutine, because sheet and store may both vanish
// during co_await. The QPointers turn null in that case and are tested before use.
QCoro::Task<> PLDialogView::hygieneLauf(QPointer<PLDialogView> view, QPointer<ProjectStore> store, Project projekt,
                                        LLMAbbruch abbruch)
{
    std::vector<PLVorschlag> neu;
    std::optional<QString> fehler;
    std::optional<QString> hinweis;
    try {
        auto lauf = BacklogHygiene::hygieneVorschlaege(projekt, abbruch);
        neu = co_await std::move(lauf);
    } catch (...) {
        // A cancelled run also ends in an exception; the token tells it from a real failure, so it
        // is reported as information. If the run finishes without throwing despite a cancel, its
        // findings are filed as usual.
        if (abbruch.abgebrochen())
            hinweis = tr("Backlog-Prüfung abgebrochen.");
        else
            fehler = tr("Hygiene-Prüfung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (!fehler && !hinweis) {
        if (neu.empty()) {
            hinweis = tr("Backlog sauber — keine neuen Auffälligkeiten.");
        } else if (store) {
            // The project as it is now: edits made while the LLM worked stay.
            if (!store->aendern(projekt.id,
                                [&](Project& p) { p.vorschlaege.insert(p.vorschlaege.end(), neu.begin(), neu.end()); }))
                fehler = NichtUebernommen::text(*store);
        }
    }
    if (view)
        view->hygieneFertig(fehler, hinweis);
}

void PLDialogView::hygieneFertig(const std::optional<QString>& fehler, const std::optional<QString>& hinweis)
{
    // Must be cleared before folgen(), which enables the check button again and hides the cancel
    // button. When findings were filed neither text is set, and the new cards are the only report.
    m_hygieneLaeuft = false;
    // The start cleared the line: a failure of a decision made meanwhile stays first.
    if (fehler)
        meldung()->hinzufuegen(MessageBar::Kind::error, *fehler);
    else if (hinweis)
        meldung()->hinzufuegen(MessageBar::Kind::info, *hinweis);
    folgen();
}

} // namespace kx

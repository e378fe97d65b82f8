/*
 * Lets the user edit name corrections as rows and writes the usable ones to the project and the
 * meeting. Each row exists twice under one index, as data in m_vorschlaege and as controls in
 * m_zeilen; the controls write every edit into the data, and anwenden reads the data alone.
 * Whatever changes the state ends in aktualisieren, which derives visibility, texts and the apply
 * button from the fields. The AI request runs as a coroutine on copied input and comes back
 * through vorschlagFertig, which appends rows or sets an error text.
 */
#include "ui/meeting/NameFixView.h"

#include "ai/AIError.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Isoliert.h"
#include "meetings/NameFix.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// Applied to the whole row, fields included; a switched-off row looks faded but can still be
// edited.
constexpr qreal inaktivDeckkraft = 0.45;
constexpr qreal personFuellung = 0.15;

// The label has no parent, so the caller has to put it into a layout. bezug only supplies palette
// and pixel ratio; both are read once, when the pixmap is made.
QLabel* symbolLabel(const QString& symbol, qreal punkte, Kit::Role rolle, QWidget* bezug)
{
    auto* label = new QLabel;
    label->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::colour(rolle, bezug->palette()),
                                  bezug->devicePixelRatioF()));
    return label;
}

} // namespace

NameFixView::NameFixView(const QString& sessionId, SessionStore& sessions, ProjectStore& projects, QWidget* parent)
    : SheetFrame(u"person.text.rectangle"_s, tr("Namen korrigieren"), parent, Koerper::fest)
    , m_sessionId(sessionId)
    , m_sessions(sessions)
    , m_projects(projects)
    , m_bereich(new QLabel)
    , m_kiStart(new KIStart(tr("Die KI vergleicht das Transkript mit dem Projektteam und schlägt Korrekturen vor. "
                               "Von Hand korrigieren geht auch ohne."),
                            tr("Vorschläge erzeugen"), [this] {
                                // Set before the call, so that the refresh inside vorschlagen
                                // already hides the start button. Nothing resets the flag: the
                                // start is offered once per sheet.
                                m_gestartet = true;
                                vorschlagen();
                            }))
    , m_ladeZeile(new QWidget)
    , m_liste(new QScrollArea)
    , m_leer(new QLabel(tr("Keine Korrekturen vorgeschlagen. Du kannst unten manuell eine anlegen.")))
    , m_zeilenLayout(new QVBoxLayout)
    , m_hinzufuegen(new QPushButton(tr("Korrektur manuell hinzufügen")))
    , m_fehlerLabel(new QLabel)
    , m_schliessen(addKnopf(tr("Schließen"), false))
    // The frame shows the "&" as written instead of marking a shortcut letter.
    , m_anwenden(addBestaetigen(tr("Übernehmen & ersetzen")))
{
    m_bereich->setObjectName(QStringLiteral("bereichText"));
    m_kiStart->setObjectName(QStringLiteral("kiStart"));
    m_ladeZeile->setObjectName(QStringLiteral("ladeZeile"));
    m_liste->setObjectName(QStringLiteral("liste"));
    m_leer->setObjectName(QStringLiteral("leerText"));
    m_hinzufuegen->setObjectName(QStringLiteral("hinzufuegenKnopf"));
    m_fehlerLabel->setObjectName(QStringLiteral("fehlerLabel"));
    m_schliessen->setObjectName(QStringLiteral("schliessenKnopf"));
    m_anwenden->setObjectName(QStringLiteral("anwendenKnopf"));
    // aufbauen has to come first: it gives the widgets created above their place in the sheet. The
    // refresh at the end of ladeBestehende sets their visibility, and a widget shown without a
    // parent would become a window of its own.
    aufbauen();
    ladeBestehende();
    const auto projektId = [this] {
        const Session* s = session();
        return s ? s->projectId.value_or(QString()) : QString();
    };
    // Created before the meeting's observer, whose callback uses m_projektFolge.
    m_projektFolge = Beobachter::projekt(m_projects, projektId(), this, [this] { folgen(); });
    Beobachter::meeting(m_sessions, m_sessionId, this, [this, projektId] {
        // The meeting may have been moved to another project. The project observer is pointed at
        // the new one before the rows are refreshed, otherwise later changes there would go
        // unnoticed.
        if (m_projektFolge->id() != projektId())
            m_projektFolge->setId(projektId());
        folgen();
    });
}

// The rows stay as they are, with what was typed in them; what they show of the project follows.
void NameFixView::folgen()
{
    // Rows first: a changed participant name changes the width of its capsule, and aktualisieren
    // then measures the capsules to align the columns.
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        zeileZeigen(i);
    aktualisieren();
}

void NameFixView::aufbauen()
{
    // Fetched at the top because a local variable named inhalt hides the method further down.
    QVBoxLayout* spalte = inhalt();
    setMinimumWidth(560);

    m_bereich->setWordWrap(true);
    m_bereich->setTextFormat(Qt::PlainText);
    m_bereich->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_bereich, Kit::Role::secondary);
    spalte->addWidget(m_bereich);

    // Return belongs to "Übernehmen & ersetzen"; the start button is clicked or reached with Tab.
    m_kiStart->knopf()->setDefault(false);
    m_kiStart->knopf()->setAutoDefault(false);
    spalte->addWidget(m_kiStart);

    auto* lade = new QHBoxLayout(m_ladeZeile);
    lade->setContentsMargins(0, Kit::space::window, 0, Kit::space::window);
    lade->setSpacing(Kit::space::medium);
    auto* drehen = new QProgressBar;
    // An empty range turns the bar into a busy indicator; the request reports no progress that
    // could be shown.
    drehen->setRange(0, 0);
    drehen->setTextVisible(false);
    drehen->setFixedSize(48, Kit::space::medium);
    auto* ladeText = new QLabel(tr("KI vergleicht Transkript mit dem Projektteam …"));
    Kit::setTextRole(ladeText, Kit::Role::secondary);
    drehen->setAccessibleName(ladeText->text());
    lade->addWidget(drehen);
    lade->addWidget(ladeText);
    lade->addStretch(1);
    spalte->addWidget(m_ladeZeile);

    auto* inhalt = new QWidget;
    auto* listenSpalte = new QVBoxLayout(inhalt);
    listenSpalte->setContentsMargins(0, 0, Kit::space::medium, 0);
    listenSpalte->setSpacing(Kit::space::medium);
    m_leer->setWordWrap(true);
    m_leer->setContentsMargins(0, Kit::space::card, 0, Kit::space::card);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    listenSpalte->addWidget(m_leer);
    m_zeilenLayout->setContentsMargins({});
    m_zeilenLayout->setSpacing(Kit::space::medium);
    listenSpalte->addLayout(m_zeilenLayout);
    m_hinzufuegen->setIcon(QIcon(symbolPixmap(u"plus.circle"_s, Kit::symbolPixels(12), Kit::colour(Kit::Role::accent, palette()),
                                              devicePixelRatioF())));
    m_hinzufuegen->setFlat(true);
    // Inside a dialog a push button is auto-default unless told otherwise, and would take over
    // Return while it has the focus.
    m_hinzufuegen->setAutoDefault(false);
    m_hinzufuegen->setCursor(Qt::PointingHandCursor);
    Kit::setTextRole(m_hinzufuegen, Kit::Role::accent);
    auto* knopfRand = new QHBoxLayout;
    knopfRand->setContentsMargins(0, Kit::space::small, 0, 0);
    knopfRand->addWidget(m_hinzufuegen);
    knopfRand->addStretch(1);
    listenSpalte->addLayout(knopfRand);
    listenSpalte->addStretch(1);
    m_liste->setWidget(inhalt);
    m_liste->setWidgetResizable(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    // Permanently visible, so the fields keep their width when added rows make the list overflow.
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setMinimumHeight(160);
    // No Tab stop of its own, where no ring shows: its fields scroll it to themselves.
    m_liste->setFocusPolicy(Qt::NoFocus);
    // Together with the minimum above, the list takes between 160 and 340 in height; further rows
    // scroll.
    m_liste->setMaximumHeight(340);
    spalte->addWidget(m_liste);

    m_fehlerLabel->setWordWrap(true);
    m_fehlerLabel->setTextFormat(Qt::PlainText);
    m_fehlerLabel->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_fehlerLabel, Kit::Role::red);
    spalte->addWidget(m_fehlerLabel);
    spalte->addStretch(1); // spare height goes below, so nothing moves while the AI runs

    connect(m_hinzufuegen, &QPushButton::clicked, this, &NameFixView::manuellHinzufuegen);
    // reject ends in done, like accept does, so both ways of closing set m_geschlossen.
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_anwenden, &QPushButton::clicked, this, &NameFixView::anwenden);
}

const Session* NameFixView::session() const
{
    return m_sessions.session(m_sessionId);
}

// Null when the meeting is gone as well as when it belongs to no project; callers treat both
// alike. The pointer is fetched anew for each use and not kept in a member.
const Project* NameFixView::project() const
{
    const Session* s = session();
    return s && s->projectId ? m_projects.project(s->projectId) : nullptr;
}

// Empty without a linked person, without a project, or when the project no longer lists that id.
// The row keeps its personId in the last case; only the capsule disappears. The name is returned
// as a copy.
std::optional<QString> NameFixView::personTag(const Vorschlag& v) const
{
    const Project* p = v.personId ? project() : nullptr;
    if (!p)
        return std::nullopt;
    const auto b = std::find_if(p->beteiligte.begin(), p->beteiligte.end(),
                                [&](const Beteiligter& x) { return x.id == *v.personId; });
    return b != p->beteiligte.end() ? std::optional(b->name) : std::nullopt;
}

void NameFixView::ladeBestehende()
{
    // Deleting the frame takes the row's controls with it, and so the connections that captured
    // its index. Both vectors are then emptied together, which lets the indices start again at 0.
    for (const Zeile& z : m_zeilen)
        delete z.rahmen;
    m_zeilen.clear();
    m_vorschlaege.clear();
    if (const Project* p = project())
        for (const NamensKorrektur& k : p->korrekturen)
            zeileAnhaengen({.id = QUuid::createUuid(), .aktiv = true, .falsch = k.falsch, .richtig = k.richtig,
                            .personId = k.personId, .neu = false});
    aktualisieren();
}

void NameFixView::manuellHinzufuegen()
{
    // The other members keep their defaults: switched on, new, both sides empty. Such a row is not
    // anwendbar until both fields hold text, so adding it does not enable the apply button by
    // itself.
    zeileAnhaengen({.id = QUuid::createUuid()});
    aktualisieren();
    m_zeilen.back().falsch->setFocus();
}

// Appends the data and its controls under the same index i. The handlers capture that index and
// not a reference, because a growing vector moves its elements. This holds as long as rows are
// only appended or cleared all at once; removing or reordering a single row would make the
// handlers of other rows write to the wrong entry.
void NameFixView::zeileAnhaengen(Vorschlag v)
{
    const std::size_t i = m_vorschlaege.size();
    m_vorschlaege.push_back(std::move(v));
    // Valid only until the next push_back, so it must not be captured by the handlers below.
    const Vorschlag& neu = m_vorschlaege.back();

    Zeile z;
    z.rahmen = new QWidget;
    auto* zeile = new QHBoxLayout(z.rahmen);
    zeile->setContentsMargins({});
    zeile->setSpacing(Kit::space::medium);
    z.aktiv = new QCheckBox;
    z.aktiv->setChecked(neu.aktiv);
    z.aktiv->setAccessibleName(tr("Korrektur anwenden"));
    z.falsch = new QLineEdit(neu.falsch);
    z.falsch->setPlaceholderText(tr("falsch (wie im Transkript)"));
    z.falsch->setAccessibleName(z.falsch->placeholderText());
    z.richtig = new QLineEdit(neu.richtig);
    z.richtig->setPlaceholderText(tr("richtig"));
    z.richtig->setAccessibleName(z.richtig->placeholderText());
    z.person = new Kapsel;
    z.person->setInsets(6, 2);
    z.person->setFuellung(Kapsel::Fuellung{Kit::Role::accent, personFuellung});
    z.gespeichert = new Kapsel;
    z.gespeichert->setTeile({{.text = tr("gespeichert"), .style = Kit::Text::caption2}});
    z.gespeichert->setInsets(6, 2);
    z.gespeichert->setFuellung(Kapsel::Fuellung{Kit::Role::quaternary, 1.0});
    // Set once here and not in zeileZeigen, since neu does not change during the life of a row.
    z.gespeichert->setVisible(!neu.neu);
    zeile->addWidget(z.aktiv);
    // Both fields get the same stretch and share the spare width equally.
    zeile->addWidget(z.falsch, 1);
    zeile->addWidget(symbolLabel(u"arrow.right"_s, 11, Kit::Role::secondary, this));
    zeile->addWidget(z.richtig, 1);
    z.hinten = new QWidget;
    auto* hinten = new QHBoxLayout(z.hinten);
    hinten->setContentsMargins({});
    hinten->setSpacing(Kit::space::medium);
    hinten->addWidget(z.person);
    hinten->addWidget(z.gespeichert);
    hinten->addStretch(1);
    zeile->addWidget(z.hinten);
    // Every row needs this effect, even when active: zeileZeigen fetches it from the frame and
    // casts it without a check.
    auto* deckkraft = new QGraphicsOpacityEffect(z.rahmen);
    z.rahmen->setGraphicsEffect(deckkraft);
    m_zeilenLayout->addWidget(z.rahmen);
    m_zeilen.push_back(z);

    // Connected after the controls have their values and the row is in m_zeilen. Earlier, setting
    // the check mark would already run this handler, and zeileZeigen would reach for an entry that
    // does not exist yet.
    connect(z.aktiv, &QCheckBox::toggled, this, [this, i](bool an) {
        m_vorschlaege[i].aktiv = an;
        zeileZeigen(i);
        aktualisieren();
    });
    // Fires on each keystroke, so the data is current at any time and the apply button follows
    // while typing.
    connect(z.falsch, &QLineEdit::textChanged, this, [this, i](const QString& text) {
        m_vorschlaege[i].falsch = text;
        aktualisieren();
    });
    connect(z.richtig, &QLineEdit::textChanged, this, [this, i](const QString& text) {
        m_vorschlaege[i].richtig = text;
        aktualisieren();
    });
    zeileZeigen(i);
}

// Refreshes only what depends on the project or the check mark, the person capsule and the
// opacity. The text fields are left alone, so typed text and cursor survive a change in the
// stores. Index i must exist in both vectors.
void NameFixView::zeileZeigen(std::size_t i)
{
    const Vorschlag& v = m_vorschlaege[i];
    const Zeile& z = m_zeilen[i];
    const std::optional<QString> person = personTag(v);
    z.person->setVisible(person.has_value());
    if (person)
        z.person->setTeile({{.symbol = u"person.fill"_s, .role = Kit::Role::accent},
                            {.text = *person, .style = Kit::Text::caption, .role = Kit::Role::primary}});
    static_cast<QGraphicsOpacityEffect*>(z.rahmen->graphicsEffect())->setOpacity(v.aktiv ? 1.0 : inaktivDeckkraft);
}

// Gives the trailing part of all rows the width of the widest one: with hints of 40, 90 and 0,
// each gets a minimum of 90. Hidden capsules do not count, so the column narrows again when the
// widest one disappears.
void NameFixView::spaltenAngleichen()
{
    int breite = 0;
    for (const Zeile& z : m_zeilen) {
        z.hinten->setMinimumWidth(0);
        breite = std::max(breite, z.hinten->sizeHint().width());
    }
    for (const Zeile& z : m_zeilen)
        z.hinten->setMinimumWidth(breite);
}

// Brings the sheet in line with the fields and the stores; it changes no data. Call it after
// changing m_laedt, m_fehler, m_gestartet or the rows, since nothing else updates these widgets.
void NameFixView::aktualisieren()
{
    const Project* p = project();
    m_bereich->setText(p ? tr("Korrekturen werden am Projekt „%1“ gespeichert und auf alle Meetings des Projekts "
                              "angewendet — auch künftige.")
                               .arg(isoliert(p->name))
                         : tr("Ohne Projektzuordnung gelten Korrekturen nur für dieses Meeting."));
    // Not offered at all while KI::aktiv() is false; shown but disabled when the LLM settings are
    // not configured.
    m_kiStart->setVisible(!m_gestartet && KI::aktiv());
    m_kiStart->setDeaktiviert(!LLMEinstellungen::shared().konfiguriert());
    m_ladeZeile->setVisible(m_laedt);
    // The add button and the empty-list text sit inside the list, so they are hidden with it while
    // the request runs.
    m_liste->setVisible(!m_laedt);
    m_leer->setVisible(m_vorschlaege.empty());
    spaltenAngleichen();
    m_fehlerLabel->setVisible(m_fehler.has_value());
    m_fehlerLabel->setText(m_fehler.value_or(QString()));
    // One usable row is enough. If every row is switched off or has an empty side, the button
    // stays disabled, and it is disabled during a request in any case.
    m_anwenden->setEnabled(!m_laedt && std::ranges::any_of(m_vorschlaege, &Vorschlag::anwendbar));
}

// Collects all input before the request starts. Transcript, team and knowledge are copied into
// args, because pointers into the stores must not be relied on across the wait.
void NameFixView::vorschlagen()
{
    const Session* s = session();
    if (!s)
        return;
    m_laedt = true;
    LLMClient::NameMapping args;
    QStringList zeilen;
    // One line per segment, text only. Without a project, team and knowledge keep their defaults.
    for (const Segment& seg : s->segments)
        zeilen.append(seg.text);
    args.transcript = zeilen.join(u'\n');
    if (const Project* p = project()) {
        args.team = p->beteiligte;
        args.wissen = p->systemwissen;
    }
    aktualisieren();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    vorschlagLauf(this, std::move(args));
}

// Static, with a QPointer in place of this, because the sheet can be destroyed while the request
// is waiting. The parameters are taken by value and so live in the coroutine until it ends.
QCoro::Task<> NameFixView::vorschlagLauf(QPointer<NameFixView> view, LLMClient::NameMapping args)
{
    std::vector<NamensKorrektur> antwort;
    std::optional<QString> fehler;
    // Any exception becomes a message here; nobody awaits this task, so one that escaped would
    // reach no handler.
    try {
        auto lauf = LLMClient().nameMapping(std::move(args));
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = tr("KI-Vorschläge fehlgeschlagen: %1 — manuelle Korrekturen sind trotzdem möglich.")
                     .arg(aiFehlerMeldung(std::current_exception()));
    }
    if (view)
        view->vorschlagFertig(antwort, fehler);
}

// Shows the outcome of a request. An error leaves the rows as they are, so correcting by hand
// remains possible; an answer only adds rows below the existing ones.
void NameFixView::vorschlagFertig(const std::vector<NamensKorrektur>& antwort, const std::optional<QString>& fehler)
{
    if (m_geschlossen)
        return;
    m_laedt = false;
    if (fehler) {
        m_fehler = fehler;
    } else {
        // Names already in the list, in any letter case, are not proposed again.
        QSet<QString> vorhanden;
        // Switched-off rows count too. With "Alfa" in the list, a proposal for "ALFA" is left out,
        // even if it suggests a different right-hand side.
        for (const Vorschlag& v : m_vorschlaege)
            vorhanden.insert(v.falsch.toLower());
        for (const NamensKorrektur& k : antwort)
            if (!vorhanden.contains(k.falsch.toLower()))
                zeileAnhaengen({.id = QUuid::createUuid(), .aktiv = true, .falsch = k.falsch, .richtig = k.richtig,
                                .personId = k.personId, .neu = true});
    }
    aktualisieren();
}

// Writes to the project first and to the meeting second, and closes only when both went through.
// Without a project the first write is skipped and the corrections go to the meeting alone.
void NameFixView::anwenden()
{
    if (!session())
        return;
    // Copied out of the rows before any store is changed, so both writes use the same list
    // whatever the observers refresh in between. The entries get fresh ids, not those of the rows.
    std::vector<NamensKorrektur> korrekturen;
    for (const Vorschlag& v : m_vorschlaege)
        if (v.anwendbar())
            korrekturen.push_back({.id = QUuid::createUuid(), .falsch = v.falsch, .richtig = v.richtig, .personId = v.personId});
    if (korrekturen.empty())
        return;
    // A refused change returns before the meeting is touched; the sheet stays open with its rows
    // and shows the reason.
    if (const Project* p = project(); p && !m_projects.aendern(p->id, [&](Project& x) { NameFix::merken(x.korrekturen, korrekturen); }))
        return meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(m_projects));
    // Looked up again rather than reused from the check at the top, as the project write lies in
    // between.
    if (const Session* s = session(); s && !m_sessions.aendern(s->id, [&](Session& x) { NameFix::apply(korrekturen, x); }))
        return meldung()->showMessage(MessageBar::Kind::error, NichtUebernommen::text(m_sessions));
    accept();
}

void NameFixView::done(int result)
{
    // An answer that arrives after closing is dropped; nothing was stored.
    m_geschlossen = true;
    SheetFrame::done(result);
}

} // namespace kx

/*
 * Computes a project's hint cards from the stores and keeps the card widgets in step with them.
 * Changes in the project, the persons, the meetings or the AI switch lead to folgen(), which takes
 * a new Grundlage, stops if it equals the last one, and otherwise redraws the header and
 * recomputes the cards. The cards go into m_gezeigt, while m_liste receives only string keys and
 * gets back to the cards through karte(), so m_gezeigt and m_stellen have to be filled before the
 * list is. Clicks travel the other way, from a card view through knopf() or zeile() to a signal or
 * to the staffing sheet.
 */
#include "ui/review/KIFeedPanel.h"

#include "ai/KI.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "planning/Arbeitspool.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/review/FragDieKI.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/OrchestrierungView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {

// A card's key: its kind and its place among the cards of that kind.
QString kartenSchluessel(const KIFeedKarte& karte, int nummer)
{
    // The number counts within one kind, so two cards whose kind has the value 2 become "2#0" and
    // "2#1". A card of another kind that appears before them leaves their keys, and so their
    // widgets, alone.
    return QString::number(int(karte.art)) + u'#' + QString::number(nummer);
}

QFrame* trenner(QWidget* parent)
{
    auto* linie = new QFrame(parent);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

} // namespace

// The initialisers after the first use the member m_projectId, because the parameter has been
// moved from by then. m_karten is created before m_liste and m_ruhig, which both take it as
// parent. The two callbacks of m_liste read m_gezeigt and m_stellen, which folgen() fills before
// it sets the keys.
KIFeedPanel::KIFeedPanel(QString projectId, ProjectStore& projects, PersonStore& personen, SessionStore& sessions,
                         QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_personen(personen)
    , m_sessions(sessions)
    , m_titelSymbol(new QLabel(this))
    , m_titel(new QLabel(this))
    , m_inbox(new Kapsel(this))
    , m_karten(new QWidget)
    , m_liste(new ZeilenListe([this](const QString& s) { return machKarte(s); },
                              [this](QWidget* w, const QString& s) { static_cast<KIFeedKarteView*>(w)->setKarte(karte(s)); },
                              m_karten))
    , m_ruhig(new QLabel(m_karten))
    , m_frage(new FragDieKI(m_projectId, projects, sessions, this))
{
    setObjectName(QStringLiteral("kiFeed"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumWidth(240);
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(0, 0, 0, 0);
    stapel->setSpacing(0);

    auto* kopf = new QHBoxLayout;
    kopf->setContentsMargins(Kit::margins(Kit::space::card));
    kopf->setSpacing(Kit::space::row);
    m_titel->setFont(Kit::font(Kit::Text::headline, font()));
    m_titel->setTextFormat(Qt::PlainText);
    kopf->addWidget(m_titelSymbol);
    kopf->addWidget(m_titel);
    kopf->addStretch(1);
    m_inbox->setInteraktiv(true);
    m_inbox->setToolTip(tr("PL-Dialog: Vorschlags-Inbox (auch Backlog-Prüfung)"));
    m_inbox->setInsets(Kit::space::medium, Kit::space::tiny);
    kopf->addWidget(m_inbox);
    stapel->addLayout(kopf);
    stapel->addWidget(trenner(this));

    auto* kartenStapel = new QVBoxLayout(m_karten);
    kartenStapel->setContentsMargins(Kit::margins(Kit::space::card));
    kartenStapel->setSpacing(Kit::space::large);
    m_liste->setAbstand(Kit::space::large);
    kartenStapel->addWidget(m_liste);
    m_ruhig->setObjectName(QStringLiteral("ruhig"));
    m_ruhig->setTextFormat(Qt::PlainText);
    m_ruhig->setWordWrap(true);
    m_ruhig->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(m_ruhig, Kit::Role::tertiary);
    m_ruhig->hide();
    kartenStapel->addWidget(m_ruhig);
    kartenStapel->addStretch(1);
    auto* bereich = new QScrollArea(this);
    // m_karten was created without a parent; setWidget() hands its ownership to the scroll area.
    bereich->setWidget(m_karten);
    // The cards take the width of the viewport, which they need since there is no horizontal
    // scroll bar to reach anything wider.
    bereich->setWidgetResizable(true);
    bereich->setFrameShape(QFrame::NoFrame);
    bereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stapel->addWidget(bereich, 1);
    stapel->addWidget(trenner(this));
    stapel->addWidget(m_frage);

    connect(m_inbox, &Kapsel::clicked, this, &KIFeedPanel::openVorschlaege);
    // Created ahead of the connections below, because they name it as receiver or call it from
    // their lambdas.
    m_nachzug = new Nachzug(this, [this] { folgen(); });
    Beobachter::projekt(projects, m_projectId, this, [this] { folgen(); });
    // The pool says only that something changed: folgen() compares the linked persons.
    connect(&personen, &PersonStore::poolChanged, m_nachzug, &Nachzug::anstossen);
    // Changes to other projects' meetings are dropped here, before a whole new Grundlage is built
    // and compared for them.
    const auto meetings = [this](const QStringList& ids) {
        if (betrifftMeetings(ids))
            m_nachzug->anstossen();
    };
    connect(&sessions, &Store::recordsChanged, this, meetings);
    connect(&sessions, &Store::recordsInserted, this, meetings);
    connect(&sessions, &Store::recordsRemoved, this, meetings);
    connect(&sessions, &Store::geladen, m_nachzug, &Nachzug::anstossen);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            m_nachzug->anstossen();
    });
    // The first fill: m_grundlage is still empty and equals no Grundlage, so the header is set
    // even when the project does not exist.
    folgen();
}

// Asks for a width of 300 whatever the cards would like; the layout may shrink the panel to the
// minimum of 240 set in the constructor.
QSize KIFeedPanel::sizeHint() const
{
    return {300, QWidget::sizeHint().height()};
}

// The casts hold because machKarte() is the one factory m_liste was given, and it makes only
// KIFeedKarteView objects.
std::vector<KIFeedKarteView*> KIFeedPanel::kartenViews() const
{
    std::vector<KIFeedKarteView*> out;
    for (QWidget* w : m_liste->zeilen())
        out.push_back(static_cast<KIFeedKarteView*>(w));
    return out;
}

QLabel* KIFeedPanel::ruhigHinweis() const
{
    // isHidden() reports the label's own hide() and show(). isVisible() would also be false while
    // the panel itself is not on screen.
    return m_ruhig->isHidden() ? nullptr : m_ruhig;
}

// Expects a key entered by the latest folgen(): for an unknown one value() yields 0, the place of
// the first card. The reference points into m_gezeigt and ends when that vector is replaced.
const KIFeedKarte& KIFeedPanel::karte(const QString& schluessel) const
{
    return m_gezeigt[std::size_t(m_stellen.value(schluessel))];
}

// The signals are connected once per widget; later states of the card arrive through setKarte()
// and keep these connections.
KIFeedKarteView* KIFeedPanel::machKarte(const QString& schluessel)
{
    auto* view = new KIFeedKarteView(karte(schluessel), m_liste);
    connect(view, &KIFeedKarteView::knopfGeklickt, this, &KIFeedPanel::knopf);
    connect(view, &KIFeedKarteView::zeileGeklickt, this, &KIFeedPanel::zeile);
    return view;
}

// Only suggestions in the state offen count: with three suggestions of which one is settled, the
// button says 2 in purple. With none open it turns to the secondary colour and shows a tray symbol
// and "PL-Dialog" instead of a number. Without a project the button is hidden and its content left
// as it was.
void KIFeedPanel::zeigeKopf(const Project* projekt)
{
    const bool ki = KI::aktiv();
    const QFont kopfSchrift = m_titel->font();
    m_titelSymbol->setPixmap(symbolPixmap(ki ? QStringLiteral("sparkles") : QStringLiteral("bell.badge"),
                                          QFontMetrics(kopfSchrift).ascent(), palette().color(QPalette::WindowText),
                                          devicePixelRatioF()));
    m_titel->setText(ki ? tr("KI-Feed") : tr("Signale"));
    m_inbox->setVisible(projekt != nullptr);
    if (!projekt)
        return;
    const auto offen = std::ranges::count_if(projekt->vorschlaege,
                                             [](const PLVorschlag& v) { return v.zustand == PLVorschlag::Zustand::offen; });
    const Kit::Role farbe = offen == 0 ? Kit::Role::secondary : Kit::Role::purple;
    // German has no singular here ("1 Vorschläge"); English has one.
    const QString text = offen == 0 ? tr("PL-Dialog") : tr("%n Vorschläge", nullptr, int(offen));
    std::vector<Kapsel::Teil> teile;
    if (offen == 0)
        teile.push_back({.symbol = QStringLiteral("tray.and.arrow.down"), .role = farbe});
    teile.push_back({.text = text, .style = Kit::Text::caption2, .bold = true, .role = farbe});
    m_inbox->setTeile(std::move(teile));
    m_inbox->setFuellung(Kapsel::Fuellung{farbe, Kit::alpha::capsule});
}

// Takes the snapshot that folgen() compares. The day is kept without the time, so two calls on one
// day can be equal. Without a project the persons, skills and meetings stay empty, and changes to
// them cause no further work.
KIFeedPanel::Grundlage KIFeedPanel::grundlage() const
{
    Grundlage g{.projekt = m_projects.geteilt(m_projectId), .ki = KI::aktiv(), .tag = Clock::now().toLocalTime().date()};
    if (!g.projekt)
        return g;
    g.team = Arbeitspool::internesTeam(*g.projekt, m_personen.personen());
    g.skills = m_personen.skills();
    for (const Session& s : m_sessions.sessions())
        if (s.projectId == m_projectId)
            g.meetings.emplace_back(s.id, s.title);
    return g;
}

// Looks in two places, since neither is enough alone. The store knows a meeting that was just
// added to the project; the last Grundlage still lists one that was removed or moved to another
// project. Before the first Grundlage every change counts.
bool KIFeedPanel::betrifftMeetings(const QStringList& ids) const
{
    if (!m_grundlage)
        return true;
    for (const QString& id : ids) {
        const Session* s = m_sessions.session(id);
        if (s && s->projectId == m_projectId)
            return true;
        if (std::ranges::find(m_grundlage->meetings, id, &std::pair<QString, QString>::first) != m_grundlage->meetings.end())
            return true;
    }
    return false;
}

void KIFeedPanel::folgen()
{
    Grundlage neu = grundlage();
    if (neu == m_grundlage)
        return;
    m_grundlage = std::move(neu);
    // Stays valid for the rest of the method because m_grundlage keeps the handle it was taken
    // from.
    const Project* projekt = m_grundlage->projekt.get();
    zeigeKopf(projekt);
    std::vector<KIFeedKarte> karten;
    if (projekt) {
        // Only the project's meetings count, and the linked internal persons.
        std::vector<Session> meetings;
        for (const auto& [id, titel] : m_grundlage->meetings)
            if (const Session* s = m_sessions.session(id))
                meetings.push_back(*s);
        const RecordList<Session> eigene(std::move(meetings));
        karten = KIFeedKarte::karten({.projekt = *projekt,
                                      .personen = m_grundlage->team,
                                      .skills = m_grundlage->skills,
                                      .sessions = eigene,
                                      .jetzt = Date::now(),
                                      .kiAktiv = m_grundlage->ki});
    }
    // Unchanged cards stay as they are, so a redraw neither flickers nor
    // takes the focus away; a card that changed is updated in place.
    if (karten == m_gezeigt)
        return;
    // Both m_gezeigt and m_stellen must be complete before setZeilen() below, whose callbacks look
    // the cards up through karte().
    m_gezeigt = std::move(karten);
    m_stellen.clear();
    m_ruhig->hide();
    std::vector<QString> schluessel;
    // Next free number for each kind; operator[] starts a new kind at 0.
    QHash<int, int> nummern;
    for (std::size_t i = 0; i < m_gezeigt.size(); ++i) {
        const KIFeedKarte& k = m_gezeigt[i];
        // The quiet card is shown as the label and gets no key, but it still occupies a place in
        // m_gezeigt. If it stands at place 0, the card after it has the first key and place 1,
        // which is why m_stellen records i and not the position in schluessel.
        if (k.art == KIFeedKarte::Art::ruhig) {
            m_ruhig->setText(k.inhalt);
            m_ruhig->show();
            continue;
        }
        schluessel.push_back(kartenSchluessel(k, nummern[int(k.art)]++));
        m_stellen.insert(schluessel.back(), qsizetype(i));
    }
    // A click may have led here: a card that goes is deleted later, not under its own feet.
    m_liste->setZeilen(std::move(schluessel));
}

// Only the staffing target is handled in the panel; the others become signals. A gate button
// without a gateId does nothing.
void KIFeedPanel::knopf(const KIFeedKarte::Knopf& knopf)
{
    switch (knopf.ziel) {
    case KIFeedKarte::Ziel::orchestrierung:
        zeigeOrchestrierung();
        return;
    case KIFeedKarte::Ziel::pool:
        Q_EMIT wechselTab(ProjectTab::pool);
        return;
    case KIFeedKarte::Ziel::regeln:
        Q_EMIT wechselTab(ProjectTab::regeln);
        return;
    case KIFeedKarte::Ziel::gate:
        // The button reads "Gate prüfen …" where darfStrukturAendern() does
        // not hold; the wizard then only shows the check.
        if (knopf.gateId)
            Q_EMIT gateAbschluss(*knopf.gateId);
        return;
    }
}

// The QPointer turns null by itself once the sheet is deleted, so no closing handler is needed.
OrchestrierungView* KIFeedPanel::orchestrierung() const
{
    return m_orchestrierung;
}

void KIFeedPanel::zeigeOrchestrierung()
{
    // One sheet at a time; closing it ends its life.
    if (m_orchestrierung)
        return;
    m_orchestrierung = new OrchestrierungView(m_projectId, m_projects, m_personen, this);
    m_orchestrierung->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and leaves the sheet running, so its life is governed by
    // WA_DeleteOnClose and not by this method.
    m_orchestrierung->open();
}

// A task row without an id reports nothing, and neither does a row that is no task and no meeting.
void KIFeedPanel::zeile(const KIFeedKarte::Zeile& zeile)
{
    if (zeile.art == KIFeedKarte::Zeile::Art::aufgabe && zeile.aufgabeId)
        Q_EMIT openTask(*zeile.aufgabeId);
    else if (zeile.art == KIFeedKarte::Zeile::Art::meeting)
        Q_EMIT openMeeting(zeile.sessionId);
}

} // namespace kx

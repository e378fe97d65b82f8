/*
 * Builds the tab and keeps it in step with its sources. Changes in either store and the start of a
 * new day lead to `folgen`, which refills the chart and then updates the button; a change in the
 * inference run or the model settings updates the button alone. Meetings, open items and the
 * running state are looked up anew each time by project id, so the widget holds no copy that could
 * grow stale.
 */
#include "ui/timeline/TimelineSection.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Tageswechsel.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/timeline/FristenAbleitung.h"
#include "ui/timeline/ProjectTimelineView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

// The stores in `m_u` are references and must outlive this widget. `m_ableitung` is looked up
// through `m_u`, which therefore has to stay declared before it.
TimelineSection::TimelineSection(TimelineUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_ableitung(FristenAbleitung::bei(m_u.sessions))
    , m_knopf(new QPushButton(this))
    , m_chart(new ProjectTimelineView(this))
{
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title3, font()));
    auto* symbol = new QLabel(this);
    // The symbol is sized to the title's line height so both fit one line.
    const int groesse = QFontMetrics(titelSchrift).height();
    symbol->setPixmap(symbolPixmap(QStringLiteral("calendar.badge.clock"), groesse,
                                   Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* titel = new QLabel(tr("Zeitplan"), this);
    titel->setFont(titelSchrift);
    kopf->addWidget(symbol);
    kopf->addWidget(titel);
    kopf->addStretch(1);
    m_knopf->setObjectName(QStringLiteral("fristenKnopf"));
    m_knopf->setIcon(symbolIcon(QStringLiteral("wand.and.stars")));
    m_knopf->setFlat(true);
    m_knopf->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_knopf, Kit::Role::accent);
    kopf->addWidget(m_knopf);

    QLabel* erklaerung = Kit::textLabel(tr("Aufgaben mit Frist über alle Meetings · ◆ = Meeting · rote Linie = heute · "
                                           "Klick auf eine Zeile öffnet die Aufgabe"),
                                        Kit::Text::caption, this);
    Kit::setTextRole(erklaerung, Kit::Role::secondary);

    auto* flaeche = new RundeFlaeche(0.5, Kit::radius::panel, this);
    auto* innen = new QVBoxLayout(flaeche);
    innen->setContentsMargins(Kit::margins(Kit::space::large));
    innen->addWidget(m_chart);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addLayout(kopf);
    spalte->addWidget(erklaerung);
    spalte->addWidget(flaeche);

    m_chart->setOnOpenTask(m_u.onOpenTask);
    m_chart->setOnOpenMeeting(m_u.onOpenMeeting);
    connect(m_knopf, &QPushButton::clicked, this, &TimelineSection::runInferDeadlines);
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &TimelineSection::folgen);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &TimelineSection::folgen);
    // "Heute" is a line of the chart and where it opens.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &TimelineSection::folgen);
    // The signal names the project whose run changed; runs of other projects leave this button
    // alone.
    connect(&m_ableitung, &FristenAbleitung::laufGeaendert, this, [this](const QString& id) {
        if (id == m_u.projectId)
            knopfFolgen();
    });
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &TimelineSection::knopfFolgen);
    // The signals only report later changes, so the first filling is done by hand.
    folgen();
}

// Returns addresses of sessions in the store, not copies. Use the list at once and ask again after
// a change, as the callers here do.
std::vector<const Session*> TimelineSection::meetings() const
{
    std::vector<const Session*> eigene;
    for (const Session& s : m_u.sessions.sessions())
        if (s.projectId && *s.projectId == m_u.projectId)
            eigene.push_back(&s);
    std::stable_sort(eigene.begin(), eigene.end(),
                     [](const Session* a, const Session* b) { return a->createdAt < b->createdAt; });
    return eigene;
}

int TimelineSection::todosOhneDatum() const
{
    return FristenAbleitung::ohneDatum(meetings());
}

bool TimelineSection::inferringDeadlines() const
{
    return m_ableitung.laeuft(m_u.projectId);
}

// If the project is not found, the chart gets empty task and gate lists but still the meetings.
// The static vectors give both branches the same const type, so the choice yields a reference and
// copies no list.
void TimelineSection::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    static const std::vector<ProjektAufgabe> keineAufgaben;
    static const std::vector<ProjektGate> keineGates;
    m_chart->setInhalt(meetings(), p ? p->aufgaben : keineAufgaben, p ? p->gates : keineGates);
    knopfFolgen();
}

// Visible only with at least one open item, AI switched on and a configured model. With 3 open
// items the text ends in "(3)"; during a run it is disabled and shows the progress text. At 0 it
// is hidden, even if a run is going on.
void TimelineSection::knopfFolgen()
{
    const int offen = todosOhneDatum();
    m_knopf->setVisible(offen > 0 && KI::aktiv() && LLMEinstellungen::shared().konfiguriert());
    const bool laeuft = inferringDeadlines();
    m_knopf->setEnabled(!laeuft);
    m_knopf->setText(laeuft ? tr("Leite Fristen ab …") : tr("Fristen per KI ableiten (%1)").arg(offen));
}

void TimelineSection::runInferDeadlines()
{
    // Disabling the button does not cover direct calls to this public method, so a second run is
    // stopped here too.
    if (inferringDeadlines())
        return;
    // An empty optional is reported before the start, so a message from the last attempt does not
    // stand beside the new run.
    if (m_u.onErrorText)
        m_u.onErrorText(std::nullopt);
    // Captures a copy of the callback instead of `this`, so reporting does not reach into the
    // widget. An unset callback is simply skipped.
    auto melden = [onErrorText = m_u.onErrorText](const std::optional<QString>& text) {
        if (onErrorText)
            onErrorText(text);
    };
    m_ableitung.starten(m_u.projectId, FristenAbleitung::anfragen(meetings()), this, std::move(melden));
}

} // namespace kx

/*
 * Draws the steps of a meeting as tiles joined by bars and works out from one Stand how far each
 * step is. The static functions depend on nothing but that Stand; zeigen calls them and sets
 * tiles, bars, main button, hint and status line in one go, so these agree with each other. Clicks
 * leave the card as transkribieren or analysieren; it starts no work itself and changes its look
 * with the next call of zeigen. Between calls it remembers, apart from its widgets, just which of
 * the two signals the main button stands for.
 */
#include "ui/meeting/FlowCard.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/StepTile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// The bar between two tiles, level with the centres of their circles.
class Verbinder : public QWidget {
public:
    explicit Verbinder(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(Kit::space::section);
        // Height and bar belong together: paintEvent fills two rows from y = 19, that is rows 19
        // and 20, the last ones of 21. A lower height would cut the bar off.
        setFixedHeight(21);
    }
    void setDone(bool done)
    {
        m_done = done;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor farbe = m_done ? Kit::withAlpha(Kit::colour(Kit::Role::green, palette()), 0.45)
                                    : Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), 0.25);
        p.fillRect(QRect(0, 19, width(), 2), farbe);
    }

private:
    bool m_done = false;
};

} // namespace

FlowCard::StepState FlowCard::aufnahmeState(const Stand& s)
{
    // Segments alone are enough: a meeting whose audio is missing but whose transcript exists
    // still counts as recorded.
    return s.hatAudio || s.hatSegmente ? StepState::done : StepState::waiting;
}

FlowCard::StepState FlowCard::transcriptState(const Stand& s)
{
    // Asked before the segments, so a repeated run shows as running although the earlier
    // transcript is still there.
    if (s.busy)
        return StepState::running;
    if (s.hatSegmente)
        return StepState::done;
    // A recording that never started left nothing to transcribe.
    return s.hatAudio || s.hatSpuren ? StepState::ready : StepState::waiting;
}

FlowCard::StepState FlowCard::analyzeState(const Stand& s)
{
    if (s.analyzing)
        return StepState::running;
    // Both are needed. A meeting marked analyzed without an analysis falls through and is offered
    // again: ready with segments, waiting without.
    if (s.status == SessionStatus::analyzed && s.hatAnalyse)
        return StepState::done;
    return s.hatSegmente ? StepState::ready : StepState::waiting;
}

bool FlowCard::zeigtStatuszeile(const Stand& s)
{
    // The last case goes by the wording of the controller's message, found anywhere in it and in
    // any case. Rewording such a message changes whether the line appears.
    return s.status == SessionStatus::error || s.fehlschlag
        || s.controllerStatus.contains(u"Diktat", Qt::CaseInsensitive);
}

QString FlowCard::statuszeile(const Stand& s)
{
    // Asked first, so this sentence also wins over a stored fehlschlag.
    if (ohneTon(s))
        return tr("Die Aufnahme ist nicht gestartet; es wurde kein Ton gespeichert.");
    // The failure of this meeting's last run, whatever the controller does now.
    return s.fehlschlag.value_or(s.controllerStatus);
}

FlowCard::FlowCard(QWidget* parent)
    : QWidget(parent)
    , m_aufnahme(new StepTile(tr("Aufnahme"), QStringLiteral("mic.fill"), this))
    , m_verbinder1(new Verbinder(this))
    , m_transkript(new StepTile(tr("Transkript"), QStringLiteral("waveform"), this))
    , m_verbinder2(new Verbinder(this))
    , m_ki(new StepTile(tr("KI-Protokoll"), QStringLiteral("brain"), this))
    , m_primaer(new QPushButton(this))
    , m_hinweis(new QLabel(this))
    , m_statuszeile(new QLabel(this))
{
    m_aufnahme->setObjectName(QStringLiteral("aufnahmeTile"));
    m_transkript->setObjectName(QStringLiteral("transcriptTile"));
    m_ki->setObjectName(QStringLiteral("analyzeTile"));
    m_primaer->setObjectName(QStringLiteral("primaerKnopf"));
    m_hinweis->setObjectName(QStringLiteral("hinweis"));
    m_statuszeile->setObjectName(QStringLiteral("statuszeile"));
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::small);
    reihe->addWidget(m_aufnahme, 0, Qt::AlignTop);
    reihe->addWidget(m_verbinder1, 1, Qt::AlignTop);
    reihe->addWidget(m_transkript, 0, Qt::AlignTop);
    reihe->addWidget(m_verbinder2, 1, Qt::AlignTop);
    reihe->addWidget(m_ki, 0, Qt::AlignTop);

    m_primaer->setDefault(true);
    m_hinweis->setWordWrap(true);
    m_hinweis->setAlignment(Qt::AlignCenter);
    m_hinweis->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_hinweis, Kit::Role::secondary);
    m_statuszeile->setWordWrap(true);
    m_statuszeile->setAlignment(Qt::AlignCenter);
    // Messages are shown as they are; with the label's automatic format, text that looks like
    // markup would be rendered as such.
    m_statuszeile->setTextFormat(Qt::PlainText);
    m_statuszeile->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_statuszeile, Kit::Role::red);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::panel));
    spalte->setSpacing(Kit::space::card);
    spalte->addLayout(reihe);
    spalte->addWidget(m_primaer, 0, Qt::AlignHCenter);
    spalte->addWidget(m_hinweis);
    spalte->addWidget(m_statuszeile);

    connect(m_transkript, &QAbstractButton::clicked, this, &FlowCard::transkribieren);
    connect(m_ki, &QAbstractButton::clicked, this, &FlowCard::analysieren);
    connect(m_primaer, &QPushButton::clicked, this, &FlowCard::primaerGeklickt);
    // Gives the widgets a defined look before the page's first call: an empty Stand has the steps
    // waiting and hides button, hint and status line.
    zeigen(Stand{});
}

void FlowCard::primaerGeklickt()
{
    // The flag is set by zeigen whenever it shows the button, so the signal matches the label the
    // user clicked.
    if (m_primaerAnalysiert)
        Q_EMIT analysieren();
    else
        Q_EMIT transkribieren();
}

void FlowCard::zeigen(const Stand& s)
{
    const StepState aufnahme = aufnahmeState(s);
    const StepState transkript = transcriptState(s);
    const StepState ki = analyzeState(s);
    const bool kiStartbar = s.hatSegmente && s.kiAktiv && s.llmKonfiguriert;
    // Either run locks both tiles and keeps the main button and the hint away, so no second run is
    // started from the card meanwhile.
    const bool gesperrt = s.busy || s.analyzing;

    m_aufnahme->setZustand(aufnahme, {}, {}, false);
    m_transkript->setZustand(transkript, s.hatSegmente ? tr("erneut") : tr("starten"), s.controllerStatus, s.hatAudio);
    m_ki->setZustand(ki, ki == StepState::done ? tr("erneut") : tr("starten"), tr("KI-Auswertung läuft …"), kiStartbar);
    m_transkript->setGesperrt(gesperrt);
    m_ki->setGesperrt(gesperrt);
    // The members are plain QWidget pointers because Verbinder is known in this file alone. The
    // casts hold as long as the constructor creates both as Verbinder.
    static_cast<Verbinder*>(m_verbinder1)->setDone(s.hatSegmente);
    static_cast<Verbinder*>(m_verbinder2)->setDone(ki == StepState::done);
    m_verbinder2->setVisible(s.kiAktiv);
    m_ki->setVisible(s.kiAktiv);

    // Both start hidden and at most one comes back. The two branches can't compete: a ready
    // transcript means no segments, a ready analysis needs them. Once segments arrive, the
    // transcript is done, the analysis becomes ready and the same button changes its meaning.
    m_primaer->hide();
    m_hinweis->hide();
    if (!gesperrt && transkript == StepState::ready) {
        m_primaerAnalysiert = false;
        m_primaer->setText(tr("Transkribieren"));
        m_primaer->setIcon(symbolIcon(QStringLiteral("waveform")));
        m_primaer->show();
    } else if (!gesperrt && ki == StepState::ready && s.kiAktiv) {
        // Without a configured model the step is ready but can't be started, so a hint takes the
        // button's place.
        if (s.llmKonfiguriert) {
            m_primaerAnalysiert = true;
            m_primaer->setText(tr("KI-Auswertung starten"));
            m_primaer->setIcon(symbolIcon(QStringLiteral("brain")));
            m_primaer->show();
        } else {
            m_hinweis->setText(tr("KI-Auswertung optional — API-Key in den Einstellungen hinterlegen. "
                                  "Transkript und manuelle Übernahme ins Projekt gehen ohne KI."));
            m_hinweis->show();
        }
    }
    m_statuszeile->setVisible(zeigtStatuszeile(s));
    m_statuszeile->setText(statuszeile(s));
}

bool FlowCard::ohneTon(const Stand& s)
{
    // All of them must be missing. With tracks left, for example, a run can still produce a
    // transcript, and statuszeile then gives the reason of the failure instead.
    return s.status == SessionStatus::error && !s.hatAudio && !s.hatSpuren && !s.hatSegmente;
}

void FlowCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::card, Kit::radius::card);
    p.fillPath(pfad, Kit::colour(Kit::Role::quaternary, palette()));
}

} // namespace kx

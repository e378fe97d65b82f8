/*
 * Turns a typed question into a local search and then an LLM call, and shows the outcome in one
 * widget. fragen() marks the run in m_laeuft, drops the last result and hands the search future to
 * the coroutine frageLauf(), which fills m_antwort or m_fehler, clears m_laeuft and emits
 * frageBeendet(). What is visible is derived from these three fields in folgen(), so a change to
 * one of them must be followed by folgen(), or by zeigeAntwort() when the answer itself changed.
 */
#include "ui/review/FragDieKI.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Graphemes.h"
#include "base/UserDefaults.h"
#include "model/TextMatch.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/InlineMarkdown.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroFuture>

namespace kx {

namespace {

// The answer's scroll area on a faint rounded accent fill.
class AntwortBox : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // A scroll area receives the paint events of its viewport here, so the painter must open on
    // viewport() and not on the box itself. The fill shows through only because the constructor
    // turns off the background of viewport and label.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pfad;
        pfad.addRoundedRect(QRectF(viewport()->rect()), Kit::radius::hintBox, Kit::radius::hintBox);
        painter.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::feedCard));
    }
};

// Both the send button and fragen() measure the question through this one trim, so they agree on
// when it is long enough.
QString getrimmt(const QString& text)
{
    return TextMatch::horizontalGetrimmt(text);
}

} // namespace

// The answer label starts without a parent because setWidget() below takes ownership of it.
// Members are initialised in the order of the header, so m_eingabe has to stay declared before the
// field, button and spinner that use it as parent.
FragDieKI::FragDieKI(QString projectId, ProjectStore& projects, SessionStore& sessions, QWidget* parent)
    : QWidget(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_sessions(sessions)
    , m_antwortBox(new AntwortBox(this))
    , m_antwortText(new QLabel)
    , m_meldung(new QLabel(this))
    , m_eingabe(new QWidget(this))
    , m_feld(new QLineEdit(m_eingabe))
    , m_senden(new QToolButton(m_eingabe))
    , m_spinner(new QProgressBar(m_eingabe))
    , m_hinweis(new QWidget(this))
{
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::row);

    const QFont caption = Kit::font(Kit::Text::caption, font());
    const QFont caption2 = Kit::font(Kit::Text::caption2, font());

    // The answer is LLM text: inline Markdown only, everything else escaped.
    m_antwortText->setTextFormat(Qt::RichText);
    m_antwortText->setWordWrap(true);
    m_antwortText->setFont(caption);
    m_antwortText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_antwortText->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_antwortText->setOpenExternalLinks(true);
    m_antwortText->setContentsMargins(Kit::margins(Kit::space::medium));
    m_antwortBox->setObjectName(QStringLiteral("antwortBox"));
    m_antwortBox->setWidget(m_antwortText);
    // The label takes the width of the viewport and wraps there, so an answer needs no sideways
    // scrolling.
    m_antwortBox->setWidgetResizable(true);
    m_antwortBox->setFrameShape(QFrame::NoFrame);
    m_antwortBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_antwortBox->setMaximumHeight(maxAntwortHoehe);
    // The size hint follows the answer, so a short one takes little room, while a long one stops
    // at maxAntwortHoehe and scrolls.
    m_antwortBox->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // This must come after setWidget(), which switches the label's background filling on and would
    // hide the tint of AntwortBox.
    m_antwortText->setAutoFillBackground(false);
    m_antwortBox->viewport()->setAutoFillBackground(false);
    stapel->addWidget(m_antwortBox);

    m_meldung->setTextFormat(Qt::PlainText);
    m_meldung->setWordWrap(true);
    m_meldung->setFont(caption2);
    Kit::setTextRole(m_meldung, Kit::Role::red);
    stapel->addWidget(m_meldung);

    auto* reihe = new QHBoxLayout(m_eingabe);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::row);
    m_feld->setPlaceholderText(tr("Frag die KI zu diesem Projekt …"));
    m_feld->setAccessibleName(tr("Frage an die KI"));
    m_feld->setFont(caption);
    m_feld->setClearButtonEnabled(false);
    reihe->addWidget(m_feld, 1);
    m_senden->setIcon(symbolIcon(QStringLiteral("paperplane.fill")));
    m_senden->setAccessibleName(tr("Frage senden"));
    m_senden->setToolTip(tr("Frage senden"));
    m_senden->setAutoRaise(true);
    reihe->addWidget(m_senden);
    // A range from 0 to 0 turns the bar into a busy indicator without a known end.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(28, Kit::space::medium);
    m_spinner->setAccessibleName(tr("Antwort wird erstellt"));
    reihe->addWidget(m_spinner);
    stapel->addWidget(m_eingabe);

    auto* hinweisReihe = new QHBoxLayout(m_hinweis);
    hinweisReihe->setContentsMargins(0, 0, 0, 0);
    hinweisReihe->setSpacing(Kit::space::small);
    auto* hinweisSymbol = new QLabel(m_hinweis);
    const QColor grau = Kit::colour(Kit::Role::secondary, palette());
    hinweisSymbol->setPixmap(symbolPixmap(QStringLiteral("sparkles"), QFontMetrics(caption2).ascent(), grau, devicePixelRatioF()));
    hinweisReihe->addWidget(hinweisSymbol, 0, Qt::AlignTop);
    auto* hinweisText =
        new QLabel(tr("KI optional — API-Key in den Einstellungen hinterlegen, um Fragen & Vorschläge zu nutzen."), m_hinweis);
    hinweisText->setWordWrap(true);
    hinweisText->setFont(caption2);
    Kit::setTextRole(hinweisText, Kit::Role::secondary);
    hinweisReihe->addWidget(hinweisText, 1);
    stapel->addWidget(m_hinweis);

    // Return reaches fragen() even while the send button is disabled, which is why fragen() checks
    // the length itself.
    connect(m_feld, &QLineEdit::returnPressed, this, &FragDieKI::fragen);
    // Typing only decides the send button; the configuration is read on other changes.
    connect(m_feld, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_senden->setEnabled(Graphemes::count(getrimmt(text)) >= 3); });
    connect(m_senden, &QToolButton::clicked, this, &FragDieKI::fragen);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, &FragDieKI::folgen);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &FragDieKI::folgen);
    // Brings the widgets to their starting state: no answer box, no message, and a disabled send
    // button as the field is empty.
    folgen();
}

bool FragDieKI::eingabeMoeglich()
{
    return LLMEinstellungen::shared().bereit();
}

// Derives the whole display from the fields and the settings and changes none of them, so it can
// be called at any time, also during a run. Losing the provider then hides the input row, but the
// run goes on and its result is still shown.
void FragDieKI::folgen()
{
    // The answer and the message stay whatever the switch says.
    m_antwortBox->setVisible(m_antwort.has_value());
    m_meldung->setVisible(m_fehler.has_value());
    m_meldung->setText(m_fehler.value_or(QString()));
    const bool eingabe = eingabeMoeglich();
    m_eingabe->setVisible(eingabe);
    m_hinweis->setVisible(!eingabe);
    m_feld->setEnabled(!m_laeuft);
    m_spinner->setVisible(m_laeuft);
    m_senden->setVisible(!m_laeuft);
    // Same rule as on typing: "ab" counts 2 and leaves the button off, "abc" counts 3 and turns it
    // on.
    m_senden->setEnabled(Graphemes::count(getrimmt(m_feld->text())) >= 3);
}

// The text is set before folgen() makes the box visible, so an old answer does not appear. Without
// an answer the label is emptied and the box hidden.
void FragDieKI::zeigeAntwort()
{
    m_antwortText->setText(inlineMarkdownHtml(m_antwort.value_or(QString())));
    folgen();
}

void FragDieKI::fragen()
{
    const QString frage = getrimmt(m_feld->text());
    if (Graphemes::count(frage) < 3 || m_laeuft)
        return;
    // Both results go before the new run, so an old answer cannot stand beside a new message.
    m_fehler.reset();
    m_antwort.reset();
    // Blocked from here on, while the search runs too.
    m_laeuft = true;
    zeigeAntwort();
    // The lists are copied here, on the UI thread.
    auto suche = KIFrage::suchen(frage, frage, SearchScope::project(m_projectId), m_sessions.sessions(),
                                 m_projects.projects());
    // The task object may be dropped: a QCoro task starts at once and runs on without it.
    [[maybe_unused]] auto lauf = frageLauf(this, std::move(suche), frage);
}

// Static, with its arguments held by value in the coroutine, because the box can be deleted while
// a future is awaited. After each co_await self must be checked again before it is used.
QCoro::Task<> FragDieKI::frageLauf(QPointer<FragDieKI> self, QFuture<KIFrage::Suchlauf> suche, QString frage)
{
    const KIFrage::Suchlauf gefunden = co_await suche;
    if (!self)
        co_return;
    if (gefunden.hits.empty()) {
        self->m_fehler = tr("Keine lokalen Treffer im Projekt — bitte anders formulieren.");
        self->m_laeuft = false;
        // folgen() is enough here, since fragen() has already emptied the answer text.
        self->folgen();
        Q_EMIT self->frageBeendet();
        co_return;
    }
    auto beantworten = KIFrage::beantworten(frage, gefunden.kontext);
    const KIFrage::Antwort antwort = co_await std::move(beantworten);
    // Not cancelled when the panel goes: the answer then goes nowhere.
    if (!self)
        co_return;
    self->m_antwort = antwort.text;
    if (!antwort.text)
        self->m_fehler = antwort.fehler;
    // Cleared before zeigeAntwort(), whose folgen() would otherwise keep the field locked and the
    // spinner visible.
    self->m_laeuft = false;
    self->zeigeAntwort();
    // Emitted last, so a receiver finds answer, message and frageLaeuft() in their final state.
    Q_EMIT self->frageBeendet();
}

} // namespace kx

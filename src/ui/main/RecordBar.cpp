/*
 * Draws the recording card: a round start/stop button, title and status, mute and pause buttons, a
 * level meter, and pickers for microphone and transcription engine. The controller holds the
 * recording state; clicks only call it, and its signals lead to folge, which reads that state
 * afresh and sets the widgets from it. The pickers work through the user defaults instead: a
 * choice is written there, and a change there refreshes them. The audio devices arrive late,
 * requested by a timer that the first paint starts, and pass through setGeraete into mikrofonListe
 * and warnungZeigen.
 */
#include "ui/main/RecordBar.h"

#include "base/UserDefault.h"
#include "meetings/AppSettings.h"
#include "meetings/RecordingController.h"
#include "stores/SessionStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SchmaleAuswahl.h"
#include "ui/kit/SymbolBild.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UmbruchText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <QCoroTask>

#include <algorithm>

namespace kx {

namespace {

inline const UserDefault<QString> engineDefault{QStringLiteral("transcriptionEngine"), QStringLiteral("apple")};
inline const UserDefault<QString> micDefault{QStringLiteral("micDeviceID"), QString()};

// Puts an icon in front of a label. Adding the label to the row makes the new box its parent, so
// hiding the box hides both; the top alignment keeps the icon beside the first line when the text
// wraps.
QWidget* mitSymbol(const QString& symbol, QLabel* label, Kit::Role role, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::small);
    auto* icon = new SymbolBild(symbol, Kit::symbolPixels(11), Kit::colour(role, parent->palette()), box);
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return box;
}

} // namespace

RecordButton::RecordButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_pulse(new QVariantAnimation(this))
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Aufnahme starten"));
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(1200);
    m_pulse->setEasingCurve(QEasingCurve::OutCubic);
    m_pulse->setLoopCount(-1);
    // The endless run from 0 to 1 only supplies a phase; each step asks for a repaint, and
    // paintEvent turns the phase into the ring.
    connect(m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void RecordButton::setZustand(bool isRecording, bool busy)
{
    const bool wechsel = isRecording != m_recording;
    m_recording = isRecording;
    // Busy blocks only the start: a running recording can be stopped even while the controller is
    // busy.
    setEnabled(isRecording || !busy);
    setAccessibleName(isRecording ? tr("Aufnahme stoppen") : tr("Aufnahme starten"));
    setToolTip(accessibleName());
    // folge calls this on each controller signal, status texts included; restarting only on a real
    // change keeps the ring from jumping back to its start.
    if (wechsel)
        startPulseIfNeeded();
    update();
}

void RecordButton::startPulseIfNeeded()
{
    m_pulse->stop();
    if (m_recording)
        m_pulse->start();
}

bool RecordButton::hitButton(const QPoint& pos) const
{
    const QPointF c = QRectF(rect()).center();
    // Only the disc takes clicks, with the same radius that paintEvent draws. A point 20 right and
    // 20 below the centre is about 28.3 away and misses.
    return QLineF(c, pos).length() <= 28;
}

void RecordButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const QColor rot = Kit::colour(Kit::Role::red, palette());
    const qreal r = 28;
    if (m_recording && m_pulse->state() == QAbstractAnimation::Running) {
        const qreal t = m_pulse->currentValue().toReal();
        // The ring grows from the button's rim to 1.45 times its radius while it fades: half way,
        // t = 0.5 gives a scale of 1.225 and an alpha of 0.2. Subtracting 1.5, half the pen width,
        // puts the outer edge of the stroke at the scaled radius.
        const qreal skala = 1.0 + 0.45 * t;
        QColor ring = rot;
        ring.setAlphaF(0.5 * 0.8 * (1.0 - t));
        p.setPen(QPen(ring, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r * skala - 1.5, r * skala - 1.5);
    }
    // A soft shadow ring under the circle.
    QColor schatten = rot;
    schatten.setAlphaF(m_recording ? 0.4 : 0.2);
    // Three discs, largest first, stand in for a blur. Their radii are 32.5, 31 and 29.5, and
    // while recording their alphas are 0.1, 0.13 and 0.2, so the overlap grows denser toward the
    // button.
    for (int i = 3; i >= 1; --i) {
        schatten.setAlphaF((m_recording ? 0.4 : 0.2) / (i + 1));
        p.setPen(Qt::NoPen);
        p.setBrush(schatten);
        p.drawEllipse(c, r + i * 1.5, r + i * 1.5);
    }
    QColor fuellung = rot;
    if (m_recording)
        fuellung.setAlphaF(0.9);
    // Set after the recording alpha and replacing it, so a disabled button is faint in either
    // state.
    if (!isEnabled())
        fuellung.setAlphaF(0.4);
    p.setBrush(fuellung);
    p.drawEllipse(c, r, r);
    const int s = Kit::symbolPixels(22);
    p.drawPixmap(QPointF(c.x() - s / 2.0, c.y() - s / 2.0),
                 symbolPixmap(m_recording ? QStringLiteral("stop.fill") : QStringLiteral("mic.fill"), s, Qt::white,
                              devicePixelRatioF()));
}

RecordBar::RecordBar(RecordingController& controller, SessionStore& store, UserDefaults& defaults, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
    , m_store(store)
    , m_defaults(defaults)
    , m_knopf(new RecordButton(this))
    , m_titel(new UmbruchText(this))
    , m_status(new UmbruchText(this))
    , m_stumm(new QPushButton(this))
    , m_pause(new QPushButton(this))
    , m_pegel(new MeterBars(controller.meter(), this))
    , m_hinweis(new UmbruchText(this))
    , m_mikrofon(new SchmaleAuswahl(this))
    , m_warnung(new UmbruchText(this))
    , m_engine(new SchmaleAuswahl(this))
{
    setObjectName(QStringLiteral("RecordBar"));
    // The rounded card is painted here; the one-pixel frame keeps the contents off its border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_rand = Kit::colour(Kit::Role::quaternary, palette());
    m_grund = Kit::withAlpha(m_rand, 0.35);

    m_titel->setFont(Kit::font(Kit::Text::headline, font()));
    // "Aufnahme läuft — Mikrofon aus" is wider than the bar beside the two buttons: it wraps.
    m_status->setFont(Kit::font(Kit::Text::caption, font()));
    m_status->setTextFormat(Qt::PlainText);
    Kit::setTextRole(m_status, Kit::Role::secondary);
    for (QPushButton* b : {m_stumm, m_pause}) {
        b->setFont(Kit::font(Kit::Text::caption, font()));
        b->setCursor(Qt::PointingHandCursor);
    }

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::panel);
    kopf->addWidget(m_knopf, 0, Qt::AlignVCenter);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(Kit::space::small);
    texte->addStretch();
    texte->addWidget(m_titel);
    texte->addWidget(m_status);
    texte->addStretch();
    kopf->addLayout(texte, 1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->setSpacing(Kit::space::medium);
    knoepfe->addWidget(m_stumm);
    knoepfe->addWidget(m_pause);
    kopf->addLayout(knoepfe);

    m_hinweis->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_hinweis, Kit::Role::orange);

    const auto blockTitel = [&](const QString& symbol, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(label, Kit::Role::secondary);
        return mitSymbol(symbol, label, Kit::Role::secondary, this);
    };
    m_mikrofon->setAccessibleName(tr("Mikrofon"));
    m_engine->setAccessibleName(tr("Transkription"));
    m_warnung->setText(tr("Virtuelles Gerät: nimmt nur App-Ton auf — deine eigene Stimme fehlt im Transkript! "
                          "Wähle dein echtes Mikrofon; der Ton der Gegenseite (z. B. Teams) wird automatisch über "
                          "die System-Audio-Spur mitgeschnitten."));
    m_warnung->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_warnung, Kit::Role::orange);
    auto* warnung = mitSymbol(QStringLiteral("exclamationmark.triangle.fill"), m_warnung, Kit::Role::orange, this);
    // The order matters: the entry at index 0 is the one mikrofonListe falls back to when its
    // search fails.
    for (TranscriptionEngine e : {TranscriptionEngine::apple, TranscriptionEngine::whisper})
        m_engine->addItem(uiLabel(e), rawValue(e));

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::large);
    spalte->addLayout(kopf);
    spalte->addWidget(m_pegel);
    spalte->addWidget(m_hinweis);
    auto* mic = new QVBoxLayout;
    mic->setSpacing(3);
    mic->addWidget(blockTitel(QStringLiteral("mic"), tr("Mikrofon")));
    mic->addWidget(m_mikrofon);
    spalte->addLayout(mic);
    spalte->addWidget(warnung);
    auto* eng = new QVBoxLayout;
    eng->setSpacing(3);
    eng->addWidget(blockTitel(QStringLiteral("waveform"), tr("Transkription")));
    eng->addWidget(m_engine);
    spalte->addLayout(eng);
    // warnungZeigen has to hide icon and text together, so the label remembers the box that holds
    // both.
    m_warnung->setProperty("box", QVariant::fromValue<QObject*>(warnung));

    connect(m_knopf, &QAbstractButton::clicked, this, [this] {
        if (m_controller.isRecording())
            m_controller.stop(m_store);
        else
            m_controller.start(m_store);
    });
    connect(m_stumm, &QPushButton::clicked, &m_controller, &RecordingController::stummUmschalten);
    connect(m_pause, &QPushButton::clicked, &m_controller, &RecordingController::pauseUmschalten);
    // folge reads the controller itself instead of using what a signal carries, so the order in
    // which these signals arrive does not matter for the final picture.
    for (auto signal : {&RecordingController::isRecordingChanged, &RecordingController::busyChanged,
                        &RecordingController::stummChanged, &RecordingController::pausiertChanged})
        connect(&m_controller, signal, this, &RecordBar::folge);
    connect(&m_controller, &RecordingController::statusChanged, this, &RecordBar::folge);
    // activated comes only from the user's choice, not from setCurrentIndex, so refilling the list
    // does not write to the defaults. The warning is judged from the stored id and must therefore
    // follow the write.
    connect(m_mikrofon, &QComboBox::activated, this, [this](int i) {
        micDefault.write(m_defaults, m_mikrofon->itemData(i).toString());
        Eingabeschutz::gespeichert(m_mikrofon);
        warnungZeigen();
    });
    connect(m_engine, &QComboBox::activated, this,
            [this](int i) {
                engineDefault.write(m_defaults, m_engine->itemData(i).toString());
                Eingabeschutz::gespeichert(m_engine);
            });
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == micDefault.key || key == engineDefault.key)
            mikrofonListe();
    });
    mikrofonListe();
    folge();
}

// The state that stops more is named first: a recording both muted and paused reads "Aufnahme
// pausiert". Plain recording is tested last, since a mute or a pause would otherwise be hidden
// behind it.
QString RecordBar::zustandsTitel() const
{
    if (m_controller.pausiert())
        return tr("Aufnahme pausiert");
    if (m_controller.stumm())
        return tr("Aufnahme läuft — Mikrofon aus");
    if (m_controller.isRecording())
        return tr("Aufnahme läuft");
    return tr("Bereit für Aufnahme");
}

void RecordBar::folge()
{
    const bool laeuft = m_controller.isRecording();
    const bool stumm = m_controller.stumm();
    const bool pausiert = m_controller.pausiert();
    m_knopf->setZustand(laeuft, m_controller.busy());
    m_titel->setText(zustandsTitel());
    m_status->setText(m_controller.status());
    m_stumm->setVisible(laeuft);
    m_pause->setVisible(laeuft);
    m_stumm->setText(stumm ? tr("Mikrofon an") : tr("Mikrofon aus"));
    m_stumm->setIcon(symbolIcon(stumm ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill")));
    m_stumm->setToolTip(stumm ? tr("Mikrofon wieder aufnehmen")
                              : tr("Mikrofon freigeben — der Ton der anderen läuft weiter mit"));
    // A pause already halts the microphone track, so there is nothing to mute; the button comes
    // back with the first folge after the pause.
    m_stumm->setEnabled(!pausiert);
    m_pause->setText(pausiert ? tr("Fortsetzen") : tr("Pause"));
    m_pause->setIcon(symbolIcon(pausiert ? QStringLiteral("play.fill") : QStringLiteral("pause.fill")));
    m_pause->setToolTip(pausiert ? tr("Aufnahme fortsetzen")
                                 : tr("Beide Spuren anhalten — die Pause landet nicht in der Aufnahme"));
    m_pegel->setRecording(laeuft);
    if (pausiert)
        m_hinweis->setText(tr("Aufnahme pausiert — es wird nichts aufgezeichnet."));
    else if (stumm)
        m_hinweis->setText(tr("Mikrofon aus — der Ton der anderen wird weiter aufgezeichnet."));
    // With neither state set the text keeps its last value, but the label is hidden then.
    m_hinweis->setVisible(pausiert || stumm);
    m_mikrofon->setEnabled(!laeuft);
}

void RecordBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_grund);
    // The fill stays inside the border, which lies over the window's own background.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.setPen(QPen(m_rand, 1));
    p.setBrush(Qt::NoBrush);
    // Half a pixel inward puts the middle of the one-pixel pen on pixel centres, so the border
    // does not smear over two rows; the corner radius shrinks by the same amount to keep the curve
    // parallel.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    // The device list loads the audio module and asks the sound server: a
    // while after the first paint, so that neither the window's first picture
    // nor the stores still reading their files wait for it.
    if (!m_geladen) {
        // Set before the timer starts, since more paints can follow during the delay and each
        // would queue another load.
        m_geladen = true;
        QTimer::singleShot(geraeteNachMs, this, &RecordBar::geraeteLaden);
    }
}

void RecordBar::geraeteLaden()
{
    m_geladen = true;
    QPointer<RecordBar> self(this);
    // The guarded pointer goes in as a parameter, not as a capture: parameters are kept in the
    // coroutine's frame, while a capture would die with the temporary lambda at the end of the
    // statement. The bar may be gone when the devices arrive, hence the test after co_await.
    [](QPointer<RecordBar> self) -> QCoro::Task<> {
        auto geraete = co_await AudioInputs::laden();
        if (self)
            self->setGeraete(std::move(geraete));
    }(self);
}

void RecordBar::setGeraete(std::vector<AudioInputs::Device> geraete)
{
    // A list handed in before the first paint also counts as loaded, so paintEvent then starts no
    // query of its own.
    m_geladen = true;
    m_geraete = std::move(geraete);
    mikrofonListe();
}

// An open list is not replaced under the pointer; what is stored when it is left is read then.
void RecordBar::mikrofonListe()
{
    Eingabeschutz::auffrischen(m_mikrofon, [this] {
        m_mikrofon->clear();
        m_mikrofon->addItem(tr("Systemstandard"), QString());
        // The suffix is for display only; the id goes in as item data and is what gets stored and
        // looked up.
        for (const auto& d : m_geraete)
            m_mikrofon->addItem(d.isVirtual ? d.name + QStringLiteral(" (virtuell)") : d.name, d.id);
        // An unplugged device keeps its stored id; the picker then shows no entry.
        m_mikrofon->setCurrentIndex(m_mikrofon->findData(micDefault.read(m_defaults)));
    });
    Eingabeschutz::auffrischen(m_engine, [this] {
        // Any stored value other than "whisper" selects the apple entry, and max turns a failed
        // search, -1, into index 0, so this picker does not go blank as the microphone picker can.
        const QString engine = engineDefault.read(m_defaults);
        m_engine->setCurrentIndex(
            std::max(0, m_engine->findData(engine == QStringLiteral("whisper") ? engine : QStringLiteral("apple"))));
    });
    warnungZeigen();
}

// Looks at the stored id, not at the picker, which may still show an older list while it is open.
// As long as no devices are known nothing matches, so the warning stays hidden.
void RecordBar::warnungZeigen()
{
    const QString gewaehlt = micDefault.read(m_defaults);
    const bool virtuell = std::any_of(m_geraete.begin(), m_geraete.end(), [&](const AudioInputs::Device& d) {
        return d.id == gewaehlt && d.isVirtual;
    });
    if (auto* box = qobject_cast<QWidget*>(m_warnung->property("box").value<QObject*>()))
        box->setVisible(virtuell);
}

} // namespace kx

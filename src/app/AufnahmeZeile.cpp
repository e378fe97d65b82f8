/*
 * A row of controls for recording: start or stop, mute, pause, and the number of sessions in the
 * store. The widget keeps no recording state of its own. Clicks go to the controller, its change
 * signals and the store's lead back to folge, and folge redraws the whole row from what the two
 * report at that moment.
 */
#include "app/AufnahmeZeile.h"

#include "meetings/RecordingController.h"
#include "stores/SessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace kx {

namespace {

// The parent owns the button. Strong focus lets it be reached by Tab as well as by click.
QToolButton* flach(QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setAutoRaise(true);
    knopf->setFocusPolicy(Qt::StrongFocus);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

// The colour is baked into the pixmap, so an icon has to be made anew whenever its role changes.
// The widget's pixel ratio keeps it sharp on scaled displays.
QIcon getoent(const QString& symbol, Kit::Role role, const QWidget* w)
{
    return QIcon(symbolPixmap(symbol, Kit::symbolPixels(12), Kit::colour(role, w->palette()), w->devicePixelRatioF()));
}

} // namespace

// Controller and store are held by reference and must outlive the row.
AufnahmeZeile::AufnahmeZeile(RecordingController& controller, SessionStore& store, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_store(store)
    , m_haupt(flach(this))
    , m_stumm(flach(this))
    , m_pause(flach(this))
    , m_anzahl(new QLabel(this))
{
    m_haupt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_haupt->setFont(Kit::font(Kit::Text::callout, font()));
    m_anzahl->setFont(Kit::font(Kit::Text::caption, font()));
    m_anzahl->setToolTip(tr("Aufnahmen insgesamt"));
    Kit::setTextRole(m_anzahl, Kit::Role::tertiary);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::small);
    row->addWidget(m_haupt);
    // The stretch keeps the main button at the left and pushes the other controls to the right
    // edge.
    row->addStretch();
    row->addWidget(m_stumm);
    row->addWidget(m_pause);
    row->addWidget(m_anzahl);

    // Each click reads the controller's state again at that moment.
    connect(m_haupt, &QToolButton::clicked, this, [this] {
        if (m_controller.isRecording())
            m_controller.stop(m_store);
        else
            m_controller.start(m_store);
    });
    // Mute and pause go straight to the controller; their icons change only once its signal comes
    // back to folge.
    connect(m_stumm, &QToolButton::clicked, &m_controller, &RecordingController::stummUmschalten);
    connect(m_pause, &QToolButton::clicked, &m_controller, &RecordingController::pauseUmschalten);
    connect(&m_controller, &RecordingController::isRecordingChanged, this, &AufnahmeZeile::folge);
    connect(&m_controller, &RecordingController::stummChanged, this, &AufnahmeZeile::folge);
    connect(&m_controller, &RecordingController::pausiertChanged, this, &AufnahmeZeile::folge);
    connect(&m_store, &SessionStore::sessionsChanged, this, &AufnahmeZeile::folge);
    // Gives the buttons their first text and icons, also when the row is created in the middle of
    // a recording.
    folge();
}

// Can be called at any time and in any order of signals, since it sets every changing property
// again rather than only the one that changed.
void AufnahmeZeile::folge()
{
    const bool laeuft = m_controller.isRecording();
    m_haupt->setText(laeuft ? tr("Aufnahme stoppen") : tr("Aufnahme starten"));
    m_haupt->setIcon(laeuft ? getoent(QStringLiteral("stop.circle.fill"), Kit::Role::red, this)
                            : getoent(QStringLiteral("record.circle"), Kit::Role::primary, this));
    m_haupt->setAccessibleName(m_haupt->text());
    Kit::setTextRole(m_haupt, laeuft ? Kit::Role::red : Kit::Role::primary);

    // Mute and pause have a meaning only during a recording and are hidden otherwise.
    m_stumm->setVisible(laeuft);
    m_pause->setVisible(laeuft);
    const bool stumm = m_controller.stumm();
    m_stumm->setIcon(stumm ? getoent(QStringLiteral("mic.slash.fill"), Kit::Role::orange, this)
                           : getoent(QStringLiteral("mic.fill"), Kit::Role::primary, this));
    m_stumm->setToolTip(stumm ? tr("Mikrofon wieder aufnehmen") : tr("Mikrofon freigeben"));
    // These two buttons show only an icon, so the tooltip doubles as the name for screen readers.
    m_stumm->setAccessibleName(m_stumm->toolTip());
    // Muting is locked during a pause, so the pause signal must refresh this button too.
    m_stumm->setEnabled(!m_controller.pausiert());
    const bool pausiert = m_controller.pausiert();
    m_pause->setIcon(pausiert ? getoent(QStringLiteral("play.fill"), Kit::Role::orange, this)
                              : getoent(QStringLiteral("pause.fill"), Kit::Role::primary, this));
    m_pause->setToolTip(pausiert ? tr("Aufnahme fortsetzen") : tr("Aufnahme pausieren"));
    m_pause->setAccessibleName(m_pause->toolTip());
    m_anzahl->setText(QString::number(m_store.sessions().size()));
}

} // namespace kx

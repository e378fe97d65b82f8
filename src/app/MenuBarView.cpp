#include "app/MenuBarView.h"

#include "app/AufnahmeZeile.h"
#include "app/KontorixApp.h"
#include "base/UserDefaults.h"
#include "time/ZeitTracker.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MessageBar.h"
#include "ui/time/ZeitLaufendView.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/time/ZeitStartView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kx {

namespace {

constexpr int deckelStunden = 10;

QFrame* trenner(QWidget* parent)
{
    auto* linie = new QFrame(parent);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    return linie;
}

QPushButton* flach(const QString& text, Kit::Role role, QWidget* parent)
{
    auto* knopf = new QPushButton(text, parent);
    knopf->setFlat(true);
    knopf->setFont(Kit::font(Kit::Text::caption, parent->font()));
    Kit::setTextRole(knopf, role);
    knopf->setCursor(Qt::PointingHandCursor);
    return knopf;
}

ZeitUmgebung umgebung(KontorixApp& app)
{
    return {app.projects(), app.personen(), app.sync(), app.zeit(), app.defaults()};
}

bool tabbar(const QWidget* teil)
{
    return (teil->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !teil->focusProxy() && teil->isEnabled();
}

// The parts of `inhalt` that Tab reaches, in reading order: line by line
// from the top, each line from the left; a part whose middle lies within
// the line above belongs to it. What scrolls inside (the list of the day)
// is read where it stands, as one part in its own order: its rows out of
// view would otherwise come after what lies below it.
QList<QWidget*> leseReihe(QWidget* inhalt)
{
    struct Platz {
        QRect rechteck;
        QList<QWidget*> teile;
    };
    std::vector<Platz> plaetze;
    const std::function<void(QWidget*)> sammeln = [&](QWidget* unter) {
        for (QWidget* teil : unter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (teil->isWindow() || !teil->isVisibleTo(inhalt))
                continue;
            const QRect rechteck(teil->mapTo(inhalt, QPoint(0, 0)), teil->size());
            if (auto* flaeche = qobject_cast<QAbstractScrollArea*>(teil)) {
                QList<QWidget*> drin;
                if (tabbar(flaeche))
                    drin.append(flaeche);
                if (auto* rollend = qobject_cast<QScrollArea*>(flaeche); rollend && rollend->widget())
                    drin.append(leseReihe(rollend->widget()));
                if (!drin.isEmpty())
                    plaetze.push_back({rechteck, drin});
                continue;
            }
            if (tabbar(teil))
                plaetze.push_back({rechteck, {teil}});
            sammeln(teil);
        }
    };
    sammeln(inhalt);
    std::ranges::stable_sort(plaetze, {}, [](const Platz& p) { return p.rechteck.top(); });
    QList<QWidget*> reihe;
    std::vector<Platz> zeile;
    int zeilenEnde = 0;
    const auto abschliessen = [&] {
        std::ranges::stable_sort(zeile, {}, [](const Platz& p) { return p.rechteck.left(); });
        for (const Platz& p : zeile)
            reihe.append(p.teile);
        zeile.clear();
    };
    for (const Platz& p : plaetze) {
        if (!zeile.empty() && p.rechteck.center().y() > zeilenEnde)
            abschliessen();
        zeilenEnde = zeile.empty() ? p.rechteck.bottom() : std::max(zeilenEnde, p.rechteck.bottom());
        zeile.push_back(p);
    }
    abschliessen();
    return reihe;
}

} // namespace

MenuBarView::MenuBarView(KontorixApp& app, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_flaeche(new QScrollArea(this))
    , m_inhalt(new QWidget)
    , m_zeit(new QVBoxLayout)
    , m_meldung(new MessageBar(this))
    , m_nachtragen(new ZeitNachtragenView(umgebung(app), app.defaults().boolValue(nachtragenOffenSchluessel, false), this))
    , m_aufnahme(new AufnahmeZeile(app.controller(), app.store(), this))
{
    setWindowTitle(tr("Kontorix"));

    // The window takes the size of its content: it grows and shrinks with
    // the panels and the list of the day, at the width the form asks for,
    // and scrolls where its screen is lower than that.
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_flaeche);
    m_flaeche->setObjectName(QStringLiteral("fensterFlaeche"));
    m_flaeche->setFrameShape(QFrame::NoFrame);
    m_flaeche->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_flaeche->setWidgetResizable(true);
    m_flaeche->setWidget(m_inhalt);
    m_inhalt->installEventFilter(this);
    auto* stack = new QVBoxLayout(m_inhalt);
    stack->setContentsMargins(Kit::margins(Kit::space::panel));
    stack->setSpacing(0);
    m_zeit->setContentsMargins(0, 0, 0, 0);
    m_zeit->setSpacing(Kit::space::medium);
    m_zeit->addWidget(m_meldung);
    stack->addLayout(m_zeit);
    for (QWidget* teil : std::initializer_list<QWidget*>{m_nachtragen, m_aufnahme}) {
        stack->addSpacing(Kit::space::large);
        stack->addWidget(trenner(m_inhalt));
        stack->addSpacing(Kit::space::large);
        stack->addWidget(teil);
    }
    stack->addSpacing(Kit::space::medium);
    stack->addWidget(trenner(m_inhalt));
    stack->addSpacing(Kit::space::medium);

    auto* fuss = new QHBoxLayout;
    QPushButton* anzeigen = flach(tr("Fenster anzeigen"), Kit::Role::accent, this);
    QPushButton* ende = flach(tr("Beenden"), Kit::Role::secondary, this);
    fuss->addWidget(anzeigen);
    fuss->addStretch();
    fuss->addWidget(ende);
    stack->addLayout(fuss);

    connect(anzeigen, &QPushButton::clicked, this, &MenuBarView::fensterAnzeigen);
    connect(ende, &QPushButton::clicked, this, &MenuBarView::beenden);
    connect(&app.zeit(), &ZeitTracker::laufChanged, this, &MenuBarView::zeitPanelZeigen);
    connect(&app.zeit(), &ZeitTracker::deckelGegriffenChanged, this, [this](bool gegriffen) {
        if (gegriffen && isVisible())
            deckelFragen();
    });
    connect(m_nachtragen, &ZeitNachtragenView::offenGeaendert, this, [this](bool offen) {
        m_app.defaults().setBool(nachtragenOffenSchluessel, offen);
        einpassen();
    });
    zeitPanelZeigen();
    einpassen();
}

void MenuBarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown, the window knows its frame and the screen it is on.
    spaeterEinpassen();
    // The cap may have been reached while the window was closed.
    if (m_app.zeit().deckelGegriffen())
        deckelFragen();
}

void MenuBarView::zeitPanelZeigen()
{
    const bool laeuft = m_app.zeit().laeuft();
    if (laeuft ? bool(m_laufPanel) : bool(m_startPanel))
        return;
    // The old panel may be the one whose button ended the run.
    for (QWidget* alt : std::initializer_list<QWidget*>{m_startPanel, m_laufPanel}) {
        if (!alt)
            continue;
        m_zeit->removeWidget(alt);
        alt->hide();
        alt->deleteLater();
    }
    m_startPanel = nullptr;
    m_laufPanel = nullptr;
    if (laeuft) {
        m_laufPanel = new ZeitLaufendView(umgebung(m_app), this);
        connect(m_laufPanel, &ZeitLaufendView::meldung, this,
                [this](const QString& text) { m_meldung->showMessage(MessageBar::Kind::error, text); });
        m_zeit->addWidget(m_laufPanel);
    } else {
        m_startPanel = new ZeitStartView(umgebung(m_app), this);
        connect(m_startPanel, &ZeitStartView::einstellungenGewuenscht, &m_app, [this] { m_app.openEinstellungen(); });
        m_zeit->addWidget(m_startPanel);
    }
    m_meldung->clear();
}

void MenuBarView::einpassen()
{
    m_einpassenAusstehend = false;
    const int fensterBreite = m_nachtragen->offen() ? breiteOffen : breite;
    // The content's height at a width, asked without laying it out at that
    // width: trying one width and then another moved every row twice. It is
    // the height the scroll area gives it: never below its least height,
    // which a text that wraps at its least width can make the larger one.
    const auto hoeheBei = [this](int b) {
        const int fuerBreite = m_inhalt->hasHeightForWidth() ? m_inhalt->heightForWidth(b) : m_inhalt->sizeHint().height();
        return std::max({fuerBreite, m_inhalt->minimumSizeHint().height(), m_inhalt->minimumHeight()});
    };
    const QScreen* bildschirm = screen();
    const QRect frei = bildschirm ? bildschirm->availableGeometry() : QRect();
    // The window manager's frame takes its share of the screen too.
    const int rahmen = isVisible() ? frameGeometry().height() - height() : 0;
    const int platz = frei.isValid() ? frei.height() - rahmen : QWIDGETSIZE_MAX;
    int inhaltBreite = fensterBreite;
    int hoehe = hoeheBei(inhaltBreite);
    if (hoehe > platz) {
        inhaltBreite -= m_flaeche->verticalScrollBar()->sizeHint().width();
        hoehe = hoeheBei(inhaltBreite);
    }
    const QSize soll(fensterBreite, std::min(hoehe, platz));
    // A content whose size did not change (a new time on the clock) lays out
    // nothing and repaints nothing beyond itself.
    if (m_inhalt->minimumWidth() != inhaltBreite || m_inhalt->maximumWidth() != inhaltBreite)
        m_inhalt->setFixedWidth(inhaltBreite);
    if (minimumSize() != soll || maximumSize() != soll || size() != soll)
        setFixedSize(soll);
    if (isVisible() && frei.isValid() && frameGeometry().bottom() > frei.bottom())
        move(x(), std::max(frei.top(), frei.bottom() + 1 - frameGeometry().height()));
}

bool MenuBarView::focusNextPrevChild(bool next)
{
    const QList<QWidget*> reihe = leseReihe(m_inhalt);
    if (reihe.isEmpty())
        return QWidget::focusNextPrevChild(next);
    // From outside the content (the scroll area itself) Tab enters at the top, Shift+Tab at the bottom.
    const qsizetype jetzt = reihe.indexOf(focusWidget());
    QWidget* ziel = jetzt < 0 ? (next ? reihe.first() : reihe.last())
                              : reihe.at((jetzt + (next ? 1 : reihe.size() - 1)) % reihe.size());
    ziel->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Into view in every area that scrolls it, the innermost first.
    for (QWidget* w = ziel->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto* flaeche = qobject_cast<QScrollArea*>(w))
            flaeche->ensureWidgetVisible(ziel);
    return true;
}

// The content changed its size: the window follows once per turn of the event loop.
bool MenuBarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_inhalt && event->type() == QEvent::LayoutRequest)
        spaeterEinpassen();
    return QWidget::eventFilter(watched, event);
}

void MenuBarView::spaeterEinpassen()
{
    if (m_einpassenAusstehend)
        return;
    m_einpassenAusstehend = true;
    QTimer::singleShot(0, this, [this] {
        if (m_einpassenAusstehend)
            einpassen();
    });
}

void MenuBarView::deckelFragen()
{
    if (m_deckelFrage)
        return;
    auto* frage = new QMessageBox(QMessageBox::Warning, deckelTitel(), deckelText(), QMessageBox::NoButton, this);
    frage->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* buchen = frage->addButton(tr("Auf %1 h kürzen und buchen").arg(deckelStunden), QMessageBox::AcceptRole);
    QPushButton* verwerfen = frage->addButton(tr("Verwerfen"), QMessageBox::DestructiveRole);
    frage->setDefaultButton(buchen);
    // Escape, the title bar's × and the window manager close it without a
    // choice, so a mistyped start can be corrected; a message box without an
    // escape button refuses all three.
    QPushButton* schliessen = frage->addButton(QMessageBox::Close);
    schliessen->hide();
    frage->setEscapeButton(schliessen);
    connect(frage, &QMessageBox::buttonClicked, this, [this, buchen, verwerfen](QAbstractButton* knopf) {
        if (knopf == buchen)
            deckelBuchen();
        else if (knopf == verwerfen)
            m_app.zeit().verwerfen();
    });
    connect(frage, &QMessageBox::finished, this, [this] { m_app.zeit().setDeckelGegriffen(false); });
    m_deckelFrage = frage;
    frage->open();
}

QString MenuBarView::deckelTitel()
{
    return tr("Timer lief zu lange");
}

QString MenuBarView::deckelText()
{
    return tr("Der Timer läuft seit über %1 Stunden — vermutlich vergessen zu stoppen. Gebucht werden höchstens %2 Stunden.")
        .arg(deckelStunden)
        .arg(deckelStunden);
}

void MenuBarView::deckelBuchen()
{
    const QString text = ZeitLaufendView::abschlussMeldung(m_app.zeit().stoppeUndBuche(Date::now(), umgebung(m_app).meinePersonId()));
    if (!text.isEmpty())
        m_meldung->showMessage(MessageBar::Kind::error, text);
}

} // namespace kx

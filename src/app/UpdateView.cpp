/*
 * Shows a dialog that searches for a new release and, on a further click, loads and installs it.
 * m_stand holds the last search result, m_laeuft and m_laedt tell what is under way, m_handweg and
 * m_fehler how the last installation ended; folgen() rebuilds the content from them and has to
 * follow a change to them. Both jobs are coroutines that may outlive the dialog, so they work on
 * copies and check a QPointer before they write anything back. Searching, loading and swapping go
 * through the functions in Ablauf, which a caller can replace.
 */
#include "app/UpdateView.h"

#include "app/Dateimanager.h"
#include "update/Installation.h"
#include "update/Updater.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace kx {

namespace {

// The hand-over box on a faint accent fill with rounded corners.
class TonBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The palette is read at each paint, so the box follows a change of colours.
        p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.1));
        p.drawRoundedRect(rect(), Kit::radius::hintBox, Kit::radius::hintBox);
    }
};

} // namespace

// Binds the steps to Updater, and showing a file to Dateimanager. The installed release and the
// program's folder are read once, here, and kept as values.
UpdateView::Ablauf UpdateView::standard()
{
    Ablauf a;
    a.nachsehen = [] { return Updater::nachsehen(); };
    a.herunterladen = [](UpdateManifest m) { return Updater::herunterladen(std::move(m)); };
    a.tauschMoeglich = [] { return Updater::tauschMoeglich(); };
    a.einspielen = [](const QString& neu, const QString& build) { Updater::einspielen(neu, build); };
    a.bereitstellen = [](const QString& programm, const QString& build) { return Updater::bereitstellen(programm, build); };
    a.zeigen = [](const QString& pfad, const FehlerZeile::Melder& melden) { Dateimanager::zeigen(QUrl::fromLocalFile(pfad), melden); };
    a.installiert = Updater::installierteFassung();
    a.eigenerOrdner = Installation::laufenderProgrammOrdner();
    return a;
}

UpdateView::UpdateView(QWidget* parent)
    : UpdateView(standard(), parent)
{
}

UpdateView::UpdateView(Ablauf ablauf, QWidget* parent)
    : QDialog(parent)
    , m_ablauf(std::move(ablauf))
    , m_wechsel(new QVBoxLayout)
    , m_aktion(new QPushButton(this))
{
    setWindowTitle(tr("Programm-Aktualisierung"));
    setWindowModality(Qt::WindowModal);
    // The size is fixed, so whatever inhalt() builds has to share the same room.
    setFixedSize(460, 360);

    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::window));
    stapel->setSpacing(Kit::space::section);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::large);
    auto* symbol = new QLabel(this);
    const int groesse = Kit::symbolPixels(Kit::font(Kit::Text::title2).pointSizeF());
    symbol->setPixmap(symbolPixmap(QStringLiteral("arrow.down.circle"), groesse,
                                   Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    kopf->addWidget(symbol, 0, Qt::AlignTop);
    auto* titelSpalte = new QVBoxLayout;
    titelSpalte->setSpacing(Kit::space::tiny);
    titelSpalte->addWidget(Kit::textLabel(tr("Programm-Aktualisierung"), Kit::Text::headline, this));
    auto* installiertZeile = new QHBoxLayout;
    installiertZeile->setSpacing(Kit::space::small);
    auto* installiert = Kit::textLabel(tr("Installiert"), Kit::Text::caption, this);
    Kit::setTextRole(installiert, Kit::Role::secondary);
    auto* fassung = Kit::textLabel(m_ablauf.installiert, Kit::Text::caption, this);
    fassung->setObjectName(QStringLiteral("installiert"));
    fassung->setFont(Kit::monospaced(Kit::font(Kit::Text::caption)));
    Kit::setTextRole(fassung, Kit::Role::secondary);
    fassung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    installiertZeile->addWidget(installiert);
    installiertZeile->addWidget(fassung);
    installiertZeile->addStretch();
    titelSpalte->addLayout(installiertZeile);
    kopf->addLayout(titelSpalte, 1);
    stapel->addLayout(kopf);

    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    stapel->addWidget(linie);

    m_wechsel->setContentsMargins(0, 0, 0, 0);
    // Takes the spare height, so the button row stays at the bottom whatever content is shown.
    stapel->addLayout(m_wechsel, 1);
    // Outside the content, which is made anew on each change.
    m_zeigenFehler = FehlerZeile::neu(QStringLiteral("zeigenFehler"), this);
    stapel->addWidget(m_zeigenFehler);

    auto* knoepfe = new QHBoxLayout;
    auto* schliessen = new QPushButton(tr("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("schliessen"));
    // Push buttons in a dialog are autoDefault and would take the Enter key when focused; switched
    // off, it stays with the action button.
    schliessen->setAutoDefault(false);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(schliessen);
    knoepfe->addStretch();
    m_aktion->setObjectName(QStringLiteral("aktion"));
    m_aktion->setDefault(true);
    // The same test of m_stand.art picks the button's text in folgen(). The two must stay alike,
    // or the button does something other than it says.
    connect(m_aktion, &QPushButton::clicked, this, [this] {
        if (m_stand.art == UpdateStand::Art::verfuegbar)
            installieren(m_stand.manifest);
        else
            suchen();
    });
    knoepfe->addWidget(m_aktion);
    stapel->addLayout(knoepfe);

    // Comes last, as it fills m_wechsel and sets the text and state of m_aktion.
    folgen();
}

// Returns the label, so that callers can change its font or name; the row to put into a layout is
// the label's parentWidget().
QLabel* UpdateView::symbolZeile(const QString& symbol, const QString& text, QWidget* parent, Kit::Role farbe)
{
    auto* zeile = new QWidget(parent);
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(Kit::space::row);
    auto* bild = new QLabel(zeile);
    auto* label = Kit::textLabel(text, Kit::Text::callout, zeile);
    if (farbe != Kit::Role::primary)
        Kit::setTextRole(label, farbe);
    // The symbol is sized by the label's font, which is why the label is made first.
    bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(label->font().pointSizeF()), Kit::colour(farbe, palette()),
                                 devicePixelRatioF()));
    reihe->addWidget(bild, 0, Qt::AlignTop);
    reihe->addWidget(label, 1);
    return label;
}

// Builds a page without a parent from the present state and changes none of it; folgen() takes the
// page over.
QWidget* UpdateView::inhalt()
{
    auto* seite = new QWidget;
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    QLabel* text = nullptr;
    switch (m_stand.art) {
    case UpdateStand::Art::unbekannt:
        text = Kit::textLabel(tr("Es wird nur nachgesehen, wenn Sie es verlangen — und nur eingespielt, wenn Sie es danach "
                            "bestätigen."),
                         Kit::Text::callout, seite);
        Kit::setTextRole(text, Kit::Role::secondary);
        spalte->addWidget(text);
        break;
    case UpdateStand::Art::aktuell:
        text = symbolZeile(QStringLiteral("checkmark.circle"), tr("Sie haben die neueste freigegebene Fassung."), seite,
                           Kit::Role::green);
        spalte->addWidget(text->parentWidget());
        break;
    case UpdateStand::Art::fehler:
        text = symbolZeile(QStringLiteral("wifi.exclamationmark"), m_stand.text, seite, Kit::Role::secondary);
        spalte->addWidget(text->parentWidget());
        break;
    case UpdateStand::Art::abgeschaltet:
        text = symbolZeile(QStringLiteral("lock.slash"),
                           tr("In dieser Fassung ist kein Freigabe-Schlüssel hinterlegt. Updates sind deshalb "
                              "abgeschaltet."),
                           seite, Kit::Role::secondary);
        spalte->addWidget(text->parentWidget());
        break;
    case UpdateStand::Art::verfuegbar: {
        const UpdateManifest& m = m_stand.manifest;
        text = symbolZeile(QStringLiteral("sparkles"), tr("Neue Fassung verfügbar"), seite);
        QFont mittel = text->font();
        mittel.setWeight(QFont::Medium);
        text->setFont(mittel);
        spalte->addWidget(text->parentWidget());
        // The date is optional; without one the separator goes too.
        auto* build = Kit::textLabel(m.datum.isEmpty() ? m.build : m.build + QStringLiteral("  ·  ") + m.datum,
                                Kit::Text::caption, seite);
        build->setObjectName(QStringLiteral("release"));
        build->setFont(Kit::monospaced(Kit::font(Kit::Text::caption)));
        Kit::setTextRole(build, Kit::Role::secondary);
        spalte->addWidget(build);
        if (!m.notizen.isEmpty()) {
            auto* flaeche = new QScrollArea(seite);
            flaeche->setObjectName(QStringLiteral("notizen"));
            flaeche->setWidgetResizable(true);
            flaeche->setFrameShape(QFrame::NoFrame);
            flaeche->setMaximumHeight(90);
            // The notes give way first when the hand-over box or a message needs the room.
            flaeche->setMinimumHeight(36);
            // Ignored drops the height hint, so long notes do not stretch the page: they get
            // between 36 and 90 pixels and scroll.
            flaeche->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
            flaeche->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            auto* notizen = Kit::textLabel(m.notizen, Kit::Text::callout, flaeche);
            notizen->setAlignment(Qt::AlignTop | Qt::AlignLeft);
            flaeche->setWidget(notizen);
            spalte->addWidget(flaeche, 1);
        }
        // Loading starts from a release on offer, so its progress is shown in this state alone.
        if (m_laedt) {
            auto* reihe = new QHBoxLayout;
            reihe->setSpacing(Kit::space::medium);
            auto* balken = new QProgressBar(seite);
            // A range from 0 to 0 makes the bar a busy indicator: herunterladen hands back a
            // result but no progress.
            balken->setRange(0, 0);
            balken->setMaximumSize(60, 8);
            balken->setTextVisible(false);
            auto* hinweis = Kit::textLabel(tr("Wird geladen und geprüft — die App startet danach neu."), Kit::Text::caption, seite);
            hinweis->setObjectName(QStringLiteral("fortschritt"));
            Kit::setTextRole(hinweis, Kit::Role::secondary);
            reihe->addWidget(balken);
            reihe->addWidget(hinweis, 1);
            spalte->addLayout(reihe);
        }
        break;
    }
    }
    // Outside the switch, as the box and the message depend on how the installation ended and not
    // on m_stand.art. Both can appear together, when the file was made ready but showing it
    // failed.
    if (m_handweg)
        spalte->addWidget(handwegBox());
    if (m_fehler) {
        QLabel* meldung = symbolZeile(QStringLiteral("exclamationmark.triangle"), *m_fehler, seite, Kit::Role::orange);
        meldung->setObjectName(QStringLiteral("fehler"));
        meldung->setFont(Kit::font(Kit::Text::caption));
        spalte->addWidget(meldung->parentWidget());
    }
    spalte->addStretch();
    return seite;
}

// The box has no parent until inhalt() adds it to its layout.
QWidget* UpdateView::handwegBox()
{
    auto* box = new TonBox;
    box->setObjectName(QStringLiteral("handweg"));
    auto* spalte = new QVBoxLayout(box);
    spalte->setContentsMargins(Kit::margins(Kit::space::large));
    spalte->setSpacing(Kit::space::row);
    QLabel* titel = symbolZeile(
        QStringLiteral("lock"), tr("Der Installationsordner dieses Rechners ist gesperrt — vermutlich ein verwalteter Rechner."),
        box);
    QFont mittel = titel->font();
    mittel.setWeight(QFont::Medium);
    titel->setFont(mittel);
    spalte->addWidget(titel->parentWidget());
    auto* text = Kit::textLabel(tr("Das Update ist geladen und geprüft und liegt jetzt im Dateimanager bereit. Ziehen Sie es "
                              "über die alte App im Installationsordner und bestätigen Sie das Ersetzen."),
                           Kit::Text::caption, box);
    Kit::setTextRole(text, Kit::Role::secondary);
    spalte->addWidget(text);
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    auto* zeigen = new QPushButton(tr("Im Dateimanager zeigen"), box);
    auto* ordner = new QPushButton(tr("Installationsordner öffnen"), box);
    for (QPushButton* k : {zeigen, ordner}) {
        k->setFont(Kit::font(Kit::Text::caption));
        // As with the close button, Enter is left to the action button.
        k->setAutoDefault(false);
        reihe->addWidget(k);
    }
    reihe->addStretch();
    // The path is read at the click, not when the box is built. Neither handler here may call
    // folgen(): that would delete the button while its clicked signal is still running.
    connect(zeigen, &QPushButton::clicked, this, [this] {
        if (m_handweg)
            m_ablauf.zeigen(*m_handweg, FehlerZeile::melder(m_zeigenFehler));
    });
    connect(ordner, &QPushButton::clicked, this,
            [this] { m_ablauf.zeigen(m_ablauf.eigenerOrdner, FehlerZeile::melder(m_zeigenFehler)); });
    spalte->addLayout(reihe);
    return box;
}

void UpdateView::folgen()
{
    // Never called from inside the content, so the old content can go at once.
    delete m_inhalt;
    // Deleting the old page has also taken it out of m_wechsel, so the layout never holds two.
    m_inhalt = inhalt();
    m_inhalt->setParent(this);
    m_wechsel->addWidget(m_inhalt);
    // setParent() alone does not make a child appear in a dialog that is already on the screen.
    m_inhalt->show();

    if (m_stand.art == UpdateStand::Art::verfuegbar) {
        m_aktion->setText(tr("Jetzt installieren"));
        // Disabled while loading, so that a second click cannot start another installation beside
        // the first.
        m_aktion->setEnabled(!m_laedt);
    } else {
        m_aktion->setText(m_laeuft ? tr("Wird gesucht …") : tr("Nach Updates suchen"));
        // Locked during a search for the same reason. With abgeschaltet it stays locked, as no
        // search could bring another result.
        m_aktion->setEnabled(!m_laeuft && m_stand.art != UpdateStand::Art::abgeschaltet);
    }
}

void UpdateView::suchen()
{
    // Set before the coroutine is called: a QCoro task starts at once and, if the result is there
    // without waiting, has already reset the flag and rebuilt the content when the call returns.
    // For the same reason nothing may be set after the call.
    m_laeuft = true;
    m_fehler.reset();
    folgen();
    // Runs on when the sheet is closed; it stops touching the sheet once it is gone.
    [[maybe_unused]] auto laufend = sucheLauf();
}

QCoro::Task<> UpdateView::sucheLauf()
{
    QPointer<UpdateView> selbst(this);
    // A copy in the coroutine's frame: the function object has to outlast the wait even if the
    // dialog, and m_ablauf with it, is destroyed meanwhile.
    const auto nachsehen = m_ablauf.nachsehen;
    const UpdateStand ergebnis = co_await nachsehen();
    if (!selbst)
        co_return;
    // A failed search also arrives as a state, with its text in m_stand.text, and the button then
    // offers a new search.
    m_stand = ergebnis;
    m_laeuft = false;
    folgen();
    // Sent last, when state and content agree again; no member is touched after it.
    Q_EMIT fertig();
}

void UpdateView::installieren(const UpdateManifest& manifest)
{
    // Flag first, as in suchen(). The results of an earlier attempt are cleared, so its box and
    // message vanish while the new one runs.
    m_laedt = true;
    m_fehler.reset();
    m_handweg.reset();
    folgen();
    [[maybe_unused]] auto laufend = installiereLauf(manifest);
}

// The manifest is taken by value: installieren() gets a reference into m_stand, which may be gone
// before the download ends.
QCoro::Task<> UpdateView::installiereLauf(UpdateManifest manifest)
{
    QPointer<UpdateView> selbst(this);
    const Ablauf ablauf = m_ablauf;
    // Fetched before the first co_await, since m_zeigenFehler may no longer be reached through
    // this afterwards.
    const FehlerZeile::Melder zeigenMelden = FehlerZeile::melder(m_zeigenFehler);
    // The outcome is gathered in locals, because members may be written only after the check of
    // selbst below.
    std::optional<QString> handweg;
    std::optional<QString> fehler;
    try {
        const QString programm = co_await ablauf.herunterladen(manifest);
        // Asked after the download: either the program is swapped in place, or the file is made
        // ready for the user to move by hand.
        if (ablauf.tauschMoeglich()) {
            // The program ends now and comes back as the new release.
            ablauf.einspielen(programm, manifest.build);
            // Nothing is written back on this way: m_laedt stays set and the button stays disabled
            // until the program ends.
            co_return;
        }
        // Assigned before the file is shown, so that a failure there keeps the path and the dialog
        // can still offer it. Both steps run even if the dialog has been closed.
        handweg = ablauf.bereitstellen(programm, manifest.build);
        ablauf.zeigen(*handweg, zeigenMelden);
    } catch (...) {
        // Whatever the steps above throw becomes a text here instead of leaving the coroutine.
        fehler = Updater::meldung(std::current_exception());
    }
    if (!selbst)
        co_return;
    // Both are assigned even when empty. m_stand still holds the release, so after a failure the
    // button offers the installation again.
    m_handweg = handweg;
    m_fehler = fehler;
    m_laedt = false;
    folgen();
    Q_EMIT fertig();
}

} // namespace kx

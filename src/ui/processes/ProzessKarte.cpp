/*
 * Draws one process of a project as a card and turns clicks on it into changes in the store.
 * aktualisieren looks the process up by its ids, then fills the header and hands the list the row
 * keys; the list calls back through neueZeile and zeigePunkt to make and fill rows. The pointer
 * into the store is fetched anew in each method and not kept as a member. Changes go through
 * ProzessAenderung, and a refused one is reported through NichtUebernommen. The handlers here
 * don't redraw after a success, so the new state shows with the next aktualisieren.
 */
#include "ui/processes/ProzessKarte.h"

#include "base/DateText.h"
#include "base/Isoliert.h"
#include "model/ProzessInstanz.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/processes/ProzessAenderung.h"
#include "ui/processes/ProzessKategorieText.h"
#include "ui/processes/ProzessPunktZeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

// The progress bar: a faint track and the done share over it, green once complete.
class ProzessBalken : public QWidget {
public:
    explicit ProzessBalken(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("prozessBalken"));
        setFixedHeight(7);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Brings the share into 0 to 1 before storing it, so 1.2 is kept as 1.0 and draws a full green
    // bar rather than one wider than the widget.
    void setAnteil(double anteil)
    {
        m_anteil = std::clamp(anteil, 0.0, 1.0);
        // Both values are also set as dynamic properties, readable from outside without knowing
        // this class. m_anteil must already be set here, because gruen() reads it.
        setProperty("anteil", m_anteil);
        setProperty("gruen", gruen());
        update();
    }
    // Clamping makes exactly 1.0 the top value, so 0.99 still counts as unfinished and keeps the
    // accent colour.
    bool gruen() const { return m_anteil >= 1.0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the height as corner radius gives fully round ends: 3.5 for the fixed height of 7.
        const qreal r = height() / 2.0;
        QPainterPath spur;
        spur.addRoundedRect(QRectF(rect()), r, r);
        p.fillPath(spur, Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), 0.15));
        // With nothing done the faint track stays alone and no filled shape is built for a width
        // of zero.
        if (m_anteil <= 0)
            return;
        QPainterPath voll;
        // The filled part grows from the left with the share: at 0.25 a bar 200 wide is filled
        // over 50.
        voll.addRoundedRect(QRectF(0, 0, width() * m_anteil, height()), r, r);
        p.fillPath(voll, Kit::colour(gruen() ? Kit::Role::green : Kit::Role::accent, palette()));
    }

private:
    double m_anteil = 0;
};

namespace {

// Makes a header label. Plain text format matters because a process name is stored text: without
// it, Qt could read tags in the name as markup instead of showing them as typed.
QLabel* kartenText(Kit::Text stil, Kit::Role role, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(l, role);
    return l;
}

} // namespace

// The order of the body counts. bauKopf creates the labels and buttons that setExpandiert and
// aktualisieren write to, and the opacity effect must be in place before aktualisieren, since
// zeigeKopf fetches it back and uses it unchecked.
ProzessKarte::ProzessKarte(ProjectStore& store, QString projectId, QUuid instanzId, QWidget* parent)
    : RundeFlaeche(0.4, Kit::radius::card, parent)
    , m_store(store)
    , m_projectId(std::move(projectId))
    , m_instanzId(instanzId)
    , m_inhalt(new QWidget(this))
    , m_punkteFlaeche(new QWidget(m_inhalt))
    , m_punkte(new ZeilenListe([this](const QString& s) { return neueZeile(s); },
                               [this](QWidget* zeile, const QString& s) { zeigePunkt(zeile, s); }, m_punkteFlaeche))
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_inhalt);
    auto* spalte = new QVBoxLayout(m_inhalt);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::medium);
    bauKopf(spalte);
    auto* punkte = new QVBoxLayout(m_punkteFlaeche);
    punkte->setContentsMargins(0, 0, 0, 0);
    m_punkte->setAbstand(0);
    m_punkte->setObjectName(QStringLiteral("punkte"));
    punkte->addWidget(m_punkte);
    spalte->addWidget(m_punkteFlaeche);
    // The widget takes ownership of the effect. zeigeKopf changes its opacity later, so it must
    // not be replaced by an effect of another type.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    // Passing the initial value through the setter gives the toggle button its first icon and
    // accessible name, which bauKopf leaves unset.
    setExpandiert(m_expandiert);
    aktualisieren();
}

// Builds the parts of the header once: the title row, the bar and the row of figures. Whatever
// depends on the process stays blank here and is filled by zeigeKopf on each redraw.
void ProzessKarte::bauKopf(QVBoxLayout* spalte)
{
    auto* kopf = new QVBoxLayout;
    kopf->setSpacing(Kit::space::row);
    auto* titel = new QHBoxLayout;
    titel->setSpacing(Kit::space::medium);
    m_symbol = new QLabel(m_inhalt);
    titel->addWidget(m_symbol);
    m_name = kartenText(Kit::Text::headline, Kit::Role::primary, m_inhalt);
    m_name->setObjectName(QStringLiteral("prozessName"));
    titel->addWidget(m_name);
    m_badge = new Kapsel(m_inhalt);
    m_badge->setObjectName(QStringLiteral("abgeschlossen"));
    m_badge->setInsets(6, 1);
    m_badge->setFuellung(Kapsel::Fuellung{Kit::Role::green, 0.15});
    // The badge text never changes after this; zeigeKopf just shows or hides the badge.
    m_badge->setTeile({{.text = tr("abgeschlossen"), .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::green}});
    titel->addWidget(m_badge);
    // The stretch pushes the count, the menu and the toggle to the right edge of the title row.
    titel->addStretch(1);
    m_anzahl = kartenText(Kit::Text::caption, Kit::Role::secondary, m_inhalt);
    m_anzahl->setObjectName(QStringLiteral("prozessAnzahl"));
    titel->addWidget(m_anzahl);

    m_menuKnopf = new QToolButton(m_inhalt);
    m_menuKnopf->setAutoRaise(true);
    // A plain click opens the menu at once, so the button needs no clicked handler. The style rule
    // below removes the small arrow Qt draws on a button with a menu.
    m_menuKnopf->setPopupMode(QToolButton::InstantPopup);
    m_menuKnopf->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_menuKnopf->setIcon(QIcon(symbolPixmap(QStringLiteral("ellipsis.circle"), Kit::symbolPixels(14),
                                            Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    m_menuKnopf->setAccessibleName(tr("Prozess-Menü"));
    auto* menu = new QMenu(m_menuKnopf);
    // Created without text because the action works both ways; zeigeKopf names it after what it
    // would do to the process in its current state.
    m_abschluss = menu->addAction(QString());
    m_abschluss->setObjectName(QStringLiteral("prozessAbschluss"));
    menu->addSeparator();
    m_entfernen = menu->addAction(symbolIcon(QStringLiteral("trash")), tr("Prozess entfernen"));
    m_entfernen->setObjectName(QStringLiteral("prozessEntfernen"));
    m_menuKnopf->setMenu(menu);
    titel->addWidget(m_menuKnopf);

    m_aufklappen = new QToolButton(m_inhalt);
    m_aufklappen->setObjectName(QStringLiteral("aufklappen"));
    m_aufklappen->setAutoRaise(true);
    titel->addWidget(m_aufklappen);
    kopf->addLayout(titel);

    m_balken = new ProzessBalken(m_inhalt);
    kopf->addWidget(m_balken);

    auto* zahlen = new QHBoxLayout;
    zahlen->setSpacing(Kit::space::medium);
    m_prozent = kartenText(Kit::Text::caption2, Kit::Role::secondary, m_inhalt);
    m_prozent->setObjectName(QStringLiteral("prozessProzent"));
    m_pflicht = kartenText(Kit::Text::caption2, Kit::Role::secondary, m_inhalt);
    m_pflicht->setObjectName(QStringLiteral("prozessPflicht"));
    m_gestartet = kartenText(Kit::Text::caption2, Kit::Role::tertiary, m_inhalt);
    zahlen->addWidget(m_prozent);
    zahlen->addWidget(m_pflicht);
    zahlen->addWidget(m_gestartet);
    zahlen->addStretch(1);
    kopf->addLayout(zahlen);
    spalte->addLayout(kopf);

    // One action both finishes and reopens the process. The card goes by the ids, so the handler
    // stays valid when the store has changed since the last redraw.
    connect(m_abschluss, &QAction::triggered, this,
            [this] {
                if (!ProzessAenderung::abschlussUmschalten(m_store, m_projectId, m_instanzId))
                    NichtUebernommen::melden(this, m_store, m_projectId);
            });
    connect(m_entfernen, &QAction::triggered, this, &ProzessKarte::fragEntfernen);
    connect(m_aufklappen, &QToolButton::clicked, this, [this] { setExpandiert(!m_expandiert); });
}

void ProzessKarte::aktualisieren()
{
    const ProzessInstanz* instanz = ProzessAenderung::instanz(m_store, m_projectId, m_instanzId);
    // Hides the inner widget and not the card itself, so the card stays under its host's control
    // and its content comes back if a later call finds the process again.
    m_inhalt->setVisible(instanz != nullptr);
    // The old texts stay in the hidden labels; they are overwritten before the content can be seen
    // again with a process found.
    if (!instanz)
        return;
    zeigeKopf(*instanz);
    zeigePunkte(*instanz);
}

// Folds just the area with the points, while the header stays visible. The state lives in this
// widget and is not written to the store. The accessible name tells what the next click does, not
// the current state.
void ProzessKarte::setExpandiert(bool expandiert)
{
    m_expandiert = expandiert;
    const QString symbol = expandiert ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
    m_aufklappen->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, palette()),
                                             devicePixelRatioF())));
    m_aufklappen->setAccessibleName(expandiert ? tr("Zuklappen") : tr("Aufklappen"));
    m_punkteFlaeche->setVisible(expandiert);
}

void ProzessKarte::zeigeKopf(const ProzessInstanz& instanz)
{
    // The symbol takes its size from the line height of the name's font, so the two match in the
    // title row.
    const int px = QFontMetrics(m_name->font()).height();
    m_symbol->setPixmap(symbolPixmap(ProzessKategorieText::symbol(instanz.kategorie), px,
                                     Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    m_name->setText(instanz.name);
    m_badge->setVisible(instanz.abgeschlossen);
    m_anzahl->setText(QStringLiteral("%1/%2").arg(instanz.erledigteAnzahl()).arg(instanz.punkte.size()));
    const double anteil = instanz.fortschritt();
    m_balken->setAnteil(anteil);
    // The conversion cuts off instead of rounding: a share of 0.996 shows 99 %, so an almost
    // finished process doesn't already read 100 %.
    m_prozent->setText(tr("%1 %").arg(qint64(anteil * 100)));
    const int offen = instanz.pflichtOffen();
    // The count is passed as %n so that the translation can choose between singular and plural.
    // With nothing open the label is hidden below.
    m_pflicht->setText(tr("· %n Pflichtschritte offen", nullptr, offen));
    m_pflicht->setVisible(offen >= 1);
    m_gestartet->setText(tr("· gestartet %1").arg(DateText().abbreviatedDate(instanz.gestartetAm)));
    // Text and icon offer the opposite of the current state: a finished process can be reopened,
    // an open one finished.
    m_abschluss->setText(instanz.abgeschlossen ? tr("Wieder öffnen") : tr("Prozess abschließen"));
    m_abschluss->setIcon(symbolIcon(instanz.abgeschlossen ? QStringLiteral("lock.open") : QStringLiteral("checkmark.seal")));
    // The cast relies on the effect set in the constructor. A finished process is dimmed to 0.7 as
    // a whole, including its buttons, which still work.
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(instanz.abgeschlossen ? 0.7 : 1.0);
}

// Turns the points into row keys plus a map from each key to its place in the list. The places
// must be stored before setZeilen, so that a row callback run from there finds the new ones
// through zeigePunkt.
void ProzessKarte::zeigePunkte(const ProzessInstanz& instanz)
{
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(instanz.punkte, &ProzessPunkt::id);
    m_stellen = std::move(schluessel.stellen);
    m_punkte->setZeilen(std::move(schluessel.liste));
}

// Rows are drawn from the store as it is now: a row made later, as the view
// scrolls, shows the point as it is then.
void ProzessKarte::zeigePunkt(QWidget* zeile, const QString& schluessel)
{
    const ProzessInstanz* instanz = ProzessAenderung::instanz(m_store, m_projectId, m_instanzId);
    // The key may be unknown to the last redraw, which gives -1, and the stored list may have
    // become shorter since: a place of 4 is out of range once four points are left, as the last is
    // 3. In both cases the row keeps what it shows.
    const qsizetype stelle = m_stellen.value(schluessel, -1);
    if (!instanz || stelle < 0 || stelle >= qsizetype(instanz->punkte.size()))
        return;
    const Project* projekt = m_store.project(m_projectId);
    // As a static it gives the conditional below two lasting objects to choose from, so the
    // participants are passed by reference and not copied for each row.
    static const std::vector<Beteiligter> keine;
    // The cast holds because neueZeile makes the rows of this list, and it creates no other type.
    static_cast<ProzessPunktZeile*>(zeile)->zeigen(instanz->punkte[std::size_t(stelle)],
                                                   projekt ? projekt->beteiligte : keine);
}

// Makes the row for one key and wires it up. The handlers capture the point's id and not its
// place, so they still hit the right point after others were added, removed or moved.
QWidget* ProzessKarte::neueZeile(const QString& schluessel)
{
    const QUuid punktId = ZeilenListe::idVon(schluessel);
    // The row asks for the participants through this function when it needs them; they are read
    // from the store at that moment, and a missing project gives an empty list.
    auto* zeile = new ProzessPunktZeile(
        [this] {
            const Project* projekt = m_store.project(m_projectId);
            return projekt ? projekt->beteiligte : std::vector<Beteiligter>{};
        },
        m_punkte);
    connect(zeile, &ProzessPunktZeile::abhakenGewuenscht, this,
            [this, punktId] {
                if (!ProzessAenderung::abhaken(m_store, m_projectId, m_instanzId, punktId))
                    NichtUebernommen::melden(this, m_store, m_projectId);
            });
    // An empty id means that the user chose the entry for no one.
    connect(zeile, &ProzessPunktZeile::verantwortlichGewaehlt, this, [this, punktId](const std::optional<QUuid>& id) {
        if (!ProzessAenderung::verantwortlichSetzen(m_store, m_projectId, m_instanzId, punktId, id))
            NichtUebernommen::melden(this, m_store, m_projectId);
    });
    connect(zeile, &ProzessPunktZeile::aufgabeGewuenscht, this, [this, punktId] { alsAufgabe(punktId); });
    zeigePunkt(zeile, schluessel);
    return zeile;
}

// The row sends the same request whether or not the point already has a task, so both cases arrive
// here. An id coming back is passed on for opening; an empty result is reported as not taken over.
void ProzessKarte::alsAufgabe(const QUuid& punktId)
{
    if (const auto aufgabe = ProzessAenderung::alsAufgabe(m_store, m_projectId, m_instanzId, punktId))
        Q_EMIT aufgabeOeffnen(*aufgabe);
    else
        NichtUebernommen::melden(this, m_store, m_projectId);
}

void ProzessKarte::fragEntfernen()
{
    const ProzessInstanz* instanz = ProzessAenderung::instanz(m_store, m_projectId, m_instanzId);
    if (!instanz)
        return;
    // All three values go into one arg call, which replaces the markers in a single pass. Chained
    // calls could take a "%2" inside the process name for a marker.
    const QString text = tr("„%1“ wird aus dem Projekt entfernt — der Fortschritt (%2/%3) geht verloren. "
                            "Die Vorlage bleibt erhalten.")
                             .arg(isoliert(instanz->name), QString::number(instanz->erledigteAnzahl()),
                                  QString::number(instanz->punkte.size()));
    // The store may change while the question is open, so the pointer from above is not used after
    // it; the removal looks the process up by its ids again. Without a confirmation the second
    // half of the condition isn't run and nothing is reported.
    const auto antwort = ModalQuestion::ask(this, {.title = tr("Prozess entfernen?"),
                                                   .text = text,
                                                   .confirmText = tr("Entfernen"),
                                                   .destructive = true});
    if (antwort == ModalQuestion::Answer::confirm && !ProzessAenderung::entfernen(m_store, m_projectId, m_instanzId))
        NichtUebernommen::melden(this, m_store, m_projectId);
}

} // namespace kx

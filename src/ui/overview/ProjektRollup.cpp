/*
 * Fills the project card from figures computed anew on each refresh. folgen() is the one path: it
 * reads the project, counts the entries per gate, stores each gate's state in m_gateStand and then
 * hands the keys to the row lists, whose callbacks build or refresh rows from that hash, so the
 * hash has to be filled first. Changes of project, pool or day all lead back to it. Parts that are
 * not always needed, such as a gate's bar or the line for waiting tasks, are built at first need
 * and removed when their value goes away.
 */
#include "ui/overview/ProjektRollup.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "planning/SkillEngpass.h"
#include "planning/Uebersichtszahlen.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/overview/UebersichtKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kx {

using namespace UebersichtKit;

namespace {

// A thin bar of the accepted items, drawn flat: the style's bar outlines
// and shades each of thirty bars at every paint, most of a gate row's paint.
class FlacherBalken : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Filled rectangles only, the corner pixels left out for a rounded
        // look: a rounded outline costs an antialiased stroke per bar.
        QPainter painter(this);
        // Two overlapping fills in the border colour leave out just the four corner pixels, and
        // the third covers the inside. At 90 by 6 they take 88 by 6, 90 by 4 and 88 by 4 pixels.
        const auto flaeche = [&](const QRect& r, const QColor& rand, const QColor& innen) {
            painter.fillRect(r.adjusted(1, 0, -1, 0), rand);
            painter.fillRect(r.adjusted(0, 1, 0, -1), rand);
            painter.fillRect(r.adjusted(1, 1, -1, -1), innen);
        };
        flaeche(rect(), palette().color(QPalette::Window).darker(140), palette().color(QPalette::Base));
        // Widened before subtracting, as the distance between two ints may not fit an int. The
        // test below leaves the bare track for an empty range and also for a bar without a value,
        // which QProgressBar keeps below the minimum.
        const qint64 spanne = qint64(maximum()) - minimum();
        if (spanne <= 0 || value() <= minimum())
            return;
        const double anteil = std::min(1.0, double(qint64(value()) - minimum()) / double(spanne));
        const QColor farbe = palette().color(QPalette::Highlight);
        // One of four on 80 pixels fills 20. One of a hundred on 90 would round to 1 and is raised
        // to 3, two border pixels and one inside, so the first accepted item can be seen.
        flaeche(QRect(rect().topLeft(), QSize(std::max(3, int(std::lround(width() * anteil))), height())), farbe.darker(140), farbe);
    }
};

QProgressBar* rollupGateBalken(int fertig, int gesamt)
{
    auto* balken = new FlacherBalken;
    // At least 1, because QProgressBar takes a range of 0 to 0 as a busy indicator; 0 of 0 becomes
    // an empty bar.
    balken->setRange(0, std::max(1, gesamt));
    balken->setValue(fertig);
    balken->setTextVisible(false);
    balken->setFixedHeight(6);
    QPalette pal = balken->palette();
    // FlacherBalken fills with the palette's Highlight colour, so replacing it here is what makes
    // the bar green.
    pal.setColor(QPalette::Highlight, Kit::colour(Kit::Role::green, pal));
    balken->setPalette(pal);
    return balken;
}

// A flat button whose text wraps under itself in a narrow column; the
// style's own button text never wraps.
class UmbruchKnopf : public QToolButton {
public:
    using QToolButton::QToolButton;

    // The preferred size holds the whole text on one line.
    QSize sizeHint() const override { return groesse(fontMetrics().horizontalAdvance(text())); }
    // Wrapping breaks between words, so the longest word sets the least width; any narrower and it
    // would be cut.
    QSize minimumSizeHint() const override
    {
        int wort = 0;
        for (const QString& w : text().split(u' ', Qt::SkipEmptyParts))
            wort = std::max(wort, fontMetrics().horizontalAdvance(w));
        return groesse(wort);
    }
    bool hasHeightForWidth() const override { return true; }
    // The text gets what is left after icon, gap and margins. The taller of icon and text decides:
    // an icon of 16 beside text of 30 gives 30 + 2 * 3 = 36.
    int heightForWidth(int breite) const override { return std::max(iconSize().height(), textHoehe(breite - vorText() - rand)) + 2 * rand; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // With text and icon removed from the option the style draws just the button's background
        // and states; both are then painted by hand below.
        opt.text.clear();
        opt.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
        const QSize bild = iconSize();
        painter.drawPixmap(rand, rand, icon().pixmap(bild, devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled));
        painter.setPen(palette().color(QPalette::ButtonText));
        // Width, margins and wrap flag must match those in heightForWidth() and textHoehe(), or
        // the last lines would fall outside the button.
        painter.drawText(QRect(vorText(), rand, width() - vorText() - rand, height() - 2 * rand),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }

private:
    static constexpr int rand = 3;
    int vorText() const { return rand + iconSize().width() + Kit::space::small; }
    // Kept per width: the tab's nested layouts ask the same few widths many times.
    int textHoehe(int breite) const
    {
        // In a very narrow column the width left after icon and margins can be zero or negative.
        breite = std::max(1, breite);
        // The heights hold for one text and one font, so a change of either empties the cache here
        // and setText() needs no hook. It is also emptied once it has passed 16 widths, which
        // keeps it at 17 entries or fewer while a window is being resized.
        if (m_gemessen.first != text() || m_gemessen.second != font() || m_hoehen.size() > 16) {
            m_gemessen = {text(), font()};
            m_hoehen.clear();
        }
        const auto it = m_hoehen.constFind(breite);
        if (it != m_hoehen.constEnd())
            return *it;
        // The height of 0 is no limit: boundingRect() returns the space the wrapped text needs at
        // this width.
        const int hoehe = fontMetrics().boundingRect(QRect(0, 0, breite, 0), Qt::TextWordWrap, text()).height();
        m_hoehen.insert(breite, hoehe);
        return hoehe;
    }
    QSize groesse(int textBreite) const
    {
        // One pixel more: the advance is rounded, the wrapped drawing is not.
        const int b = vorText() + textBreite + rand + 1;
        return {b, heightForWidth(b)};
    }

    mutable std::pair<QString, QFont> m_gemessen;
    mutable QHash<int, int> m_hoehen;
};

// Decides what enters a gate's figures. A gate with no entries but topics ends at 0 and so shows
// no bar.
bool rollupZaehlt(const ProjektAufgabe& a)
{
    return a.art != ProjektAufgabe::Art::topic;
}

// The row of one gate. Name and figures share a line where there is room,
// the figures at its right end so the bars of all gates line up; in a narrow
// column the figures go onto a line of their own and a long name ends in "…".
// The bar, the buffer and the button exist only while the gate has them.
class GateRow : public QWidget {
public:
    // The callback may be empty; a click then does nothing.
    explicit GateRow(std::function<void(const QUuid&)> abschluss)
        : m_abschluss(std::move(abschluss))
    {
        setObjectName(QStringLiteral("rollupGate"));
        auto* fluss = new FlowLayout(this, Kit::space::medium);
        fluss->setContentsMargins({});
        fluss->setZeileFuellen(true);
        auto* kopf = new QWidget;
        auto* reihe = new QHBoxLayout(kopf);
        reihe->setContentsMargins({});
        reihe->setSpacing(Kit::space::medium);
        m_siegel = new QLabel;
        reihe->addWidget(m_siegel);
        m_name = new GekuerzteZeile;
        m_name->setObjectName(QStringLiteral("gateName"));
        m_name->setFont(Kit::font(Kit::Text::callout));
        Kit::setTextRole(m_name, Kit::Role::primary);
        reihe->addWidget(m_name, 1);
        fluss->addWidget(kopf);
        auto* zahlen = new QWidget;
        zahlen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        kopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_zahlen = new QHBoxLayout(zahlen);
        m_zahlen->setContentsMargins({});
        m_zahlen->setSpacing(Kit::space::medium);
        // The stretch stays at index 0 and pushes the figures to the right; balkenZeigen() counts
        // its insert positions from it.
        m_zahlen->addStretch(1);
        fluss->addWidget(zahlen);
        m_licht = new QLabel;
        m_licht->setObjectName(QStringLiteral("gateAmpel"));
        m_zahlen->addWidget(m_licht);
        // The button's column is kept for released gates too, so the bars line up.
        m_ende = new QWidget;
        // Measured from the text and not from the button, since the button is built only for gates
        // still open.
        m_ende->setFixedWidth(m_ende->fontMetrics().horizontalAdvance(ProjektRollup::tr("Abschließen …")) + 4 * Kit::space::medium);
        m_endeReihe = new QHBoxLayout(m_ende);
        m_endeReihe->setContentsMargins({});
        m_zahlen->addWidget(m_ende);
    }

    // Brings the row to the given state. An equal state returns at once, so refreshing all the
    // rows costs little when one gate has changed.
    void zeigen(const ProjektRollup::GateStand& s)
    {
        if (m_gezeigt == s)
            return;
        const bool frei = s.k.gate.freigegeben;
        // m_gezeigt still holds the previous state here, as it is overwritten last. The seal is
        // therefore set on the first call and afterwards only when the release flips.
        if (!m_gezeigt || m_gezeigt->k.gate.freigegeben != frei) {
            symbolSetzen(m_siegel, frei ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("seal"), Kit::Text::callout,
                         frei ? Kit::Role::green : Kit::Role::secondary);
            m_siegel->setObjectName(frei ? QStringLiteral("siegelFrei") : QStringLiteral("siegelOffen"));
        }
        m_id = s.k.gate.id;
        m_name->setVoll(s.k.gate.name);
        balkenZeigen(s.fertig, s.gesamt);
        const AmpelLook look = ampelLook(s.k.ampel);
        symbolSetzen(m_licht, look.symbol, Kit::Text::callout, look.farbe);
        m_licht->setToolTip(Arbeitspool::uiLabel(s.k.ampel) + QStringLiteral(" · ") + ProjektRollup::ampelHilfe(s.k));
        m_licht->setAccessibleName(Arbeitspool::uiLabel(s.k.ampel));
        pufferZeigen(s.k.pufferAT);
        knopfZeigen(frei, s.nurPruefen);
        m_gezeigt = s;
    }

private:
    // Bar and figure are built and removed together, so testing m_balken stands for both.
    void balkenZeigen(int fertig, int gesamt)
    {
        if (gesamt <= 0) {
            if (m_balken) {
                weg(m_balken);
                weg(m_zahl);
            }
            return;
        }
        if (!m_balken) {
            m_balken = rollupGateBalken(0, 1);
            m_balken->setObjectName(QStringLiteral("gateBalken"));
            // Narrower only where the column is too narrow for the whole row.
            m_balken->setMinimumWidth(60);
            m_balken->setMaximumWidth(90);
            m_zahl = text(QString(), Kit::Text::caption, Kit::Role::secondary);
            m_zahl->setObjectName(QStringLiteral("gateZahl"));
            m_zahl->setFont(Kit::monospaced(m_zahl->font()));
            // A fixed column, so the bars of all gates line up.
            m_zahl->setMinimumWidth(m_zahl->fontMetrics().horizontalAdvance(QStringLiteral("000/000")));
            m_zahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Index 0 is the stretch and the light has stood at 1 until now. The order becomes
            // stretch, bar, figure, light, then the buffer if there is one, and the button's
            // column.
            m_zahlen->insertWidget(1, m_balken);
            m_zahlen->insertWidget(2, m_zahl);
        }
        // Range before value: QProgressBar ignores a value outside its range, so going from 5/5 to
        // 8/10 the other way round would lose the 8. gesamt is above 0 here, so the busy range
        // cannot arise.
        m_balken->setRange(0, gesamt);
        m_balken->setValue(fertig);
        m_zahl->setText(QStringLiteral("%1/%2").arg(fertig).arg(gesamt));
    }

    // Only a missing buffer removes the label; 0 is a value and reads "0 AT", and a negative one
    // keeps its minus sign.
    void pufferZeigen(const std::optional<int>& tage)
    {
        if (!tage) {
            if (m_puffer)
                weg(m_puffer);
            return;
        }
        if (!m_puffer) {
            m_puffer = text(QString(), Kit::Text::caption, Kit::Role::secondary);
            m_puffer->setObjectName(QStringLiteral("gatePuffer"));
            m_puffer->setFont(Kit::monospaced(m_puffer->font()));
            m_puffer->setMinimumWidth(m_puffer->fontMetrics().horizontalAdvance(QStringLiteral("000 AT")));
            m_puffer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Placed relative to the button's column because the bar may be missing: the index is
            // 2 without bar and figure and 4 with them.
            m_zahlen->insertWidget(m_zahlen->indexOf(m_ende), m_puffer);
        }
        m_puffer->setText(QString::number(*tage) + ProjektRollup::tr(" AT"));
    }

    // A released gate has no button. For an open one nurPruefen changes the wording alone; the
    // click makes the same call either way.
    void knopfZeigen(bool frei, bool nurPruefen)
    {
        if (frei) {
            if (m_knopf)
                weg(m_knopf);
            return;
        }
        if (!m_knopf) {
            m_knopf = new QToolButton;
            m_knopf->setObjectName(QStringLiteral("gateKnopf"));
            m_knopf->setAutoRaise(true);
            m_knopf->setFont(Kit::font(Kit::Text::caption));
            // m_id is read at the click and not captured, so the button follows whatever gate
            // zeigen() last put into this row.
            QObject::connect(m_knopf, &QToolButton::clicked, this, [this] {
                if (m_abschluss)
                    m_abschluss(m_id);
            });
            m_endeReihe->addWidget(m_knopf);
        }
        m_knopf->setText(nurPruefen ? ProjektRollup::tr("Prüfen …") : ProjektRollup::tr("Abschließen …"));
    }

    std::function<void(const QUuid&)> m_abschluss;
    QUuid m_id;
    QLabel* m_siegel;
    GekuerzteZeile* m_name;
    QHBoxLayout* m_zahlen;
    QLabel* m_licht;
    QWidget* m_ende;
    QHBoxLayout* m_endeReihe;
    // These widgets come and go with the gate's state. A QPointer turns null once its widget is
    // destroyed, and null is what makes the functions above build it again.
    QPointer<QProgressBar> m_balken;
    QPointer<QLabel> m_zahl;
    QPointer<QLabel> m_puffer;
    QPointer<QToolButton> m_knopf;
    // Empty until the first zeigen(), which therefore never takes the early return.
    std::optional<ProjektRollup::GateStand> m_gezeigt;
};

} // namespace

ProjektRollup::ProjektRollup(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_karte(new SectionCard(tr("Projekt-Rollup"), QStringLiteral("gauge.with.needle"),
                              tr("Grün zählt erst bei „abgenommen“ — nicht bei „fertig gemeldet“.")))
    , m_gates(new ZeilenListe([this](const QString& s) { return gateZeile(s); },
                              [this](QWidget* zeile, const QString& s) {
                                  // The cast holds because gateZeile() makes the rows of this
                                  // list, and it makes nothing but GateRow.
                                  static_cast<GateRow*>(zeile)->zeigen(m_gateStand.value(s));
                              }))
    // A sentence is its own key: a kept row has nothing to refresh.
    , m_eskalationen(new ZeilenListe([this](const QString& satz) { return eskalation(satz); }, [](QWidget*, const QString&) {}))
    , m_poolNachzug(new Nachzug(this, [this] { folgen(); }))
{
    setObjectName(QStringLiteral("projektRollup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_karte);

    auto* inhalt = new QWidget;
    m_karte->inhalt()->addWidget(inhalt);
    m_stapel = new QVBoxLayout(inhalt);
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(Kit::space::large);
    auto* fortschritt = new QHBoxLayout;
    fortschritt->setSpacing(Kit::space::large);
    m_abnahmeBalken = rollupGateBalken(0, 1);
    m_abnahmeBalken->setObjectName(QStringLiteral("abnahmeBalken"));
    fortschritt->addWidget(m_abnahmeBalken, 1);
    m_abnahmeText = text(QString(), Kit::Text::caption, Kit::Role::secondary);
    m_abnahmeText->setObjectName(QStringLiteral("abnahmeText"));
    m_abnahmeText->setFont(Kit::monospaced(m_abnahmeText->font()));
    fortschritt->addWidget(m_abnahmeText);
    m_stapel->addLayout(fortschritt);
    m_gates->setAbstand(Kit::space::large);
    m_stapel->addWidget(m_gates);
    m_eskalationen->setAbstand(Kit::space::capsuleGap);
    m_eskalationen->setContentsMargins(0, Kit::space::tiny, 0, 0);
    m_stapel->addWidget(m_eskalationen);

    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    // The day counts as a trigger because kritikalitaet() and eskalationen() are given today's
    // date; without it a card left open overnight would keep yesterday's results.
    connect(&m_u.personen, &PersonStore::poolChanged, m_poolNachzug, &Nachzug::anstossen);
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, m_poolNachzug, &Nachzug::anstossen);
    // Fills the card at once, without waiting for a first change.
    folgen();
}

// Joins the parts with " · ". The ratio is left out when there is none, and the last part appears
// only if entries lack an estimate: 10 in all with 7 gepflegt gives 3.
QString ProjektRollup::ampelHilfe(const Arbeitspool::GateKritikalitaet& k)
{
    QString s = tr("Rest %1 PT").arg(ZahlText::pt(k.restPT));
    if (k.ratio)
        s += tr(" · Ratio %1").arg(ZahlText::fest(*k.ratio, 2));
    if (k.gepflegt < k.gesamt)
        s += tr(" · %n Aufgaben ohne Aufwand", nullptr, int(k.gesamt - k.gepflegt));
    return s;
}

void ProjektRollup::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    // Without a project the content is hidden and the card's frame stays. The old rows are left as
    // they are until a project is there again.
    m_stapel->parentWidget()->setVisible(p != nullptr);
    if (!p)
        return;

    const Uebersichtszahlen::Rollup r = Uebersichtszahlen::rollup(*p);
    m_abnahmeBalken->setRange(0, std::max(1, r.gesamt));
    m_abnahmeBalken->setValue(r.abgenommen);
    m_abnahmeText->setText(QStringLiteral("%1/%2").arg(r.abgenommen).arg(r.gesamt) + tr(" abgenommen"));
    wartendFolgen(r.wartend);

    // Each gate's counted and accepted items, in one pass over the tasks.
    QHash<QUuid, std::pair<int, int>> zahlen;
    for (const ProjektAufgabe& a : p->aufgaben)
        if (rollupZaehlt(a) && a.gateId) {
            // operator[] starts an unseen gate at 0 and 0, and the reference binding writes
            // straight into the hash. A topic, an open task and an accepted one on the same gate
            // give 1 of 2.
            auto& [fertig, gesamt] = zahlen[*a.gateId];
            ++gesamt;
            fertig += a.status == ProjektAufgabeStatus::abgenommen;
        }
    const bool nurPruefen = !p->darfStrukturAendern();
    // Taken once, so that lights and escalation sentences rest on the same day even if midnight
    // passes in between.
    const Date heute = Date::now();
    const auto kritik = Arbeitspool::kritikalitaet(*p, m_u.personen.personen(), heute);
    std::vector<QUuid> ids;
    ids.reserve(kritik.size());
    for (const auto& k : kritik)
        ids.push_back(k.gate.id);
    // The keys are made from ids in the order of kritik; the loop below relies on that when it
    // pairs liste[i] with kritik[i].
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(ids);
    // Emptied first so that gates no longer in the project leave no state behind.
    m_gateStand.clear();
    for (std::size_t i = 0; i < kritik.size(); ++i) {
        // value() returns 0 and 0 for a gate without counted entries and, unlike operator[], adds
        // nothing to the hash.
        const auto [fertig, gesamt] = zahlen.value(kritik[i].gate.id);
        m_gateStand.insert(schluessel.liste[i], {kritik[i], fertig, gesamt, nurPruefen});
    }
    // Comes after the loop, since the list's callbacks read m_gateStand. The keys are moved out,
    // so schluessel.liste must not be used afterwards.
    m_gates->setZeilen(std::move(schluessel.liste));

    double stunden = 0;
    for (const Taetigkeit& t : p->zeitEingang)
        stunden += t.stunden;
    zeitFolgen(stunden);
    // Takes the same kritik as the gate rows, so sentences and lights cannot disagree.
    const QStringList saetze = Arbeitspool::eskalationen(*p, kritik, m_u.personen.personen(), m_u.personen.skills(), heute,
                                                         Arbeitspool::Ausgabe::bildschirm);
    // The sentences are the keys: one whose wording changes, if only by a number, counts as a new
    // row, and the old one goes.
    m_eskalationen->setZeilen({saetze.begin(), saetze.end()});
}

void ProjektRollup::wartendFolgen(int wartend)
{
    if (wartend <= 0) {
        if (m_wartend)
            weg(m_wartend);
        return;
    }
    if (!m_wartend) {
        m_wartend = text(QString(), Kit::Text::caption, Kit::Role::teal, true);
        m_wartend->setObjectName(QStringLiteral("wartend"));
        // Index 1 is directly below the progress line, which stays first in m_stapel.
        m_stapel->insertWidget(1, m_wartend);
    }
    m_wartend->setText(tr("%n Aufgaben warten auf Test/Abnahme.", nullptr, wartend));
}

// Shows the hours booked without a task. The button goes when the sum is 0 and is built again when
// there are hours once more.
void ProjektRollup::zeitFolgen(double stunden)
{
    if (stunden <= 0) {
        if (m_zeit)
            weg(m_zeit);
        return;
    }
    if (!m_zeit) {
        auto* zeit = new UmbruchKnopf;
        zeit->setObjectName(QStringLiteral("zeitOhneAufgabe"));
        zeit->setAutoRaise(true);
        // QToolButton starts with a fixed size policy. Preferred lets the layout make it narrower
        // than its one-line hint, which is what brings the wrapping into play.
        QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politik.setHeightForWidth(true);
        zeit->setSizePolicy(politik);
        zeit->setIcon(symbolIcon(QStringLiteral("stopwatch")));
        zeit->setFont(Kit::font(Kit::Text::caption));
        Kit::setTextRole(zeit, Kit::Role::orange);
        // Does nothing if no handler was given for the hours.
        connect(zeit, &QToolButton::clicked, this, [this] {
            if (m_u.onZeitEingang)
                m_u.onZeitEingang();
        });
        // Looked up and not fixed, as the line for waiting tasks may or may not be there: the
        // button goes to index 2 without it and 3 with it, in both cases between gates and
        // escalations.
        m_stapel->insertWidget(m_stapel->indexOf(m_eskalationen), zeit, 0, Qt::AlignLeft);
        m_zeit = zeit;
    }
    m_zeit->setText(ZahlText::stunden(stunden) + tr(" h erfasste Zeit ohne Aufgabe — zählt noch nicht in die Planung"));
}

// Called for a key that has no row yet. The row is filled at once from m_gateStand, so a refresh
// with the same state that follows returns early in zeigen().
QWidget* ProjektRollup::gateZeile(const QString& schluessel)
{
    auto* zeile = new GateRow(m_u.onGateAbschluss);
    zeile->zeigen(m_gateStand.value(schluessel));
    return zeile;
}

QWidget* ProjektRollup::eskalation(const QString& satz) const
{
    auto* w = new QWidget;
    auto* zeile = new QHBoxLayout(w);
    zeile->setContentsMargins({});
    zeile->setSpacing(Kit::space::small);
    // Aligned to the top, so the sign stays beside the first line when the sentence runs over
    // several.
    zeile->addWidget(symbol(QStringLiteral("exclamationmark.triangle.fill"), Kit::Text::caption, Kit::Role::red), 0, Qt::AlignTop);
    QLabel* l = text(satz, Kit::Text::caption, Kit::Role::primary, true);
    l->setObjectName(QStringLiteral("rollupEskalation"));
    zeile->addWidget(l, 1);
    return w;
}

} // namespace kx

/*
 * Shows the booked time of a day or a week: sums, hours per billing type and one card per day with
 * editable rows. The span and the "Nur meine" switch live in the user defaults, the distance from
 * today in m_versatz. Signals from stores, account, defaults and the change of day lead to
 * aufbauen(), which collects the bookings, fills the lookup maps and then passes keys to the
 * lists. The row callbacks find their data in those maps by key, so the maps must be filled first.
 * Edits in a row go straight to the project store.
 */
#include "ui/time/ZeitnachweisView.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Tageswechsel.h"
#include "base/ZahlText.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/GekuerzterKnopf.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/time/TaetigkeitZeile.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/time/ZeitSymbol.h"
#include "ui/time/ZeitUmgebung.h"
#include "ui/kit/NichtUebernommen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <map>

namespace kx {

namespace {

constexpr int nachweisBreiteMax = 1100;
constexpr int nachweisTitelBreite = 190;

QString stundenH(double stunden)
{
    return ZahlText::stunden(stunden) + QStringLiteral(" h");
}

QLabel* nachweisText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names of billing types are shown through here; as plain text, a name with angle brackets
    // appears as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(label, rolle);
    return label;
}

QToolButton* pfeil(const QString& symbol, QWidget* parent)
{
    auto* knopf = new QToolButton(parent);
    knopf->setIcon(symbolIcon(symbol));
    knopf->setAutoRaise(true);
    return knopf;
}

QDate lokalerTag(const Date& d)
{
    return d.toDateTime().date();
}

// A booking without a task leaves the third field empty, so the key reads
// "day|project||activity#0". The number at the end tells apart bookings that share all the rest,
// as two rows must not have the same key.
QString zeilenSchluessel(QDate tag, const Zeitbuchung::Zeitort& ort, int vorkommen)
{
    return tag.toString(Qt::ISODate) + u'|' + ort.projektId + u'|' + (ort.aufgabeId ? ort.aufgabeId->toString() : QString())
        + u'|' + ort.taetigkeitId.toString() + u'#' + QString::number(vorkommen);
}

} // namespace

ZeitnachweisView::ZeitnachweisView(Quellen quellen, std::function<void(const QString&)> onOpenProjekt, QWidget* parent)
    : QWidget(parent)
    , m_q(quellen)
    , m_onOpenProjekt(std::move(onOpenProjekt))
    , m_scroll(new QScrollArea(this))
    , m_spannen(new QButtonGroup(this))
{
    setAccessibleName(tr("Zeitnachweis"));
    auto* seite = new QWidget;
    auto* spalte = new QWidget(seite);
    spalte->setMaximumWidth(nachweisBreiteMax);
    auto* seitenReihe = new QHBoxLayout(seite);
    seitenReihe->setContentsMargins(0, 0, 0, 0);
    // Up to 1100 pixels the column takes the whole width, as it alone has a stretch factor; beyond
    // that the two side stretches share the rest and centre it, 200 on either side in a page of
    // 1500.
    seitenReihe->addStretch(0);
    seitenReihe->addWidget(spalte, 1);
    seitenReihe->addStretch(0);

    // Header: title, then span, arrows, period, "Heute" and "Nur meine".
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    auto* titel = new QLabel(tr("Zeitnachweis"), spalte);
    titel->setFont(Kit::bold(Kit::font(Kit::Text::title2, font())));
    kopf->addWidget(ZeitSymbol::label(QStringLiteral("calendar.badge.clock"), Kit::Role::primary, 17, spalte));
    kopf->addWidget(titel);
    kopf->addStretch(1);

    // The span, the period with its arrows, and "Nur meine" break into lines where the column is narrow.
    auto* steuerBox = new QWidget(spalte);
    auto* steuer = new FlowLayout(steuerBox, Kit::space::large);
    steuer->setContentsMargins(0, 0, 0, 0);
    auto* wahlBox = new QWidget(steuerBox);
    auto* wahl = new QHBoxLayout(wahlBox);
    wahl->setContentsMargins(0, 0, 0, 0);
    wahl->setSpacing(0);
    m_tag = new QPushButton(tr("Tag"), wahlBox);
    m_woche = new QPushButton(tr("Woche"), wahlBox);
    for (QPushButton* k : {m_tag, m_woche}) {
        k->setCheckable(true);
        k->setAutoDefault(false);
        m_spannen->addButton(k);
        wahl->addWidget(k);
    }
    m_spannen->setExclusive(true);
    steuer->addWidget(wahlBox);
    auto* zeitraumBox = new QWidget(steuerBox);
    auto* zeitraum = new QHBoxLayout(zeitraumBox);
    zeitraum->setContentsMargins(0, 0, 0, 0);
    zeitraum->setSpacing(Kit::space::large);
    m_zurueck = pfeil(QStringLiteral("chevron.left"), zeitraumBox);
    m_zurueck->setObjectName(QStringLiteral("zurueckKnopf"));
    m_zurueck->setToolTip(tr("Zurück"));
    zeitraum->addWidget(m_zurueck);
    m_titel = new QLabel(zeitraumBox);
    m_titel->setObjectName(QStringLiteral("zeitraumLabel"));
    m_titel->setAlignment(Qt::AlignCenter);
    m_titel->setMinimumWidth(nachweisTitelBreite);
    m_titel->setFont(Kit::semibold(font()));
    zeitraum->addWidget(m_titel);
    m_vor = pfeil(QStringLiteral("chevron.right"), zeitraumBox);
    m_vor->setObjectName(QStringLiteral("vorKnopf"));
    m_vor->setToolTip(tr("Weiter"));
    zeitraum->addWidget(m_vor);
    m_heute = new QPushButton(tr("Heute"), zeitraumBox);
    m_heute->setObjectName(QStringLiteral("heuteKnopf"));
    m_heute->setFlat(true);
    m_heute->setAutoDefault(false);
    Kit::setTextRole(m_heute, Kit::Role::accent);
    zeitraum->addWidget(m_heute);
    // Takes the rest of its line, so "Nur meine" sits at the right edge.
    zeitraum->addStretch(1);
    zeitraumBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    steuer->setZeileFuellen(true);
    steuer->addWidget(zeitraumBox);
    m_nurMeine = new QCheckBox(tr("Nur meine"), steuerBox);
    m_nurMeine->setObjectName(QStringLiteral("nurMeineSchalter"));
    m_nurMeine->setFont(Kit::font(Kit::Text::caption, font()));
    steuer->addWidget(m_nurMeine);

    // Sums: three figures, then the hours per billing type.
    auto* summen = new SectionCard(tr("Summe"), QStringLiteral("sum"), std::nullopt, spalte);
    auto* figuren = new QHBoxLayout;
    figuren->setSpacing(Kit::space::section);
    const auto figur = [&](const QString& unterschrift, Kit::Role rolle) {
        auto* block = new QVBoxLayout;
        block->setSpacing(Kit::space::tiny);
        auto* wert = nachweisText({}, Kit::Text::body, rolle, summen);
        wert->setFont(Kit::semibold(Kit::font(Kit::Text::title3, font())));
        block->addWidget(wert);
        block->addWidget(nachweisText(unterschrift, Kit::Text::caption, Kit::Role::secondary, summen));
        figuren->addLayout(block);
        return wert;
    };
    m_gesamt = figur(tr("Gesamt"), Kit::Role::primary);
    m_fakturierbar = figur(tr("fakturierbar"), Kit::Role::green);
    m_intern = figur(tr("intern"), Kit::Role::secondary);
    figuren->addStretch(1);
    summen->inhalt()->addLayout(figuren);
    m_aufteilung = new QWidget(summen);
    auto* aufteilung = new QVBoxLayout(m_aufteilung);
    aufteilung->setContentsMargins(0, 0, 0, 0);
    aufteilung->setSpacing(Kit::space::small);
    auto* trenner = new QFrame(m_aufteilung);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    aufteilung->addWidget(trenner);
    // One row per kind of billing, kept by its name.
    m_aufteilungZeilen = new ZeilenListe(
        [this](const QString& name) {
            auto* zeile = new QWidget(m_aufteilung);
            zeile->setObjectName(QStringLiteral("art"));
            auto* reihe = new QHBoxLayout(zeile);
            reihe->setContentsMargins(0, 0, 0, 0);
            auto* label = nachweisText(name, Kit::Text::body, Kit::Role::primary, zeile);
            // artZeigen() and aufteilungTexte() find the labels by these object names and rely on
            // finding them, so a new name has to be changed there as well.
            label->setObjectName(QStringLiteral("name"));
            auto* wert = nachweisText(QString(), Kit::Text::body, Kit::Role::secondary, zeile);
            wert->setObjectName(QStringLiteral("stunden"));
            reihe->addWidget(label);
            reihe->addStretch(1);
            reihe->addWidget(wert);
            artZeigen(zeile, name);
            return zeile;
        },
        [this](QWidget* zeile, const QString& name) { artZeigen(zeile, name); }, m_aufteilung);
    m_aufteilungZeilen->setAbstand(Kit::space::small);
    aufteilung->addWidget(m_aufteilungZeilen);
    summen->inhalt()->addWidget(m_aufteilung);

    m_leer = nachweisText(tr("Keine Buchungen in diesem Zeitraum."), Kit::Text::body, Kit::Role::secondary, spalte);
    m_leer->setObjectName(QStringLiteral("leerText"));
    m_liste = new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { auffrischen(static_cast<TaetigkeitZeile*>(z), s); },
                              spalte);
    m_liste->setObjectName(QStringLiteral("liste"));

    auto* stapel = new QVBoxLayout(spalte);
    stapel->setContentsMargins(Kit::margins(Kit::space::page));
    stapel->setSpacing(Kit::space::panel);
    auto* kopfBlock = new QVBoxLayout;
    kopfBlock->setSpacing(Kit::space::medium);
    kopfBlock->addLayout(kopf);
    kopfBlock->addWidget(steuerBox);
    stapel->addLayout(kopfBlock);
    stapel->addWidget(summen);
    stapel->addWidget(m_leer);
    stapel->addWidget(m_liste);
    stapel->addStretch(1);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(seite);
    m_liste->beobachte(m_scroll);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_scroll);

    connect(m_tag, &QPushButton::clicked, this, [this] { setSpanne(Spanne::tag); });
    connect(m_woche, &QPushButton::clicked, this, [this] { setSpanne(Spanne::woche); });
    connect(m_zurueck, &QToolButton::clicked, this, [this] { setVersatz(m_versatz - 1); });
    // The offset ends at 0: from -1 the step leads to today's period, from 0 it stays there.
    connect(m_vor, &QToolButton::clicked, this, [this] { setVersatz(std::min(0, m_versatz + 1)); });
    connect(m_heute, &QPushButton::clicked, this, [this] { setVersatz(0); });
    // The switch just stores its value. The page is rebuilt through the changed() handler below,
    // so a change of the setting made elsewhere takes the same path.
    connect(m_nurMeine, &QCheckBox::toggled, this, [this](bool an) { m_q.defaults.setBool(nurMeineSchluessel, an); });
    connect(&m_q.projekte, &ProjectStore::projectsChanged, this, &ZeitnachweisView::aufbauen);
    connect(&m_q.personen, &PersonStore::poolChanged, this, &ZeitnachweisView::aufbauen);
    connect(&m_q.sync, &SyncEngine::kontoChanged, this, &ZeitnachweisView::aufbauen);
    // The period counts from today: the day, or the week it begins.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &ZeitnachweisView::neuerTag);
    connect(&m_q.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == spanneSchluessel || key == nurMeineSchluessel)
            aufbauen();
    });
    aufbauen();
}

ZeitnachweisView::Spanne ZeitnachweisView::spanneAus(const QString& raw)
{
    // Anything but "tag" reads as week, an unknown or empty value included; week is also the
    // default in spanne().
    return raw == QLatin1String("tag") ? Spanne::tag : Spanne::woche;
}

QString ZeitnachweisView::rawValue(Spanne spanne)
{
    return spanne == Spanne::tag ? QStringLiteral("tag") : QStringLiteral("woche");
}

// Gives a half-open period: von belongs to it, bis is the start of the day after it. versatz
// counts days or weeks from the local day of jetzt, negative for the past.
ZeitnachweisView::Zeitraum ZeitnachweisView::zeitraum(Spanne spanne, int versatz, const QDateTime& jetzt, Qt::DayOfWeek ersterTag)
{
    const QDate heute = jetzt.toLocalTime().date();
    QDate von;
    QDate bis;
    if (spanne == Spanne::tag) {
        von = heute.addDays(versatz);
        bis = von.addDays(1);
    } else {
        // Counts the days back to the start of the week; adding 7 keeps the remainder from going
        // negative. On a Wednesday (3) with Monday (1) first, (3 - 1 + 7) % 7 gives 2 days back;
        // with Sunday (7) first, (3 - 7 + 7) % 7 gives 3.
        const QDate wochenStart = heute.addDays(-((heute.dayOfWeek() - int(ersterTag) + 7) % 7));
        // Multiplied in 64 bits, since seven times a large offset would not fit an int.
        von = wochenStart.addDays(7 * qint64(versatz));
        bis = von.addDays(7);
    }
    // Out of the calendar's range: the day itself, as far as it goes.
    if (!von.isValid())
        von = heute;
    if (!bis.isValid())
        bis = von;
    // startOfDay() gives the first moment that exists on the day, which is not 00:00 where a clock
    // change skips midnight.
    return {von.startOfDay(), bis.startOfDay()};
}

// Skeletons, not patterns: each language puts day and month in its own order
// ("Mittwoch, 29. Juli", "Wednesday, July 29").
QString ZeitnachweisView::zeitraumText(Spanne spanne, const Zeitraum& z)
{
    const DateText text;
    if (spanne == Spanne::tag)
        return text.skeleton(z.von, u"yMMMMEEEEd");
    // bis is exclusive, so the label goes back one day: a week from Monday to the next Monday
    // reads Monday to Sunday. If that day is not valid, bis itself is shown.
    const QDate letzter = z.bis.date().addDays(-1);
    const QDateTime ende = letzter.isValid() ? letzter.startOfDay() : z.bis;
    return text.skeleton(z.von, u"MMMd") + QStringLiteral(" \u2013 ") + text.skeleton(ende, u"MMMd");
}

QString ZeitnachweisView::tagText(QDate tag)
{
    return DateText().skeleton(tag.startOfDay(), u"MMMMEEEEd");
}

std::vector<ZeitnachweisView::Tag> ZeitnachweisView::proTag(const std::vector<Zeitbuchung::Buchung>& buchungen)
{
    // The reversed order of the map puts the newest day first; within a day the bookings keep the
    // order they came in. Days without a booking get no entry. The indices point into the given
    // vector, which must stay unchanged while they are used.
    std::map<QDate, std::vector<std::size_t>, std::greater<>> tage;
    for (std::size_t i = 0; i < buchungen.size(); ++i)
        tage[lokalerTag(buchungen[i].taetigkeit.datum)].push_back(i);
    std::vector<Tag> out;
    out.reserve(tage.size());
    for (auto& [tag, eintraege] : tage)
        out.push_back({tag, std::move(eintraege)});
    return out;
}

// Adds up by displayed name, not by id, so two types with the same name share one sum. A booking
// without a type, or with one not found in alleArten, counts under "fakturierbar" or "intern". For
// example, 3 h and 1.5 h of type A plus 2 h billable without a type give A 4.5 and fakturierbar 2.
std::vector<ZeitnachweisView::ArtSumme> ZeitnachweisView::nachArt(const std::vector<Zeitbuchung::Buchung>& buchungen,
                                                                  const std::vector<Abrechnungsart>& alleArten)
{
    QHash<QUuid, QString> namen;
    for (const Abrechnungsart& a : alleArten)
        if (!namen.contains(a.id))
            namen.insert(a.id, a.anzeigeName());
    std::vector<ArtSumme> summen;
    QHash<QString, std::size_t> index;
    for (const auto& b : buchungen) {
        const Taetigkeit& t = b.taetigkeit;
        QString name = t.fakturierbar ? tr("fakturierbar") : tr("intern");
        if (t.abrechnungsartId) {
            const auto it = namen.constFind(*t.abrechnungsartId);
            if (it != namen.cend())
                name = *it;
        }
        auto it = index.constFind(name);
        if (it == index.cend()) {
            // The index holds positions, not pointers into summen, which may move its elements as
            // it grows.
            it = index.insert(name, summen.size());
            summen.push_back({name, 0.0});
        }
        summen[*it].stunden += t.stunden;
    }
    // A single sum would just repeat the total, so the result is empty and summenZeigen() hides
    // the breakdown.
    if (summen.size() < 2)
        return {};
    std::stable_sort(summen.begin(), summen.end(), [](const ArtSumme& a, const ArtSumme& b) { return a.stunden > b.stunden; });
    return summen;
}

ZeitnachweisView::Spanne ZeitnachweisView::spanne() const
{
    return spanneAus(m_q.defaults.stringValue(spanneSchluessel, QStringLiteral("woche")));
}

void ZeitnachweisView::setSpanne(Spanne spanne)
{
    // The offset is reset first because writing the setting rebuilds through changed(), and
    // aufbauen() then reads m_versatz. Where the span is already stored, the direct call makes the
    // reset show: a click on "Woche" while two weeks back returns to the current week.
    m_versatz = 0;
    if (m_q.defaults.stringValue(spanneSchluessel) == rawValue(spanne))
        aufbauen();
    else
        m_q.defaults.setString(spanneSchluessel, rawValue(spanne)); // rebuilds through changed()
}

void ZeitnachweisView::setVersatz(int versatz)
{
    m_versatz = versatz;
    aufbauen();
}

// The offset counts from today: a period the user went back to is counted
// anew from the new day, so that it stays the period shown. Today's moves on.
void ZeitnachweisView::neuerTag(const QDate& geendet)
{
    if (m_versatz != 0) {
        const Qt::DayOfWeek ersterTag = QLocale().firstDayOfWeek();
        // The shown period is worked out from the day that ended, today's from the clock; their
        // distance is the new offset. Going back one day on Tuesday shows Monday; when Wednesday
        // starts, Monday is two days away and the offset becomes -2. For weeks both dates are week
        // starts, so the division leaves no remainder: when a new week begins, -1 becomes -14 / 7
        // = -2.
        const QDate gezeigt = zeitraum(spanne(), m_versatz, geendet.startOfDay(), ersterTag).von.date();
        const QDate jetzt = zeitraum(spanne(), 0, Clock::now(), ersterTag).von.date();
        const qint64 tage = jetzt.daysTo(gezeigt);
        const qint64 schritte = spanne() == Spanne::tag ? tage : tage / 7;
        // Not into the future: a clock set back before it shows today.
        m_versatz = int(std::clamp<qint64>(schritte, INT_MIN, 0));
    }
    aufbauen();
}

ZeitnachweisView::Zeitraum ZeitnachweisView::zeitraum() const
{
    return zeitraum(spanne(), m_versatz, Clock::now(), QLocale().firstDayOfWeek());
}

bool ZeitnachweisView::nurMeine() const
{
    return m_q.defaults.boolValue(nurMeineSchluessel, false);
}

void ZeitnachweisView::aufbauen()
{
    const Spanne s = spanne();
    const Zeitraum z = zeitraum();
    const auto ich = ZeitUmgebung::meinePerson(m_q.sync, m_q.personen);
    const bool nurMeineAn = nurMeine();
    // The filter needs both the switch and a person linked to the account. Without that person no
    // filter is passed, even if the switch is stored as on, and the switch itself is hidden below.
    const std::optional<QUuid> personId = nurMeineAn && ich ? std::optional<QUuid>(ich->id) : std::nullopt;
    m_buchungen = Zeitbuchung::imZeitraum(Date::fromDateTime(z.von), Date::fromDateTime(z.bis), m_q.projekte.projects(), personId);

    m_tag->setChecked(s == Spanne::tag);
    m_woche->setChecked(s == Spanne::woche);
    m_titel->setText(zeitraumText(s, z));
    m_vor->setEnabled(m_versatz < 0);
    m_heute->setVisible(m_versatz != 0);
    m_nurMeine->setVisible(ich.has_value());
    Eingabeschutz::zeige(m_nurMeine, nurMeineAn);
    summenZeigen(nachArt(m_buchungen, m_q.personen.abrechnungsarten()));
    m_leer->setVisible(m_buchungen.empty());

    // One card per day; rows keyed by day, place and occurrence.
    std::vector<ZeilenListe::Gruppe> gruppen;
    // The map is filled completely before setGruppen() at the end, as machZeile() and
    // auffrischen() look up their booking in it by key.
    m_zeilenBuchung.clear();
    for (const Tag& tag : proTag(m_buchungen)) {
        ZeilenListe::Gruppe g;
        g.schluessel = tag.tag.toString(Qt::ISODate);
        double stunden = 0.0;
        QHash<QUuid, int> vorkommen;
        for (const std::size_t i : tag.eintraege) {
            const auto& b = m_buchungen[i];
            stunden += b.taetigkeit.stunden;
            // An activity id that turns up twice on one day gets #0 and then #1, so both bookings
            // keep a row and neither overwrites the other in the map. The count starts anew with
            // each day.
            const QString schluessel = zeilenSchluessel(tag.tag, b.ort, vorkommen[b.ort.taetigkeitId]++);
            m_zeilenBuchung.insert(schluessel, b);
            g.zeilen.push_back(schluessel);
        }
        g.karte = ZeilenListe::Karte{tagText(tag.tag), QStringLiteral("calendar"), stundenH(stunden)};
        gruppen.push_back(std::move(g));
    }
    m_liste->setGruppen(std::move(gruppen));
}

void ZeitnachweisView::summenZeigen(const std::vector<ArtSumme>& arten)
{
    double gesamt = 0.0;
    double fakturierbar = 0.0;
    // The three figures come from the bookings themselves, not from arten, which is empty when
    // there is a single kind. Internal time is the remainder, so the figures add up: 6.5 h with 4
    // h billable leaves 2.5 h.
    for (const auto& b : m_buchungen) {
        gesamt += b.taetigkeit.stunden;
        if (b.taetigkeit.fakturierbar)
            fakturierbar += b.taetigkeit.stunden;
    }
    m_gesamt->setText(stundenH(gesamt));
    m_fakturierbar->setText(stundenH(fakturierbar));
    m_intern->setText(stundenH(gesamt - fakturierbar));

    // Has to be filled before setZeilen() below, whose rows read their hours from it through
    // artZeigen().
    m_artStunden.clear();
    std::vector<QString> namen;
    for (const ArtSumme& a : arten) {
        if (m_artStunden.contains(a.name))
            continue; // one row per name
        m_artStunden.insert(a.name, a.stunden);
        namen.push_back(a.name);
    }
    m_aufteilung->setVisible(!arten.empty());
    m_aufteilungZeilen->setZeilen(std::move(namen));
}

void ZeitnachweisView::artZeigen(QWidget* zeile, const QString& name)
{
    zeile->findChild<QLabel*>(QStringLiteral("stunden"))->setText(stundenH(m_artStunden.value(name)));
}

// The callbacks hold place and key by value, since m_zeilenBuchung is cleared with each rebuild
// while a row may live on. They reach the project by its id and so act on it as it is at that
// moment.
QWidget* ZeitnachweisView::machZeile(const QString& schluessel)
{
    const Zeitbuchung::Buchung b = m_zeilenBuchung.value(schluessel);
    const Zeitbuchung::Zeitort ort = b.ort;
    auto* zeile = new TaetigkeitZeile(
        {[this, ort, schluessel, kopie = b.taetigkeit] {
             if (auto t = Zeitbuchung::lies(ort, m_q.projekte.projects()))
                 return *t;
             // Reached when the booking is not found in the store: the last collected state comes
             // next, and the copy from the row's creation is the last resort, so the row gets a
             // Taetigkeit in any case.
             const auto it = m_zeilenBuchung.constFind(schluessel);
             return it != m_zeilenBuchung.cend() ? it->taetigkeit : kopie;
         },
         [this, ort](const Taetigkeit& t) {
             // A false result means the store did not take the change, and the user is told;
             // deleting below works the same way.
             if (!m_q.projekte.aendern(ort.projektId, [&](Project& p) { Zeitbuchung::schreibe(t, ort, p); }))
                 NichtUebernommen::melden(this, m_q.projekte, ort.projektId);
         }},
        {},
        [this, ort] {
            if (!m_q.projekte.aendern(ort.projektId, [&](Project& p) { Zeitbuchung::loesche(ort, p); }))
                NichtUebernommen::melden(this, m_q.projekte, ort.projektId);
        },
        {},
        herkunft(b));
    auffrischen(zeile, schluessel);
    return zeile;
}

void ZeitnachweisView::auffrischen(TaetigkeitZeile* zeile, const QString& schluessel)
{
    const auto& alle = m_q.personen.abrechnungsarten();
    // The project can be missing; the row then gets an empty list of project billing types but
    // still the full one. The offer is set anew on each refresh, as persons, account and types may
    // have changed.
    const Project* projekt = m_q.projekte.project(m_zeilenBuchung.value(schluessel).ort.projektId);
    zeile->setAngebot({m_q.personen.personen(), ZeitUmgebung::meinePerson(m_q.sync, m_q.personen),
                       projekt ? projekt->abrechnungsarten(alle) : std::vector<Abrechnungsart>{}, alle});
    // The project or task may have been renamed.
    if (GekuerzterKnopf* knopf = herkunftKnopf(zeile))
        knopf->setVoll(ZeitNachtragenView::herkunft(m_zeilenBuchung.value(schluessel)));
}

QWidget* ZeitnachweisView::herkunft(const Zeitbuchung::Buchung& b)
{
    // Built without a parent, since the row does not exist yet when this runs as an argument of
    // its constructor; herkunftKnopf() later finds the button by name among the row's children.
    auto* knopf = new GekuerzterKnopf;
    knopf->setObjectName(QStringLiteral("herkunft"));
    // A booking without a task title gets the tray, one with a title the folder. auffrischen()
    // renews the text alone, the symbol stays as created.
    const bool eingang = !b.aufgabeTitel;
    const QString symbol = eingang ? QStringLiteral("tray") : QStringLiteral("folder");
    knopf->setProperty("symbol", symbol);
    knopf->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(9), Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF())));
    knopf->setIconSize(QSize(Kit::symbolPixels(9), Kit::symbolPixels(9)));
    knopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    knopf->setAutoRaise(true);
    knopf->setCursor(Qt::PointingHandCursor);
    knopf->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(knopf, Kit::Role::tertiary);
    knopf->setToolTip(tr("Zum Projekt springen"));
    knopf->setVoll(ZeitNachtragenView::herkunft(b));
    // Copied for the lambda, as b belongs to the caller and may be gone by the time of a click.
    const QString projektId = b.ort.projektId;
    connect(knopf, &QToolButton::clicked, this, [this, projektId] {
        if (m_onOpenProjekt)
            m_onOpenProjekt(projektId);
    });
    return knopf;
}

QStringList ZeitnachweisView::summenTexte() const
{
    return {m_gesamt->text(), m_fakturierbar->text(), m_intern->text()};
}

QStringList ZeitnachweisView::aufteilungTexte() const
{
    QStringList out;
    // isHidden() tells whether the breakdown itself was hidden, also while the page is not on
    // screen, where isVisible() would be false either way.
    if (m_aufteilung->isHidden())
        return out;
    for (const QWidget* zeile : m_aufteilungZeilen->zeilen())
        out.append(zeile->findChild<QLabel*>(QStringLiteral("name"))->text() + u'|'
                   + zeile->findChild<QLabel*>(QStringLiteral("stunden"))->text());
    return out;
}

QPushButton* ZeitnachweisView::spannenKnopf(Spanne spanne) const
{
    return spanne == Spanne::tag ? m_tag : m_woche;
}

std::vector<TaetigkeitZeile*> ZeitnachweisView::zeilen() const
{
    std::vector<TaetigkeitZeile*> out;
    for (QWidget* z : m_liste->zeilen())
        out.push_back(static_cast<TaetigkeitZeile*>(z));
    return out;
}

GekuerzterKnopf* ZeitnachweisView::herkunftKnopf(const TaetigkeitZeile* zeile)
{
    return zeile->findChild<GekuerzterKnopf*>(QStringLiteral("herkunft"));
}

} // namespace kx

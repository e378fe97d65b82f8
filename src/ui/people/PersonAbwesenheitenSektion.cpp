/*
 * Lists one person's absence periods in rows it builds and manages itself, and saves edits through
 * the PersonStore. aktualisieren sorts the stored entries, compares their ids with the rows in
 * m_zeilen, rebuilds the rows if the sequence differs, and lets zeigeWerte fill them. Handlers set
 * up in baueZeile carry the entry id and end in aendern or entfernen; a change reported by
 * poolChanged comes back to aktualisieren. Row i and sorted entry i have to match before values
 * are shown.
 */
#include "ui/people/PersonAbwesenheitenSektion.h"

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QString artText(Verfuegbarkeit::Art art)
{
    switch (art) {
    case Verfuegbarkeit::Art::urlaub: return PersonAbwesenheitenSektion::tr("Urlaub");
    case Verfuegbarkeit::Art::krank: return PersonAbwesenheitenSektion::tr("Krank");
    case Verfuegbarkeit::Art::fortbildung: return PersonAbwesenheitenSektion::tr("Fortbildung");
    case Verfuegbarkeit::Art::teilzeit: return PersonAbwesenheitenSektion::tr("Teilzeit/Freistellung");
    case Verfuegbarkeit::Art::sonstiges: return PersonAbwesenheitenSektion::tr("Sonstiges");
    }
    return {};
}

// The chosen day with the time of day the stored value had.
Date amTag(const QDate& tag, const Date& bisher)
{
    // An entry at 3 May 09:30 moved to 7 May becomes 7 May 09:30.
    return Date::fromDateTime(QDateTime(tag, bisher.toDateTime().time()));
}

} // namespace

PersonAbwesenheitenSektion::PersonAbwesenheitenSektion(PersonStore& personen, const QUuid& personId, QWidget* parent)
    : QWidget(parent), m_personen(personen), m_personId(personId), m_liste(new QVBoxLayout)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    m_leer = Kit::textLabel(tr("Voll verfügbar — kein Urlaub / keine Freistellung eingetragen."), Kit::Text::callout, this);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    spalte->addWidget(m_leer);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::medium);
    // The list layout was created without a parent; this call hands its ownership to the column.
    spalte->addLayout(m_liste);

    m_hinzu = new QToolButton(this);
    m_hinzu->setText(tr("Zeitraum hinzufügen"));
    m_hinzu->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle"), Kit::symbolPixels(12),
                                        Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    m_hinzu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_hinzu->setAutoRaise(true);
    m_hinzu->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_hinzu, Kit::Role::accent);
    connect(m_hinzu, &QToolButton::clicked, this, &PersonAbwesenheitenSektion::hinzufuegen);
    spalte->addWidget(m_hinzu, 0, Qt::AlignLeft);
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonAbwesenheitenSektion::aktualisieren);
    aktualisieren();
}

// Works on its own copy, leaving the person's list in stored order. Without a stable sort, periods
// with equal starts could change places when the list changes elsewhere, and aktualisieren would
// take that for a new sequence.
std::vector<Verfuegbarkeit> PersonAbwesenheitenSektion::sortiert(std::vector<Verfuegbarkeit> liste)
{
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Verfuegbarkeit& a, const Verfuegbarkeit& b) { return a.von < b.von; });
    return liste;
}

void PersonAbwesenheitenSektion::aktualisieren()
{
    const Person* p = m_personen.person(m_personId);
    const std::vector<Verfuegbarkeit> liste = sortiert(p ? p->verfuegbarkeit : std::vector<Verfuegbarkeit>{});
    m_leer->setVisible(liste.empty());
    // The form with four iterators also compares the lengths, so an added or removed entry counts
    // as a difference. Rows A, B against sorted entries B, A are rebuilt; a new percentage with
    // the same ids goes into the existing rows.
    const bool gleicheFolge = std::equal(liste.begin(), liste.end(), m_zeilen.begin(), m_zeilen.end(),
                                         [](const Verfuegbarkeit& v, const Zeile& z) { return v.id == z.id; });
    // Old rows are deleted later, not at once, because this can run inside a signal from one of
    // their own widgets, for instance after a click on the remove button.
    if (!gleicheFolge) {
        // Rows follow the display order; a row whose start moved is rebuilt in its new place.
        for (const Zeile& z : m_zeilen)
            z.widget->deleteLater();
        m_zeilen.clear();
        for (const Verfuegbarkeit& v : liste) {
            m_zeilen.push_back(baueZeile(v));
            m_liste->addWidget(m_zeilen.back().widget);
        }
    }
    // From here m_zeilen and liste have the same length and order, so one index serves both.
    for (std::size_t i = 0; i < liste.size(); ++i)
        zeigeWerte(m_zeilen[i], liste[i]);
}

// The fields in the returned row are children of z.widget and go when it is deleted. No stored
// values are set here: aktualisieren calls zeigeWerte once the row is in m_zeilen.
PersonAbwesenheitenSektion::Zeile PersonAbwesenheitenSektion::baueZeile(const Verfuegbarkeit& v)
{
    Zeile z{.id = v.id, .widget = new QWidget(this)};
    auto* row = new QHBoxLayout(z.widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::medium);
    const QFont callout = Kit::font(Kit::Text::callout, font());

    z.art = new QComboBox(z.widget);
    z.art->setFixedWidth(150);
    z.art->setFont(callout);
    z.art->setAccessibleName(tr("Art"));
    for (const auto art : Verfuegbarkeit::allCases)
        z.art->addItem(artText(art), int(art));
    row->addWidget(z.art);

    const auto datumsFeld = [&](const QString& name) {
        auto* feld = new QDateEdit(z.widget);
        // The calendar popup has to be on: the dateChanged handler asks calendarWidget() for its
        // visibility, and Qt returns null without it.
        feld->setCalendarPopup(true);
        feld->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        feld->setFont(callout);
        feld->setAccessibleName(name);
        return feld;
    };
    z.von = datumsFeld(tr("von"));
    z.bis = datumsFeld(tr("bis"));
    auto* strich = new QLabel(QStringLiteral("–"), z.widget);
    Kit::setTextRole(strich, Kit::Role::secondary);
    row->addWidget(z.von);
    row->addWidget(strich);
    row->addWidget(z.bis);

    z.prozent = new ZahlFeld(0, QStringLiteral("%"), z.widget);
    z.prozent->setFixedWidth(46);
    z.prozent->setFont(callout);
    z.prozent->setAccessibleName(tr("Prozent verfügbar"));
    auto* verf = new QLabel(tr("% verf."), z.widget);
    verf->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(verf, Kit::Role::secondary);
    auto* gruppe = new QHBoxLayout;
    gruppe->setSpacing(Kit::space::tiny);
    gruppe->addWidget(z.prozent);
    gruppe->addWidget(verf);
    row->addLayout(gruppe);
    row->addStretch(1);

    z.entfernen = new QToolButton(z.widget);
    z.entfernen->setAutoRaise(true);
    z.entfernen->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), Kit::symbolPixels(13),
                                            Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    z.entfernen->setToolTip(tr("Zeitraum entfernen"));
    z.entfernen->setAccessibleName(tr("Zeitraum entfernen"));
    row->addWidget(z.entfernen);
    // Copied because v refers to an element of the caller's local list, gone by the time a handler
    // runs.
    const QUuid id = v.id;
    connect(z.art, &QComboBox::activated, this, [this, id, box = z.art](int index) {
        const auto art = Verfuegbarkeit::Art(box->itemData(index).toInt());
        aendern(id, [art](Verfuegbarkeit& e) { e.art = art; });
    });
    for (QDateEdit* feld : {z.von, z.bis}) {
        const bool von = feld == z.von;
        // Typing a date commits when the field is left; a day picked in the calendar at once.
        connect(feld, &QDateEdit::editingFinished, this, [this, id, feld, von] { datumFestlegen(id, feld, von); });
        // Typing can raise this signal for each valid intermediate date, so a focused field with
        // its calendar closed waits for editingFinished. Otherwise 12 May typed digit by digit
        // could be stored as 1 May first.
        connect(feld, &QDateEdit::dateChanged, this, [this, id, feld, von] {
            if (!feld->hasFocus() || feld->calendarWidget()->isVisible())
                datumFestlegen(id, feld, von);
        });
    }
    connect(z.prozent, &ZahlFeld::festgelegt, this, [this, id](const std::optional<double>& wert) {
        if (wert) // an emptied field keeps the stored share
            aendern(id, [p = qint64(*wert)](Verfuegbarkeit& e) { e.prozent = p; });
    });
    connect(z.entfernen, &QToolButton::clicked, this, [this, id] { entfernen(id); });
    return z;
}

void PersonAbwesenheitenSektion::zeigeWerte(const Zeile& z, const Verfuegbarkeit& v)
{
    // setDate emits dateChanged, which could start a write and another refresh from inside this
    // one; the blockers hold that back until the method returns.
    const QSignalBlocker a(z.art), von(z.von), bis(z.bis);
    z.art->setCurrentIndex(z.art->findData(int(v.art)));
    // A focused date field keeps what is being typed when a refresh arrives.
    if (!z.von->hasFocus())
        z.von->setDate(v.von.toDateTime().date());
    if (!z.bis->hasFocus())
        z.bis->setDate(v.bis.toDateTime().date());
    z.prozent->setWert(double(v.prozent));
}

void PersonAbwesenheitenSektion::datumFestlegen(const QUuid& id, QDateEdit* feld, bool von)
{
    const QDate tag = feld->date();
    aendern(id, [tag, von](Verfuegbarkeit& e) {
        Date& ziel = von ? e.von : e.bis;
        // The same day leaves the entry as it was, so leaving a field without an edit, or after
        // the calendar already wrote the day, counts as no change in aendern.
        if (ziel.toDateTime().date() != tag)
            ziel = amTag(tag, ziel);
    });
}

void PersonAbwesenheitenSektion::aendern(const QUuid& id, const std::function<void(Verfuegbarkeit&)>& aenderung)
{
    m_personen.aendern(m_personId, [&](Person& p) {
        const auto it = std::find_if(p.verfuegbarkeit.begin(), p.verfuegbarkeit.end(),
                                     [&](const Verfuegbarkeit& e) { return e.id == id; });
        if (it == p.verfuegbarkeit.end())
            return false;
        // The change works in place, so the comparison needs a copy from before. An equal result
        // returns false, as a missing id does: setting 50 percent where 50 is stored reports no
        // change.
        const Verfuegbarkeit vorher = *it;
        aenderung(*it);
        return !(vorher == *it);
    });
    // A declined change shows the stored values again.
    aktualisieren();
}

void PersonAbwesenheitenSektion::hinzufuegen()
{
    const QDateTime heute = Clock::now().toLocalTime().date().startOfDay();
    // Counts calendar days rather than hours, so a clock change in between does not move the end:
    // added on 1 May, the period runs to the start of 8 May. An invalid result falls back to
    // today, giving an entry without length.
    QDateTime inSieben = heute.date().addDays(7).startOfDay();
    if (!inSieben.isValid())
        inSieben = heute;
    m_personen.aendern(m_personId, [&](Person& p) {
        p.verfuegbarkeit.push_back({.id = QUuid::createUuid(),
                                    .von = Date::fromDateTime(heute),
                                    .bis = Date::fromDateTime(inSieben),
                                    .prozent = 0,
                                    .art = Verfuegbarkeit::Art::urlaub});
    });
}

void PersonAbwesenheitenSektion::entfernen(const QUuid& id)
{
    // An id that is no longer in the list removes nothing. The rows follow through poolChanged, as
    // there is no direct refresh here.
    m_personen.aendern(m_personId, [&](Person& p) {
        std::erase_if(p.verfuegbarkeit, [&](const Verfuegbarkeit& e) { return e.id == id; });
    });
}

} // namespace kx

/*
 * Shows one person's absence periods as editable rows and writes edits straight to the
 * PersonStore. aktualisieren copies the entries sorted, derives the row keys and hands them to the
 * ZeilenListe, which calls back into machZeile to build a row and zeigeWerte to fill it. Edits in
 * a row go through aendern by entry id, and the store's poolChanged signal leads back to
 * aktualisieren. m_eintraege and m_stellen are shared by the refresh and the callbacks and have to
 * belong to the same state.
 */
#include "ui/people/PersonAbwesenheitenSection.h"

#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "ui/kit/DatumFeld.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Borrows the class's tr so the texts share its translation context. With no default branch, a
// compiler can warn about a newly added kind; a number outside the enum ends in the empty string.
QString artText(Verfuegbarkeit::Art art)
{
    switch (art) {
    case Verfuegbarkeit::Art::urlaub: return PersonAbwesenheitenSection::tr("Urlaub");
    case Verfuegbarkeit::Art::krank: return PersonAbwesenheitenSection::tr("Krank");
    case Verfuegbarkeit::Art::fortbildung: return PersonAbwesenheitenSection::tr("Fortbildung");
    case Verfuegbarkeit::Art::teilzeit: return PersonAbwesenheitenSection::tr("Teilzeit/Freistellung");
    case Verfuegbarkeit::Art::sonstiges: return PersonAbwesenheitenSection::tr("Sonstiges");
    }
    return {};
}

} // namespace

PersonAbwesenheitenSection::PersonAbwesenheitenSection(PersonStore& personen, const QUuid& personId, QWidget* parent)
    : QWidget(parent)
    , m_personen(personen)
    , m_personId(personId)
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { zeigeWerte(z, s); }, this))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    m_leer = Kit::textLabel(tr("Voll verfügbar — kein Urlaub / keine Freistellung eingetragen."), Kit::Text::callout, this);
    m_leer->setObjectName(QStringLiteral("leer"));
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    spalte->addWidget(m_leer);
    m_liste->setObjectName(QStringLiteral("abwesenheitZeilen"));
    m_liste->setAbstand(Kit::space::medium);
    spalte->addWidget(m_liste);

    auto* hinzu = new QToolButton(this);
    hinzu->setObjectName(QStringLiteral("hinzufuegen"));
    hinzu->setText(tr("Zeitraum hinzufügen"));
    hinzu->setIcon(QIcon(symbolPixmap(QStringLiteral("plus.circle"), Kit::symbolPixels(12),
                                        Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    hinzu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hinzu->setAutoRaise(true);
    hinzu->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(hinzu, Kit::Role::accent);
    connect(hinzu, &QToolButton::clicked, this, &PersonAbwesenheitenSection::hinzufuegen);
    spalte->addWidget(hinzu, 0, Qt::AlignLeft);
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonAbwesenheitenSection::aktualisieren);
    // Comes last because it uses m_leer and the list, and gives the first fill without waiting for
    // a signal.
    aktualisieren();
}

// Sorts a copy taken by value, so the order stored with the person stays as it is. Entries
// starting 5 May, 1 May (A) and 1 May (B) come out as A, B, 5 May.
std::vector<Verfuegbarkeit> PersonAbwesenheitenSection::sortiert(std::vector<Verfuegbarkeit> liste)
{
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Verfuegbarkeit& a, const Verfuegbarkeit& b) { return a.von < b.von; });
    return liste;
}

void PersonAbwesenheitenSection::aktualisieren()
{
    // A person no longer in the store gives a null pointer; the list is then empty, the rows go
    // and the text for full availability appears.
    const Person* p = m_personen.person(m_personId);
    m_eintraege = sortiert(p ? p->verfuegbarkeit : std::vector<Verfuegbarkeit>{});
    m_leer->setVisible(m_eintraege.empty());
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_eintraege, &Verfuegbarkeit::id);
    // Both tables have to be current before setZeilen, because the row callbacks look entries up
    // through them.
    m_stellen = std::move(schluessel.stellen);
    // The new row has to exist before the focus step below. That step empties m_neu as it reads
    // it, so a later refresh does not pull the keyboard back.
    m_liste->setZeilen(std::move(schluessel.liste));
    // The keyboard goes to the new period's first field, not back to the button.
    if (const QUuid neu = std::exchange(m_neu, {}); !neu.isNull())
        if (QWidget* zeile = m_liste->zeigen(neu.toString(QUuid::WithoutBraces)))
            zeile->findChild<QComboBox*>(QStringLiteral("art"))->setFocus(Qt::OtherFocusReason);
}

QWidget* PersonAbwesenheitenSection::machZeile(const QString& schluessel)
{
    // QHash::value gives 0 for an unknown key, which would pick the first entry, so the key has to
    // come from the current m_stellen. The handlers keep the id and not the position, since
    // positions shift when the entries are sorted anew.
    const QUuid id = m_eintraege[std::size_t(m_stellen.value(schluessel))].id;
    auto* zeile = new QWidget(m_liste);
    zeile->setProperty("verfuegbarkeitId", id);
    // A narrow column breaks the row after a group, never inside one.
    auto* row = new FlowLayout(zeile, Kit::space::medium);
    row->setContentsMargins(0, 0, 0, 0);
    row->setZeileFuellen(true);
    // Adding the parts to the layout makes them children of the group instead of the row.
    // findChild on the row still reaches them, as it searches recursively.
    const auto gruppe = [zeile](std::initializer_list<QWidget*> teile, int abstand) {
        auto* g = new QWidget(zeile);
        auto* reihe = new QHBoxLayout(g);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(abstand);
        for (QWidget* t : teile)
            reihe->addWidget(t);
        return g;
    };
    const QFont callout = Kit::font(Kit::Text::callout, font());

    auto* art = new QComboBox(zeile);
    art->setObjectName(QStringLiteral("art"));
    art->setFixedWidth(150);
    art->setFont(callout);
    art->setAccessibleName(tr("Art"));
    // The enum's number travels as item data, so choosing and showing a kind do not depend on the
    // order of the items.
    for (const auto a : Verfuegbarkeit::allCases)
        art->addItem(artText(a), int(a));
    row->addWidget(art);

    const auto datumsFeld = [&](const QString& name, const char* objekt) {
        auto* feld = new DatumFeld(Uebernahme::ganz, zeile);
        feld->setObjectName(QString::fromLatin1(objekt));
        feld->setCalendarPopup(true);
        feld->setFont(callout);
        feld->setAccessibleName(name);
        return feld;
    };
    DatumFeld* von = datumsFeld(tr("von"), "von");
    DatumFeld* bis = datumsFeld(tr("bis"), "bis");
    auto* strich = new QLabel(QStringLiteral("–"), zeile);
    Kit::setTextRole(strich, Kit::Role::secondary);
    row->addWidget(gruppe({von, strich, bis}, Kit::space::medium));

    auto* prozent = new ZahlFeld(0, QStringLiteral("%"), zeile);
    prozent->setObjectName(QStringLiteral("prozent"));
    prozent->setFixedWidth(46);
    prozent->setFont(callout);
    prozent->setAccessibleName(tr("Prozent verfügbar"));
    prozent->setEinheiten({QStringLiteral("%")});
    auto* verf = new QLabel(tr("% verf."), zeile);
    verf->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(verf, Kit::Role::secondary);
    row->addWidget(gruppe({prozent, verf}, Kit::space::tiny));
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* weg = new QToolButton(zeile);
    weg->setObjectName(QStringLiteral("entfernen"));
    weg->setAutoRaise(true);
    weg->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), Kit::symbolPixels(13),
                                    Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    weg->setToolTip(tr("Zeitraum entfernen"));
    weg->setAccessibleName(tr("Zeitraum entfernen"));
    row->addWidget(weg);
    // activated fires on a choice by the user, not on setCurrentIndex, so showing a stored kind
    // does not write it back.
    connect(art, &QComboBox::activated, this, [this, id, art](int index) {
        const auto gewaehlt = Verfuegbarkeit::Art(art->itemData(index).toInt());
        aendern(id, [gewaehlt](Verfuegbarkeit& e) { e.art = gewaehlt; });
    });
    // A typed date commits on Return or when the field is left; a day picked in the calendar at once.
    for (DatumFeld* feld : {von, bis}) {
        const bool istVon = feld == von;
        connect(feld, &QDateEdit::dateChanged, this, [this, id, istVon](const QDate& tag) { datumFestlegen(id, tag, istVon); });
    }
    // The conversion to qint64 drops a fraction: 49.9 would be stored as 49.
    connect(prozent, &ZahlFeld::festgelegt, this, [this, id](const std::optional<double>& wert) {
        if (wert) // an emptied field keeps the stored share
            aendern(id, [p = qint64(*wert)](Verfuegbarkeit& e) { e.prozent = p; });
    });
    connect(weg, &QToolButton::clicked, this, [this, id] { entfernen(id); });
    zeigeWerte(zeile, schluessel);
    return zeile;
}

// Finds the fields by the object names given in machZeile and relies on each being there, so a
// name has to change in both places.
void PersonAbwesenheitenSection::zeigeWerte(QWidget* zeile, const QString& schluessel)
{
    const Verfuegbarkeit& v = m_eintraege[std::size_t(m_stellen.value(schluessel))];
    auto* art = zeile->findChild<QComboBox*>(QStringLiteral("art"));
    Eingabeschutz::zeige(art, art->findData(int(v.art)));
    zeile->findChild<DatumFeld*>(QStringLiteral("von"))->zeigen(v.von.toDateTime().date());
    zeile->findChild<DatumFeld*>(QStringLiteral("bis"))->zeigen(v.bis.toDateTime().date());
    zeile->findChild<ZahlFeld*>(QStringLiteral("prozent"))->setWert(double(v.prozent));
}

void PersonAbwesenheitenSection::datumFestlegen(const QUuid& id, const QDate& tag, bool von)
{
    aendern(id, [tag, von](Verfuegbarkeit& e) { tagSetzen(e, tag, von); });
}

// Runs the change inside the store's callback on the entry with this id, then refreshes whatever
// the outcome. The message for a declined change comes after the refresh.
void PersonAbwesenheitenSection::aendern(const QUuid& id, const std::function<void(Verfuegbarkeit&)>& aenderung)
{
    const bool uebernommen
        = m_personen.aendern(m_personId, [&](Person& p) { return abwesenheitAendern(p.verfuegbarkeit, id, aenderung); });
    // A declined change shows the stored values again.
    aktualisieren();
    if (!uebernommen)
        NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonAbwesenheitenSection::hinzufuegen()
{
    const QDate heute = Clock::now().toLocalTime().date();
    const QUuid id = QUuid::createUuid();
    // Set before the store call, as a refresh that runs during that call already looks for it.
    m_neu = id;
    // There is no direct refresh here: the new row comes through poolChanged.
    if (!m_personen.aendern(m_personId, [&](Person& p) { urlaubsWocheAnlegen(p.verfuegbarkeit, id, heute); }))
        NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonAbwesenheitenSection::entfernen(const QUuid& id)
{
    if (!m_personen.aendern(m_personId, [&](Person& p) { return abwesenheitEntfernen(p.verfuegbarkeit, id); }))
        NichtUebernommen::melden(this, m_personen, m_personId);
}

} // namespace kx

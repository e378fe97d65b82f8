/*
 * Shows one card per team with its number, name, member count, lead picker and member names, and
 * sends the user's changes to the PersonStore. The handlers leave the cards alone and change the
 * store; its poolChanged signal then calls aktualisieren(), which takes a fresh copy of the teams
 * and gives their keys to the ZeilenListe. The list builds cards through machKarte() and refreshes
 * them through zeigeKarte(). Both find their team through m_stellen and m_teams, so these two are
 * set together before the keys go out.
 */
#include "ui/people/TeamVerwaltungView.h"

#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/InhaltsFlaeche.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/KatalogBlatt.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/ZeilenListe.h"

#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

QLabel* kleinerText(const QString& text, Kit::Text stil, Kit::Role role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // Left to itself a QLabel guesses whether its text is markup; plain text shows characters such
    // as < as they are.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(l, role);
    return l;
}

// One team on its panel; keeps the members its picker lists, so a store
// change that leaves them alone leaves the open picker alone too.
class TeamKarte : public RundeFlaeche {
public:
    TeamKarte() : RundeFlaeche(Kit::alpha::fieldFill) {}

    // The child widgets belong to the card as their Qt parent. They are null until machKarte() has
    // set them, which it does before its call to zeigeKarte().
    QLabel* nummer = nullptr;
    QLineEdit* name = nullptr;
    QLabel* anzahl = nullptr;
    QComboBox* lead = nullptr;
    GekuerzteZeile* namen = nullptr;
    // Ids and names of the members last put into the picker, in the same order. Names are kept
    // too, so that a renamed member also leads to a refill.
    std::vector<QUuid> gezeigteMitglieder;
    std::vector<QString> gezeigteNamen;
};

} // namespace

TeamVerwaltungView::TeamVerwaltungView(PersonStore& personen, bool eingebettet, QWidget* parent)
    : QWidget(parent)
    , m_personen(personen)
    , m_eingebettet(eingebettet)
    , m_scroll(new InhaltsFlaeche(this))
    , m_liste(new ZeilenListe([this](const QString& s) { return machKarte(s); },
                              [this](QWidget* k, const QString& s) { zeigeKarte(k, s); }))
    , m_neu(new QLineEdit(this))
    , m_anlegen(new QPushButton(tr("Anlegen"), this))
{
    // Embedded, the page's column sets the width; the sheet keeps room for a card's rows.
    if (!eingebettet)
        setMinimumWidth(520);
    auto* spalte = new QVBoxLayout(this);
    // Only the embedded view brings its own window margins; for the sheet, alsBlatt() adds the
    // same margins to the width of 520.
    spalte->setContentsMargins(eingebettet ? Kit::margins(Kit::space::window) : QMargins());
    spalte->setSpacing(Kit::space::card);
    spalte->addWidget(KatalogBlatt::kopf(tr("Teams"), QStringLiteral("person.3"),
                                         tr("Teams fassen interne Mitarbeiter zusammen (Gesamtauslastung in der Matrix). "
                                            "Die Zuordnung erfolgt am Mitarbeiter. Tenant-weit synchronisiert."),
                                         this));

    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Kit::space::large);
    m_liste->setObjectName(QStringLiteral("teamKarten"));
    m_liste->setAbstand(Kit::space::large);
    col->addWidget(m_liste);
    m_leer = Kit::textLabel(tr("Noch keine Teams angelegt — Teams gruppieren Mitarbeiter für den Kapazitäts-Forecast."),
                            Kit::Text::body, box);
    m_leer->setObjectName(QStringLiteral("leer"));
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    col->addWidget(m_leer);
    // Takes the spare height, so that a few cards stay at the top instead of spreading over the
    // area.
    col->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("liste"));
    m_scroll->setWidget(box);
    m_liste->beobachte(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMinimumHeight(160);
    // Embedded, the list has no upper limit and takes the free height of the page through its
    // stretch factor.
    if (!eingebettet)
        m_scroll->setMaximumHeight(380);
    spalte->addWidget(m_scroll, 1);

    auto* neuZeile = new QHBoxLayout;
    neuZeile->setSpacing(Kit::space::row);
    m_neu->setObjectName(QStringLiteral("neu"));
    m_anlegen->setObjectName(QStringLiteral("anlegen"));
    m_neu->setPlaceholderText(tr("Neues Team (z. B. Backend, PMO)"));
    m_neu->setAccessibleName(tr("Neues Team"));
    m_anlegen->setIcon(QIcon(symbolPixmap(QStringLiteral("plus"), Kit::symbolPixels(11),
                                          Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF())));
    // In the sheet, Return in a card's name field would otherwise also press this button, as
    // dialogs do with auto-default buttons.
    m_anlegen->setAutoDefault(false);
    neuZeile->addWidget(m_neu, 1);
    neuZeile->addWidget(m_anlegen);
    spalte->addLayout(neuZeile);

    // Uses the same trimming as anlegen(), so a name of blanks leaves the button disabled.
    const auto pruefen = [this] { m_anlegen->setEnabled(!TextMatch::horizontalGetrimmt(m_neu->text()).isEmpty()); };
    connect(m_neu, &QLineEdit::textChanged, this, pruefen);
    connect(m_neu, &QLineEdit::returnPressed, this, &TeamVerwaltungView::anlegen);
    connect(m_anlegen, &QPushButton::clicked, this, &TeamVerwaltungView::anlegen);
    connect(&m_personen, &PersonStore::poolChanged, this, &TeamVerwaltungView::aktualisieren);
    // The field starts empty without a textChanged signal, so the button's first state has to be
    // set here.
    pruefen();
    aktualisieren();
}

QDialog* TeamVerwaltungView::alsBlatt(PersonStore& personen, QWidget* parent)
{
    auto* blatt = new KatalogBlatt(parent);
    // The sheet deletes itself on closing and takes the view inside with it, so a caller must not
    // use the returned pointer after that.
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setWindowTitle(tr("Teams"));
    blatt->inhalt()->addWidget(new TeamVerwaltungView(personen, false, blatt));
    // Opens as tall as its cards ask, as far as the screen has room: Qt
    // would open it at two thirds of a small screen, a card cut off under
    // the new team's row. Beyond that the list scrolls.
    Kit::setBlattGroesse(*blatt, {520 + 2 * Kit::space::window, 400}, blatt->sizeHint());
    return blatt;
}

std::vector<Person> TeamVerwaltungView::mitglieder(const PersonStore& personen, const QUuid& teamId)
{
    // Holds copies of the persons, so the result does not change with the store and sorting it
    // leaves the pool's order alone.
    std::vector<Person> liste;
    for (const Person& p : personen.personen())
        if (p.teamId == teamId)
            liste.push_back(p);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case count as equal and keep their order in the store: Cem, anna,
    // Anna becomes anna, Anna, Cem.
    std::stable_sort(liste.begin(), liste.end(),
                     [&](const Person& a, const Person& b) { return collator.compare(a.name, b.name) < 0; });
    return liste;
}

void TeamVerwaltungView::aktualisieren()
{
    m_teams = m_personen.teams();
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_teams, &Team::id);
    // Has to be in place before setZeilen(), because the card callbacks turn a key into an index
    // into m_teams through it.
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
    m_leer->setVisible(m_teams.empty());
    // As a sheet the list asks for the height of its cards, between 160 and 380.
    m_scroll->updateGeometry();
}

QWidget* TeamVerwaltungView::machKarte(const QString& schluessel)
{
    // Taken by value for the handlers below: m_teams is replaced at each refresh, while the card
    // may stay. The key must be in m_stellen, since value() answers 0 for an unknown one and would
    // pick the first team.
    const QUuid id = m_teams[std::size_t(m_stellen.value(schluessel))].id;
    auto* k = new TeamKarte;
    auto* spalte = new QVBoxLayout(k);
    spalte->setContentsMargins(Kit::margins(Kit::space::large));
    spalte->setSpacing(Kit::space::row);

    auto* eins = new QHBoxLayout;
    eins->setSpacing(Kit::space::medium);
    k->nummer = new QLabel(k);
    k->nummer->setObjectName(QStringLiteral("nummer"));
    k->nummer->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption, font()))));
    k->nummer->setContentsMargins(5, 1, 5, 1);
    // Without this the label would not paint the Window colour set in its palette below.
    k->nummer->setAutoFillBackground(true);
    QPalette pal = k->nummer->palette();
    pal.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::capsule));
    k->nummer->setPalette(pal);
    k->nummer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    eins->addWidget(k->nummer, 0, Qt::AlignVCenter);
    k->name = new QLineEdit(k);
    k->name->setObjectName(QStringLiteral("name"));
    k->name->setPlaceholderText(tr("Team-Name"));
    k->name->setAccessibleName(tr("Team-Name"));
    k->name->setMaximumWidth(220);
    // The name takes the free room of its row first: in a narrow column a
    // name as long as "Softwareentwicklung" shows whole.
    eins->addWidget(k->name, 1);
    k->anzahl = kleinerText(QString(), Kit::Text::caption, Kit::Role::secondary, k);
    k->anzahl->setObjectName(QStringLiteral("anzahl"));
    eins->addWidget(k->anzahl);
    // Gets the width left over once the name has reached its 220 pixels, so the delete button
    // stays at the right edge.
    eins->addStretch(0);
    auto* weg = new QToolButton(k);
    weg->setObjectName(QStringLiteral("loeschen"));
    weg->setAutoRaise(true);
    weg->setIcon(QIcon(symbolPixmap(QStringLiteral("trash"), Kit::symbolPixels(11),
                                         Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
    weg->setToolTip(tr("Team löschen (Mitglieder bleiben im Pool)"));
    weg->setAccessibleName(tr("Team löschen"));
    eins->addWidget(weg);
    spalte->addLayout(eins);

    auto* zwei = new QHBoxLayout;
    zwei->setSpacing(Kit::space::medium);
    zwei->addWidget(kleinerText(tr("Lead:"), Kit::Text::caption, Kit::Role::secondary, k));
    k->lead = new QComboBox(k);
    k->lead->setObjectName(QStringLiteral("lead"));
    k->lead->setAccessibleName(tr("Lead"));
    k->lead->setMaximumWidth(200);
    // The members change while the card lives, so the picker's width has to follow its entries
    // beyond the first show, up to the maximum of 200.
    k->lead->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    zwei->addWidget(k->lead);
    // A long list of members ends in "…"; the whole list is its tool tip.
    k->namen = new GekuerzteZeile(k);
    k->namen->setFont(Kit::font(Kit::Text::caption2, font()));
    Kit::setTextRole(k->namen, Kit::Role::tertiary);
    k->namen->setObjectName(QStringLiteral("namen"));
    // Ignored takes the text's own width out of the layout, so a long list of members does not
    // widen the card.
    k->namen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    zwei->addWidget(k->namen, 1);
    zwei->addStretch(0); // keeps the picker on the left while there are no names
    spalte->addLayout(zwei);

    // Sent for typing only, so the name that zeigeKarte() fills in does not come back as a rename.
    connect(k->name, &QLineEdit::textEdited, this, [this, id](const QString& text) { umbenennen(id, text); });
    connect(weg, &QToolButton::clicked, this, [this, id] { loeschen(id); });
    // activated is sent when the user picks an entry, not for setCurrentIndex(), so showing the
    // stored lead does not write it again.
    connect(k->lead, &QComboBox::activated, this, [this, id, box = k->lead](int index) {
        // The "—" entry carries an empty string and becomes nullopt, which clears the lead. A
        // member's entry carries the id without braces, which QUuid reads back.
        const QString lead = box->itemData(index).toString();
        setLead(id, lead.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid(lead)));
    });
    zeigeKarte(k, schluessel);
    return k;
}

void TeamVerwaltungView::zeigeKarte(QWidget* karte, const QString& schluessel)
{
    // The cast holds because the cards of this list are made by machKarte(), which creates a
    // TeamKarte each time.
    auto* k = static_cast<TeamKarte*>(karte);
    const Team& team = m_teams[std::size_t(m_stellen.value(schluessel))];

    k->nummer->setText(QStringLiteral("T-") + QString::number(team.nummer));
    // Numbers start at 1: a team with number 7 shows "T-7", one with 0 shows no label.
    k->nummer->setVisible(team.nummer >= 1);
    Eingabeschutz::zeige(k->name, team.name);
    const std::vector<Person> mitglieder = TeamVerwaltungView::mitglieder(m_personen, team.id);
    k->anzahl->setText(tr("· %n Mitglieder", nullptr, int(mitglieder.size())));

    std::vector<QUuid> ids;
    std::vector<QString> namen;
    for (const Person& p : mitglieder) {
        ids.push_back(p.id);
        namen.push_back(p.name);
    }
    // clear(), addItem() and setCurrentIndex() would otherwise emit currentIndexChanged during the
    // refill and the selection.
    const QSignalBlocker b(k->lead);
    // The count check serves a new card of a team without members: its lists are empty on both
    // sides and compare equal, yet the picker still needs its "—" entry. Otherwise the entries are
    // rebuilt only when a member's id, name or place has changed.
    if (k->lead->count() == 0 || ids != k->gezeigteMitglieder || namen != k->gezeigteNamen) {
        k->lead->clear();
        // The empty data is also what the search below looks for when the team has no lead, so
        // such a team shows this entry.
        k->lead->addItem(QStringLiteral("—"), QString());
        for (const Person& p : mitglieder)
            k->lead->addItem(p.name, p.id.toString(QUuid::WithoutBraces));
        const QStringList liste(namen.begin(), namen.end());
        k->namen->setVoll(liste.join(QStringLiteral(", ")));
        k->namen->setVisible(!namen.empty());
        // Moved only here, after the names have been joined and checked for being empty.
        k->gezeigteMitglieder = std::move(ids);
        k->gezeigteNamen = std::move(namen);
    }
    // A lead who is no member any more stays stored; the picker then shows no entry.
    k->lead->setCurrentIndex(k->lead->findData(team.leadPersonId ? team.leadPersonId->toString(QUuid::WithoutBraces) : QString()));
}

void TeamVerwaltungView::anlegen()
{
    const QString name = TextMatch::horizontalGetrimmt(m_neu->text());
    if (name.isEmpty())
        return;
    m_personen.addTeam(name);
    // Clearing sends textChanged, which disables the button until a new name is typed.
    m_neu->clear();
}

void TeamVerwaltungView::umbenennen(const QUuid& id, const QString& name)
{
    // Read from the store and not from m_teams, so the other fields written back are the present
    // ones. A team that is gone is left alone.
    auto team = m_personen.team(id);
    if (!team)
        return;
    team->name = name;
    m_personen.updateTeam(*team);
}

void TeamVerwaltungView::setLead(const QUuid& id, const std::optional<QUuid>& lead)
{
    auto team = m_personen.team(id);
    if (!team)
        return;
    // Stored without a check that the person belongs to the team; the picker offers members only.
    // An empty optional removes the lead.
    team->leadPersonId = lead;
    m_personen.updateTeam(*team);
}

void TeamVerwaltungView::loeschen(const QUuid& id)
{
    const auto team = m_personen.team(id);
    // Fetched before the question, which needs the name for its text. The store can change while
    // the question is open, so the team is looked up again before it is removed.
    const QString name = team ? team->name : QString();
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Team löschen?"),
               .text = tr("„%1“ wird tenant-weit gelöscht. Die Mitglieder bleiben im Pool, nur die Zuordnung entfällt.").arg(isoliert(name)),
               .confirmText = tr("Löschen"),
               .destructive = true});
    // A team gone meanwhile is not touched.
    if (antwort == ModalQuestion::Answer::confirm && m_personen.team(id))
        m_personen.removeTeam(id);
}

} // namespace kx

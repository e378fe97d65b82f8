/*
 * Shows who may access one project on the server, and lets roles be changed and members be added
 * or removed. The first show starts a load that fills m_mitglieder and m_verzeichnis; folgen then
 * derives the rows, the picker's entries and the buttons from them. A change edits m_mitglieder,
 * redraws through folgen and sends the whole list, after which the list is read back from the
 * server. Two pieces of state guard this: m_ladeNummer lets only the newest load's answer count,
 * and m_listeGelesen blocks changes and saves while the last read has failed.
 */
#include "ui/admin/ProjektZugriffSection.h"

#include "base/Isoliert.h"
#include "sync/SyncEngine.h"
#include "ui/admin/SeitenLeiste.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/admin/VerzeichnisWahl.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kx {

namespace {

const QString projektAdmin = QStringLiteral("projekt_admin");
const QString projektUser = QStringLiteral("projekt_user");
// Name of the dynamic property holding the member's id, so that it can be read from the plain
// QWidget pointers that zeilen() returns.
const char* const idEigenschaft = "mitgliedId";
// The section sits in the Team tab, which scrolls as a whole.
constexpr int mitgliederJeSeite = 20;

} // namespace

// One member: symbol, name and the role capsule with its menu.
class ProjektZugriffSection::Zeile : public QWidget {
public:
    explicit Zeile(QWidget* parent)
        : QWidget(parent)
        , name(new GekuerzteZeile(this))
        , kapsel(new Kapsel(this))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Kit::space::medium);
        const QFont klein = Kit::font(Kit::Text::caption, font());
        auto* symbol = new QLabel(this);
        symbol->setPixmap(symbolPixmap(QStringLiteral("person.fill"), QFontMetrics(klein).height(),
                                       Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
        row->addWidget(symbol);
        name->setFont(Kit::font(Kit::Text::body, font()));
        Kit::setTextRole(name, Kit::Role::primary);
        name->setObjectName(QStringLiteral("name"));
        // The stretch of 1 gives the name all spare width, which keeps the capsule at the far end
        // of the row.
        row->addWidget(name, 1);
        kapsel->setInsets(Kit::space::medium, 3);
        kapsel->setInteraktiv(true);
        row->addWidget(kapsel);
    }

    QString id;
    GekuerzteZeile* name;
    Kapsel* kapsel;
    // Null until the first zeileZeigen. It is a child of the capsule and so goes with the row at
    // the latest.
    QMenu* menu = nullptr;
    std::optional<ServerClient::MitgliedInfo> gezeigt; // what the menu was made for
};

ProjektZugriffSection::ProjektZugriffSection(SyncEngine& sync, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_sync(sync)
    , m_projectId(std::move(projectId))
    , m_karte(new SectionCard(tr("Zugriff (Server)"), QStringLiteral("lock.shield"),
                              tr("Wer dieses Projekt am Server sehen und bearbeiten darf."), this))
    , m_ladeZeile(new QWidget(m_karte))
    , m_liste(new QWidget(m_karte))
    , m_zeilen(new ZeilenListe(
          [this](const QString& id) {
              // zeileZeigen looks the member up in m_stellen, so that map must be filled before
              // m_zeilen is given its ids.
              auto* z = new Zeile(m_liste);
              z->id = id;
              zeileZeigen(z, id);
              return z;
          },
          [this](QWidget* w, const QString& id) { zeileZeigen(static_cast<Zeile*>(w), id); }))
    , m_hinzufuegen(new QPushButton(symbolIcon(QStringLiteral("person.badge.plus")), tr("Mitglied hinzufügen"), m_liste))
    , m_hinzufuegenMenu(new QMenu(m_hinzufuegen))
    , m_wahl(new VerzeichnisWahl(m_hinzufuegenMenu))
    , m_blaettern(new SeitenLeiste(mitgliederJeSeite, m_liste))
    , m_fehlerZeile(ServerBlatt::fehlerZeile(Kit::Text::caption, m_liste))
    , m_erneut(new QPushButton(symbolIcon(QStringLiteral("arrow.clockwise")), tr("Erneut laden"), m_liste))
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_karte);

    auto* lade = new QHBoxLayout(m_ladeZeile);
    lade->setContentsMargins(0, 0, 0, 0);
    lade->addWidget(ServerBlatt::laeuftAnzeige(m_ladeZeile));
    lade->addWidget(ServerBlatt::textZeile(tr("Lade …"), Kit::Text::caption, Kit::Role::secondary, m_ladeZeile), 1);
    m_karte->inhalt()->addWidget(m_ladeZeile);

    auto* spalte = new QVBoxLayout(m_liste);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::stepGap);
    m_zeilen->setAbstand(Kit::space::stepGap);
    // m_zeilen was created without a parent; adding it to this layout makes m_liste its parent and
    // owner.
    spalte->addWidget(m_zeilen);
    spalte->addWidget(m_blaettern);
    // Turning a page only redraws rows from m_mitglieder; nothing is loaded.
    connect(m_blaettern, &SeitenLeiste::seiteGewaehlt, this, &ProjektZugriffSection::zeilenZeigen);
    auto* wahlAktion = new QWidgetAction(m_hinzufuegenMenu);
    wahlAktion->setDefaultWidget(m_wahl);
    m_hinzufuegenMenu->addAction(wahlAktion);
    connect(m_hinzufuegenMenu, &QMenu::aboutToShow, m_wahl, [this] { m_wahl->setFocus(); });
    connect(m_wahl, &VerzeichnisWahl::gewaehlt, this, [this](const ServerClient::MitgliedInfo& e) {
        // A choice made inside a widget embedded in a menu does not close that menu, so it is
        // closed by hand before the list and the picker's entries change.
        m_hinzufuegenMenu->close();
        hinzufuegen(e);
    });
    auto* knopfZeile = new QHBoxLayout;
    m_hinzufuegen->setFlat(true);
    m_hinzufuegen->setMenu(m_hinzufuegenMenu);
    Kit::setTextRole(m_hinzufuegen, Kit::Role::accent);
    knopfZeile->addWidget(m_hinzufuegen);
    m_erneut->setObjectName(QStringLiteral("erneutLaden"));
    m_erneut->setFlat(true);
    Kit::setTextRole(m_erneut, Kit::Role::accent);
    m_erneut->hide();
    connect(m_erneut, &QPushButton::clicked, this, &ProjektZugriffSection::laden);
    knopfZeile->addWidget(m_erneut);
    knopfZeile->addStretch();
    spalte->addLayout(knopfZeile);
    spalte->addWidget(m_fehlerZeile);
    m_karte->inhalt()->addWidget(m_liste);
    // Until the first answer arrives only the loading row shows; folgen swaps the two.
    m_liste->hide();
    m_fehlerZeile->hide();
}

ProjektZugriffSection* ProjektZugriffSection::erstellen(SyncEngine& sync, const QString& projectId, QWidget* parent)
{
    return new ProjektZugriffSection(sync, projectId, parent);
}

QString ProjektZugriffSection::rollenText(const QString& rolle)
{
    // Any role other than projektAdmin reads as "Projekt-User", an unknown or empty one included.
    return rolle == projektAdmin ? tr("Projekt-Admin") : tr("Projekt-User");
}

void ProjektZugriffSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows do not load again; after the first, reloads come from a save or from the retry
    // button.
    if (!m_geladenEinmal) {
        m_geladenEinmal = true;
        laden();
    }
}

QList<QWidget*> ProjektZugriffSection::zeilen() const
{
    QList<QWidget*> out;
    for (QWidget* w : m_zeilen->zeilen())
        out.append(w);
    return out;
}

Kapsel* ProjektZugriffSection::rollenKapsel(const QString& mitgliedId) const
{
    // Rows are made for the page in view, so a member on another page can give null here too.
    auto* z = static_cast<Zeile*>(m_zeilen->zeile(mitgliedId));
    return z ? z->kapsel : nullptr;
}

QMenu* ProjektZugriffSection::rollenMenu(const QString& mitgliedId) const
{
    auto* z = static_cast<Zeile*>(m_zeilen->zeile(mitgliedId));
    // Do not keep this pointer: zeileZeigen replaces the menu when the member's data changes.
    return z ? z->menu : nullptr;
}

void ProjektZugriffSection::setFehler(std::optional<QString> text)
{
    m_fehler = std::move(text);
    // No value empties the line and hides it, so setFehler also serves to clear an old error.
    m_fehlerZeile->setText(m_fehler.value_or(QString()));
    m_fehlerZeile->setVisible(m_fehler.has_value());
}

// Loading and saving -----------------------------------------------------------

void ProjektZugriffSection::laden()
{
    const std::optional<ServerClient> client = ServerBlatt::client(m_sync);
    if (!client)
        return;
    // Stays disabled until folgen enables it again, so repeated clicks do not start repeated
    // loads.
    m_erneut->setEnabled(false);
    // Raising the number makes the answer of any load still running stale.
    ladeLauf(this, *client, m_projectId, ++m_ladeNummer);
}

QCoro::Task<> ProjektZugriffSection::ladeLauf(QPointer<ProjektZugriffSection> self, ServerClient client,
                                             QString projectId, int nummer)
{
    // The coroutine may outlast the widget. It therefore works on its own copies of client and id,
    // and touches members only through self, after checking it.
    std::optional<std::vector<ServerClient::MitgliedInfo>> mitglieder;
    std::optional<std::vector<ServerClient::MitgliedInfo>> verzeichnis;
    std::exception_ptr fehler;
    try {
        mitglieder = co_await client.mitgliederLesen(projectId);
        // Read second, so a failed member read skips it. If only this read fails, the new members
        // still count and stay changeable, the earlier directory is kept and the error is shown.
        verzeichnis = co_await client.verzeichnis();
    } catch (...) {
        fehler = std::current_exception();
    }
    // A later load has started: its answer decides.
    if (!self || nummer != self->m_ladeNummer)
        co_return;
    // A failed read keeps the list as it was shown, but it is no longer the
    // server's: nothing is sent back until a read succeeds.
    self->m_listeGelesen = mitglieder.has_value();
    if (mitglieder)
        self->m_mitglieder = std::move(*mitglieder);
    if (verzeichnis)
        self->m_verzeichnis = std::move(*verzeichnis);
    self->setFehler(fehler ? std::optional<QString>(ServerBlatt::fehlerText(fehler)) : std::nullopt);
    // Not raised again by a later load, so a reload leaves the list in view instead of going back
    // to the loading row.
    self->m_laedt = false;
    self->folgen();
}

void ProjektZugriffSection::speichern()
{
    const std::optional<ServerClient> client = ServerBlatt::client(m_sync);
    // The save replaces the full list, not single entries. Sending one that was not read
    // successfully could overwrite newer data on the server.
    if (!client || !m_listeGelesen)
        return;
    std::vector<std::pair<QString, QString>> liste;
    // Only id and role are sent, for example (a, projekt_admin), (b, projekt_user). The pairs are
    // a snapshot: later edits to m_mitglieder do not alter a save under way.
    for (const ServerClient::MitgliedInfo& m : m_mitglieder)
        liste.emplace_back(m.id, m.rolle);
    speichernLauf(this, *client, m_projectId, std::move(liste));
}

QCoro::Task<> ProjektZugriffSection::speichernLauf(QPointer<ProjektZugriffSection> self, ServerClient client,
                                                  QString projectId, std::vector<std::pair<QString, QString>> liste)
{
    std::exception_ptr fehler;
    try {
        co_await client.mitgliederSchreiben(projectId, std::move(liste));
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self)
        co_return;
    // Kept in a local because a successful reload clears m_fehler.
    const std::optional<QString> text = fehler ? std::optional<QString>(ServerBlatt::fehlerText(fehler)) : std::nullopt;
    self->setFehler(text);
    // The server's list comes back either way; a refused save is undone by
    // it, and its reason stays in view after that reload.
    const int nummer = ++self->m_ladeNummer;
    // The fresh number also discards loads begun before the save was answered, which could carry
    // the list from before it.
    co_await ladeLauf(self, client, projectId, nummer);
    // Say the save was refused with X: the reload succeeds and clears the line, then X is put
    // back. If the reload fails as well, its own error stands.
    if (self && text && !self->m_fehler)
        self->setFehler(text);
}

// Changes ------------------------------------------------------------------------

void ProjektZugriffSection::setRolle(const QString& id, const QString& rolle)
{
    if (!m_listeGelesen)
        return;
    const auto it = std::find_if(m_mitglieder.begin(), m_mitglieder.end(),
                                 [&](const ServerClient::MitgliedInfo& m) { return m.id == id; });
    if (it == m_mitglieder.end())
        return;
    it->rolle = rolle;
    // The new role shows at once, before the server has answered; the reload after the save
    // confirms or reverts it.
    folgen();
    speichern();
}

void ProjektZugriffSection::hinzufuegen(const ServerClient::MitgliedInfo& eintrag)
{
    const bool schonMitglied = std::any_of(m_mitglieder.begin(), m_mitglieder.end(),
                                           [&](const ServerClient::MitgliedInfo& m) { return m.id == eintrag.id; });
    if (!m_listeGelesen || schonMitglied)
        return;
    ServerClient::MitgliedInfo neu = eintrag;
    // Whatever role the directory entry carries is replaced: a new member starts as projektUser.
    neu.rolle = projektUser;
    m_mitglieder.push_back(neu);
    folgen();
    speichern();
}

void ProjektZugriffSection::entziehen(const ServerClient::MitgliedInfo& mitglied)
{
    const ModalQuestion::Answer antwort = ModalQuestion::ask(
        this, {.title = tr("Zugriff entziehen?"),
               .text = tr("„%1“ verliert den Zugriff auf dieses Projekt.").arg(isoliert(mitglied.username)),
               .confirmText = tr("Entziehen"),
               .destructive = true});
    // Any other answer leaves both the list and the server untouched.
    if (antwort == ModalQuestion::Answer::confirm)
        entfernen(mitglied.id);
}

void ProjektZugriffSection::entfernen(const QString& id)
{
    if (!m_listeGelesen)
        return;
    // Removes every entry with this id, so a doubled member does not survive the removal.
    std::erase_if(m_mitglieder, [&](const ServerClient::MitgliedInfo& m) { return m.id == id; });
    folgen();
    speichern();
}

// Look ------------------------------------------------------------------------------

void ProjektZugriffSection::folgen()
{
    m_ladeZeile->setVisible(m_laedt);
    m_liste->setVisible(!m_laedt);
    // Redraws the page now in view, so a change does not send the user back to the first one.
    zeilenZeigen(m_blaettern->seite());

    QSet<QString> mitglieder;
    for (const ServerClient::MitgliedInfo& m : m_mitglieder)
        mitglieder.insert(m.id);
    // Those in the directory who are not yet members: with members a, b and directory a, b, c,
    // only c is offered. With nobody left the add button disappears.
    std::vector<ServerClient::MitgliedInfo> frei;
    for (const ServerClient::MitgliedInfo& e : m_verzeichnis)
        if (!mitglieder.contains(e.id))
            frei.push_back(e);
    m_hinzufuegen->setVisible(m_listeGelesen && !frei.empty());
    // After a failed read: the way to a list that may be changed again.
    m_erneut->setVisible(!m_laedt && !m_listeGelesen);
    m_erneut->setEnabled(true);
    // Must stay last, since moving frei empties it and the button's visibility above depends on
    // its content.
    m_wahl->setEintraege(std::move(frei));
}

void ProjektZugriffSection::zeilenZeigen(int seite)
{
    m_blaettern->setStand(seite, qsizetype(m_mitglieder.size()));
    m_stellen.clear();
    std::vector<QString> ids;
    // von to bis is half open, and i is the position in the whole list, not on the page; m_stellen
    // keeps it so that zeileZeigen finds the member.
    for (qsizetype i = m_blaettern->von(); i < m_blaettern->bis(); ++i) {
        const QString& id = m_mitglieder[std::size_t(i)].id;
        if (m_stellen.contains(id))
            continue; // a doubled id shows once
        m_stellen.insert(id, i);
        ids.push_back(id);
    }
    // Runs the row callbacks, which read m_stellen; hence the map is complete by now.
    m_zeilen->setZeilen(std::move(ids));
}

void ProjektZugriffSection::zeileZeigen(Zeile* z, const QString& id)
{
    // The id must be in m_stellen: value() gives 0 for an unknown one, which would show the first
    // member instead.
    const ServerClient::MitgliedInfo& mitglied = m_mitglieder[std::size_t(m_stellen.value(id))];
    z->setProperty(idEigenschaft, mitglied.id);
    z->name->setVoll(ServerBlatt::anzeigeName(mitglied.name, mitglied.username));
    // A list that was not read from the server is shown, not changed: the
    // role stays readable, its menu does not open.
    z->kapsel->setInteraktiv(m_listeGelesen);
    // An unset gezeigt equals no member, so a new row always gets past this. For an unchanged
    // member the menu is kept, even one that is open during a reload. The capsule's setting comes
    // earlier because m_listeGelesen can change while the member does not.
    if (z->gezeigt == mitglied)
        return;
    z->gezeigt = mitglied;
    const Kit::Role farbe = mitglied.rolle == projektAdmin ? Kit::Role::purple : Kit::Role::accent;
    z->kapsel->setTeile({{.text = rollenText(mitglied.rolle), .style = Kit::Text::caption, .role = farbe}});
    z->kapsel->setFuellung(Kapsel::Fuellung{farbe, 0.15});
    z->kapsel->setAccessibleName(tr("Rolle: %1").arg(rollenText(mitglied.rolle)));
    // The old menu goes later: one of its entries may be what led here.
    if (z->menu)
        z->menu->deleteLater();
    z->menu = baueRollenMenu(mitglied, z->kapsel);
    z->kapsel->setMenu(z->menu);
}

QMenu* ProjektZugriffSection::baueRollenMenu(const ServerClient::MitgliedInfo& mitglied, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QString id = mitglied.id;
    for (const QString& rolle : {projektAdmin, projektUser}) {
        // The held role gets the check mark, the other its own symbol. A role that is neither of
        // the two leaves both unchecked.
        const bool haelt = mitglied.rolle == rolle;
        const QString symbol = haelt ? QStringLiteral("checkmark")
                                     : (rolle == projektAdmin ? QStringLiteral("person.badge.shield.checkmark")
                                                              : QStringLiteral("person"));
        QAction* a = menu->addAction(symbolIcon(symbol), rollenText(rolle));
        // A QIcon does not give back the symbol it was made from, so the name is kept beside it.
        a->setProperty("symbol", symbol);
        connect(a, &QAction::triggered, this, [this, id, rolle] { setRolle(id, rolle); });
    }
    menu->addSeparator();
    QAction* weg = menu->addAction(symbolIcon(QStringLiteral("person.badge.minus")), tr("Zugriff entziehen"));
    // Captured by value: a load may replace m_mitglieder before the entry is chosen, and entziehen
    // needs the username for its question as well as the id.
    connect(weg, &QAction::triggered, this, [this, mitglied] { entziehen(mitglied); });
    return menu;
}

} // namespace kx

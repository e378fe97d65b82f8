/*
 * Runs the sheet in which an administrator lists, creates and changes the server's users and links
 * each one to a person of the pool. The first show starts laden(); its answer passes through
 * listeZeigen and seiteZeigen into the rows. Server changes run as coroutines and, on success, end
 * in another laden(), so the rows show what the server reports. Person links go to the PersonStore
 * instead, whose poolChanged signal leads back to zuordnungFolgen. Each coroutine holds the view
 * through a QPointer and checks it after its wait, since the sheet may be gone by then.
 */
#include "ui/admin/BenutzerVerwaltungView.h"

#include "base/Graphemes.h"
#include "base/Isoliert.h"
#include "base/JsonCoding.h"
#include "stores/PersonStore.h"
#include "sync/ServerAntwort.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"
#include "ui/admin/BenutzerZeile.h"
#include "ui/admin/PersonPicker.h"
#include "ui/admin/SeitenLeiste.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/CheckboxLikeToggle.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Compared with Graphemes::count in formPruefen and passwortSetzen. The texts shown to the user
// spell out the 8 themselves and have to change along with it.
constexpr int mindestPasswort = 8;
constexpr int listeMin = 160;
constexpr int listeMax = 320;
constexpr int benutzerJeSeite = 50;

// Blanks and tabs only; a line break stays part of the name.
QString ohneRandLeer(const QString& text)
{
    // The range [a, b) shrinks from both ends: for " anna " it becomes [1, 5), four characters. In
    // a text of blanks only, a runs up to b and the result is empty.
    qsizetype a = 0;
    qsizetype b = text.size();
    auto leer = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (a < b && leer(text[a]))
        ++a;
    while (b > a && leer(text[b - 1]))
        --b;
    return text.mid(a, b - a);
}

// The body of a change request that sets one field.
template<class T> QByteArray einFeld(std::string_view name, const T& wert)
{
    return ServerClient::koerper([&](JsonWriter& w) { JsonObjectWriter(w).write(name, wert); });
}

} // namespace

BenutzerVerwaltungView::BenutzerVerwaltungView(SyncEngine& sync, PersonStore& personen, QWidget* parent)
    : SheetFrame(QStringLiteral("person.2.badge.gearshape"), tr("Benutzer verwalten"), parent, Koerper::fest)
    , m_sync(sync)
    , m_personen(personen)
{
    setModal(false);
    setMinimumWidth(640);
    QVBoxLayout* stack = inhalt();
    const QString tenant = m_sync.kontoAktuell() ? m_sync.kontoAktuell()->tenant : QString();
    m_tenant = ServerBlatt::textZeile(
        tr("Tenant „%1“ — Rechte wirken beim nächsten Login/Sync der Person.").arg(isoliert(tenant)), Kit::Text::body,
        Kit::Role::secondary, this);
    stack->addWidget(m_tenant);
    // Signed out there is no tenant to name; the sheet says so below.
    m_tenant->setHidden(tenant.isEmpty());
    stack->addWidget(ServerBlatt::textZeile(tr("Der zugeordnete Mitarbeiter entscheidet, wessen Name an erfassten "
                                               "Zeiten steht und für wen die Auslastung rechnet. Alle Änderungen hier "
                                               "wirken sofort."),
                                            Kit::Text::caption, Kit::Role::secondary, this));
    // The list and the form are built before the calls at the end of the constructor:
    // zuordnungFolgen walks m_zeilen and writes to m_ohneKonto, and formPruefen needs the fields
    // and the button.
    stack->addWidget(baueListe(), 1);
    stack->addWidget(baueForm());

    m_ohneKonto = ServerBlatt::textZeile(QString(), Kit::Text::caption2, Kit::Role::secondary, this);
    stack->addWidget(m_ohneKonto);
    m_fehlerZeile = ServerBlatt::fehlerZeile(Kit::Text::body, this);
    m_fehlerZeile->hide();
    stack->addWidget(m_fehlerZeile);

    m_fertig = addFertig();

    connect(&m_personen, &PersonStore::poolChanged, this, &BenutzerVerwaltungView::zuordnungFolgen);
    // No textChanged has fired yet, so the button gets its first state here: disabled, as the
    // fields are empty.
    formPruefen();
    zuordnungFolgen();
}

BenutzerVerwaltungView::~BenutzerVerwaltungView() = default;

BenutzerVerwaltungView* BenutzerVerwaltungView::oeffnen(SyncEngine& sync, PersonStore& personen, QWidget* parent)
{
    auto* blatt = new BenutzerVerwaltungView(sync, personen, parent);
    ServerBlatt::alsBlatt(*blatt, {640, 0}, {860, 760});
    // open() returns at once, so the caller gets the pointer while the sheet is still on screen.
    blatt->open();
    return blatt;
}

QWidget* BenutzerVerwaltungView::baueListe()
{
    auto* rahmen = new QWidget(this);
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(0, 0, 0, 0);
    // The loading row and the scroll area take turns: the list starts hidden and ladenBeendet()
    // swaps the two.
    m_ladeZeile = new QWidget(rahmen);
    auto* lade = new QHBoxLayout(m_ladeZeile);
    lade->setContentsMargins(0, 0, 0, 0);
    lade->addWidget(ServerBlatt::laeuftAnzeige(m_ladeZeile));
    lade->addWidget(ServerBlatt::textZeile(tr("Lade …"), Kit::Text::body, Kit::Role::secondary, m_ladeZeile), 1);
    spalte->addWidget(m_ladeZeile);

    m_scroll = new QScrollArea(rahmen);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_liste = new QWidget;
    auto* listenSpalte = new QVBoxLayout(m_liste);
    listenSpalte->setContentsMargins(0, 0, 0, 0);
    // Rows are asked for by user id and resolved through m_stelleVon into m_benutzer, so both must
    // be filled before setZeilen runs. An unknown id would fall back to index 0 and show the first
    // user.
    m_zeilen = new ZeilenListe(
        [this](const QString& id) {
            BenutzerZeile* z = neueZeile(m_benutzer[m_stelleVon.value(id)]);
            zeileZuordnen(z);
            return z;
        },
        [this](QWidget* w, const QString& id) {
            // The cast holds because the factory above makes nothing but BenutzerZeile; zeile()
            // and zeilen() rely on this too. The link is set again because the user's name, and
            // with it the suggestion, may have changed.
            auto* z = static_cast<BenutzerZeile*>(w);
            z->setBenutzer(m_benutzer[m_stelleVon.value(id)]);
            zeileZuordnen(z);
        },
        m_liste);
    m_zeilen->setAbstand(Kit::space::row);
    // A page holds few enough users to build all their rows.
    m_zeilen->setAlleBauen();
    listenSpalte->addWidget(m_zeilen);
    listenSpalte->addStretch();
    m_scroll->setWidget(m_liste);
    m_scroll->setMinimumHeight(listeMin);
    m_scroll->setMaximumHeight(listeMax);
    m_scroll->hide();
    spalte->addWidget(m_scroll, 1);
    m_hinweis = ServerBlatt::textZeile(QString(), Kit::Text::caption, Kit::Role::orange, rahmen);
    m_hinweis->hide();
    spalte->addWidget(m_hinweis);
    m_blaettern = new SeitenLeiste(benutzerJeSeite, rahmen);
    connect(m_blaettern, &SeitenLeiste::seiteGewaehlt, this, &BenutzerVerwaltungView::zeigeSeite);
    spalte->addWidget(m_blaettern);
    spalte->addStretch();
    return rahmen;
}

QWidget* BenutzerVerwaltungView::baueForm()
{
    auto* form = new QWidget(this);
    auto* spalte = new QVBoxLayout(form);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);
    auto* linie = new QFrame(form);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    spalte->addWidget(linie);
    auto* kopf = ServerBlatt::textZeile(tr("Neuen Benutzer anlegen"), Kit::Text::headline, Kit::Role::primary, form);
    kopf->setFont(Kit::font(Kit::Text::headline, font()));
    spalte->addWidget(kopf);

    auto* felder = new QHBoxLayout;
    m_neuUsername = new QLineEdit(form);
    m_neuUsername->setPlaceholderText(tr("Benutzername"));
    m_neuUsername->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_neuName = new QLineEdit(form);
    m_neuName->setPlaceholderText(tr("Anzeigename"));
    m_neuPasswort = new QLineEdit(form);
    m_neuPasswort->setPlaceholderText(tr("Passwort (min. 8)"));
    m_neuPasswort->setEchoMode(QLineEdit::Password);
    // The placeholder is the field's only label, so it also serves as the accessible name. Every
    // edit runs formPruefen, which keeps the button in step with the fields.
    for (QLineEdit* f : {m_neuUsername, m_neuName, m_neuPasswort}) {
        f->setAccessibleName(f->placeholderText());
        felder->addWidget(f);
        connect(f, &QLineEdit::textChanged, this, &BenutzerVerwaltungView::formPruefen);
    }
    spalte->addLayout(felder);

    auto* schalter = new QHBoxLayout;
    m_neuTenantAdmin = new CheckboxLikeToggle(tr("Tenant-Admin"), form);
    m_neuProjekte = new CheckboxLikeToggle(tr("darf Projekte anlegen"), form);
    // On by default; anlegenLauf restores the same defaults after a user has been created, so both
    // places must agree.
    m_neuProjekte->setWert(true);
    for (CheckboxLikeToggle* s : {m_neuTenantAdmin, m_neuProjekte}) {
        // Each toggle takes the requested value at once. Nothing is sent until anlegen() reads
        // them, unlike the switches in the rows, which change the server directly.
        connect(s, &CheckboxLikeToggle::wechselGewuenscht, s, &CheckboxLikeToggle::setWert);
        schalter->addWidget(s);
    }
    schalter->addStretch();
    m_anlegen = new QPushButton(symbolIcon(QStringLiteral("person.badge.plus")), tr("Anlegen"), form);
    // Otherwise Enter in one of the dialog's fields could press this button and create the user
    // early.
    m_anlegen->setAutoDefault(false);
    connect(m_anlegen, &QPushButton::clicked, this, &BenutzerVerwaltungView::anlegen);
    schalter->addWidget(m_anlegen);
    spalte->addLayout(schalter);
    return form;
}

void BenutzerVerwaltungView::showEvent(QShowEvent* event)
{
    SheetFrame::showEvent(event);
    // A show event comes again whenever the sheet reappears, for example after being hidden; only
    // the first one loads.
    if (!m_geladenEinmal) {
        m_geladenEinmal = true;
        laden();
    }
}

BenutzerZeile* BenutzerVerwaltungView::zeile(const QString& benutzerId) const
{
    return static_cast<BenutzerZeile*>(m_zeilen->zeile(benutzerId));
}

QList<BenutzerZeile*> BenutzerVerwaltungView::zeilen() const
{
    QList<BenutzerZeile*> out;
    for (QWidget* w : m_zeilen->zeilen())
        out.append(static_cast<BenutzerZeile*>(w));
    return out;
}

QLineEdit* BenutzerVerwaltungView::passwortDialogFeld() const
{
    // The dialog has a single line edit, so the first match is the password field. A second one
    // there would make this lookup ambiguous.
    return m_passwortDialog ? m_passwortDialog->findChild<QLineEdit*>() : nullptr;
}

void BenutzerVerwaltungView::setFehler(std::optional<QString> text)
{
    // The text is kept beside the label so that neueZeile can tell whether the error on display is
    // its own. No text hides the line.
    m_fehler = std::move(text);
    m_fehlerZeile->setText(m_fehler.value_or(QString()));
    m_fehlerZeile->setVisible(m_fehler.has_value());
}

void BenutzerVerwaltungView::formPruefen()
{
    // The name is trimmed as in anlegen(), so blanks alone do not enable the button. The password
    // goes through Graphemes::count because QString::size() counts UTF-16 units: four emoji of two
    // units each would already make 8.
    m_anlegen->setEnabled(!ohneRandLeer(m_neuUsername->text()).isEmpty()
                          && Graphemes::count(m_neuPasswort->text()) >= mindestPasswort);
}

// Loading ------------------------------------------------------------------

void BenutzerVerwaltungView::laden()
{
    // The number is raised before the request starts and handed over by value. If load 4 starts
    // while load 3 is waiting, the answer to 3 finds m_ladeNummer at 4 and is dropped. Without a
    // client the loading row still has to go, hence the other branch.
    if (const std::optional<ServerClient> c = client())
        ladeLauf(this, *c, ++m_ladeNummer);
    else
        ladenBeendet();
}

// Signed out meanwhile: the sheet says so instead of loading for ever or
// letting a change come to nothing.
std::optional<ServerClient> BenutzerVerwaltungView::client()
{
    // Fetched anew for each action, so that a sign-out in between is noticed. The error is already
    // on display when this returns nothing, and callers just stop.
    std::optional<ServerClient> c = ServerBlatt::client(m_sync);
    if (!c)
        setFehler(ServerBlatt::nichtAngemeldetText());
    return c;
}

void BenutzerVerwaltungView::ladenBeendet()
{
    // Nothing here brings the loading row back, so a reload leaves the old rows in view until its
    // answer arrives.
    m_laedt = false;
    m_ladeZeile->hide();
    m_scroll->show();
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
QCoro::Task<> BenutzerVerwaltungView::ladeLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client, int nummer)
{
    std::optional<ServerClient::Gelesen<ServerClient::BenutzerInfo>> liste;
    std::exception_ptr fehler;
    try {
        liste = co_await client.benutzerListe();
    } catch (...) {
        // Only stored here: the view may be touched no earlier than after the check below.
        fehler = std::current_exception();
    }
    // A later load has started: its answer decides.
    if (!self || nummer != self->m_ladeNummer)
        co_return;
    if (liste) {
        // Set before listeZeigen, which reads it for the hint. After a failed load the old list
        // stays and only the error line changes.
        self->m_unlesbar = liste->unlesbar;
        self->listeZeigen(std::move(liste->eintraege));
        self->setFehler(std::nullopt);
    } else {
        self->setFehler(ServerBlatt::fehlerText(fehler));
    }
    self->ladenBeendet();
}

BenutzerZeile* BenutzerVerwaltungView::neueZeile(const ServerClient::BenutzerInfo& benutzer)
{
    // The handlers below capture this copy of the id, not the reference, because listeZeigen
    // replaces m_benutzer on each load while rows live on.
    const QString id = benutzer.id;
    const bool istIch = m_sync.kontoAktuell() && m_sync.kontoAktuell()->benutzerId == id;
    // The choices come from a callback, so they reflect the pool at the moment the row asks and
    // not the pool at its creation.
    auto* z = new BenutzerZeile(benutzer, istIch, [this, id] { return waehlbar(id, m_personen.personen()); }, m_liste);
    connect(z, &BenutzerZeile::aendernGewuenscht, this, [this, id](const QString& schluessel, bool wert) {
        aendern(id, einFeld(schluessel.toStdString(), wert));
    });
    // Reads the user from the row at the time of the click, so data refreshed by setBenutzer is
    // used.
    connect(z, &BenutzerZeile::passwortGewuenscht, this, [this, z] { passwortFragen(z->benutzer()); });
    connect(z, &BenutzerZeile::zuordnen, this,
            [this, id](const std::optional<QUuid>& personId) {
                // Chosen from a list a sync has since shortened.
                const QString weg = tr("Die gewählte Person gibt es im Mitarbeiter-Pool nicht mehr — die Zuordnung bleibt, wie sie war.");
                if (setzeZuordnung(m_personen, id, personId)) {
                    // Only this handler's own message is cleared; an error from a load or a server
                    // change stays visible.
                    if (m_fehler == weg)
                        setFehler(std::nullopt);
                    return;
                }
                // A refused link changes nothing in the pool, so no poolChanged follows, and the
                // row is put back to the actual link by hand.
                setFehler(weg);
                zuordnungFolgen();
            });
    return z;
}

void BenutzerVerwaltungView::listeZeigen(std::vector<ServerClient::BenutzerInfo> liste)
{
    m_benutzer = std::move(liste);
    // Both hold positions in m_benutzer and are void once it is replaced. For the ids a, b, a they
    // end as a→0, b→1 and the positions 0, 1.
    m_eindeutig.clear();
    m_stelleVon.clear();
    for (std::size_t i = 0; i < m_benutzer.size(); ++i) {
        if (m_stelleVon.contains(m_benutzer[i].id))
            continue; // a second entry with the same id shows once
        m_stelleVon.insert(m_benutzer[i].id, i);
        m_eindeutig.push_back(i);
    }
    m_hinweis->setText(ServerBlatt::unlesbarText(m_unlesbar));
    m_hinweis->setVisible(m_unlesbar > 0);
    // A reload after a change stays on its page as far as there is one.
    seiteZeigen(m_blaettern->seite());
}

void BenutzerVerwaltungView::zeigeSeite(int seite)
{
    // Turning a page also scrolls to the top; a reload calls seiteZeigen directly and leaves the
    // scroll position alone.
    seiteZeigen(seite);
    m_scroll->ensureVisible(0, 0);
}

void BenutzerVerwaltungView::seiteZeigen(int seite)
{
    // Comes first because von() and bis() depend on it. The count is that of the distinct users:
    // 120 of them at 50 per page give three pages, the last with 20 rows.
    m_blaettern->setStand(seite, qsizetype(m_eindeutig.size()));
    // The rows of the page in server order; a user already shown keeps its row.
    std::vector<QString> ids;
    for (qsizetype i = m_blaettern->von(); i < m_blaettern->bis(); ++i)
        ids.push_back(m_benutzer[m_eindeutig[std::size_t(i)]].id);
    m_zeilen->setZeilen(std::move(ids));
    // Links the whole page in one pass, after setZeilen has settled which rows exist.
    zuordnungFolgen();
}

// A row made or refreshed between two pool changes links as zuordnungFolgen() does.
void BenutzerVerwaltungView::zeileZuordnen(BenutzerZeile* zeile) const
{
    const std::vector<Person>& pool = m_personen.personen();
    const ServerClient::BenutzerInfo& b = zeile->benutzer();
    // The first match wins, as in zuordnungFolgen(). Only without one is the index built, which
    // folds the names of the whole pool for this single row.
    const auto p = std::find_if(pool.begin(), pool.end(), [&](const Person& x) { return x.benutzerId == b.id; });
    zeile->setZuordnung(p != pool.end() ? std::optional<Person>(*p) : std::nullopt,
                        p != pool.end() ? std::nullopt
                                        : Zuordnung::VorschlagIndex(pool).vorschlag(
                                              ServerBlatt::anzeigeName(b.name, b.username)));
}

// Person links -------------------------------------------------------------

std::vector<Person> BenutzerVerwaltungView::waehlbar(const QString& benutzerId, const std::vector<Person>& personen)
{
    // Candidates are the unlinked persons and those already linked to this user. The sort key is
    // made once per person: NFC makes composed and decomposed accents equal, and code points give
    // an order free of the locale, in which "Zoe" (90) comes before "anna" (97). The pointers stay
    // valid because the pool is only read here.
    std::vector<std::pair<QList<uint>, const Person*>> kandidaten;
    for (const Person& p : personen)
        if (!p.benutzerId || *p.benutzerId == benutzerId)
            kandidaten.emplace_back(p.name.normalized(QString::NormalizationForm_C).toUcs4(), &p);
    // Compares the keys alone; comparing whole pairs would order equal names by address. As the
    // sort is stable, those keep their pool order.
    std::stable_sort(kandidaten.begin(), kandidaten.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Person> out;
    out.reserve(kandidaten.size());
    for (const auto& [schluessel, p] : kandidaten)
        out.push_back(*p);
    return out;
}

// Makes the person the user's link, or only releases the present one when personId is empty. False
// means that the person is no longer in the pool, and then nothing has been changed.
bool BenutzerVerwaltungView::setzeZuordnung(PersonStore& personen, const QString& benutzerId,
                                            const std::optional<QUuid>& personId)
{
    // Searches afresh at each call, because an update may change the pool and make an earlier
    // iterator invalid. It dereferences personId, so it may run only when there is one.
    const auto gewaehlt = [&] {
        const std::vector<Person>& pool = personen.personen();
        return std::find_if(pool.begin(), pool.end(), [&](const Person& p) { return p.id == *personId; });
    };
    // Checked before any release; otherwise a vanished person would cost the user the existing
    // link.
    if (personId && gewaehlt() == personen.personen().end())
        return false;
    // A copy, since personen.update() in the loop may change the very vector it would be walking.
    const std::vector<Person> vorher = personen.personen();
    for (Person p : vorher) {
        // All persons carrying this user id are released, not just the first, so that the user
        // ends up with one link at most.
        if (p.benutzerId != benutzerId)
            continue;
        p.benutzerId.reset();
        personen.update(p);
    }
    if (!personId)
        return true;
    // Read after the releases, so the copy written back is based on the pool's present state.
    Person p = *gewaehlt();
    p.benutzerId = benutzerId;
    personen.update(p);
    return true;
}

void BenutzerVerwaltungView::zuordnungFolgen()
{
    const std::vector<Person>& pool = m_personen.personen();
    // Points into the pool, which must not change before the loop over the rows is done.
    QHash<QString, const Person*> verknuepft;
    QStringList ohneKonto;
    for (const Person& p : pool) {
        // The first person linked to a user id wins, matching the search in zeileZuordnen().
        if (p.benutzerId && !verknuepft.contains(*p.benutzerId))
            verknuepft.insert(*p.benutzerId, &p);
        // Only internal persons are listed as lacking an account; others without one are left out.
        if (!p.benutzerId && p.typ == Person::Typ::intern)
            ohneKonto.append(p.name);
    }
    // One index serves all rows, so the pool's names are folded once per pass.
    const Zuordnung::VorschlagIndex index(pool);
    for (BenutzerZeile* z : zeilen()) {
        const ServerClient::BenutzerInfo& b = z->benutzer();
        // value() gives a null pointer for a user without a link, and only such a row gets a
        // suggestion.
        const Person* p = verknuepft.value(b.id);
        z->setZuordnung(p ? std::optional<Person>(*p) : std::nullopt,
                        p ? std::nullopt : index.vorschlag(ServerBlatt::anzeigeName(b.name, b.username)));
    }
    m_ohneKonto->setText(tr("Ohne Konto: ") + ohneKonto.join(QStringLiteral(", ")));
    m_ohneKonto->setVisible(!ohneKonto.isEmpty());
}

// Changes --------------------------------------------------------------------

void BenutzerVerwaltungView::anlegen()
{
    // Asked for first: when signed out, the entries stay in the form and only the error appears.
    const std::optional<ServerClient> client = this->client();
    if (!client)
        return;
    // Only the user name is trimmed. Password and display name go out as typed, so a blank at the
    // edge of a password is part of it.
    const QString username = ohneRandLeer(m_neuUsername->text());
    const QByteArray body = ServerClient::koerper([&](JsonWriter& w) {
        JsonObjectWriter o(w);
        o.write("username", username);
        o.write("password", m_neuPasswort->text());
        o.write("name", m_neuName->text());
        o.write("ist_tenant_admin", m_neuTenantAdmin->wert());
        o.write("darf_projekte_anlegen", m_neuProjekte->wert());
    });
    anlegenLauf(this, *client, body);
}

QCoro::Task<> BenutzerVerwaltungView::anlegenLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client,
                                                  QByteArray body)
{
    std::exception_ptr fehler;
    try {
        const ServerClient::Antwort antwort = co_await client.request(QStringLiteral("users"), QStringLiteral("POST"), body);
        const JsonDocument doc = ServerAntwort::lesen(antwort.body);
        // A reply whose root is neither object nor array counts as a failure, even though the
        // request itself came back.
        if (!doc.root().isObject() && !doc.root().isArray())
            throw ServerFehler::antwort();
    } catch (...) {
        fehler = std::current_exception();
    }
    body.fill('\0'); // the password goes no further than its request
    if (!self)
        co_return;
    // On an error the entries stay in the form, so the user can correct them and try again.
    if (fehler) {
        self->setFehler(ServerBlatt::fehlerText(fehler));
        co_return;
    }
    // Clearing the fields fires textChanged, so formPruefen disables the button again. The new
    // user appears through the reload, not by adding a row here.
    self->m_neuUsername->clear();
    self->m_neuPasswort->clear();
    self->m_neuName->clear();
    self->m_neuTenantAdmin->setWert(false);
    self->m_neuProjekte->setWert(true);
    self->laden();
}

// Common path for the row switches and the password reset; body holds just the field to change, so
// the request names no other.
void BenutzerVerwaltungView::aendern(const QString& id, const QByteArray& body)
{
    const std::optional<ServerClient> client = this->client();
    if (!client)
        return;
    aendernLauf(this, *client, id, body);
}

QCoro::Task<> BenutzerVerwaltungView::aendernLauf(QPointer<BenutzerVerwaltungView> self, ServerClient client,
                                                  QString id, QByteArray body)
{
    std::exception_ptr fehler;
    try {
        // The reply's content is not used: what counts is whether the call throws, and the new
        // state comes from the reload.
        co_await client.request(ServerClient::pfad(QStringLiteral("users"), id), QStringLiteral("PATCH"), body);
    } catch (...) {
        fehler = std::current_exception();
    }
    body.fill('\0');
    if (!self)
        co_return;
    // After an error there is no reload, because a successful one would clear the message again.
    if (fehler)
        self->setFehler(ServerBlatt::fehlerText(fehler));
    else
        self->laden();
}

void BenutzerVerwaltungView::passwortFragen(const ServerClient::BenutzerInfo& benutzer)
{
    // Only one reset dialog at a time: an open one for another user is closed before the new one
    // is built.
    if (m_passwortDialog)
        m_passwortDialog->close();
    auto* d = new QDialog(this);
    // The dialog lives on the heap and is not waited for, so it has to delete itself when closed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowModality(Qt::WindowModal);
    d->setWindowTitle(tr("Passwort zurücksetzen"));
    auto* spalte = new QVBoxLayout(d);
    auto* titel = ServerBlatt::textZeile(tr("Passwort zurücksetzen"), Kit::Text::headline, Kit::Role::primary, d);
    titel->setFont(Kit::font(Kit::Text::headline, font()));
    spalte->addWidget(titel);
    auto* nachricht = ServerBlatt::textZeile(tr("Neues Passwort für „%1“.").arg(isoliert(benutzer.username)), Kit::Text::body,
                                             Kit::Role::primary, d);
    nachricht->setObjectName(QStringLiteral("nachricht"));
    spalte->addWidget(nachricht);
    auto* feld = new QLineEdit(d);
    feld->setEchoMode(QLineEdit::Password);
    feld->setPlaceholderText(tr("Neues Passwort (min. 8)"));
    feld->setAccessibleName(feld->placeholderText());
    spalte->addWidget(feld);
    auto* knoepfe = new QDialogButtonBox(d);
    knoepfe->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    QPushButton* setzen = knoepfe->addButton(tr("Setzen"), QDialogButtonBox::AcceptRole);
    // Lets Enter in the password field confirm the dialog.
    setzen->setDefault(true);
    spalte->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, d, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, d, &QDialog::reject);
    // Copied because benutzer refers to the row's data, which a reload may replace while the
    // dialog is open.
    const QString id = benutzer.id;
    // The text is read on accepted and has to be read before finished clears the field, so this
    // must not be moved to a later signal.
    connect(d, &QDialog::accepted, this, [this, id, feld] { passwortSetzen(id, feld->text()); });
    // The password lives only in its field: cleared however the dialog ends.
    connect(d, &QDialog::finished, feld, &QLineEdit::clear);
    m_passwortDialog = d;
    d->open();
}

void BenutzerVerwaltungView::passwortSetzen(const QString& id, const QString& passwort)
{
    // The dialog accepts any length, so the check happens here after it has closed. Too short a
    // password sends nothing and reports in the sheet's error line; seven characters fail, eight
    // pass.
    if (Graphemes::count(passwort) < mindestPasswort) {
        setFehler(tr("Passwort nicht gesetzt: mindestens 8 Zeichen nötig."));
        return;
    }
    aendern(id, einFeld("password", passwort));
}

} // namespace kx

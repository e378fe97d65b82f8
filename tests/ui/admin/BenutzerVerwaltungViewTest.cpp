/*
 * Drives the user management sheet through its widgets and checks three things: what it shows,
 * which requests reach the test server, and which person links end up in personen.json. A test
 * first prepares the server's answers and the person pool, then opens the sheet with oeffnen(),
 * which waits for the first load, and then clicks or types. Effects that travel over the server
 * are awaited with warteBis, and things that must not happen are watched for a while with bleibt.
 * Prepared answers have to be in place before the action that triggers their request, and recorded
 * requests add up over a whole test, the load on opening included.
 */
#include "sync/SyncArbeitsplatz.h"
#include "support/Rechenzeit.h"
#include "support/SichtbareTexte.h"

#include "base/JsonValue.h"
#include "ui/admin/BenutzerVerwaltungView.h"
#include "ui/admin/BenutzerZeile.h"
#include "ui/admin/PersonPicker.h"
#include "ui/admin/SeitenLeiste.h"
#include "ui/kit/CheckboxLikeToggle.h"
#include "ui/kit/GekuerzteZeile.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Gives every person a fresh random id, so two persons with the same name are still different
// entries. Without further arguments the person is internal and linked to no user.
Person bvPerson(const QString& name, std::optional<QString> benutzerId = std::nullopt,
                Person::Typ typ = Person::Typ::intern)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.typ = typ;
    p.benutzerId = std::move(benutzerId);
    return p;
}

// Anna (tenant administrator, signed in on A) manages the users.
class BenutzerVerwaltungTest : public SyncLaufTest {
protected:
    void TearDown() override
    {
        // The view works on the engine and person store of a, so it is destroyed before the base
        // class takes its setup down.
        view.reset();
        SyncLaufTest::TearDown();
    }

    // Replaces a view left from an earlier call and returns once the first load has ended, whether
    // with a list or an error. It checks with EXPECT because GoogleTest's ASSERT macros need a
    // function returning void.
    BenutzerVerwaltungView& oeffnen()
    {
        view = std::make_unique<BenutzerVerwaltungView>(*a->engine, *a->personen);
        view->show();
        EXPECT_TRUE(warteBis([&] { return !view->laedt(); }));
        return *view;
    }
    // The user must already exist on the server, because the lookup result is dereferenced
    // unchecked.
    QString id(const char* username) { return server->benutzer(QString::fromUtf8(username))->id; }
    // Counts all matching requests since the test began, so a test compares against an earlier
    // count or includes the load done by oeffnen().
    std::size_t zahl(const QString& methode, const QString& pfad) { return server->anfragen(methode, pfad).size(); }
    // The person links as personen.json holds them: name -> user id.
    QMap<QString, QString> linksImPool()
    {
        // Writes pending changes out first, otherwise the file could lag behind the store.
        a->personen->flush();
        QFile datei(a->datenOrdner() + u"/personen.json"_s);
        EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
        const auto doc = JsonDocument::parse(datei.readAll());
        QMap<QString, QString> out;
        // Persons without a user id are skipped. The map is keyed by name, so of two linked
        // persons with the same name the later one would replace the earlier; tests that use this
        // give linked persons distinct names.
        for (const JsonValue& p : doc->root().member("personen").elements())
            if (const auto b = p.member("benutzerId").toString())
                out.insert(p.member("name").toString().value_or(QString()), *b);
        return out;
    }

    // Null until oeffnen() is called; a test may reset it to close the sheet early.
    std::unique_ptr<BenutzerVerwaltungView> view;
};

TEST_F(BenutzerVerwaltungTest, TheListShowsTheServersEntriesWithTheirDefaults)
{
    // Four entries, of which two survive: the first has no id, and the last has a string where
    // "aktiv" must be a boolean. The middle two cover missing keys and keys set against their
    // defaults.
    server->vorgabe({.methode = u"GET"_s,
                     .pfad = u"users"_s,
                     .status = 200,
                     .body = R"([{"username":"ohne-id"},{"id":"x1","username":"ida"},
                                {"id":"x2","username":"jo","name":"Jo Jung","aktiv":false,"ist_tenant_admin":true},
                                {"id":"x3","username":"kai","aktiv":"nein"}])",
                     .anzahl = 1});
    oeffnen();
    // U+2068 and U+2069 are Unicode directional isolates: they keep a name written right to left
    // from reordering the text around it.
    EXPECT_EQ(view->tenantZeile()->text(), u"Tenant „\u2068kontor\u2069“ — Rechte wirken beim nächsten Login/Sync der Person."_s);
    ASSERT_EQ(view->zeilen().size(), 2) << "the entries without an id or with a wrongly typed toggle are not shown";
    EXPECT_TRUE(view->hinweisZeile()->isVisible());
    EXPECT_EQ(view->hinweisZeile()->text(), u"2 Einträge des Servers waren nicht lesbar und fehlen in der Liste."_s);
    BenutzerZeile* ida = view->zeile(u"x1"_s);
    BenutzerZeile* jo = view->zeile(u"x2"_s);
    ASSERT_TRUE(ida && jo);
    EXPECT_EQ(ida->nameLabel()->voll(), u"ida"_s) << "no name: the user name";
    EXPECT_TRUE(ida->aktivSchalter()->wert()) << "no \"aktiv\": active";
    EXPECT_FALSE(ida->nameLabel()->font().strikeOut());
    EXPECT_FALSE(ida->adminSchalter()->wert());
    EXPECT_EQ(jo->nameLabel()->voll(), u"Jo Jung"_s);
    EXPECT_EQ(jo->usernameLabel()->voll(), u"jo"_s);
    EXPECT_FALSE(jo->aktivSchalter()->wert());
    EXPECT_TRUE(jo->nameLabel()->font().strikeOut());
    EXPECT_FALSE(jo->symbol()->property("aktiv").toBool());
    EXPECT_TRUE(jo->adminSchalter()->wert());
    EXPECT_FALSE(view->fehlerZeile()->isVisible());
}

TEST_F(BenutzerVerwaltungTest, CreatingSendsTheFiveKeysAndEmptiesTheForm)
{
    oeffnen();
    // Separates counting characters from counting code units: by code units the length would be 14
    // and pass a minimum of 8, by characters it is 7 and must not.
    const QString siebenZerlegt = QString(u"a\u0308"_s).repeated(7); // 7 characters, 14 code units
    struct Fall {
        QString username;
        QString passwort;
        bool frei;
    };
    // A user name of blanks alone fails despite a long enough password, seven characters fail, and
    // eight are just enough. The order matters, because the last case leaves its password in the
    // field for the creation below.
    for (const Fall& f : {Fall{u" \t "_s, u"geheim123"_s, false}, Fall{u"carla"_s, siebenZerlegt, false},
                          Fall{u"carla"_s, u"ääääääää"_s, true}}) {
        view->usernameFeld()->setText(f.username);
        view->passwortFeld()->setText(f.passwort);
        EXPECT_EQ(view->anlegenKnopf()->isEnabled(), f.frei) << f.username.toStdString() << f.passwort.toStdString();
    }

    // The blanks around the name must be gone in the request, which is checked for plain "carla".
    // The password is not set again: the field still holds the eight characters from the last
    // case.
    view->usernameFeld()->setText(u"  carla\t"_s);
    view->nameFeld()->setText(u"Carla C"_s);
    // Toggles in the form change at once, unlike those in the rows, which wait for the server. The
    // project toggle is on from the start.
    view->tenantAdminSchalter()->click();
    EXPECT_TRUE(view->tenantAdminSchalter()->wert());
    EXPECT_TRUE(view->projekteSchalter()->wert());
    view->anlegenKnopf()->click();
    // Until the server has created carla there is no id to look up, and id() would dereference
    // null. The "-" stands in for an id that no row has, so the wait simply goes on.
    ASSERT_TRUE(warteBis([&] { return view->zeile(server->benutzer(u"carla"_s) ? id("carla") : u"-"_s); }));

    const auto posts = server->anfragen(u"POST"_s, u"users"_s);
    ASSERT_EQ(posts.size(), 1u);
    const auto body = JsonDocument::parse(posts[0].body);
    ASSERT_TRUE(body);
    QStringList schluessel;
    // Collects the keys in the order they were sent, so the comparison below fails on a missing
    // key, an extra one or a changed order. The key text is converted with its explicit length,
    // not as a null-terminated string.
    for (const auto& [k, v] : body->root().members())
        schluessel.append(QString::fromUtf8(k.data(), qsizetype(k.size())));
    EXPECT_EQ(schluessel, (QStringList{u"username"_s, u"password"_s, u"name"_s, u"ist_tenant_admin"_s,
                                       u"darf_projekte_anlegen"_s}));
    EXPECT_EQ(body->root().member("username").toString(), u"carla"_s);
    EXPECT_EQ(body->root().member("password").toString(), u"ääääääää"_s);
    EXPECT_EQ(body->root().member("name").toString(), u"Carla C"_s);
    EXPECT_EQ(body->root().member("ist_tenant_admin").toBool(), true);
    EXPECT_EQ(body->root().member("darf_projekte_anlegen").toBool(), true);
    EXPECT_TRUE(server->benutzer(u"carla"_s)->istTenantAdmin);
    // After success the form is back at its defaults, which means the admin toggle off but the
    // project toggle on.
    EXPECT_TRUE(view->usernameFeld()->text().isEmpty());
    EXPECT_TRUE(view->nameFeld()->text().isEmpty());
    EXPECT_TRUE(view->passwortFeld()->text().isEmpty());
    EXPECT_FALSE(view->tenantAdminSchalter()->wert());
    EXPECT_TRUE(view->projekteSchalter()->wert());

    // A refusal keeps the form as typed.
    server->vorgabe({.methode = u"POST"_s, .pfad = u"users"_s, .status = 400,
                     .body = R"({"detail":"Benutzername vergeben"})", .anzahl = 1});
    view->usernameFeld()->setText(u"carla"_s);
    view->passwortFeld()->setText(u"geheim123"_s);
    view->anlegenKnopf()->click();
    // Waiting for any error is enough, since the creation before it succeeded and left none.
    ASSERT_TRUE(warteBis([&] { return view->fehler().has_value(); }));
    EXPECT_EQ(view->fehlerZeile()->text(), u"Fehler: Server-Fehler 400: Benutzername vergeben"_s);
    EXPECT_TRUE(view->fehlerZeile()->isVisible());
    EXPECT_EQ(view->usernameFeld()->text(), u"carla"_s);
    EXPECT_EQ(view->passwortFeld()->text(), u"geheim123"_s);
}

// Without an account the sheet neither loads for ever nor lets a new user
// come to nothing: it says why, and asks the server nothing.
TEST_F(BenutzerVerwaltungTest, SignedOutItSaysSoInsteadOfLoadingOrCreating)
{
    // Kept so that the second half can sign in again with the same account.
    const std::optional<ServerKonto> konto = a->engine->kontoAktuell();
    a->engine->setKonto(std::nullopt);
    oeffnen();
    // No wait is needed for the error: signed out, the sheet must have settled by the time
    // oeffnen() returns.
    EXPECT_FALSE(view->laedt());
    EXPECT_EQ(view->fehler(), std::optional(u"Nicht am Server angemeldet."_s));
    EXPECT_TRUE(view->tenantZeile()->isHidden()) << view->tenantZeile()->text().toStdString();
    // Closes the signed-out sheet, so the second half starts with one that was opened while signed
    // in.
    view.reset();

    // Signed out while the sheet is open.
    a->engine->setKonto(konto);
    oeffnen();
    ASSERT_EQ(view->fehler(), std::nullopt);
    EXPECT_FALSE(view->tenantZeile()->isHidden());
    a->engine->setKonto(std::nullopt);
    view->usernameFeld()->setText(u"carla"_s);
    view->passwortFeld()->setText(u"geheim123"_s);
    view->anlegenKnopf()->click();
    // Checked directly after the click, because the refusal is decided locally without a round
    // trip to the server.
    EXPECT_EQ(view->fehler(), std::optional(u"Nicht am Server angemeldet."_s));
    EXPECT_EQ(view->usernameFeld()->text(), u"carla"_s) << "what was typed stays";
    EXPECT_TRUE(server->anfragen(u"POST"_s, u"users"_s).empty());
}

TEST_F(BenutzerVerwaltungTest, EachCheckboxSendsItsOneKeyAndShowsTheServersValue)
{
    oeffnen();
    const QString bert = id("bert");
    // The pointer is used across several reloads, so the test relies on a reload updating the row
    // of a known user in place instead of replacing it.
    BenutzerZeile* zeile = view->zeile(bert);
    ASSERT_TRUE(zeile);
    struct Fall {
        CheckboxLikeToggle* schalter;
        QByteArray body;
    };
    // Bert starts as no administrator, allowed to create projects and active, so one click on each
    // toggle yields true, false and false. The bodies are compared as exact bytes, which rules out
    // any further key.
    for (const Fall& f : {Fall{zeile->adminSchalter(), R"({"ist_tenant_admin":true})"},
                          Fall{zeile->anlageSchalter(), R"({"darf_projekte_anlegen":false})"},
                          Fall{zeile->aktivSchalter(), R"({"aktiv":false})"}}) {
        const bool vorher = f.schalter->wert();
        // Taken before the click, so that the reload following the change shows up as a higher
        // count.
        const std::size_t laden = zahl(u"GET"_s, u"users"_s);
        f.schalter->click();
        // The click alone must not flip the toggle; it changes after the server has accepted the
        // request.
        EXPECT_EQ(f.schalter->wert(), vorher) << "waits for the server";
        ASSERT_TRUE(warteBis([&] { return f.schalter->wert() != vorher; })) << f.body.toStdString();
        EXPECT_GT(zahl(u"GET"_s, u"users"_s), laden);
        // The requests of earlier rounds are still recorded, so the latest one is the one to look
        // at.
        EXPECT_EQ(server->anfragen(u"PATCH"_s, u"users/"_s + bert).back().body, f.body);
    }
    EXPECT_FALSE(server->benutzer(u"bert"_s)->aktiv);
    EXPECT_TRUE(zeile->nameLabel()->font().strikeOut()) << "locked, still listed";
    EXPECT_EQ(view->zeilen().size(), 2);

    // A refusal: the box keeps the server's value and the reason shows.
    server->vorgabe({.methode = u"PATCH"_s, .pfad = u"users/.*"_s, .status = 403,
                     .body = R"({"detail":"Nicht erlaubt"})", .anzahl = 1});
    const std::size_t laden = zahl(u"GET"_s, u"users"_s);
    // Bert was locked by the last round, so this click asks to unlock him. With the request
    // refused, the toggle has to stay off.
    zeile->aktivSchalter()->click();
    ASSERT_TRUE(warteBis([&] { return view->fehler().has_value(); }));
    EXPECT_EQ(*view->fehler(), u"Fehler: Server-Fehler 403: Nicht erlaubt"_s);
    EXPECT_FALSE(zeile->aktivSchalter()->wert());
    EXPECT_EQ(zahl(u"GET"_s, u"users"_s), laden) << "no reload after a refusal";
}

TEST_F(BenutzerVerwaltungTest, ThePasswordDialogNamesTheUserAndRefusesShortPasswords)
{
    // Makes the display name differ from the user name, so the dialog text shows which of the two
    // it uses. This is set before opening because the sheet reads it with the load.
    server->benutzer(u"bert"_s)->name = u"Bert Bau"_s;
    oeffnen();
    const QString bert = id("bert");
    view->zeile(bert)->passwortKnopf()->click();
    ASSERT_TRUE(view->passwortDialog());
    EXPECT_EQ(view->passwortDialog()->findChild<QLabel*>(u"nachricht"_s)->text(), u"Neues Passwort für „\u2068bert\u2069“."_s);
    EXPECT_EQ(view->passwortDialogFeld()->echoMode(), QLineEdit::Password);

    // Seven characters in fourteen code units, as in the creation form: the same way of counting
    // must apply here.
    view->passwortDialogFeld()->setText(QString(u"a\u0308"_s).repeated(7));
    view->passwortDialog()->accept();
    EXPECT_EQ(view->fehler(), u"Passwort nicht gesetzt: mindestens 8 Zeichen nötig."_s);
    // The pattern covers every path, so no PATCH at all may arrive during the 200 ms.
    EXPECT_TRUE(bleibt([&] { return server->anfragen(u"PATCH"_s, u".*"_s).empty(); }, 200));

    view->zeile(bert)->passwortKnopf()->click();
    // Fetched anew, because the button was clicked again after the first dialog closed. The field
    // is read right after accept(), before events are processed, so it has to outlive that call.
    QLineEdit* feld = view->passwortDialogFeld();
    feld->setText(u"ääääääää"_s);
    view->passwortDialog()->accept();
    EXPECT_TRUE(feld->text().isEmpty()) << "the password leaves its field when the dialog closes";
    ASSERT_TRUE(warteBis([&] { return server->benutzer(u"bert"_s)->password == u"ääääääää"_s; }));
    const auto patch = JsonDocument::parse(server->anfragen(u"PATCH"_s, u"users/"_s + bert).back().body);
    ASSERT_TRUE(patch);
    // One key alone: setting a password must not send other properties of the user along.
    EXPECT_EQ(patch->root().size(), 1u);
    EXPECT_EQ(patch->root().member("password").toString(), u"ääääääää"_s);

    // Cancelling sends nothing.
    view->zeile(bert)->passwortKnopf()->click();
    view->passwortDialogFeld()->setText(u"nochmal-lang"_s);
    view->passwortDialog()->reject();
    // The one PATCH is the accepted password from before; cancelling must not add a second.
    EXPECT_TRUE(bleibt([&] { return server->anfragen(u"PATCH"_s, u".*"_s).size() == 1; }, 200));
}

// A sync changes the pool while the sheet is open: names change, a person
// comes, one goes, a link moves to another person. The sheet shows what a
// sheet opened afresh on the new pool shows.
TEST_F(BenutzerVerwaltungTest, AfterAPoolChangeItShowsWhatAFreshSheetShows)
{
    const QString bert = id("bert");
    // The order of insertion gives the pool positions used below: 0 Anna, 1 Bert, 2 Zoe, 3 Émile.
    for (const Person& p : {bvPerson(u"Anna Alt"_s, id("anna")), bvPerson(u"Bert Bau"_s, bert), bvPerson(u"Zoe"_s),
                            bvPerson(u"Émile"_s)})
        a->personen->update(p);
    oeffnen();
    const QStringList vorher = sichtbareTexte(*view);

    // A copy of the pool, edited as a whole and then handed over in one go, the way a sync
    // delivers it.
    PersonStore::Datei pool = a->personen->datei();
    pool.personen[0].name = u"Anna Altmann"_s;
    // Bert's link is taken from position 1 and given to position 2 in the same change, so the
    // sheet never gets to see a state in between.
    pool.personen[1].benutzerId.reset();
    pool.personen[2].name = u"Zoe Zink"_s;
    pool.personen[2].benutzerId = bert;
    pool.personen.erase(pool.personen.begin() + 3);
    pool.personen.push_back(bvPerson(u"Dora Dorn"_s));
    a->personen->uebernimm(pool, 7);
    // Lets updates the sheet has queued run before it is compared.
    QApplication::processEvents();

    BenutzerVerwaltungView frisch(*a->engine, *a->personen);
    frisch.show();
    ASSERT_TRUE(warteBis([&] { return !frisch.laedt(); }));
    QApplication::processEvents();
    const QStringList gefolgt = sichtbareTexte(*view);
    const QStringList neu = sichtbareTexte(frisch);
    // Guards the comparison after it: if the change had altered no visible text, a sheet that
    // ignored it would pass as well.
    EXPECT_NE(vorher, neu);
    EXPECT_EQ(gefolgt.join(u'\n').toStdString(), neu.join(u'\n').toStdString());
}

TEST_F(BenutzerVerwaltungTest, PersonLinesLinkProposeAndRelink)
{
    const QString anna = id("anna");
    const QString bert = id("bert");
    server->benutzer(u"bert"_s)->name = u"Bert Bau"_s;
    // Covers the kinds of person the sheet treats differently: linked to a listed user, unlinked,
    // an AI agent, and linked to a user id the server does not list. "bert-bau" differs from the
    // display name "Bert Bau" in case and hyphen.
    for (const Person& p : {bvPerson(u"Anna Alt"_s, anna), bvPerson(u"bert-bau"_s), bvPerson(u"Zoe"_s),
                            bvPerson(u"Robo"_s, std::nullopt, Person::Typ::kiAgent), bvPerson(u"Émile"_s),
                            bvPerson(u"Extern Gebunden"_s, u"fremd"_s)})
        a->personen->update(p);
    oeffnen();
    BenutzerZeile* annaZeile = view->zeile(anna);
    BenutzerZeile* bertZeile = view->zeile(bert);
    EXPECT_EQ(annaZeile->picker()->currentText(), u"Anna Alt"_s);
    EXPECT_FALSE(annaZeile->vorschlagKnopf()->isVisible()) << "linked: no proposal";
    EXPECT_TRUE(annaZeile->duBistLabel()->isVisible());
    EXPECT_FALSE(bertZeile->duBistLabel()->isVisible());
    EXPECT_EQ(bertZeile->picker()->currentText(), u"— nicht zugeordnet —"_s);
    EXPECT_EQ(bertZeile->vorschlagKnopf()->text(), u"„\u2068bert-bau\u2069“?"_s) << "matched by folded display name";
    // In pool order, unlike the picker. Left out are the AI agent and linked persons, even the one
    // whose user is not in the list.
    EXPECT_EQ(view->ohneKontoZeile()->text(), u"Ohne Konto: bert-bau, Zoe, Émile"_s);

    // Bert's picker: unlinked persons and his own, in code-point order; AI agents marked.
    bertZeile->picker()->fuellen();
    QStringList eintraege;
    for (int i = 0; i < bertZeile->picker()->count(); ++i)
        eintraege.append(bertZeile->picker()->itemText(i));
    // By code point R (52) comes before Z (5A), b (62) and É (C9), so capitals precede small
    // letters and the accented name comes last. Anna Alt and Extern Gebunden are missing because
    // they belong to other users.
    EXPECT_EQ(eintraege, (QStringList{u"— nicht zugeordnet —"_s, u"Robo (KI-Agent)"_s, u"Zoe"_s, u"bert-bau"_s,
                                      u"Émile"_s}));

    // The proposal links; the line and the file follow.
    bertZeile->vorschlagKnopf()->click();
    EXPECT_EQ(bertZeile->picker()->currentText(), u"bert-bau"_s);
    EXPECT_FALSE(bertZeile->vorschlagKnopf()->isVisible());
    EXPECT_EQ(view->ohneKontoZeile()->text(), u"Ohne Konto: Zoe, Émile"_s);

    // Re-linking Anna to Zoe through her picker unlinks "Anna Alt".
    PersonPicker* picker = annaZeile->picker();
    picker->fuellen();
    const int zoe = picker->findText(u"Zoe"_s);
    ASSERT_GE(zoe, 0);
    EXPECT_LT(picker->findText(u"bert-bau"_s), 0) << "linked to Bert, not offered to Anna";
    // QComboBox emits activated for a choice by the user but not for setCurrentIndex, so the test
    // sends the signal itself.
    picker->setCurrentIndex(zoe);
    Q_EMIT picker->activated(zoe);
    EXPECT_EQ(annaZeile->picker()->currentText(), u"Zoe"_s);
    // Anna Alt has lost her link, while the link to the unlisted user must come through untouched.
    EXPECT_EQ(linksImPool(), (QMap<QString, QString>{{u"Zoe"_s, anna}, {u"bert-bau"_s, bert},
                                                     {u"Extern Gebunden"_s, u"fremd"_s}}));
    EXPECT_EQ(view->ohneKontoZeile()->text(), u"Ohne Konto: Anna Alt, Émile"_s);

    // "— nicht zugeordnet —" only unlinks.
    bertZeile->picker()->fuellen();
    Q_EMIT bertZeile->picker()->activated(0);
    EXPECT_EQ(linksImPool(), (QMap<QString, QString>{{u"Zoe"_s, anna}, {u"Extern Gebunden"_s, u"fremd"_s}}));
    // With the link gone the proposal returns, as the names still match.
    EXPECT_EQ(bertZeile->vorschlagKnopf()->text(), u"„\u2068bert-bau\u2069“?"_s);
}

// Stepping through a picker with the keyboard links at each step; neither
// that change nor a sync of the pool in between takes the list from under the
// keys, and the last step is what stays linked.
TEST_F(BenutzerVerwaltungTest, APickerInUseKeepsItsListThroughPoolChangesAndLinksTheLastStep)
{
    const QString bert = id("bert");
    for (const Person& p : {bvPerson(u"Anna Alt"_s, id("anna")), bvPerson(u"Zoe"_s), bvPerson(u"bert-bau"_s),
                            bvPerson(u"Émile"_s)})
        a->personen->update(p);
    oeffnen();
    view->activateWindow();
    // Key presses reach the picker through the keyboard focus, and a widget has that only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    PersonPicker* picker = view->zeile(bert)->picker();
    // Taken before the first step, so this copy holds no link for Bert. Applying it later mimics a
    // sync that knows nothing of the step just made.
    PersonStore::Datei vomServer = a->personen->datei();
    vomServer.personen[3].name = u"Émile Ernst"_s;
    picker->setFocus();
    ASSERT_TRUE(picker->hasFocus());
    const int eintraege = picker->count();
    // The entry for no link, Zoe, bert-bau and Émile; Anna Alt is linked to another user and not
    // offered.
    ASSERT_EQ(eintraege, 4);

    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(linksImPool().value(u"Zoe"_s), bert) << "each step links";
    // Brings the renamed Émile and a pool without the link to Zoe while the picker still has the
    // focus.
    a->personen->uebernimm(vomServer, 7);
    QApplication::processEvents();
    EXPECT_EQ(picker->count(), eintraege) << "the list stays under the keys";
    QTest::keyClick(picker, Qt::Key_Down);
    // One step on from Zoe. Had the list been rebuilt for the new pool, the selection could have
    // jumped and this key would land elsewhere.
    EXPECT_EQ(picker->currentText(), u"bert-bau"_s);

    // Moves the focus away, after which the picker may catch up with the pool.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_TRUE(warteBis([&] { return linksImPool().value(u"bert-bau"_s) == bert; }, 2000));
    EXPECT_FALSE(linksImPool().contains(u"Zoe"_s));
    QApplication::processEvents();
    EXPECT_EQ(picker->currentText(), u"bert-bau"_s);
    EXPECT_EQ(a->personen->personen()[3].name, u"Émile Ernst"_s) << "the sync's own change stays";
    EXPECT_FALSE(view->fehlerZeile()->isVisible());

    // A step onto a person a sync has since removed links nobody else and says so.
    picker->setFocus();
    ASSERT_TRUE(warteBis([&] { return picker->hasFocus(); }));
    PersonStore::Datei ohneEmile = a->personen->datei();
    // Position 3 is Émile, the entry right after bert-bau in the picker's list.
    ohneEmile.personen.erase(ohneEmile.personen.begin() + 3);
    a->personen->uebernimm(ohneEmile, 8);
    QApplication::processEvents();
    QTest::keyClick(picker, Qt::Key_Down);
    // The picker still offers the removed person, since its list is held while it has the focus.
    // The check against the pool therefore has to happen when the step is made.
    EXPECT_EQ(picker->currentText(), u"Émile Ernst"_s);
    EXPECT_TRUE(view->fehlerZeile()->isVisible());
    EXPECT_EQ(view->fehlerZeile()->text(),
              u"Die gewählte Person gibt es im Mitarbeiter-Pool nicht mehr — die Zuordnung bleibt, wie sie war."_s);
    EXPECT_EQ(linksImPool().value(u"bert-bau"_s), bert);
    QTest::keyClick(picker, Qt::Key_Tab);
    // Leaving the picker drops the choice that could not be linked and shows the stored link
    // again.
    EXPECT_TRUE(warteBis([&] { return picker->currentText() == u"bert-bau"_s; }, 2000)) << "the link as it is";
}

TEST_F(BenutzerVerwaltungTest, TwoPersonsOfOneUserShowTheFirstAndAChoiceUnlinksBoth)
{
    const QString bert = id("bert");
    const Person erste = bvPerson(u"Bert Eins"_s, bert);
    const Person zweite = bvPerson(u"Bert Zwei"_s, bert);
    const Person neu = bvPerson(u"Bert Drei"_s);
    // Bert Eins enters the pool before Bert Zwei, and that order decides which of the two the
    // picker shows.
    for (const Person& p : {erste, zweite, neu})
        a->personen->update(p);
    oeffnen();
    EXPECT_EQ(view->zeile(bert)->picker()->currentText(), u"Bert Eins"_s);
    const qint64 zaehler = a->personen->changeCounter();
    ASSERT_TRUE(BenutzerVerwaltungView::setzeZuordnung(*a->personen, bert, neu.id));
    EXPECT_EQ(linksImPool(), (QMap<QString, QString>{{u"Bert Drei"_s, bert}}));
    // Two persons are unlinked and one is linked, hence 3.
    EXPECT_EQ(a->personen->changeCounter(), zaehler + 3) << "one write per unlinked person and one for the link";
    EXPECT_EQ(view->zeile(bert)->picker()->currentText(), u"Bert Drei"_s);
}

TEST_F(BenutzerVerwaltungTest, PickerOrderComparesCodePointsOfTheComposedNameStably)
{
    // The names are compared composed: e with U+0301 becomes é (E9) and sorts after z (7A), while
    // a plain e (65) would come before it. The ligature U+FB01 must stay one character, as
    // splitting it into "fi" would move it ahead of zora. Max belongs to another user and drops
    // out; Mia belongs to "me" and stays.
    const std::vector<Person> pool{bvPerson(u"e\u0301mile"_s), bvPerson(u"zora"_s), bvPerson(u"Zora"_s),
                                   bvPerson(u"\U0001F600 Smiley"_s), bvPerson(u"\uFB01x"_s), bvPerson(u"zora"_s),
                                   bvPerson(u"Max"_s, u"other"_s), bvPerson(u"Mia"_s, u"me"_s)};
    QStringList namen;
    std::vector<QUuid> ids;
    for (const Person& p : BenutzerVerwaltungView::waehlbar(u"me"_s, pool)) {
        namen.append(p.name);
        // The ids tell the two persons named zora apart, which their names cannot.
        ids.push_back(p.id);
    }
    // U+1F600 sorts after U+FB01 by code point, though its UTF-16 units (D83D …) come first.
    EXPECT_EQ(namen, (QStringList{u"Mia"_s, u"Zora"_s, u"zora"_s, u"zora"_s, u"e\u0301mile"_s, u"\uFB01x"_s,
                                  u"\U0001F600 Smiley"_s}));
    EXPECT_EQ(ids[2], pool[1].id) << "equal names keep pool order";
    EXPECT_EQ(ids[3], pool[5].id);
}

TEST_F(BenutzerVerwaltungTest, ASlowEarlierLoadNeverOverwritesANewerList)
{
    oeffnen();
    // Serves one request, so the next load gets this late, outdated list and the one after it the
    // server's real users.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"users"_s, .verzoegerungMs = 600, .status = 200,
                     .body = R"([{"id":"alt","username":"veraltet"}])", .anzahl = 1});
    view->laden();
    // The first load must have reached the server before the second starts, otherwise the second
    // could be the one that gets the slow answer. The count is 2 because opening the sheet already
    // made one request.
    ASSERT_TRUE(warteBis([&] { return zahl(u"GET"_s, u"users"_s) == 2; }));
    view->laden();
    ASSERT_TRUE(warteBis([&] { return zahl(u"GET"_s, u"users"_s) == 3; }));
    // Watches for 1200 ms, twice the delay, so the late answer has arrived by the end and must
    // have been discarded.
    EXPECT_TRUE(bleibt([&] { return !view->zeile(u"alt"_s); }, 1200));
    EXPECT_EQ(view->zeilen().size(), 2);
}

// 100 000 users: rows for one page at a time, quickly; a change on a later
// page reloads and stays there.
TEST_F(BenutzerVerwaltungTest, AHundredThousandUsersArePagedQuickly)
{
    constexpr int anzahl = 100000;
    QByteArray body = "[";
    for (int i = 0; i < anzahl; ++i)
        body += QByteArray(i ? "," : "") + R"({"id":"u)" + QByteArray::number(i) + R"(","username":"user)"
                + QByteArray::number(i) + R"("})";
    // Meant for two loads: the one on opening and the one after the change further down.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"users"_s, .status = 200, .body = body + "]", .anzahl = 2});
    const std::clock_t start = std::clock();
    oeffnen();
    EXPECT_LT(rechenzeitSeit(start), 5.0 * rechenzeitFaktor) << "processor time: a loaded machine's waits do not count";
    ASSERT_EQ(view->zeilen().size(), view->seitenLeiste()->groesse());
    EXPECT_LT(view->findChildren<QWidget*>().size(), 2500) << "the widgets of one page, not of every user";
    EXPECT_EQ(view->seitenLeiste()->text()->text(), u"1–50 von 100.000"_s);

    view->seitenLeiste()->weiterKnopf()->click();
    // Pages hold 50 users and ids count from u0, so the second page starts with u50.
    EXPECT_EQ(view->zeilen().front()->benutzer().id, u"u50"_s);
    EXPECT_EQ(view->seitenLeiste()->text()->text(), u"51–100 von 100.000"_s);
    server->vorgabe({.methode = u"PATCH"_s, .pfad = u"users/.*"_s, .status = 200, .body = "{}", .anzahl = 1});
    // Sends the toggle's request signal directly instead of clicking, which is enough to start the
    // PATCH.
    Q_EMIT view->zeilen().front()->adminSchalter()->wechselGewuenscht(true);
    // The list is checked for being empty before front() is used, as this condition also runs
    // while the reload is under way. Finding u50 first again means the sheet did not jump back to
    // page one.
    ASSERT_TRUE(warteBis([&] { return zahl(u"GET"_s, u"users"_s) == 2 && !view->zeilen().isEmpty()
                                      && view->zeilen().front()->benutzer().id == u"u50"_s; }));
}

// A name of a megabyte without a blank is elided: the toggles and the
// password key stay inside the sheet.
TEST_F(BenutzerVerwaltungTest, AHugeNameLeavesTheControlsInView)
{
    // A user name of 1,048,576 letters with no "name" key, so the same text also serves as the
    // display name.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"users"_s, .status = 200,
                     .body = R"([{"id":"x1","username":")" + QByteArray(1 << 20, 'n') + R"("}])", .anzahl = 1});
    oeffnen();
    view->resize(860, 700);
    BenutzerZeile* z = view->zeile(u"x1"_s);
    ASSERT_TRUE(z);
    ASSERT_TRUE(warteBis([&] { return z->passwortKnopf()->isVisible(); }));
    QCoreApplication::processEvents();
    // Qt does not let a window shrink below the minimum its layout demands, so a row insisting on
    // the full name would have made the sheet wider than 860.
    EXPECT_EQ(view->width(), 860) << "no minimum width beyond the sheet";
    // The button's position is relative to its parent, so it is converted to the sheet's
    // coordinates before the two areas are compared.
    const QRect knopf(z->passwortKnopf()->mapTo(view.get(), QPoint()), z->passwortKnopf()->size());
    EXPECT_TRUE(view->rect().contains(knopf)) << knopf.x();
    EXPECT_LT(view->minimumSizeHint().width(), 2000);
}

} // namespace
} // namespace kx::test

/*
 * Checks the Team tab from both ends: tests put firms and participants into the project store and
 * look at the resulting widgets, or work the widgets with clicks and keys and look at the project
 * in the store or on disk. Widgets are found by object name, by type or by the id of their record.
 * Every test runs on a fresh fixture, so none relies on what another left behind. Where
 * application-wide focus matters, the test first waits for its window to become active.
 */
#include "TeamFixture.h"

#include "support/Kind.h"
#include "support/SyncTestServer.h"

#include "ui/kit/AktionsChip.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/PersonKarte.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using R = ProjektFirma::Rolle;

class TeamTabTest : public TeamFixture {};

TEST_F(TeamTabTest, FirmsByRoleThenNameWithTheirPeopleAndTheRestWithoutFirm)
{
    const ProjektFirma sonst = firma(u"Sonstwer"_s, R::sonstige);
    const ProjektFirma eigen = firma(u"Eigen AG"_s, R::intern);
    const ProjektFirma partnerB = firma(u"beta Partner"_s, R::partner);
    const ProjektFirma partnerA = firma(u"Alpha Partner"_s, R::partner);
    const ProjektFirma kunde = firma(u"Kunde"_s, R::auftraggeber);
    const Beteiligter inFirma = beteiligter(u"Jana Roth"_s, eigen.id);
    // Points to an id that no firm in the project has.
    const Beteiligter verwaist = beteiligter(u"Ole Sand"_s, QUuid::createUuid());
    aendern([&](Project& p) {
        // The firms go in out of order, with the two partners reversed, so the expected list can
        // only come from sorting: auftraggeber, intern, partner by name, then sonstige.
        p.firmen = {sonst, eigen, partnerB, partnerA, kunde};
        p.beteiligte = {inFirma, verwaist};
    });
    ProjectTeamView& t = oeffnen();

    EXPECT_EQ(firmenNamen(), (QStringList{u"Kunde"_s, u"Eigen AG"_s, u"Alpha Partner"_s, u"beta Partner"_s, u"Sonstwer"_s}));
    FirmaSection* eigenSection = sektion(eigen.id);
    EXPECT_EQ(kind<QLabel>(eigenSection, "anzahl")->text(), u"1"_s);
    EXPECT_TRUE(kind<QLabel>(eigenSection, "leer")->isHidden());
    EXPECT_EQ(kind<QLabel>(sektion(kunde.id), "anzahl")->text(), u"0"_s);
    EXPECT_FALSE(kind<QLabel>(sektion(kunde.id), "leer")->isHidden());
    EXPECT_EQ(kind<QLabel>(sektion(kunde.id), "leer")->text(), u"Noch niemand zugeordnet."_s);
    EXPECT_TRUE(eigenSection->isAncestorOf(eintrag(inFirma.id)));
    // A participant of a firm that is gone is not dropped.
    ASSERT_EQ(ohneFirma().size(), 1);
    EXPECT_EQ(ohneFirma()[0]->beteiligterId(), verwaist.id);
    EXPECT_TRUE(kind<QLabel>(ohneFirma()[0], "kennung")->isVisibleTo(&t));
    // "ABC" is the project's short name from SetUp(). The test gave no number; the second
    // participant of the list reads P2.
    EXPECT_EQ(kind<QLabel>(ohneFirma()[0], "kennung")->text(), u"ABC-P2"_s);

    // Each section offers the other firms in display order; a single firm none.
    EXPECT_EQ(texte(eintraege(kind<QMenu>(eigenSection, "zusammenfuehrenMenu"))),
              (QStringList{u"In „\u2068Kunde\u2069“ aufgehen lassen"_s, u"In „\u2068Alpha Partner\u2069“ aufgehen lassen"_s,
                           u"In „\u2068beta Partner\u2069“ aufgehen lassen"_s, u"In „\u2068Sonstwer\u2069“ aufgehen lassen"_s}));
    EXPECT_TRUE(kind<QToolButton>(eigenSection, "zusammenfuehren")->isVisibleTo(&t));
    // With one firm left there is nothing to merge into, so the button goes, while the section
    // itself must survive.
    aendern([&](Project& p) { p.firmen = {eigen}; });
    EXPECT_FALSE(kind<QToolButton>(sektion(eigen.id), "zusammenfuehren")->isVisibleTo(&t));
    EXPECT_EQ(sektion(eigen.id), eigenSection) << "the section is kept by the firm's id";

    // Role change moves the section.
    aendern([&](Project& p) { p.firmen = {eigen, kunde}; });
    EXPECT_EQ(firmenNamen(), (QStringList{u"Kunde"_s, u"Eigen AG"_s}));
    // The first role on offer is auftraggeber. Both firms then share it, so the name decides and
    // "Eigen AG" moves ahead of "Kunde" on screen.
    eintraege(kind<QMenu>(sektion(eigen.id), "rollenMenu"))[0]->trigger();
    // The saved list keeps the order it was set in, not the display order, so index 0 is "Eigen
    // AG" although "Kunde" was shown first.
    EXPECT_EQ(aufPlatte().firmen[0].rolle, R::auftraggeber);
    EXPECT_EQ(firmenNamen(), (QStringList{u"Eigen AG"_s, u"Kunde"_s}));
}

// A changed participant is shown in place; the entries of the others, in a
// firm or without one, stay the same widgets.
TEST_F(TeamTabTest, AChangedParticipantLeavesTheOtherEntriesAlone)
{
    const ProjektFirma f = firma(u"Bau AG"_s);
    const Beteiligter a = beteiligter(u"Jana Roth"_s, f.id);
    const Beteiligter b = beteiligter(u"Ole Sand"_s, f.id);
    const Beteiligter c = beteiligter(u"Eva Berg"_s);
    const Beteiligter d = beteiligter(u"Tim Hahn"_s);
    aendern([&](Project& p) {
        p.firmen = {f};
        p.beteiligte = {a, b, c, d};
    });
    oeffnen();
    // A QPointer turns null when its widget is deleted, so a rebuilt entry fails the comparison
    // even if it happened to get the old address.
    std::map<QUuid, QPointer<PersonEintrag>> vorher;
    for (const Beteiligter& x : {a, b, c, d})
        vorher[x.id] = eintrag(x.id);

    // One change inside the firm and one under "Ohne Firma"; b and d are the untouched neighbours
    // in the two lists.
    aendern([&](Project& p) {
        p.beteiligte[0].name = u"Jana Roth-Sand"_s;
        p.beteiligte[2].name = u"Eva Berg-Hahn"_s;
    });
    // The changed entries are compared as well: they take the new name without being replaced.
    for (const Beteiligter& x : {a, b, c, d})
        EXPECT_EQ(eintrag(x.id), vorher[x.id].data()) << x.name.toStdString();
    EXPECT_EQ(kind<QLabel>(eintrag(a.id), "nameLabel")->text(), u"Jana Roth-Sand"_s);
    EXPECT_EQ(kind<QLabel>(eintrag(c.id), "nameLabel")->text(), u"Eva Berg-Hahn"_s);
}

// More firms than the list builds before it is first shown: each section
// is filled as it is made, none is left without its people.
TEST_F(TeamTabTest, MoreFirmsThanBuiltAtFirstAreAllShownWithTheirPeople)
{
    std::vector<ProjektFirma> alle;
    std::vector<Beteiligter> leute;
    // Three more than the list's own constant, so the test still goes beyond it when that number
    // changes. Person i belongs to firm i, which gives each section exactly one entry. Firm names
    // are padded to two digits, as in "Firma 07".
    for (int i = 0; i < ZeilenListe::mindestZeilen + 3; ++i) {
        alle.push_back(firma(u"Firma %1"_s.arg(i, 2, 10, QChar(u'0'))));
        leute.push_back(beteiligter(u"Person %1"_s.arg(i), alle.back().id));
    }
    aendern([&](Project& p) {
        p.firmen = alle;
        p.beteiligte = leute;
    });
    oeffnen();
    ASSERT_EQ(firmen().size(), qsizetype(alle.size()));
    for (std::size_t i = 0; i < alle.size(); ++i) {
        FirmaSection* s = sektion(alle[i].id);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(kind<QLabel>(s, "anzahl")->text(), u"1"_s) << i;
        EXPECT_TRUE(s->isAncestorOf(eintrag(leute[i].id))) << i;
    }
}

TEST_F(TeamTabTest, FirmRenameWritesOrganisationAtEachKeystrokeAndMayBeEmpty)
{
    const ProjektFirma f = firma(u"N"_s);
    const Beteiligter a = beteiligter(u"Jana Roth"_s, f.id);
    const Beteiligter b = beteiligter(u"Ole Sand"_s, f.id);
    aendern([&](Project& p) {
        p.firmen = {f};
        p.beteiligte = {a, b};
    });
    ProjectTeamView& t = oeffnen();
    QLineEdit* name = kind<GekuerztesFeld>(sektion(f.id), "firmaName");
    name->setFocus();
    // Puts the cursor behind the "N" without selecting it, so the keys append: "N", "No", "Nor".
    name->end(false);
    for (const QString& erwartet : {u"No"_s, u"Nor"_s}) {
        QTest::keyClick(name, erwartet.back().toLatin1());
        // Reading after each key shows that the store has the change at once, without Enter and
        // without leaving the field.
        const Project p = aufPlatte();
        EXPECT_EQ(p.firmen[0].name, erwartet);
        // The firm's name is also held as text in each of its participants, so both copies must
        // change together.
        EXPECT_EQ(finde(p, a.id)->organisation, erwartet);
        EXPECT_EQ(finde(p, b.id)->organisation, erwartet);
        // If a store change rebuilt the section, the field would lose the focus and the pointer
        // used for the next key would no longer be the field on screen.
        EXPECT_EQ(t.focusWidget(), name) << "the field being typed in stays";
    }
    // With the whole name selected, a single Backspace empties it. The empty name is saved and
    // passed on to the participants instead of being refused.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    const Project p = aufPlatte();
    EXPECT_EQ(p.firmen[0].name, QString());
    EXPECT_EQ(finde(p, a.id)->organisation, QString());
    EXPECT_EQ(name->placeholderText(), u"Firma"_s);
}

// In a narrow column a long firm name shows its start with "…", not its end.
TEST_F(TeamTabTest, ALongFirmNameShowsItsStartWhileNotEditedAndWholeWithRoom)
{
    const ProjektFirma f = firma(u"Schnittstelle Lastenheft Ingenieurgesellschaft Nord mbH & Co. KG"_s);
    aendern([&](Project& p) { p.firmen = {f}; });
    ProjectTeamView& t = oeffnen();
    t.resize(420, t.height());
    QCoreApplication::processEvents();
    GekuerztesFeld* name = kind<GekuerztesFeld>(sektion(f.id), "firmaName");
    // Guards the test itself: if the name fitted the field, nothing would be shortened and the
    // checks below would prove nothing.
    ASSERT_LT(name->width(), name->fontMetrics().horizontalAdvance(f.name));
    EXPECT_TRUE(name->sichtbarerText().startsWith(u"Schnittstelle"_s)) << name->sichtbarerText().toStdString();
    EXPECT_TRUE(name->sichtbarerText().endsWith(QChar(0x2026)));
    // Only the display is cut; text() still gives the full name.
    EXPECT_EQ(name->text(), f.name);

    // With room, the whole name shows.
    t.resize(1400, t.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(name->sichtbarerText(), f.name) << name->width() << " px";
}

TEST_F(TeamTabTest, MergeMovesPeopleAndJoinsNotesDeleteLeavesThemWithoutFirm)
{
    struct Fall {
        QString zielNotizen;
        QString erwartet;
    };
    // The target's notes come first: "y" and "x" become "y", a line break, "x". With no notes in
    // the target just "x" is left, without a leading break. Source and target have different
    // roles, so the role check below tells whose data won.
    for (const Fall& fall : {Fall{u"y"_s, u"y\nx"_s}, Fall{QString(), u"x"_s}}) {
        const ProjektFirma quelle = firma(u"A-Bau"_s, R::subunternehmer, u"x"_s);
        const ProjektFirma ziel = firma(u"B-Bau"_s, R::partner, fall.zielNotizen);
        const Beteiligter p1 = beteiligter(u"Jana Roth"_s, quelle.id);
        const Beteiligter p2 = beteiligter(u"Ole Sand"_s, quelle.id);
        // Replaces what the previous round left, so both rounds start from two firms and two
        // participants in the first of them.
        aendern([&](Project& p) {
            p.firmen = {quelle, ziel};
            p.beteiligte = {p1, p2};
        });
        oeffnen();
        const auto menu = eintraege(kind<QMenu>(sektion(quelle.id), "zusammenfuehrenMenu"));
        // Two firms leave one possible target, so entry 0 is "B-Bau".
        ASSERT_EQ(menu.size(), 1);
        menu[0]->trigger();
        const Project p = aufPlatte();
        ASSERT_EQ(p.firmen.size(), 1u);
        EXPECT_EQ(p.firmen[0].name, u"B-Bau"_s);
        EXPECT_EQ(p.firmen[0].rolle, R::partner);
        EXPECT_EQ(p.firmen[0].notizen, fall.erwartet);
        for (const auto& b : p.beteiligte) {
            EXPECT_EQ(b.firmaId, ziel.id);
            EXPECT_EQ(b.organisation, u"B-Bau"_s);
        }
        EXPECT_EQ(firmen().size(), 1);
    }

    // Deleting the firm keeps the organisation text; the next take-over
    // links them to a firm of that name again.
    oeffnen();
    const QUuid rest = aufPlatte().firmen[0].id;
    kind<QToolButton>(sektion(rest), "firmaLoeschen")->click();
    Project p = aufPlatte();
    EXPECT_TRUE(p.firmen.empty());
    EXPECT_EQ(p.beteiligte[0].organisation, u"B-Bau"_s);
    EXPECT_FALSE(p.beteiligte[0].firmaId);
    EXPECT_EQ(ohneFirma().size(), 2);
    // Sends pending deferred deletes now, which processEvents() can leave waiting, so widgets
    // posted for deletion are gone before the take-over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    poolPerson(u"Eva Pool"_s);
    // Taking over one pool person also links the two participants already there. Their text
    // "B-Bau" matches no firm now, so one is created with the role sonstige; the earlier role
    // partner went with the deleted firm.
    eintraege(mitarbeiterMenu())[0]->trigger();
    p = aufPlatte();
    ASSERT_EQ(p.firmen.size(), 1u);
    EXPECT_EQ(p.firmen[0].name, u"B-Bau"_s);
    EXPECT_EQ(p.firmen[0].rolle, R::sonstige);
    EXPECT_EQ(p.beteiligte[0].firmaId, p.firmen[0].id);
    EXPECT_FALSE(p.beteiligte[2].firmaId) << "the taken-over person has no organisation";
}

TEST_F(TeamTabTest, PoolCandidatesAreOfferedByNameAndATakeOverOpensItsCard)
{
    ProjectTeamView& t = oeffnen();
    EXPECT_FALSE(mitarbeiterKnopf()->isEnabled()) << "an empty pool offers nothing";
    poolPerson(QString());
    EXPECT_FALSE(mitarbeiterKnopf()->isEnabled()) << "a person without a name is never offered";
    poolPerson(u"beta"_s);
    const Person gamma = poolPerson(u"Gamma & Co"_s, u"g@firma.example"_s);
    poolPerson(u"Alpha"_s);
    EXPECT_TRUE(mitarbeiterKnopf()->isEnabled());
    const auto menu = eintraege(mitarbeiterMenu());
    // Case does not count in the order: by character code "Gamma" would come before "beta". The
    // ampersand is doubled because a menu reads a single one as a shortcut marker.
    EXPECT_EQ(texte(menu), (QStringList{u"Alpha"_s, u"beta"_s, u"Gamma && Co"_s}));

    menu[2]->trigger();
    const Project p = aufPlatte();
    ASSERT_EQ(p.beteiligte.size(), 1u);
    const Beteiligter& neu = p.beteiligte[0];
    EXPECT_EQ(neu.name, u"Gamma & Co"_s);
    EXPECT_EQ(neu.email, u"g@firma.example"_s);
    EXPECT_EQ(neu.personId, gamma.id);
    EXPECT_EQ(neu.nummer, 1);
    EXPECT_TRUE(eintrag(neu.id)->offen());
    // A person already taken into the project is not offered again.
    EXPECT_EQ(texte(eintraege(mitarbeiterMenu())), (QStringList{u"Alpha"_s, u"beta"_s}));

    // An external person opens too and waits under "Ohne Firma".
    teil<QPushButton>("externHinzufuegen")->click();
    const Project danach = aufPlatte();
    ASSERT_EQ(danach.beteiligte.size(), 2u);
    EXPECT_EQ(danach.beteiligte[1].nummer, 2);
    EXPECT_TRUE(eintrag(danach.beteiligte[1].id)->offen());
    EXPECT_TRUE(teil("ohneFirma")->isVisibleTo(&t));

    // Two clicks make two firms; sharing the default name does not join them.
    teil<QPushButton>("firmaHinzufuegen")->click();
    teil<QPushButton>("firmaHinzufuegen")->click();
    const Project zwei = aufPlatte();
    ASSERT_EQ(zwei.firmen.size(), 2u);
    for (const auto& f : zwei.firmen) {
        EXPECT_EQ(f.name, u"Neue Firma"_s);
        EXPECT_EQ(f.rolle, R::sonstige);
    }
}

// After "add" the keyboard is in the new record's first open field: typing
// fills it, and a space typed does not press the button a second time.
TEST_F(TeamTabTest, TypingAfterAddFillsTheNewRecordAndAddsNoSecond)
{
    struct Fall {
        const char* name;
        std::function<void()> hinzufuegen;
        QString getippt;
        std::function<QStringList(const Project&)> werte;
        QStringList erwartet;
    };
    // The inner lambda looks the button up only when it runs, because each case opens a new tab. A
    // mouse click, unlike click(), can give the button the focus, and there a typed space would
    // press it again.
    const auto klick = [this](const char* knopf) {
        return [this, knopf] { QTest::mouseClick(teil<QPushButton>(knopf), Qt::LeftButton); };
    };
    // Gives "name/function", so "Jana Roth/" means an empty function. A second record would add a
    // second string and fail the comparison. Within this test the name hides the fixture's pool
    // store.
    const auto personen = [](const Project& p) {
        QStringList out;
        for (const Beteiligter& b : p.beteiligte)
            out << b.name + u'/' + b.funktion;
        return out;
    };
    const std::vector<Fall> faelle{
        {"extern", klick("externHinzufuegen"), u"Jana Roth"_s, personen, {u"Jana Roth/"_s}},
        {"firm", klick("firmaHinzufuegen"), u"Nord Bau"_s,
         [](const Project& p) {
             QStringList out;
             for (const ProjektFirma& f : p.firmen)
                 out << f.name;
             return out;
         },
         {u"Nord Bau"_s}},
        // Named by the pool: typing goes to the function. No space: it would open the button's menu.
        {"staff",
         [this] {
             // The focus starts on the button, so the test shows that the take-over itself moves
             // it away. The pool holds just "Ole Sand", who is therefore the front entry.
             mitarbeiterKnopf()->setFocus();
             eintraege(mitarbeiterMenu()).front()->trigger();
         },
         u"Bauleitung"_s, personen, {u"Ole Sand/Bauleitung"_s}},
    };
    poolPerson(u"Ole Sand"_s);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        aendern([](Project& p) {
            p.beteiligte.clear();
            p.firmen.clear();
        });
        ProjectTeamView& tab = oeffnen();
        tab.activateWindow();
        // Without an active window QApplication::focusWidget() can be null, and the keys would
        // have no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tab));
        f.hinzufuegen();
        folgenLassen();
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        // The keys go to whatever holds the focus, not to a field the test picked; where they land
        // is the point of the check.
        QTest::keyClicks(fokus, f.getippt);
        folgenLassen();
        EXPECT_EQ(f.werte(*projekte->project(projectId)), f.erwartet);
    }
}

TEST_F(TeamTabTest, DuplicateHintCountsPairsAndOpensTheSheet)
{
    ProjectTeamView& t = oeffnen();
    EXPECT_FALSE(teil<AktionsChip>("dublettenHinweis")->isVisibleTo(&t));
    // Three participants form three pairs (1-2, 1-3, 2-3), and the hint shows 3: upper and lower
    // case make no difference, and "Jana" alone counts as a possible match for the full names.
    aendern([&](Project& p) { p.beteiligte = {beteiligter(u"Jana Roth"_s), beteiligter(u"jana roth"_s), beteiligter(u"Jana"_s)}; });
    EXPECT_TRUE(teil<AktionsChip>("dublettenHinweis")->isVisibleTo(&t));
    EXPECT_EQ(teil<AktionsChip>("dublettenHinweis")->sichtbarerText(), u"3 mögliche Dubletten prüfen"_s);
    QTest::mouseClick(teil<AktionsChip>("dublettenHinweis"), Qt::LeftButton);
    // Found by type alone, as a child of the tab. The click has already returned while the sheet
    // is open, so the sheet does not hold up the caller in an event loop of its own.
    ASSERT_NE(teil<BeteiligteDublettenView>(), nullptr);
    EXPECT_TRUE(teil<BeteiligteDublettenView>()->isVisible());
    EXPECT_EQ(teil<BeteiligteDublettenView>()->windowModality(), Qt::WindowModal);
    EXPECT_GE(teil<BeteiligteDublettenView>()->minimumWidth(), 560);
    EXPECT_GE(teil<BeteiligteDublettenView>()->minimumHeight(), 420);
}

// The section needs both a server version and an account. The steps go through neither, version
// only, both, account only, both again, and version only after signing out.
TEST_F(TeamTabTest, AccessSectionOnlyForAProjectOnTheServerWithAnAccount)
{
    SyncTestServer server;
    server.benutzerAnlegen(u"anna"_s);
    oeffnen();
    EXPECT_EQ(zugriffSection(), nullptr);
    aendern([](Project& p) { p.serverVersion = 3; });
    EXPECT_EQ(zugriffSection(), nullptr) << "no account signed in";
    sync->setKonto(ServerKonto{.url = server.url(), .tenant = server.tenant(), .username = u"anna"_s,
                               .token = server.tokenFuer(u"anna"_s)});
    EXPECT_NE(zugriffSection(), nullptr);
    aendern([](Project& p) { p.serverVersion.reset(); });
    EXPECT_EQ(zugriffSection(), nullptr) << "never on the server";
    aendern([](Project& p) { p.serverVersion = 4; });
    ASSERT_NE(zugriffSection(), nullptr);
    // This also leaves the engine without an account when the local server ends with the test
    // body, before TearDown() releases the engine.
    sync->setKonto(std::nullopt);
    EXPECT_EQ(zugriffSection(), nullptr);
}

// A sync that deletes the firm or person being typed in names what was
// typed, until the user types in the tab again. A person the sync only moves
// to another firm leaves its list too, but its typing is stored: nothing is named.
TEST_F(TeamTabTest, AFirmOrPersonDeletedWhileTypedInNamesWhatWasNotKept)
{
    const ProjektFirma nord = firma(QStringLiteral("Nordbau")), sued = firma(QStringLiteral("Südbau"));
    const Beteiligter eva = beteiligter(QStringLiteral("Eva"), nord.id), jo = beteiligter(QStringLiteral("Jo"), nord.id);
    aendern([&](Project& p) {
        p.firmen = {nord, sued};
        p.beteiligte = {eva, jo};
    });
    ProjectTeamView& t = oeffnen();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    QLabel* verloren = t.verloren();
    const auto tippen = [&](QLineEdit* feld, const QString& text) {
        feld->setFocus();
        // An ASSERT in a lambda leaves only the lambda, so the test itself goes on after a failure
        // here.
        ASSERT_TRUE(feld->hasFocus());
        feld->end(false);
        QTest::keyClicks(feld, text);
    };
    // Acts as a sync: copies the project as the store has it, typed text included, changes the
    // copy and hands it back through applyFromSync() instead of aendern().
    const auto vomServer = [&](const std::function<void(Project&)>& f) {
        Project p = *projekte->project(projectId);
        f(p);
        projekte->applyFromSync(p);
        folgenLassen();
    };

    t.umschalten(eva.id);
    // The card opens on the empty function field.
    tippen(eintrag(eva.id)->karte()->erstesFeld(), QStringLiteral("Planung"));
    // The copy already holds "Planung" because the typing was stored, so moving Eva to the other
    // firm loses nothing and the line stays away.
    vomServer([&](Project& p) { p.beteiligte[0].firmaId = sued.id; });
    ASSERT_TRUE(eintrag(eva.id));
    EXPECT_FALSE(verloren->isVisibleTo(&t)) << verloren->text().toStdString();
    EXPECT_EQ(aufPlatte().beteiligte[0].funktion, QStringLiteral("Planung"));

    t.umschalten(jo.id);
    tippen(eintrag(jo.id)->karte()->erstesFeld(), QStringLiteral("Statik"));
    // Here the record itself goes. "Statik" had reached the store too, but it is deleted along
    // with Jo, so the tab has to name it.
    vomServer([&](Project& p) { std::erase_if(p.beteiligte, [&](const Beteiligter& b) { return b.id == jo.id; }); });
    ASSERT_TRUE(verloren->isVisibleTo(&t));
    EXPECT_EQ(verloren->text(), QStringLiteral("Die Person wurde gelöscht, während du sie bearbeitet hast: „Statik“ ist nicht gespeichert."));

    // Appends to "Nordbau", so the message below names the whole field content, "Nordbau Nord",
    // and not just the typed part. By now Eva belongs to the other firm and Jo is gone, so the
    // firm is deleted without any people in it.
    tippen(sektion(nord.id)->nameFeld(), QStringLiteral(" Nord"));
    EXPECT_FALSE(verloren->isVisibleTo(&t)) << "typing in the tab takes the line away";
    vomServer([&](Project& p) { std::erase_if(p.firmen, [&](const ProjektFirma& f) { return f.id == nord.id; }); });
    ASSERT_EQ(firmenNamen(), QStringList{QStringLiteral("Südbau")});
    ASSERT_TRUE(verloren->isVisibleTo(&t));
    EXPECT_EQ(verloren->text(), QStringLiteral("Die Firma wurde gelöscht, während du sie bearbeitet hast: „Nordbau Nord“ ist nicht gespeichert."));
}

} // namespace
} // namespace kx::test

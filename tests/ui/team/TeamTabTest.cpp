#include "TeamFixture.h"

#include "support/SyncTestServer.h"

#include "ui/kit/AktionsChip.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/PersonEintrag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using R = ProjektFirma::Rolle;

class TeamTabTest : public TeamFixture {};

QStringList firmenNamen(const ProjectTeamView& tab)
{
    QStringList namen;
    for (FirmaSection* s : tab.firmen())
        namen << s->nameFeld()->text();
    return namen;
}

TEST_F(TeamTabTest, FirmsByRoleThenNameWithTheirPeopleAndTheRestWithoutFirm)
{
    const ProjektFirma sonst = firma(u"Sonstwer"_s, R::sonstige);
    const ProjektFirma eigen = firma(u"Eigen AG"_s, R::intern);
    const ProjektFirma partnerB = firma(u"beta Partner"_s, R::partner);
    const ProjektFirma partnerA = firma(u"Alpha Partner"_s, R::partner);
    const ProjektFirma kunde = firma(u"Kunde"_s, R::auftraggeber);
    const Beteiligter inFirma = beteiligter(u"Jana Roth"_s, eigen.id);
    const Beteiligter verwaist = beteiligter(u"Ole Sand"_s, QUuid::createUuid());
    aendern([&](Project& p) {
        p.firmen = {sonst, eigen, partnerB, partnerA, kunde};
        p.beteiligte = {inFirma, verwaist};
    });
    ProjectTeamView& t = oeffnen();

    EXPECT_EQ(firmenNamen(t), (QStringList{u"Kunde"_s, u"Eigen AG"_s, u"Alpha Partner"_s, u"beta Partner"_s, u"Sonstwer"_s}));
    FirmaSection* eigenSection = t.firma(eigen.id);
    EXPECT_EQ(eigenSection->anzahl()->text(), u"1"_s);
    EXPECT_TRUE(eigenSection->leerHinweis()->isHidden());
    EXPECT_EQ(t.firma(kunde.id)->anzahl()->text(), u"0"_s);
    EXPECT_FALSE(t.firma(kunde.id)->leerHinweis()->isHidden());
    EXPECT_EQ(t.firma(kunde.id)->leerHinweis()->text(), u"Noch niemand zugeordnet."_s);
    EXPECT_TRUE(eigenSection->isAncestorOf(t.eintrag(inFirma.id)));
    // A participant of a firm that is gone is not dropped.
    ASSERT_EQ(t.ohneFirma().size(), 1);
    EXPECT_EQ(t.ohneFirma()[0]->beteiligterId(), verwaist.id);
    EXPECT_TRUE(t.ohneFirma()[0]->kennung()->isVisibleTo(&t));
    EXPECT_EQ(t.ohneFirma()[0]->kennung()->text(), u"ABC-P2"_s);

    // Each section offers the other firms in display order; a single firm none.
    EXPECT_EQ(texte(eintraege(eigenSection->zusammenfuehrenMenu())),
              (QStringList{u"In „Kunde“ aufgehen lassen"_s, u"In „Alpha Partner“ aufgehen lassen"_s,
                           u"In „beta Partner“ aufgehen lassen"_s, u"In „Sonstwer“ aufgehen lassen"_s}));
    EXPECT_TRUE(eigenSection->zusammenfuehren()->isVisibleTo(&t));
    aendern([&](Project& p) { p.firmen = {eigen}; });
    EXPECT_FALSE(t.firma(eigen.id)->zusammenfuehren()->isVisibleTo(&t));
    EXPECT_EQ(t.firma(eigen.id), eigenSection) << "the section is kept by the firm's id";

    // Role change moves the section.
    aendern([&](Project& p) { p.firmen = {eigen, kunde}; });
    EXPECT_EQ(firmenNamen(t), (QStringList{u"Kunde"_s, u"Eigen AG"_s}));
    eintraege(t.firma(eigen.id)->rollenMenu())[0]->trigger();
    EXPECT_EQ(aufPlatte().firmen[0].rolle, R::auftraggeber);
    EXPECT_EQ(firmenNamen(t), (QStringList{u"Eigen AG"_s, u"Kunde"_s}));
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
    ProjectTeamView& t = oeffnen();
    std::map<QUuid, PersonEintrag*> vorher;
    for (const Beteiligter& x : {a, b, c, d})
        vorher[x.id] = t.eintrag(x.id);

    aendern([&](Project& p) {
        p.beteiligte[0].name = u"Jana Roth-Sand"_s;
        p.beteiligte[2].name = u"Eva Berg-Hahn"_s;
    });
    for (const Beteiligter& x : {a, b, c, d})
        EXPECT_EQ(t.eintrag(x.id), vorher[x.id]) << x.name.toStdString();
    EXPECT_EQ(t.eintrag(a.id)->nameLabel()->text(), u"Jana Roth-Sand"_s);
    EXPECT_EQ(t.eintrag(c.id)->nameLabel()->text(), u"Eva Berg-Hahn"_s);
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
    QLineEdit* name = t.firma(f.id)->nameFeld();
    name->setFocus();
    name->end(false);
    for (const QString& erwartet : {u"No"_s, u"Nor"_s}) {
        QTest::keyClick(name, erwartet.back().toLatin1());
        const Project p = aufPlatte();
        EXPECT_EQ(p.firmen[0].name, erwartet);
        EXPECT_EQ(finde(p, a.id)->organisation, erwartet);
        EXPECT_EQ(finde(p, b.id)->organisation, erwartet);
        EXPECT_EQ(t.focusWidget(), name) << "the field being typed in stays";
    }
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    const Project p = aufPlatte();
    EXPECT_EQ(p.firmen[0].name, QString());
    EXPECT_EQ(finde(p, a.id)->organisation, QString());
    EXPECT_EQ(name->placeholderText(), u"Firma"_s);
}

TEST_F(TeamTabTest, MergeMovesPeopleAndJoinsNotesDeleteLeavesThemWithoutFirm)
{
    struct Fall {
        QString zielNotizen;
        QString erwartet;
    };
    for (const Fall& fall : {Fall{u"y"_s, u"y\nx"_s}, Fall{QString(), u"x"_s}}) {
        const ProjektFirma quelle = firma(u"A-Bau"_s, R::subunternehmer, u"x"_s);
        const ProjektFirma ziel = firma(u"B-Bau"_s, R::partner, fall.zielNotizen);
        const Beteiligter p1 = beteiligter(u"Jana Roth"_s, quelle.id);
        const Beteiligter p2 = beteiligter(u"Ole Sand"_s, quelle.id);
        aendern([&](Project& p) {
            p.firmen = {quelle, ziel};
            p.beteiligte = {p1, p2};
        });
        ProjectTeamView& t = oeffnen();
        const auto menu = eintraege(t.firma(quelle.id)->zusammenfuehrenMenu());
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
        EXPECT_EQ(t.firmen().size(), 1);
    }

    // Deleting the firm keeps the organisation text; the next take-over
    // links them to a firm of that name again.
    ProjectTeamView& t = oeffnen();
    const QUuid rest = aufPlatte().firmen[0].id;
    t.firma(rest)->loeschKnopf()->click();
    Project p = aufPlatte();
    EXPECT_TRUE(p.firmen.empty());
    EXPECT_EQ(p.beteiligte[0].organisation, u"B-Bau"_s);
    EXPECT_FALSE(p.beteiligte[0].firmaId);
    EXPECT_EQ(t.ohneFirma().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    poolPerson(u"Eva Pool"_s);
    eintraege(t.mitarbeiterMenu())[0]->trigger();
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
    EXPECT_FALSE(t.mitarbeiterKnopf()->isEnabled()) << "an empty pool offers nothing";
    poolPerson(QString());
    EXPECT_FALSE(t.mitarbeiterKnopf()->isEnabled()) << "a person without a name is never offered";
    poolPerson(u"beta"_s);
    const Person gamma = poolPerson(u"Gamma & Co"_s, u"g@firma.example"_s);
    poolPerson(u"Alpha"_s);
    EXPECT_TRUE(t.mitarbeiterKnopf()->isEnabled());
    const auto menu = eintraege(t.mitarbeiterMenu());
    EXPECT_EQ(texte(menu), (QStringList{u"Alpha"_s, u"beta"_s, u"Gamma && Co"_s}));

    menu[2]->trigger();
    const Project p = aufPlatte();
    ASSERT_EQ(p.beteiligte.size(), 1u);
    const Beteiligter& neu = p.beteiligte[0];
    EXPECT_EQ(neu.name, u"Gamma & Co"_s);
    EXPECT_EQ(neu.email, u"g@firma.example"_s);
    EXPECT_EQ(neu.personId, gamma.id);
    EXPECT_EQ(neu.nummer, 1);
    EXPECT_TRUE(t.eintrag(neu.id)->offen());
    EXPECT_EQ(texte(eintraege(t.mitarbeiterMenu())), (QStringList{u"Alpha"_s, u"beta"_s}));

    // An external person opens too and waits under "Ohne Firma".
    t.externKnopf()->click();
    const Project danach = aufPlatte();
    ASSERT_EQ(danach.beteiligte.size(), 2u);
    EXPECT_EQ(danach.beteiligte[1].nummer, 2);
    EXPECT_TRUE(t.eintrag(danach.beteiligte[1].id)->offen());
    EXPECT_TRUE(t.ohneFirmaGruppe()->isVisibleTo(&t));

    t.firmaKnopf()->click();
    t.firmaKnopf()->click();
    const Project zwei = aufPlatte();
    ASSERT_EQ(zwei.firmen.size(), 2u);
    for (const auto& f : zwei.firmen) {
        EXPECT_EQ(f.name, u"Neue Firma"_s);
        EXPECT_EQ(f.rolle, R::sonstige);
    }
}

TEST_F(TeamTabTest, DuplicateHintCountsPairsAndOpensTheSheet)
{
    ProjectTeamView& t = oeffnen();
    EXPECT_FALSE(t.dublettenHinweis()->isVisibleTo(&t));
    aendern([&](Project& p) { p.beteiligte = {beteiligter(u"Jana Roth"_s), beteiligter(u"jana roth"_s), beteiligter(u"Jana"_s)}; });
    EXPECT_TRUE(t.dublettenHinweis()->isVisibleTo(&t));
    EXPECT_EQ(t.dublettenHinweis()->sichtbarerText(), u"3 mögliche Dublette(n) prüfen"_s);
    QTest::mouseClick(t.dublettenHinweis(), Qt::LeftButton);
    ASSERT_NE(t.dublettenBlatt(), nullptr);
    EXPECT_TRUE(t.dublettenBlatt()->isVisible());
    EXPECT_EQ(t.dublettenBlatt()->windowModality(), Qt::WindowModal);
    EXPECT_GE(t.dublettenBlatt()->minimumWidth(), 560);
    EXPECT_GE(t.dublettenBlatt()->minimumHeight(), 420);
}

TEST_F(TeamTabTest, AccessSectionOnlyForAProjectOnTheServerWithAnAccount)
{
    SyncTestServer server;
    server.benutzerAnlegen(u"anna"_s);
    ProjectTeamView& t = oeffnen();
    EXPECT_EQ(t.zugriffSection(), nullptr);
    aendern([](Project& p) { p.serverVersion = 3; });
    EXPECT_EQ(t.zugriffSection(), nullptr) << "no account signed in";
    sync->setKonto(ServerKonto{.url = server.url(), .tenant = server.tenant(), .username = u"anna"_s,
                               .token = server.tokenFuer(u"anna"_s)});
    EXPECT_NE(t.zugriffSection(), nullptr);
    aendern([](Project& p) { p.serverVersion.reset(); });
    EXPECT_EQ(t.zugriffSection(), nullptr) << "never on the server";
    aendern([](Project& p) { p.serverVersion = 4; });
    ASSERT_NE(t.zugriffSection(), nullptr);
    sync->setKonto(std::nullopt);
    EXPECT_EQ(t.zugriffSection(), nullptr);
}

} // namespace
} // namespace kx::test

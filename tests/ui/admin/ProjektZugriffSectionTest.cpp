#include "sync/SyncArbeitsplatz.h"

#include "base/JsonValue.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Anna's project on the server; Bert is a project user, Carla not yet a member.
class ProjektZugriffTest : public SyncLaufTest {
protected:
    void SetUp() override
    {
        SyncLaufTest::SetUp();
        server->benutzerAnlegen(u"carla"_s).name = u"Carla C"_s;
        server->benutzer(u"bert"_s)->name = u"Bert Bau"_s;
        projekt = a->neuesProjekt(u"Neubau"_s);
        a->sync();
        teilen(projekt.id);
        server->anfragenLoeschen();
    }
    void TearDown() override
    {
        section.reset();
        ModalQuestion::reset();
        SyncLaufTest::TearDown();
    }

    ProjektZugriffSection& zeigen()
    {
        section.reset(ProjektZugriffSection::erstellen(*a->engine, projekt.id, nullptr));
        section->show();
        EXPECT_TRUE(warteBis([&] { return !section->laedt(); }));
        return *section;
    }
    QString id(const char* username) { return server->benutzer(QString::fromUtf8(username))->id; }
    QStringList namen() const
    {
        QStringList out;
        for (QWidget* z : section->zeilen())
            out.append(z->findChild<QLabel*>(u"name"_s)->text());
        return out;
    }
    static QAction* aktion(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QStringList hinzufuegbar() const
    {
        QStringList out;
        if (section->hinzufuegenKnopf()->isVisibleTo(section.get()))
            for (QAction* a : section->hinzufuegenKnopf()->menu()->actions())
                out.append(a->text());
        return out;
    }
    // The last saved member list as "user:role" pairs.
    QStringList gespeichert() const
    {
        const auto puts = server->anfragen(u"PUT"_s, u"projekte/"_s + projekt.id + u"/mitglieder"_s);
        QStringList out;
        if (puts.empty())
            return out;
        const auto doc = JsonDocument::parse(puts.back().body);
        for (const JsonValue& e : doc->root().elements())
            out.append(e.member("user_id").toString().value_or(QString()) + u':'
                       + e.member("rolle").toString().value_or(QString()));
        return out;
    }
    std::size_t ladungen() const { return server->anfragen(u"GET"_s, u"projekte/.*/mitglieder"_s).size(); }

    Project projekt;
    std::unique_ptr<ProjektZugriffSection> section;
};

TEST_F(ProjektZugriffTest, MembersWithRolesAndAddingSendsTheWholeList)
{
    zeigen();
    const QString anna = id("anna"), bert = id("bert"), carla = id("carla");
    ASSERT_EQ(section->zeilen().size(), 2);
    EXPECT_EQ(section->rollenKapsel(anna)->sichtbarerText(), u"Projekt-Admin"_s);
    EXPECT_EQ(section->rollenKapsel(bert)->sichtbarerText(), u"Projekt-User"_s);
    QMenu* menu = section->rollenMenu(bert);
    EXPECT_EQ(aktion(menu, u"Projekt-User"_s)->property("symbol").toString(), u"checkmark"_s);
    EXPECT_EQ(aktion(menu, u"Projekt-Admin"_s)->property("symbol").toString(), u"person.badge.shield.checkmark"_s);
    EXPECT_TRUE(aktion(menu, u"Zugriff entziehen"_s));
    EXPECT_EQ(hinzufuegbar(), QStringList{u"Carla C"_s});

    const QStringList vorher = namen();
    section->hinzufuegenKnopf()->menu()->actions().front()->trigger();
    EXPECT_EQ(namen(), vorher + QStringList{u"Carla C"_s}) << "shown before the server answers";
    ASSERT_TRUE(warteBis([&] { return hinzufuegbar().isEmpty() && ladungen() == 2; }));
    QStringList erwartet;
    for (const auto& m : section->mitglieder())
        if (m.id != carla)
            erwartet.append(m.id + u':' + m.rolle);
    erwartet.append(carla + u":projekt_user"_s);
    EXPECT_EQ(gespeichert(), erwartet);
    EXPECT_EQ(section->rollenKapsel(carla)->sichtbarerText(), u"Projekt-User"_s);
    EXPECT_FALSE(section->hinzufuegenKnopf()->isVisibleTo(section.get())) << "every directory user is a member";
}

TEST_F(ProjektZugriffTest, RoleChangeAndWithdrawalAfterConfirmation)
{
    zeigen();
    const QString anna = id("anna"), bert = id("bert");
    aktion(section->rollenMenu(bert), u"Projekt-Admin"_s)->trigger();
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2; }));
    ASSERT_TRUE(warteBis([&] { return section->rollenKapsel(bert)->sichtbarerText() == u"Projekt-Admin"_s; }));
    EXPECT_TRUE(gespeichert().contains(bert + u":projekt_admin"_s));

    // Cancelled: nothing happens.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    aktion(section->rollenMenu(bert), u"Zugriff entziehen"_s)->trigger();
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Zugriff entziehen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, u"„bert“ verliert den Zugriff auf dieses Projekt."_s)
        << "named by user name while the row shows the display name";
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);
    EXPECT_EQ(section->zeilen().size(), 2);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    aktion(section->rollenMenu(bert), u"Zugriff entziehen"_s)->trigger();
    ASSERT_TRUE(warteBis([&] { return ladungen() == 3; }));
    ASSERT_TRUE(warteBis([&] { return hinzufuegbar().contains(u"Bert Bau"_s); }));
    EXPECT_EQ(gespeichert(), QStringList{anna + u":projekt_admin"_s});
    EXPECT_EQ(namen(), QStringList{server->benutzer(u"anna"_s)->name});
}

TEST_F(ProjektZugriffTest, ServerEntriesAreReadWithTheirDefaults)
{
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .status = 200,
                     .body = R"([{"username":"ohne"},{"user_id":"u1","username":"ida"},
                                {"user_id":"u2","username":"jo","name":"Jo Jung","rolle":"gast"}])",
                     .anzahl = 1});
    zeigen();
    EXPECT_EQ(namen(), (QStringList{u"ida"_s, u"Jo Jung"_s}));
    EXPECT_EQ(section->mitglieder()[0].rolle, u"projekt_user"_s);
    EXPECT_EQ(section->rollenKapsel(u"u2"_s)->sichtbarerText(), u"Projekt-User"_s);
    for (QAction* a : section->rollenMenu(u"u2"_s)->actions())
        EXPECT_NE(a->property("symbol").toString(), u"checkmark"_s) << a->text().toStdString();
}

TEST_F(ProjektZugriffTest, ARefusedSaveBringsBackTheServersList)
{
    zeigen();
    server->vorgabe({.methode = u"PUT"_s, .pfad = u"projekte/.*"_s, .status = 403,
                     .body = R"({"detail":"Nur für Projekt-Admins"})", .anzahl = 1});
    section->hinzufuegenKnopf()->menu()->actions().front()->trigger();
    EXPECT_EQ(section->zeilen().size(), 3);
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2 && section->zeilen().size() == 2; }));
    EXPECT_EQ(section->fehler(), u"Fehler: Server-Fehler 403: Nur für Projekt-Admins"_s);
    EXPECT_TRUE(section->fehlerZeile()->isVisible());
    EXPECT_EQ(hinzufuegbar(), QStringList{u"Carla C"_s});
}

TEST_F(ProjektZugriffTest, ASlowEarlierLoadNeverOverwritesANewerList)
{
    zeigen();
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .verzoegerungMs = 600, .status = 200,
                     .body = R"([{"user_id":"alt","username":"veraltet"}])", .anzahl = 1});
    section->laden();
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2; }));
    section->laden();
    EXPECT_TRUE(bleibt([&] { return !namen().contains(u"veraltet"_s); }, 1200));
    EXPECT_EQ(section->zeilen().size(), 2);
}

} // namespace
} // namespace kx::test

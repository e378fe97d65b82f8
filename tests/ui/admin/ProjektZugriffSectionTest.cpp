/*
 * Runs the section that lists a project's members, changes their roles, withdraws access and adds
 * people from the directory. zeigen() builds the section and waits for its first load; the tests
 * then act through menus, the search field or the section's own methods. Results are read from two
 * sides: the rows shown and the last member list sent by PUT. A save sends the whole list and is
 * followed by a new load, so many tests wait for the number of loads. Because a list with gaps
 * would take access from those left out, several tests check that an unread list is not sent.
 */
#include "sync/SyncArbeitsplatz.h"

#include "base/JsonValue.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/admin/SeitenLeiste.h"
#include "ui/admin/VerzeichnisWahl.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ModalQuestion.h"
#include "support/Rechenzeit.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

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
        // Display names differ from user names, so a test can tell which of the two a text uses.
        server->benutzer(u"bert"_s)->name = u"Bert Bau"_s;
        projekt = a->neuesProjekt(u"Neubau"_s);
        a->sync();
        teilen(projekt.id);
        // Makes ladungen() count from zero: it is 1 after zeigen() and 2 after the reload that
        // follows the first save.
        server->anfragenLoeschen();
    }
    void TearDown() override
    {
        // The section was built on the engine of a, so it goes before the base class tears down.
        section.reset();
        ModalQuestion::reset();
        SyncLaufTest::TearDown();
    }

    ProjektZugriffSection& zeigen()
    {
        // Created without a Qt parent, so the unique_ptr is the sole owner; a parent would delete
        // the section as well.
        section.reset(ProjektZugriffSection::erstellen(*a->engine, projekt.id, nullptr));
        section->show();
        EXPECT_TRUE(warteBis([&] { return !section->laedt(); }));
        return *section;
    }
    QString id(const char* username) { return server->benutzer(QString::fromUtf8(username))->id; }
    QStringList namen() const
    {
        QStringList out;
        // Covers the rows of the page shown, in their order, not the whole member list.
        for (QWidget* z : section->zeilen())
            out.append(z->findChild<GekuerzteZeile*>(u"name"_s)->voll());
        return out;
    }
    static QAction* aktion(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        // Callers use the result without a check, so the text they pass must match a menu entry
        // exactly.
        return nullptr;
    }
    QStringList hinzufuegbar() const
    {
        // isVisibleTo() asks whether the button itself is hidden within the section, whatever the
        // state of the window. An empty result thus means that nobody is left to add or that
        // adding is blocked.
        return section->hinzufuegenKnopf()->isVisibleTo(section.get()) ? section->wahl()->sichtbar() : QStringList();
    }
    // Return in the search field of "Mitglied hinzufügen" takes the first entry shown.
    void erstenHinzufuegen() { QTest::keyClick(section->wahl()->suche(), Qt::Key_Return); }
    // The last saved member list as "user:role" pairs.
    QStringList gespeichert() const
    {
        const auto puts = server->anfragen(u"PUT"_s, u"projekte/"_s + projekt.id + u"/mitglieder"_s);
        QStringList out;
        // An empty result also stands for "nothing was saved", which is what the tests of blocked
        // saves look for.
        if (puts.empty())
            return out;
        const auto doc = JsonDocument::parse(puts.back().body);
        // A missing field, or one that is not a string, turns into empty text, so a bad entry
        // shows up as something like ":projekt_user" and fails the comparison instead of being
        // skipped.
        for (const JsonValue& e : doc->root().elements())
            out.append(e.member("user_id").toString().value_or(QString()) + u':'
                       + e.member("rolle").toString().value_or(QString()));
        return out;
    }
    // Counts requests that reached the server, which can be before their answer is shown. Tests
    // that need the new rows wait for those too.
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
    // The current role carries the check mark in place of its own symbol; the other role keeps its
    // symbol.
    EXPECT_EQ(aktion(menu, u"Projekt-User"_s)->property("symbol").toString(), u"checkmark"_s);
    EXPECT_EQ(aktion(menu, u"Projekt-Admin"_s)->property("symbol").toString(), u"person.badge.shield.checkmark"_s);
    EXPECT_TRUE(aktion(menu, u"Zugriff entziehen"_s));
    EXPECT_EQ(hinzufuegbar(), QStringList{u"Carla C"_s});

    const QStringList vorher = namen();
    erstenHinzufuegen();
    // No wait lies between the key press and this check, so the row must come from the section
    // itself and not from a reload.
    EXPECT_EQ(namen(), vorher + QStringList{u"Carla C"_s}) << "shown before the server answers";
    ASSERT_TRUE(warteBis([&] { return hinzufuegbar().isEmpty() && ladungen() == 2; }));
    // The list sent must hold the existing members in their order and the new one last. The
    // reloaded list may place Carla elsewhere, so she is left out of the loop and appended
    // afterwards.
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
    // The member changed keeps its row, and so does the other.
    // Guarded: a row deleted meanwhile could leave its address to a new one.
    ASSERT_EQ(section->zeilen().size(), 2);
    const QPointer<QWidget> zeile1 = section->zeilen()[0];
    const QPointer<QWidget> zeile2 = section->zeilen()[1];
    aktion(section->rollenMenu(bert), u"Projekt-Admin"_s)->trigger();
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2; }));
    // A separate wait, because the second load may have reached the server while the old role is
    // still on screen.
    ASSERT_TRUE(warteBis([&] { return section->rollenKapsel(bert)->sichtbarerText() == u"Projekt-Admin"_s; }));
    ASSERT_TRUE(zeile1 && zeile2);
    EXPECT_EQ(section->zeilen(), (QList<QWidget*>{zeile1.data(), zeile2.data()}));
    EXPECT_TRUE(gespeichert().contains(bert + u":projekt_admin"_s));

    // Cancelled: nothing happens.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    aktion(section->rollenMenu(bert), u"Zugriff entziehen"_s)->trigger();
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Zugriff entziehen?"_s);
    // The characters U+2068 and U+2069 isolate the name, so that one written right to left cannot
    // reorder the sentence around it.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, u"„\u2068bert\u2069“ verliert den Zugriff auf dieses Projekt."_s)
        << "named by user name while the row shows the display name";
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);
    EXPECT_EQ(section->zeilen().size(), 2);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    aktion(section->rollenMenu(bert), u"Zugriff entziehen"_s)->trigger();
    ASSERT_TRUE(warteBis([&] { return ladungen() == 3; }));
    ASSERT_TRUE(warteBis([&] { return hinzufuegbar().contains(u"Bert Bau"_s); }));
    // Access is withdrawn by leaving the member out of the list sent, so Anna's entry is all that
    // remains.
    EXPECT_EQ(gespeichert(), QStringList{anna + u":projekt_admin"_s});
    EXPECT_EQ(namen(), QStringList{server->benutzer(u"anna"_s)->name});
}

TEST_F(ProjektZugriffTest, AnUnknownRoleTextIsShownAsUserAndKept)
{
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .status = 200,
                     .body = R"([{"user_id":"u2","username":"jo","name":"Jo Jung","rolle":"gast"}])", .anzahl = 1});
    zeigen();
    EXPECT_EQ(namen(), QStringList{u"Jo Jung"_s});
    EXPECT_EQ(section->rollenKapsel(u"u2"_s)->sichtbarerText(), u"Projekt-User"_s);
    // The capsule text is a fallback for display. A check mark would claim that the server holds
    // one of the two offered roles, while it holds "gast".
    for (QAction* a : section->rollenMenu(u"u2"_s)->actions())
        EXPECT_NE(a->property("symbol").toString(), u"checkmark"_s) << a->text().toStdString();
}

// A list with one entry that cannot be read is never written back: the
// members it would drop or demote keep their access on the server.
TEST_F(ProjektZugriffTest, AnUnreadableMemberListBlocksEverySave)
{
    // Anna's valid entry is part of each case, so a reader that merely skipped bad entries would
    // end up with a one-member list and could save it.
    const QByteArray admin = R"({"user_id":")" + id("anna").toUtf8() + R"(","rolle":"projekt_admin"})";
    // In order: a bare number as entry, a numeric id, a numeric role, a missing role, an empty id,
    // and a single object where an array is expected.
    const QByteArray faelle[] = {
        "[" + admin + ",7]",
        "[" + admin + R"(,{"user_id":42,"rolle":"projekt_user"}])",
        "[" + admin + R"(,{"user_id":"u2","rolle":1}])",
        "[" + admin + R"(,{"user_id":"u2"}])",
        "[" + admin + R"(,{"user_id":"","rolle":"projekt_user"}])",
        admin,
    };
    const ServerClient::MitgliedInfo carla{id("carla"), u"carla"_s, u"Carla C"_s, QString()};
    for (const QByteArray& body : faelle) {
        server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .status = 200, .body = body, .anzahl = 1});
        // Builds a new section for each case, so an error left from the case before cannot satisfy
        // the checks.
        zeigen();
        ASSERT_TRUE(section->fehler()) << body.constData();
        EXPECT_TRUE(section->fehler()->startsWith(u"Fehler: Die Mitgliederliste des Servers ist"_s)) << body.constData();
        EXPECT_TRUE(section->zeilen().isEmpty()) << body.constData();
        EXPECT_FALSE(section->hinzufuegenKnopf()->isVisibleTo(section.get())) << body.constData();
        // The button is hidden, so the methods are called directly: the block has to hold in them
        // and not just in what the user can reach.
        section->hinzufuegen(carla);
        section->setRolle(id("anna"), u"projekt_user"_s);
        section->entfernen(id("bert"));
        // A save would go out asynchronously, so the log is watched for 50 ms; one look right
        // after the calls could come too early.
        EXPECT_TRUE(bleibt([&] { return gespeichert().isEmpty(); }, 50)) << body.constData();
    }
    // Once the list reads again, saving works again.
    zeigen();
    section->hinzufuegen(carla);
    // Anna, Bert and Carla: the blocked attempts above left the server's own list as it was.
    ASSERT_TRUE(warteBis([&] { return gespeichert().size() == 3; }));
}

// A reload that fails keeps the members shown, but as a list not read it
// may not be changed or sent; loading again brings both back.
TEST_F(ProjektZugriffTest, AFailedReloadKeepsTheListBlocksSavingAndOffersToLoadAgain)
{
    zeigen();
    const QStringList vorher = namen();
    ASSERT_EQ(vorher.size(), 2);
    EXPECT_FALSE(section->erneutKnopf()->isVisibleTo(section.get()));
    // Set after the first load, so it is the reload that fails, with two members already on
    // screen.
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .status = 503,
                     .body = R"({"detail":"Wartung"})", .anzahl = 1});
    section->laden();
    ASSERT_TRUE(warteBis([&] { return section->fehler().has_value(); }));
    EXPECT_EQ(section->fehler(), u"Fehler: Server-Fehler 503: Wartung"_s);
    EXPECT_EQ(namen(), vorher);
    EXPECT_FALSE(section->hinzufuegenKnopf()->isVisibleTo(section.get()));
    EXPECT_TRUE(section->rollenKapsel(id("bert"))->testAttribute(Qt::WA_TransparentForMouseEvents)) << "no role menu";
    const ServerClient::MitgliedInfo carla{id("carla"), u"carla"_s, u"Carla C"_s, QString()};
    section->hinzufuegen(carla);
    section->setRolle(id("bert"), u"projekt_admin"_s);
    section->entfernen(id("bert"));
    EXPECT_TRUE(bleibt([&] { return gespeichert().isEmpty(); }, 50));
    // Adding normally shows its row before the server answers. Unchanged rows prove that the calls
    // stopped before that step, not just before sending.
    EXPECT_EQ(namen(), vorher);

    ASSERT_TRUE(section->erneutKnopf()->isVisibleTo(section.get()));
    // The preset failure was used up by the reload above, so this load gets the real list.
    QTest::mouseClick(section->erneutKnopf(), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return !section->fehler() && !section->erneutKnopf()->isVisibleTo(section.get()); }));
    EXPECT_EQ(namen(), vorher);
    EXPECT_FALSE(section->rollenKapsel(id("bert"))->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(hinzufuegbar(), QStringList{u"Carla C"_s});
    section->hinzufuegen(carla);
    ASSERT_TRUE(warteBis([&] { return gespeichert().size() == 3; }));
}

TEST_F(ProjektZugriffTest, ARefusedSaveBringsBackTheServersList)
{
    zeigen();
    server->vorgabe({.methode = u"PUT"_s, .pfad = u"projekte/.*"_s, .status = 403,
                     .body = R"({"detail":"Nur für Projekt-Admins"})", .anzahl = 1});
    erstenHinzufuegen();
    // The new row is there at once, though the server is about to refuse it.
    EXPECT_EQ(section->zeilen().size(), 3);
    // Two loads and two rows: after the refusal the list is fetched again and Carla's row
    // disappears.
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2 && section->zeilen().size() == 2; }));
    // The reload succeeded, yet the reason for the refused save must stay readable and not be
    // cleared by it.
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
    // The slow request must have reached the server, and so taken the one delayed answer, before
    // the next load starts. Otherwise the second load could receive it and the order under test
    // would be reversed.
    ASSERT_TRUE(warteBis([&] { return ladungen() == 2; }));
    section->laden();
    // 1200 ms is twice the delay of 600 ms, so the outdated answer comes in while the names are
    // being watched.
    EXPECT_TRUE(bleibt([&] { return !namen().contains(u"veraltet"_s); }, 1200));
    EXPECT_EQ(section->zeilen().size(), 2);
}

// A project with 100 000 members, and as many more users in the directory,
// shows one page of rows and one searchable list, quickly.
TEST_F(ProjektZugriffTest, HundredThousandMembersShowOnePageAndASearchableDirectory)
{
    constexpr int anzahl = 100000;
    QByteArray mitglieder = "[";
    QByteArray verzeichnis = "[";
    // Ids m0, m1 … for members and v0, v1 … for the directory do not overlap, so no directory user
    // counts as a member and all 100 000 stay available to add.
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray komma = i ? "," : "";
        mitglieder += komma + R"({"user_id":"m)" + n + R"(","username":"m)" + n + R"(","rolle":"projekt_user"})";
        verzeichnis += komma + R"({"id":"v)" + n + R"(","username":"v)" + n + R"("})";
    }
    server->vorgabe({.methode = u"GET"_s, .pfad = u"projekte/.*/mitglieder"_s, .status = 200, .body = mitglieder + "]", .anzahl = 1});
    server->vorgabe({.methode = u"GET"_s, .pfad = u"verzeichnis"_s, .status = 200, .body = verzeichnis + "]", .anzahl = 1});
    // Started after both bodies are built, so making the test data does not count towards the
    // limit.
    const std::clock_t seit = std::clock();
    zeigen();
    EXPECT_LT(test::rechenzeitSeit(seit), 5.0 * test::rechenzeitFaktor) << "processor time: a loaded machine's waits do not count";
    ASSERT_EQ(section->zeilen().size(), section->seitenLeiste()->groesse());
    EXPECT_EQ(section->wahl()->liste()->model()->rowCount(), anzahl);
    EXPECT_LT(section->findChildren<QWidget*>().size(), 1000) << "the widgets of one page, not of every member";

    section->seitenLeiste()->weiterKnopf()->click();
    // Numbering starts at 0. With a page size of 50, say, page one would show m0 to m49 and page
    // two would begin with m50.
    EXPECT_EQ(namen().front(), u"m%1"_s.arg(section->seitenLeiste()->groesse()));
    // The capital V checks that the search ignores case. No other number below 100 000 contains
    // 99999, so one entry is left; it shows the user name because the entry has no display name.
    section->wahl()->suche()->setText(u"V99999"_s);
    EXPECT_EQ(hinzufuegbar(), QStringList{u"v99999"_s});
}

// A name of a megabyte without a blank stays within the row: the role
// capsule beside it keeps its place on screen.
TEST_F(ProjektZugriffTest, AHugeNameIsElidedAndTheRoleStaysInView)
{
    // 1 << 20 is 1,048,576 characters. Without a blank there is no place to wrap, so the row has
    // to shorten the text.
    server->benutzer(u"bert"_s)->name = QString(1 << 20, u'B');
    zeigen();
    section->resize(600, 400);
    // The capsule is tested for null first, since its row may not exist yet when the condition is
    // first tried.
    ASSERT_TRUE(warteBis([&] { return section->rollenKapsel(id("bert")) && section->rollenKapsel(id("bert"))->isVisible(); }));
    // Lets pending layout work run, so that the sizes read below are those after the resize.
    QCoreApplication::processEvents();
    EXPECT_EQ(section->width(), 600) << "no minimum width beyond the window";
    Kapsel* kapsel = section->rollenKapsel(id("bert"));
    // Moves the capsule's corner into the section's coordinates; its own geometry is relative to
    // its direct parent and could not be compared with section->rect().
    const QRect imFenster(kapsel->mapTo(section.get(), QPoint()), kapsel->size());
    EXPECT_TRUE(section->rect().contains(imFenster)) << imFenster.x();
    // The preferred width must not grow with the name either, or a surrounding layout could be
    // stretched by it.
    EXPECT_LE(section->sizeHint().width(), 1600);
}

} // namespace
} // namespace kx::test

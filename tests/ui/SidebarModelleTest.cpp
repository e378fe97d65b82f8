#include "base/Clock.h"
#include "base/Fadenpool.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "model/SidebarOrdnung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/main/AufgabenModell.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/PersonenModell.h"
#include "ui/main/ProjekteModell.h"
#include "ui/main/SidebarListe.h"

#include "support/SidebarFixtures.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kx {
namespace {

using test::gezeigt;
using test::meeting;
using test::bleibt;
using test::warteBis;

class SidebarModelleTest : public test::IsolatedTest {
protected:
    // What the meetings list must show, computed afresh by the core functions.
    QStringList neuBerechnet(const QString& suche, const QString& sortRaw) const
    {
        QStringList out;
        const auto gruppen = SidebarOrdnung::sessionGruppen(
            SidebarOrdnung::displayedSessions(SidebarOrdnung::pointers(sessions->sessions()),
                                              SidebarOrdnung::suchAnfrage(suche), sortRaw),
            SidebarOrdnung::pointers(projects->projects()));
        for (const auto& g : gruppen) {
            QStringList ids;
            for (const Session* s : g.sessions)
                ids << s->id;
            out << g.id + ":" + ids.join(u',');
        }
        return out;
    }

    // A new person of that name in the pool.
    Person person(const QString& name)
    {
        Person p;
        p.id = QUuid::createUuid();
        p.name = name;
        personen->update(p);
        return p;
    }

    void SetUp() override
    {
        IsolatedTest::SetUp();
        projects = std::make_unique<ProjectStore>();
        sessions = std::make_unique<SessionStore>();
        personen = std::make_unique<PersonStore>();
    }
    void TearDown() override
    {
        personen.reset();
        sessions.reset();
        projects.reset();
        IsolatedTest::TearDown();
    }

    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<PersonStore> personen;
};

TEST_F(SidebarModelleTest, MeetingsListFollowsEveryStoreChangeRowByRowAsARecomputationWould)
{
    const Project a = projects->create(QStringLiteral("Alpha"));
    Project b = a;
    b.id = QStringLiteral("20260101-000000");
    b.name = QStringLiteral("Beta");
    projects->applyFromSync(b);
    for (int i = 0; i < 8; ++i)
        sessions->add(meeting(QStringLiteral("2026030%1-100000").arg(i + 1), 1000 + i * 10,
                              QStringLiteral("Treffen %1").arg(8 - i),
                              i % 3 == 0 ? std::nullopt : std::optional(i % 3 == 1 ? a.id : b.id)));

    MeetingsModell modell(*sessions, *projects);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&modell, &QAbstractItemModel::modelReset);

    const auto schritt = [&](const char* was, const std::function<void()>& aendern) {
        aendern();
        EXPECT_EQ(gezeigt(modell), neuBerechnet(QString(), QStringLiteral("dateDesc"))) << was;
    };
    EXPECT_EQ(gezeigt(modell), neuBerechnet(QString(), QStringLiteral("dateDesc")));
    schritt("oldest of Alpha becomes the newest of all", [&] {
        Session s = *sessions->session(QStringLiteral("20260302-100000"));
        s.createdAt = Date{5000};
        sessions->update(s);
    });
    schritt("a meeting moves from Beta to no project", [&] {
        Session s = *sessions->session(QStringLiteral("20260303-100000"));
        s.projectId.reset();
        sessions->update(s);
    });
    schritt("a new recording", [&] { sessions->add(meeting(QStringLiteral("20260310-100000"), 9000, "Neu")); });
    schritt("a meeting of an unknown project", [&] {
        sessions->add(meeting(QStringLiteral("20260311-100000"), 100, "Fremd", QStringLiteral("fehlt")));
    });
    schritt("the unknown project arrives", [&] {
        Project c = a;
        c.id = QStringLiteral("fehlt");
        c.name = QStringLiteral("Gamma");
        projects->applyFromSync(c);
    });
    schritt("a notes edit keeps the row where it is", [&] {
        Session s = *sessions->session(QStringLiteral("20260305-100000"));
        s.notes = QStringLiteral("Notiz");
        sessions->update(s);
    });
    schritt("a meeting goes", [&] { sessions->remove(*sessions->session(QStringLiteral("20260306-100000"))); });
    schritt("a project goes and its meetings join the unassigned", [&] { projects->remove(a, *sessions); });
    schritt("a renamed project renames its section", [&] {
        Project c = *projects->project(QStringLiteral("fehlt"));
        c.name = QStringLiteral("Gamma 2");
        projects->update(c);
    });
    EXPECT_EQ(modell.gruppenIndex(QStringLiteral("fehlt")).data().toString(), QStringLiteral("Gamma 2"));
    EXPECT_EQ(resets.count(), 0) << "no change of a record may rebuild the list";

    // Sorting and searching lay the list out anew.
    modell.setSortierung(QStringLiteral("title"));
    EXPECT_EQ(gezeigt(modell), neuBerechnet(QString(), QStringLiteral("title")));
    modell.setSuche(QStringLiteral("  TREFFEN 1 "));
    EXPECT_EQ(gezeigt(modell), neuBerechnet(QStringLiteral("treffen 1"), QStringLiteral("title")));
    schritt("while searching, an edit that stops matching hides the row", [&] {
        Session s = *sessions->session(QStringLiteral("20260308-100000"));
        s.title = QStringLiteral("Anders");
        sessions->update(s);
        EXPECT_EQ(gezeigt(modell), neuBerechnet(QStringLiteral("treffen 1"), QStringLiteral("title")));
        modell.setSuche(QString());
        modell.setSortierung(QStringLiteral("dateDesc"));
    });
}

TEST_F(SidebarModelleTest, MeetingsSearchFindsWhatARecomputationFindsWhileTypingAndAfterEdits)
{
    const Project a = projects->create(QStringLiteral("Alpha"));
    const QString texte[] = {QStringLiteral("Budget prüfen"), QStringLiteral("Zeitplan"), QStringLiteral("BUDGETRAHMEN"),
                             QStringLiteral("Abnahme"), QStringLiteral("Straße")};
    for (int i = 0; i < 10; ++i) {
        Session s = meeting(QStringLiteral("2026030%1-100000").arg(i), 1000 + i * 10, QStringLiteral("Treffen %1").arg(i),
                            i % 2 ? std::optional(a.id) : std::nullopt);
        s.segments = {Segment{0, 1, QStringLiteral("Hallo")}, Segment{1, 2, texte[i % 5]}};
        sessions->add(s);
    }
    MeetingsModell modell(*sessions, *projects);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);

    QString getippt;
    QString sortierung = QStringLiteral("dateDesc");
    const auto tippen = [&](const QString& text) {
        getippt = text;
        modell.setSuche(text);
        EXPECT_EQ(gezeigt(modell), neuBerechnet(text, sortierung)) << text.toStdString();
    };
    const auto aendern = [&](const char* was, const QString& id, const std::function<void(Session&)>& aenderung) {
        Session s = *sessions->session(id);
        aenderung(s);
        sessions->update(s);
        EXPECT_EQ(gezeigt(modell), neuBerechnet(getippt, sortierung)) << was;
    };

    // Longer texts narrow, other texts search afresh.
    for (const char* text : {"b", "bu", "BUD", "budget ", "udg", "STRASSE", "straße", "e", "", "xyz"})
        tippen(QString::fromUtf8(text));

    tippen(QStringLiteral("bud"));
    aendern("a transcript that starts to match shows", QStringLiteral("20260301-100000"),
            [](Session& s) { s.segments[0].text = QStringLiteral("Das Budget"); });
    aendern("a title that starts to match shows", QStringLiteral("20260303-100000"),
            [](Session& s) { s.title = QStringLiteral("Budgetrunde"); });
    aendern("a transcript that stops matching hides", QStringLiteral("20260300-100000"),
            [](Session& s) { s.segments[1].text = QStringLiteral("Kosten"); });
    aendern("notes that start to match show", QStringLiteral("20260306-100000"),
            [](Session& s) { s.notes = QStringLiteral("budget offen"); });
    // The shorter text's rows after the edits are where the longer one looks.
    tippen(QStringLiteral("budg"));
    tippen(QStringLiteral("kosten"));
    aendern("an edit counts for the narrower text typed next", QStringLiteral("20260301-100000"),
            [](Session& s) { s.segments[0].text = QStringLiteral("Kostenplan"); });
    tippen(QStringLiteral("kostenp"));

    // Keys typed on from where the last key hit: a record replaced in
    // between whose new texts hold the shorter key where the old ones held
    // the longer, a list sorted anew in between, a key shorter and then
    // longer again, and one after the field was emptied.
    for (const char* text : {"b", "bu"})
        tippen(QString::fromUtf8(text));
    aendern("a replaced record still holding the shorter key", QStringLiteral("20260305-100000"),
            [](Session& s) { s.segments[1].text = QStringLiteral("Bunt prüfen"); });
    tippen(QStringLiteral("bud"));
    sortierung = QStringLiteral("title");
    modell.setSortierung(sortierung);
    for (const char* text : {"budg", "bu", "budgetr", "budgetra", "budget", "", "budgetrahmen", "budgetrahmen x"})
        tippen(QString::fromUtf8(text));
    sortierung = QStringLiteral("dateDesc");
    modell.setSortierung(sortierung);

    // However many runs of rows leave or come back, a key changes the list
    // in one step, never run by run.
    tippen(QString());
    const int abschnitte = int(modell.gruppen().size());
    QSignalSpy entfernt(&modell, &QAbstractItemModel::rowsRemoved);
    QSignalSpy eingefuegt(&modell, &QAbstractItemModel::rowsInserted);
    QSignalSpy verschoben(&modell, &QAbstractItemModel::rowsMoved);
    QSignalSpy neuAusgelegt(&modell, &QAbstractItemModel::layoutChanged);
    tippen(QStringLiteral("zeitplan"));
    ASSERT_EQ(modell.anzahlZeilen(), abschnitte) << "one row left in each section";
    tippen(QString());
    tippen(QStringLiteral("nirgends"));
    EXPECT_EQ(entfernt.count() + eingefuegt.count() + verschoben.count(), 0);
    EXPECT_EQ(neuAusgelegt.count(), 3) << "one change of the list per key";
}

TEST_F(SidebarModelleTest, MeetingsSearchTextsAreMadeInTheBackgroundSoAKeyFindsThemReady)
{
    // Enough meetings for the pool to share the work.
    for (int i = 0; i < 100; ++i) {
        Session s = meeting(QStringLiteral("20260301-1%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i, QStringLiteral("Treffen %1").arg(i));
        s.segments = {Segment{0, 1, i % 10 ? QStringLiteral("Zeitplan") : QStringLiteral("Budget")}};
        sessions->add(s);
    }
    MeetingsModell modell(*sessions, *projects);
    QSignalSpy bereit(&modell, &MeetingsModell::suchtexteVorbereitet);
    const auto fertig = [&] { return !modell.bereitetVor() || bereit.wait(10000); };
    ASSERT_TRUE(modell.bereitetVor()) << "a load starts making the search texts";
    QCoreApplication::processEvents(); // the job starts

    // A key while the job runs waits for its texts rather than making them beside it.
    modell.setSuche(QStringLiteral("budget"));
    EXPECT_EQ(modell.suchtexteBeimSuchen(), 0) << "the first key made no search text itself";
    EXPECT_EQ(gezeigt(modell), neuBerechnet(QStringLiteral("budget"), QStringLiteral("dateDesc")));
    modell.setSuche(QString());
    ASSERT_TRUE(fertig());

    // A change is made ready in the background too, and never matched by its old text.
    const auto umbenennen = [&](const QString& id, const QString& titel) {
        Session s = *sessions->session(id);
        s.title = titel;
        sessions->update(s);
    };
    const QString erstes = QStringLiteral("20260301-100001");
    umbenennen(erstes, QStringLiteral("Abnahme"));
    ASSERT_TRUE(modell.bereitetVor()) << "a change starts making its search texts";
    ASSERT_TRUE(fertig());
    modell.setSuche(QStringLiteral("abnahme"));
    EXPECT_EQ(modell.suchtexteBeimSuchen(), 0);
    EXPECT_EQ(gezeigt(modell), QStringList{SidebarOrdnung::ohneProjekt + u':' + erstes});
    modell.setSuche(QString());

    // Renamed again while its first rename is still being made ready, and
    // searched at once: the search finds the newest title, and the late
    // texts of the older one are not taken over.
    const QString zweites = QStringLiteral("20260301-100002");
    umbenennen(zweites, QStringLiteral("Kickoff"));
    QCoreApplication::processEvents(); // the job for "Kickoff" starts
    umbenennen(zweites, QStringLiteral("Review"));
    modell.setSuche(QStringLiteral("review"));
    EXPECT_EQ(gezeigt(modell), QStringList{SidebarOrdnung::ohneProjekt + u':' + zweites});
    modell.setSuche(QString());
    ASSERT_TRUE(fertig());
    for (const char* text : {"kickoff", "review", "treffen 2"}) {
        modell.setSuche(QString::fromUtf8(text));
        EXPECT_EQ(gezeigt(modell), neuBerechnet(QString::fromUtf8(text), QStringLiteral("dateDesc"))) << text;
    }
}

// Once the words of the texts are indexed, a key finds what the plain scan
// finds: case, umlauts and ß, texts beyond Latin-1, a key across a word's
// parts, across the border of two segments or of the title and a
// transcript, blanks, tabs and line ends in the key; and so after a meeting
// is edited or deleted, before and after the index is made again.
TEST_F(SidebarModelleTest, MeetingsSearchIndexFindsWhatTheScanFinds)
{
    struct Texte {
        const char* titel;
        const char* notiz;
        std::vector<const char*> segmente;
    };
    const std::vector<Texte> texte{
        {"Budget 1", "", {"Straße und Brücke", "Kostenplan"}},
        {"Treffen 17", "ÜBERGABE prüfen", {"budget", "plan offen"}},
        {"Abnahme", "", {"STRASSE\tgesperrt", "Zeile eins\nzeile zwei"}},
        {"Łódź Termin", "", {"Budgetplan mit Ǆ"}},
        {"treffen 170", "", {"Übergabe am Ende"}},
        {"Planung", "budget plan", {"ende"}},
    };
    for (std::size_t i = 0; i < texte.size(); ++i) {
        Session s = meeting(QStringLiteral("2026030%1-100000").arg(i), 1000 + double(i), QString::fromUtf8(texte[i].titel));
        s.notes = QString::fromUtf8(texte[i].notiz);
        for (const char* t : texte[i].segmente)
            s.segments.push_back(Segment{0, 1, QString::fromUtf8(t)});
        sessions->add(s);
    }
    MeetingsModell modell(*sessions, *projects);
    QSignalSpy bereit(&modell, &MeetingsModell::suchtexteVorbereitet);
    const auto fertig = [&] { return !modell.bereitetVor() || bereit.wait(10000); };
    ASSERT_TRUE(fertig());
    ASSERT_NE(modell.suchIndex(), nullptr);
    ASSERT_EQ(modell.suchIndex()->meetings(), texte.size() - 1) << "the meeting beyond Latin-1 is read, not indexed";

    const char* tasten[] = {"ß", "straße", "strasse", "STRASSE", "ü", "übergabe", "ÜBERGABE PRÜFEN", "łódź", "ǆ", "termin",
                            "budget", "udgetpl", "budget plan", "get pl", "plan offen", "t p", "budget 1", "treffen 17",
                            "ffen 17", "n 1", "17 budget", "1 straße", "strasse\tgesperrt", "strasse gesperrt",
                            "eins\nzeile", "ende", "e", "7", "xyz"};
    const auto vergleichen = [&](const char* wann) {
        for (const char* taste : tasten) {
            modell.setSuche(QString::fromUtf8(taste));
            EXPECT_EQ(gezeigt(modell), neuBerechnet(QString::fromUtf8(taste), QStringLiteral("dateDesc"))) << wann << ": " << taste;
            modell.setSuche(QString());
        }
        // Typed key by key, each key narrowing the last.
        for (const char* wort : {"treffen 170", "budget plan", "übergabe am"}) {
            const QString ganz = QString::fromUtf8(wort);
            for (qsizetype n = 1; n <= ganz.size(); ++n) {
                modell.setSuche(ganz.left(n));
                EXPECT_EQ(gezeigt(modell), neuBerechnet(ganz.left(n), QStringLiteral("dateDesc"))) << wann << ": " << wort << " " << n;
            }
            modell.setSuche(QString());
        }
    };
    vergleichen("indexed");

    Session geaendert = *sessions->session(QStringLiteral("20260301-100000"));
    geaendert.title = QStringLiteral("Kickoff");
    geaendert.segments[0].text = QStringLiteral("Straße gesperrt");
    sessions->update(geaendert);
    Session titel = *sessions->session(QStringLiteral("20260305-100000"));
    titel.title = QStringLiteral("Budget 17");
    sessions->update(titel);
    sessions->remove(*sessions->session(QStringLiteral("20260302-100000")));
    vergleichen("edited, the index not yet made again");
    ASSERT_TRUE(fertig());
    vergleichen("edited and indexed again");
}

// A key is answered from the index of the words without reading the texts
// of the meetings it was made for; a key with a blank reads only those
// whose title, or whose other texts, hold all its pieces; an edited meeting
// is read until the index holds its new texts.
TEST_F(SidebarModelleTest, MeetingsSearchReadsOnlyTheTextsTheIndexCannotAnswer)
{
    for (int i = 0; i < 300; ++i) {
        Session s = meeting(QStringLiteral("20260301-1%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i, QStringLiteral("Treffen %1").arg(i));
        for (int k = 0; k < 20; ++k)
            s.segments.push_back(Segment{double(k), double(k + 1), QStringLiteral("Budget Zeitplan Abnahme Termin %1 Posten%1").arg(k)});
        sessions->add(s);
    }
    MeetingsModell modell(*sessions, *projects);
    QSignalSpy bereit(&modell, &MeetingsModell::suchtexteVorbereitet);
    const auto fertig = [&] { return !modell.bereitetVor() || bereit.wait(10000); };
    ASSERT_TRUE(fertig());
    const auto tippen = [&](const QString& text) {
        for (qsizetype n = 1; n <= text.size(); ++n) {
            modell.setSuche(text.left(n));
            EXPECT_EQ(modell.zeilenOhneIndex(), 0) << text.left(n).toStdString();
        }
        EXPECT_EQ(gezeigt(modell), neuBerechnet(text, QStringLiteral("dateDesc")));
        modell.setSuche(QString());
    };
    tippen(QStringLiteral("budget"));
    tippen(QStringLiteral("eitpla"));
    tippen(QStringLiteral("nirgends"));

    // A key in more words than a few a meeting: their meetings are more to
    // read than each row's own units and texts.
    modell.setSuche(QStringLiteral("posten"));
    EXPECT_EQ(modell.zeilenOhneIndex(), 300);
    EXPECT_EQ(gezeigt(modell), neuBerechnet(QStringLiteral("posten"), QStringLiteral("dateDesc")));
    modell.setSuche(QString());

    // "Treffen 17" and "Treffen 170" to "179": the title's words, whole and at their start.
    modell.setSuche(QStringLiteral("treffen 17"));
    EXPECT_EQ(modell.anzahlZeilen(), 11);
    EXPECT_LE(modell.zeilenOhneIndex(), 11);
    // Each piece is in every transcript, but never both in one segment: read, and not found.
    modell.setSuche(QStringLiteral("termin 1 budget"));
    EXPECT_EQ(modell.anzahlZeilen(), 0);
    modell.setSuche(QString());

    Session s = *sessions->session(QStringLiteral("20260301-100007"));
    s.segments[3].text = QStringLiteral("Nachtrag");
    sessions->update(s);
    modell.setSuche(QStringLiteral("nachtrag"));
    EXPECT_EQ(modell.anzahlZeilen(), 1);
    EXPECT_EQ(modell.zeilenOhneIndex(), 1) << "only the edited meeting is read";
    modell.setSuche(QString());
    ASSERT_TRUE(fertig());
    tippen(QStringLiteral("nachtrag"));
}

// Keeps every thread of the program's general pool busy until it goes, so
// that a job started meanwhile waits for it. The jobs own what they wait on:
// one woken as the holder goes may still be inside its wait long after, when
// the holder's place is taken by the next test's data.
class PoolBelegt {
public:
    // The count is taken once: the pool's size may change meanwhile, and
    // every job started must be let go, or the pool never ends.
    PoolBelegt()
        : m_anzahl(Fadenpool::allgemein().hoechstens())
    {
        const unsigned verweigertVorher = Fadenpool::verweigertHier();
        for (int i = 0; i < m_anzahl; ++i)
            Fadenpool::allgemein().starten([zustand = m_zustand] {
                zustand->belegt.release();
                // A job whose thread the system refused runs here, on the test's thread.
                if (!Fadenpool::stellvertretend())
                    zustand->frei.acquire();
            });
        m_zustand->belegt.acquire(m_anzahl);
        m_haelt = Fadenpool::verweigertHier() == verweigertVorher;
    }
    ~PoolBelegt() { m_zustand->frei.release(m_anzahl); }

    // False where the system refused the pool a thread: what was to wait ran at once.
    bool haelt() const { return m_haelt; }

private:
    struct Zustand {
        QSemaphore belegt;
        QSemaphore frei;
    };
    const std::shared_ptr<Zustand> m_zustand = std::make_shared<Zustand>();
    const int m_anzahl;
    bool m_haelt = false;
};

// A meeting that is deleted, or deleted or changed while its texts are
// being made, is let go by the list: no search finds it and no search text
// keeps its record in memory.
TEST_F(SidebarModelleTest, MeetingsSearchLetsGoOfDeletedAndReplacedMeetings)
{
    for (int i = 0; i < 20; ++i)
        sessions->add(meeting(QStringLiteral("20260301-1%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i,
                              QStringLiteral("Treffen %1").arg(i)));
    MeetingsModell modell(*sessions, *projects);
    QSignalSpy bereit(&modell, &MeetingsModell::suchtexteVorbereitet);
    const auto fertig = [&] { return !modell.bereitetVor() || bereit.wait(10000); };
    ASSERT_TRUE(fertig());
    const auto umbenennen = [&](const QString& id, const QString& titel) {
        Session s = *sessions->session(id);
        s.title = titel;
        sessions->update(s);
    };
    const auto loeschen = [&](const QString& id) { sessions->remove(*sessions->session(id)); };

    // Deleted with its texts made: both go.
    const QString weg = QStringLiteral("20260301-100003");
    modell.setSuche(QStringLiteral("treffen 3"));
    ASSERT_EQ(modell.anzahlZeilen(), 1);
    const std::weak_ptr<const Session> wegRecord = sessions->geteilt(weg);
    loeschen(weg);
    EXPECT_EQ(modell.anzahlZeilen(), 0);
    modell.setSuche(QString());

    // Changed, and while the texts of the change wait for a thread, deleted
    // or changed again: the late texts are not taken over.
    const QString spaetWeg = QStringLiteral("20260301-100004");
    const QString spaetNeu = QStringLiteral("20260301-100005");
    std::weak_ptr<const Session> spaetWegRecord, spaetAltRecord;
    {
        const PoolBelegt belegt;
        if (!belegt.haelt())
            GTEST_SKIP() << "the system refuses the pool its threads: none can be held";
        umbenennen(spaetWeg, QStringLiteral("Abnahme"));
        umbenennen(spaetNeu, QStringLiteral("Kickoff"));
        (void)bleibt([] { return true; }, 50); // the job starts, holding both records, and waits
        ASSERT_TRUE(modell.bereitetVor());
        spaetWegRecord = sessions->geteilt(spaetWeg);
        spaetAltRecord = sessions->geteilt(spaetNeu);
        loeschen(spaetWeg);
        umbenennen(spaetNeu, QStringLiteral("Review"));
    }
    ASSERT_TRUE(fertig());
    ASSERT_TRUE(warteBis([&] { return !modell.bereitetVor(); }, 10000));
    sessions->flush(); // the file's writer lets go of the lists it wrote
    // The pool thread drops the job's copies just after the model has its
    // result; a list that kept a record would hold it for good.
    (void)warteBis([&] { return wegRecord.expired() && spaetWegRecord.expired() && spaetAltRecord.expired(); }, 2000);

    EXPECT_TRUE(wegRecord.expired()) << "a deleted meeting is held by the list";
    EXPECT_TRUE(spaetWegRecord.expired()) << "a meeting deleted while its texts were made is held by the list";
    EXPECT_TRUE(spaetAltRecord.expired()) << "the older record of a meeting changed meanwhile is held by the list";
    for (const char* text : {"treffen 3", "abnahme", "kickoff", "review", "treffen"}) {
        modell.setSuche(QString::fromUtf8(text));
        EXPECT_EQ(gezeigt(modell), neuBerechnet(QString::fromUtf8(text), QStringLiteral("dateDesc"))) << text;
    }
    EXPECT_EQ(modell.suchtexteBeimSuchen(), 0) << "every text of the meetings left was made in the background";
}

// A list that goes stops making the search texts it asked for: the threads
// are the next list's. The job is held back until the list is gone, then
// timed against the same job for a list that stays.
TEST_F(SidebarModelleTest, AListThatGoesStopsMakingItsSearchTexts)
{
    // Enough meetings that the whole job outweighs what a stop costs under load.
    const QString lang = QStringLiteral("Zeitplan Budget Abnahme ").repeated(4000);
    for (int i = 0; i < 800; ++i) {
        Session s = meeting(QStringLiteral("20260301-1%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i, QStringLiteral("Treffen %1").arg(i));
        s.segments = {Segment{0, 1, lang}};
        sessions->add(s);
    }
    // From the held job's start until the pool is idle again; none where
    // the pool could not be held.
    const auto jobDauer = [](const std::function<void()>& bevorErLaeuft) -> std::optional<qint64> {
        QElapsedTimer uhr;
        bool gehalten = false;
        {
            const PoolBelegt belegt;
            gehalten = belegt.haelt();
            (void)bleibt([] { return true; }, 50); // the job is started and waits for a thread
            bevorErLaeuft();
            uhr.start();
        }
        Fadenpool::allgemein().warten();
        return gehalten ? std::optional(uhr.nsecsElapsed()) : std::nullopt;
    };
    auto bleibende = std::make_unique<MeetingsModell>(*sessions, *projects);
    const std::optional<qint64> ganz = jobDauer([&] { ASSERT_TRUE(bleibende->bereitetVor()); });
    bleibende.reset();
    auto gehende = std::make_unique<MeetingsModell>(*sessions, *projects);
    const std::optional<qint64> gestoppt = jobDauer([&] {
        ASSERT_TRUE(gehende->bereitetVor());
        gehende.reset();
    });
    if (!ganz || !gestoppt)
        GTEST_SKIP() << "the system refuses the pool its threads: none can be held";
    EXPECT_LT(*gestoppt * 4, *ganz) << "stopped " << *gestoppt / 1000 << " µs, whole " << *ganz / 1000 << " µs";
}

// The projects' file is the larger and is read last. The texts wait for it
// (made beside its decode they took its cores and its memory's peak); a key
// typed as the list appears takes them from their job, not made them itself.
TEST_F(SidebarModelleTest, MeetingsSearchTextsWaitForTheProjectsAndAKeyAtOnceTakesThemFromTheirJob)
{
    for (int i = 0; i < 100; ++i) {
        Session s = meeting(QStringLiteral("20260301-1%1").arg(i, 5, 10, QLatin1Char('0')), 1000 + i, QStringLiteral("Treffen %1").arg(i));
        s.segments = {Segment{0, 1, i % 10 ? QStringLiteral("Zeitplan") : QStringLiteral("Budget")}};
        sessions->add(s);
    }
    sessions->flush();
    SessionStore gelesen(Store::Laden::spaeter);
    ProjectStore projekteSpaeter(Store::Laden::spaeter);
    MeetingsModell modell(gelesen, projekteSpaeter);
    QSignalSpy bereit(&modell, &MeetingsModell::suchtexteVorbereitet);
    gelesen.laden();
    ASSERT_FALSE(gelesen.laedt());
    ASSERT_TRUE(projekteSpaeter.laedt());
    QCoreApplication::processEvents();
    EXPECT_FALSE(modell.bereitetVor()) << "no texts are made while the projects are read";
    EXPECT_EQ(bereit.count(), 0);
    EXPECT_EQ(modell.anzahlZeilen(), 0) << "the list itself waits for the projects";

    projekteSpaeter.laden();
    modell.setSuche(QStringLiteral("budget"));
    EXPECT_EQ(modell.suchtexteBeimSuchen(), 0) << "the first key made no search text itself";
    const QStringList erwartet = neuBerechnet(QStringLiteral("budget"), QStringLiteral("dateDesc"));
    ASSERT_EQ(erwartet.size(), 1);
    EXPECT_EQ(gezeigt(modell), erwartet);
    // The job's own late end changes nothing.
    ASSERT_TRUE(!modell.bereitetVor() || bereit.wait(10000));
    EXPECT_EQ(gezeigt(modell), erwartet);
}

TEST_F(SidebarModelleTest, ASearchOrdersTheSectionsByTheirNewestMeetingThatMatches)
{
    const Project a = projects->create(QStringLiteral("Alpha"));
    for (const char* id : {"20260101-000000", "20260102-000000"}) {
        Project p = a;
        p.id = QString::fromLatin1(id);
        p.name = p.id;
        projects->applyFromSync(p);
    }
    const QString b = QStringLiteral("20260101-000000");
    const QString c = QStringLiteral("20260102-000000");
    // Alpha holds the newest meeting; Beta and Gamma the newest about the budget, at the same time.
    sessions->add(meeting(QStringLiteral("20260301-100000"), 5000, "Zeitplan", a.id));
    sessions->add(meeting(QStringLiteral("20260302-100000"), 1000, "Budget alt", a.id));
    sessions->add(meeting(QStringLiteral("20260303-100000"), 3000, "Budget neu", b));
    sessions->add(meeting(QStringLiteral("20260304-100000"), 3000, "Budget gleich", c));
    sessions->add(meeting(QStringLiteral("20260305-100000"), 2000, "Budget lose"));
    MeetingsModell modell(*sessions, *projects);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);

    for (const QString& sortierung : {QStringLiteral("dateDesc"), QStringLiteral("title")}) {
        modell.setSortierung(sortierung);
        for (const char* text : {"budget", "zeitplan", "budget a", "", "b"}) {
            modell.setSuche(QString::fromUtf8(text));
            EXPECT_EQ(gezeigt(modell), neuBerechnet(QString::fromUtf8(text), sortierung)) << text;
        }
    }
    modell.setSuche(QStringLiteral("budget"));
    ASSERT_EQ(gezeigt(modell).size(), 4);
    EXPECT_EQ(gezeigt(modell).front(), SidebarOrdnung::ohneProjekt + QStringLiteral(":20260305-100000"));
    EXPECT_EQ(gezeigt(modell).back(), a.id + QStringLiteral(":20260302-100000")) << "Alpha's budget meeting is the oldest";
}

TEST_F(SidebarModelleTest, MeetingRowsShowDateDurationSymbolsAndStatus)
{
    Session s = meeting(QStringLiteral("20260301-100000"), Date::now().secondsSince2001, QStringLiteral("Kickoff"));
    s.duration = 125;
    s.notes = QStringLiteral(" ");
    s.status = SessionStatus::error;
    s.analysis = Analysis{};
    s.analysis->todos.resize(3);
    s.projectId = QString();
    sessions->add(s);
    MeetingsModell modell(*sessions, *projects);
    const QModelIndex row = modell.indexFuer(s.id);
    EXPECT_EQ(row.data().toString(), QStringLiteral("Kickoff"));
    EXPECT_TRUE(row.data(SidebarModel::UntertitelRolle).toString().startsWith("Heute, "));
    EXPECT_TRUE(row.data(SidebarModel::UntertitelRolle).toString().endsWith(" · 2:05 min"));
    EXPECT_EQ(row.data(SidebarModel::UntertitelSymboleRolle).toStringList(),
              (QStringList{"checklist=3", "note.text=", "folder="}));
    EXPECT_EQ(row.data(SidebarModel::KapselTextRolle).toString(), QStringLiteral("Fehler"));
    // An empty project id names no known project: the meeting is unassigned.
    EXPECT_EQ(gezeigt(modell), QStringList{"ohne:20260301-100000"});
}

// A row's caption is made once and kept for its repaints: it still follows
// the day turning, and the record changing.
TEST_F(SidebarModelleTest, MeetingRowCaptionsFollowTheNewDayAndTheChangedRecord)
{
    const QTimeZone berlin("Europe/Berlin");
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(18, 0), berlin));
    Tageswechsel::programm().pruefen();
    Session s = meeting(QStringLiteral("20260302-093000"), Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 30), berlin)).secondsSince2001,
                        QStringLiteral("Kickoff"));
    s.duration = 125;
    sessions->add(s);
    MeetingsModell modell(*sessions, *projects);
    const auto untertitel = [&] { return modell.indexFuer(s.id).data(SidebarModel::UntertitelRolle).toString(); };
    const auto symbole = [&] { return modell.indexFuer(s.id).data(SidebarModel::UntertitelSymboleRolle).toStringList(); };
    EXPECT_EQ(untertitel(), QStringLiteral("Heute, 09:30 · 2:05 min"));
    EXPECT_EQ(untertitel(), QStringLiteral("Heute, 09:30 · 2:05 min")) << "asked again, as a repaint does";

    QSignalSpy geaendert(&modell, &QAbstractItemModel::dataChanged);
    Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(0, 1), berlin));
    Tageswechsel::programm().pruefen();
    EXPECT_FALSE(geaendert.isEmpty()) << "the rows are repainted";
    EXPECT_EQ(untertitel(), QStringLiteral("Gestern, 09:30 · 2:05 min"));

    Session neu = *sessions->session(s.id);
    neu.duration = 180;
    neu.notes = QStringLiteral("Notiz");
    sessions->update(neu);
    EXPECT_EQ(untertitel(), QStringLiteral("Gestern, 09:30 · 3:00 min"));
    EXPECT_EQ(symbole(), QStringList{"note.text="});
    Clock::reset();
}

TEST_F(SidebarModelleTest, ProjectsListGroupsCountsMeetingsAndMovesOneRowOnARegroup)
{
    Project alt = projects->create(QStringLiteral("Alt"));
    Project neu = alt;
    neu.id = QStringLiteral("20990101-000000");
    neu.name = QStringLiteral("Neu");
    neu.kuerzel = QStringLiteral("NEU");
    neu.analysis = ProjectAnalysis{};
    neu.analysis->offeneTopics = {QStringLiteral("a"), QStringLiteral("b")};
    projects->applyFromSync(neu);
    sessions->add(meeting(QStringLiteral("20260301-100000"), 1, "x", neu.id));
    Session fehler = meeting(QStringLiteral("20260302-100000"), 2, "y", neu.id);
    fehler.status = SessionStatus::error;
    sessions->add(fehler);

    ProjekteModell modell(*projects, *sessions, *personen);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&modell, &QAbstractItemModel::modelReset);
    EXPECT_EQ(gezeigt(modell), QStringList{"pg-ohne:20990101-000000," + alt.id});
    EXPECT_EQ(modell.gruppenIndex("pg-ohne").data().toString(), QStringLiteral("Projekte"));
    const QModelIndex row = modell.indexFuer(neu.id);
    EXPECT_EQ(row.data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("2 Transkripte"));
    EXPECT_EQ(row.data(SidebarModel::UntertitelSymboleRolle).toStringList(), QStringList{"circle.dashed=2 offen"});
    EXPECT_EQ(row.data(SidebarModel::ZusatzSymboleRolle).toStringList(), QStringList{"kuerzel=NEU"});
    EXPECT_FALSE(row.data(SidebarModel::AmpelSymbolRolle).isValid()); // planning off: no light

    Project gruppiert = *projects->project(alt.id);
    gruppiert.gruppe = QStringLiteral("Arbeit");
    projects->update(gruppiert);
    EXPECT_EQ(gezeigt(modell), (QStringList{"pg-Arbeit:" + alt.id, "pg-ohne:20990101-000000"}));
    EXPECT_EQ(modell.gruppenIndex("pg-ohne").data().toString(), QStringLiteral("Ohne Gruppe"));

    Session weg = *sessions->session(QStringLiteral("20260301-100000"));
    weg.projectId = alt.id;
    sessions->update(weg);
    EXPECT_EQ(modell.indexFuer(neu.id).data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("1 Transkript"));
    EXPECT_EQ(modell.indexFuer(alt.id).data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("1 Transkript"));
    {
        const test::Englisch englisch;
        EXPECT_EQ(modell.indexFuer(alt.id).data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("1 transcript"));
    }

    gruppiert.gruppe.clear();
    projects->update(gruppiert);
    EXPECT_EQ(gezeigt(modell), QStringList{"pg-ohne:20990101-000000," + alt.id});
    EXPECT_EQ(modell.gruppenIndex("pg-ohne").data().toString(), QStringLiteral("Projekte"));
    EXPECT_EQ(resets.count(), 0);
}

// A project moved into a group puts the group where the language sorts it,
// capitals and umlauts as a reader expects them, "Ohne Gruppe" last.
TEST_F(SidebarModelleTest, ProjectGroupsJoinTheListInTheLanguagesOrder)
{
    std::vector<Project> angelegt;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"})
        angelegt.push_back(projects->create(QString::fromUtf8(name)));
    ProjekteModell modell(*projects, *sessions, *personen);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QStringList gruppen{QStringLiteral("Zoo"), QStringLiteral("bau"), QStringLiteral("Äpfel"),
                              QStringLiteral("Apfel")};
    for (int i = 0; i < gruppen.size(); ++i) {
        Project p = *projects->project(angelegt[i].id);
        p.gruppe = gruppen[i];
        projects->update(p);
    }
    QStringList reihe;
    for (const QString& zeile : gezeigt(modell))
        reihe << zeile.section(u':', 0, 0);
    EXPECT_EQ(reihe, (QStringList{"pg-Apfel", "pg-Äpfel", "pg-bau", "pg-Zoo", "pg-ohne"}));
}

TEST_F(SidebarModelleTest, PeopleListShowsTeamsAndRowDetails)
{
    const Team team = personen->addTeam(QStringLiteral("Bau"));
    Person ada;
    ada.id = QUuid::createUuid();
    ada.name = QStringLiteral("Ada");
    ada.skills.resize(3);
    ada.kapazitaetPT = 4.5;
    ada.teamId = team.id;
    Person agent;
    agent.id = QUuid::createUuid();
    agent.typ = Person::Typ::kiAgent;
    personen->update(ada);
    personen->update(agent);

    PersonenModell modell(*personen);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString adaId = PersonStore::idText(ada.id);
    const QString agentId = PersonStore::idText(agent.id);
    EXPECT_EQ(gezeigt(modell), (QStringList{PersonStore::idText(team.id) + ":" + adaId, "__ohne__:" + agentId}));
    EXPECT_EQ(modell.indexFuer(adaId).data(SidebarModel::UntertitelRolle).toString(),
              QStringLiteral("3 Skills · 4,5 PT/Woche"));
    EXPECT_EQ(modell.indexFuer(agentId).data().toString(), QStringLiteral("(ohne Name)"));
    EXPECT_EQ(modell.indexFuer(agentId).data(SidebarModel::SymbolRolle).toString(), QStringLiteral("cpu"));
    EXPECT_EQ(modell.indexFuer(agentId).data(SidebarModel::UntertitelRolle).toString(), QString());

    ada.teamId.reset();
    personen->update(ada);
    EXPECT_EQ(gezeigt(modell), (QStringList{PersonStore::idText(team.id) + ":", "__ohne__:" + agentId + "," + adaId}));
}

// English counts a person's skills as one or many.
TEST_F(SidebarModelleTest, PeopleRowsCountSkillsAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    Person ada;
    ada.id = QUuid::createUuid();
    ada.name = QStringLiteral("Ada");
    ada.skills.resize(1);
    personen->update(ada);
    PersonenModell modell(*personen);
    const QString adaId = PersonStore::idText(ada.id);
    EXPECT_EQ(modell.indexFuer(adaId).data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("1 skill"));
    ada.skills.resize(3);
    personen->update(ada);
    EXPECT_EQ(modell.indexFuer(adaId).data(SidebarModel::UntertitelRolle).toString(), QStringLiteral("3 skills"));
}

TEST_F(SidebarModelleTest, PeopleListKeepsRowsByIdSoTheSelectionFollowsARenameAndANewTeam)
{
    Person anna = person(QStringLiteral("Anna"));
    const Person bert = person(QStringLiteral("Bert"));
    const Person carl = person(QStringLiteral("Carl"));
    const QString annaId = PersonStore::idText(anna.id);
    const QString bertId = PersonStore::idText(bert.id);
    const QString carlId = PersonStore::idText(carl.id);

    PersonenModell modell(*personen);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QItemSelectionModel auswahl(&modell);
    auswahl.setCurrentIndex(modell.indexFuer(annaId), QItemSelectionModel::ClearAndSelect);
    const QPersistentModelIndex bertZeile(modell.indexFuer(bertId));
    QSignalSpy resets(&modell, &QAbstractItemModel::modelReset);

    // A rename sorts Anna last; then a new team takes her.
    anna.name = QStringLiteral("Zora");
    personen->update(anna);
    EXPECT_EQ(gezeigt(modell), (QStringList{"__ohne__:" + bertId + "," + carlId + "," + annaId}));
    EXPECT_EQ(modell.idVon(auswahl.currentIndex()), annaId);
    const Team team = personen->addTeam(QStringLiteral("Bau"));
    anna.teamId = team.id;
    personen->update(anna);
    EXPECT_EQ(gezeigt(modell), (QStringList{PersonStore::idText(team.id) + ":" + annaId, "__ohne__:" + bertId + "," + carlId}));

    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(modell.idVon(auswahl.currentIndex()), annaId);
    EXPECT_TRUE(auswahl.isSelected(modell.indexFuer(annaId)));
    ASSERT_TRUE(bertZeile.isValid());
    EXPECT_EQ(modell.idVon(bertZeile), bertId);
}

// A change of one person repaints that person's row only, however it comes:
// the cost of a change must not grow with the list.
TEST_F(SidebarModelleTest, PeopleListRepaintsOnlyTheRowsWhoseTextsChanged)
{
    const Person anna = person(QStringLiteral("Anna"));
    const Person bert = person(QStringLiteral("Bert"));
    const Person carl = person(QStringLiteral("Carl"));
    PersonenModell modell(*personen);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy geaendert(&modell, &QAbstractItemModel::dataChanged);
    const auto nurZeile = [&](const Person& p) {
        const QModelIndex zeile = modell.indexFuer(PersonStore::idText(p.id));
        QStringList falsch;
        for (const QList<QVariant>& signal : geaendert) {
            const auto von = signal[0].value<QModelIndex>();
            const auto bis = signal[1].value<QModelIndex>();
            if (von != zeile || bis != zeile)
                falsch << modell.idVon(von) + ".." + modell.idVon(bis);
        }
        return falsch.join(u' ').toStdString();
    };

    // Through the change path, the one record named.
    ASSERT_TRUE(personen->aendern(bert.id, [](Person& p) { p.name = QStringLiteral("Bea"); }));
    EXPECT_EQ(nurZeile(bert), "");
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_EQ(modell.indexFuer(PersonStore::idText(bert.id)).data().toString(), QStringLiteral("Bea"));

    // The whole pool replaced (as a sync does): the rows whose texts differ.
    geaendert.clear();
    std::vector<Person> alle = personen->personen();
    std::ranges::find(alle, carl.id, &Person::id)->skills.resize(2);
    personen->setPersonen(alle);
    EXPECT_EQ(nurZeile(carl), "");
    EXPECT_EQ(geaendert.count(), 1);
    EXPECT_EQ(modell.indexFuer(PersonStore::idText(carl.id)).data(SidebarModel::UntertitelRolle).toString(),
              QStringLiteral("2 Skills"));

    // A field the list does not show repaints nothing.
    geaendert.clear();
    ASSERT_TRUE(personen->aendern(anna.id, [](Person& p) { p.email = QStringLiteral("anna@example.org"); }));
    EXPECT_EQ(geaendert.count(), 0);
}

TEST_F(SidebarModelleTest, TaskFiltersCountLooseToDosAndProjectTasks)
{
    UserDefaults& defaults = UserDefaults::shared();
    SyncEngine sync;
    LoseAufgabe offen;
    offen.id = QUuid::createUuid();
    offen.kontext = AufgabenKontext::akquise;
    personen->updateLoseAufgabe(offen);
    Project p = projects->create(QStringLiteral("P"));
    p.aufgaben.resize(2);
    projects->update(p);

    AufgabenModell modell(*personen, *projects, sync, defaults);
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto zahl = [&](const char* id) { return modell.indexFuer(id).data(SidebarModel::RechtsTextRolle).toString(); };
    EXPECT_EQ(zahl("offen"), QStringLiteral("3"));
    EXPECT_EQ(zahl("heute"), QString()); // nothing due: no number
    EXPECT_EQ(zahl("k-akquise"), QStringLiteral("1"));
    EXPECT_EQ(zahl("k-intern"), QString());
    offen.erledigt = true;
    personen->updateLoseAufgabe(offen);
    EXPECT_EQ(zahl("erledigt"), QStringLiteral("1"));
    EXPECT_EQ(zahl("offen"), QStringLiteral("2"));
    // Without an account "only mine" counts everything.
    defaults.setBool(QStringLiteral("aufgabenNurMeine"), true);
    EXPECT_EQ(zahl("offen"), QStringLiteral("2"));
}


TEST_F(SidebarModelleTest, ProjectLightFollowsTheDayPastItsGateDate)
{
    const QTimeZone berlin("Europe/Berlin");
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0), berlin)); // a Monday
    Project p = projects->create(QStringLiteral("Neubau"));
    p.planungAktiv = true;
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    gate.name = QStringLiteral("Rohbau");
    gate.zieldatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(12, 0), berlin));
    p.gates = {gate};
    ProjektAufgabe aufgabe;
    aufgabe.titel = QStringLiteral("Statik");
    aufgabe.gateId = gate.id;
    aufgabe.restaufwandPT = 1.0;
    p.aufgaben = {aufgabe};
    projects->update(p);

    ProjekteModell modell(*projects, *sessions, *personen);
    const auto licht = [&] { return modell.indexFuer(p.id).data(SidebarModel::AmpelSymbolRolle).toString(); };
    EXPECT_EQ(licht(), QStringLiteral("checkmark.circle.fill")) << "two working days for one day of work";
    Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(11, 0), berlin));
    EXPECT_EQ(licht(), QStringLiteral("exclamationmark.triangle.fill")) << "the gate is due today with no day left";
    Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(0, 5), berlin));
    EXPECT_EQ(licht(), QStringLiteral("exclamationmark.triangle.fill")) << "past its date";

    // The clock set back (or a day changed while the timer slept): the list
    // is told at the day change and shows the day's light, not the one kept.
    Tageswechsel::programm().pruefen();
    QSignalSpy geaendert(&modell, &QAbstractItemModel::dataChanged);
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(10, 0), berlin));
    Tageswechsel::programm().pruefen();
    EXPECT_FALSE(geaendert.isEmpty()) << "the rows are repainted";
    EXPECT_EQ(licht(), QStringLiteral("checkmark.circle.fill")) << "set back before the gate";
    Clock::reset();
}

// A key that hides every other row of a long list, and so many runs of
// rows, keeps the chosen row chosen by its record, and the sections open or
// closed as they were; the choice hidden and shown again comes back. None of
// it reports a choice of the user's.
TEST(SidebarListeAuswahl, TheChoiceFollowsItsRecordThroughAKeyThatHidesManyRuns)
{
    struct Liste : SidebarModel {
        using SidebarModel::setzeGruppen;
        QVariant zeilenDaten(const QString& id, int role) const override { return role == Qt::DisplayRole ? QVariant(id) : QVariant(); }
    } modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList a, b;
    for (int i = 0; i < 400; ++i)
        (i < 300 ? a : b) << QStringLiteral("z%1").arg(i, 3, 10, QChar(u'0'));
    modell.setzeGruppen({{"a", "A", a}, {"b", "B", b}, {"c", "C", {QStringLiteral("c1")}}});
    SidebarListe liste;
    liste.setSidebarModell(&modell);
    liste.setOffen([](const QString& gruppe) { return gruppe != u"c"; });
    liste.resize(300, 400);
    liste.show();
    liste.waehle(QStringLiteral("z151"));
    QSignalSpy gewaehlt(&liste, &SidebarListe::gewaehlt);
    QSignalSpy abgewaehlt(&liste, &SidebarListe::abgewaehlt);
    const QPersistentModelIndex gehalten(modell.indexFuer(QStringLiteral("z302")));

    // Every other row gone, the sections in another order.
    const auto jedeZweite = [](const QStringList& zeilen, int rest) {
        QStringList out;
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            if (i % 2 == rest)
                out << zeilen[i];
        return out;
    };
    modell.setzeGruppen({{"c", "C", {QStringLiteral("c1")}}, {"b", "B", jedeZweite(b, 0)}, {"a", "A", jedeZweite(a, 1)}});
    EXPECT_EQ(modell.idVon(liste.currentIndex()), QStringLiteral("z151"));
    EXPECT_EQ(modell.idVon(gehalten), QStringLiteral("z302")) << "an index held on a row follows its record";
    EXPECT_TRUE(liste.selectionModel()->isSelected(modell.indexFuer(QStringLiteral("z151"))));
    EXPECT_EQ(liste.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_TRUE(liste.isExpanded(modell.gruppenIndex("a")));
    EXPECT_FALSE(liste.isExpanded(modell.gruppenIndex("c")));

    // The chosen row hidden, then shown again.
    modell.setzeGruppen({{"a", "A", jedeZweite(a, 0)}, {"b", "B", b}});
    EXPECT_FALSE(liste.selectionModel()->hasSelection());
    EXPECT_EQ(liste.ausgewaehlteId(), QString());
    modell.setzeGruppen({{"a", "A", a}, {"b", "B", b}, {"c", "C", {QStringLiteral("c1")}}});
    EXPECT_EQ(liste.ausgewaehlteId(), QStringLiteral("z151"));
    EXPECT_FALSE(liste.isExpanded(modell.gruppenIndex("c"))) << "a section come back takes its state";
    EXPECT_EQ(gewaehlt.count(), 0);
    EXPECT_EQ(abgewaehlt.count(), 0);
}

// A regrouping that moves hundreds of rows between sections asks for the
// sections' open state once per moved section, not once per moved row; a
// closed section stays closed.
TEST(SidebarListeOffen, RowsMovingBetweenSectionsDoNotAskForTheOpenStateEachTime)
{
    struct Liste : SidebarModel {
        using SidebarModel::setzeGruppen;
        QVariant zeilenDaten(const QString& id, int role) const override { return role == Qt::DisplayRole ? QVariant(id) : QVariant(); }
    } modell;
    QStringList alle;
    for (int i = 0; i < 300; ++i)
        alle << QStringLiteral("z%1").arg(i, 3, 10, QChar(u'0'));
    modell.setzeGruppen({{"a", "A", alle}, {"b", "B", {}}, {"c", "C", {}}});
    SidebarListe liste;
    liste.setSidebarModell(&modell);
    int gefragt = 0;
    liste.setOffen([&gefragt](const QString& gruppe) {
        ++gefragt;
        return gruppe != u"c";
    });

    gefragt = 0;
    QStringList nachB, nachC;
    for (int i = 0; i < alle.size(); ++i)
        (i % 2 ? nachB : nachC) << alle[i];
    modell.setzeGruppen({{"a", "A", {}}, {"b", "B", nachB}, {"c", "C", nachC}});
    EXPECT_EQ(modell.rowCount(modell.gruppenIndex("b")), 150);
    EXPECT_LE(gefragt, 3) << "asked per moved row";
    EXPECT_TRUE(liste.isExpanded(modell.gruppenIndex("b")));
    EXPECT_FALSE(liste.isExpanded(modell.gruppenIndex("c")));

    // A section moving asks again: it keeps its state in its new place.
    const int nachZeilen = gefragt;
    modell.setzeGruppen({{"c", "C", nachC}, {"a", "A", {}}, {"b", "B", nachB}});
    EXPECT_GT(gefragt, nachZeilen);
    EXPECT_FALSE(liste.isExpanded(modell.gruppenIndex("c")));
    EXPECT_TRUE(liste.isExpanded(modell.gruppenIndex("b")));
}

} // namespace
} // namespace kx

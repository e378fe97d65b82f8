/*
 * Pins how Bewertung compares booked hours with estimates, for one task, for a set of tasks, for a
 * gate and for the benchmark and resource tables. Hours become person days by dividing by the
 * hours per day, and accepted tasks with a positive estimate enter the figures. From the sums come
 * the hit rate, the deviation, the median and a light. The tables group the same figures by
 * category and skill or by person, across projects that may use different hours per day. The
 * builders at the top create accepted tasks by default, so a test names a status where it wants a
 * task left out.
 */
#include "planning/Bewertung.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using A = Bewertung::Ampel;

// Each number becomes one booking in hours. An empty list means nothing was booked, which hatIst
// tells apart from an actual of 0.
ProjektAufgabe erledigt(std::optional<double> aufwandPT, std::vector<double> buchungen = {}, Status status = Status::abgenommen)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("Aufgabe"));
    a.aufwandPT = aufwandPT;
    a.status = status;
    for (double h : buchungen) {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        t.stunden = h;
        a.taetigkeiten.push_back(t);
    }
    return a;
}

// The defaults of 1.0 PT and one booking of 8 hours meet the estimate exactly at 8 hours per day,
// so each such task adds 1 to n and can serve as a plain counter.
ProjektAufgabe inKategorie(const QString& kategorie, std::vector<QUuid> skills = {}, std::vector<double> buchungen = {8})
{
    ProjektAufgabe a = erledigt(1.0, std::move(buchungen));
    a.kategorie = kategorie;
    a.skillIds = std::move(skills);
    return a;
}

// Leaving stundenProTag empty makes the calculation use its default of 8 hours.
Project projektAus(std::vector<ProjektAufgabe> aufgaben, std::optional<double> stundenProTag = std::nullopt)
{
    Project p = projektMit({});
    p.aufgaben = std::move(aufgaben);
    p.stundenProTag = stundenProTag;
    return p;
}

// One task alone: whether it counts, and its verdict, at 8 hours per day.
// A task's verdict and the figures of it alone share one light.
TEST(BewertungTest, FiguresAndVerdictOfOneTask)
{
    // An empty quote stands for a task without a usable estimate, where nothing can be divided.
    // The two lights differ in one row: an open task already over its estimate is negativ by
    // itself, but the figures leave it out and stay offen.
    struct Fall {
        const char* was;
        ProjektAufgabe aufgabe;
        int n;
        int imRahmen;
        std::optional<double> quote;
        A urteil;
        A kennzahlenAmpel;
    };
    // A quote is hours / 8 / estimate: 26.4 h are 3.3 PT, and 3.3 / 3 = 1.1. Up to 1.0 is within,
    // up to and including 1.1 is tight, above that is over. An open task can be negativ but not
    // positiv, since more hours may still follow.
    const std::vector<Fall> faelle{
        {"accepted without bookings counts with actual 0", erledigt(5.0), 1, 1, 0.0, A::positiv, A::positiv},
        {"actual equal to the estimate is within", erledigt(2.0, {8, 8}), 1, 1, 1.0, A::positiv, A::positiv},
        {"a hair over the estimate", erledigt(10.0, {80.8}), 1, 0, 1.01, A::knapp, A::knapp},
        {"within ten per cent", erledigt(10.0, {84}), 1, 0, 1.05, A::knapp, A::knapp},
        {"exactly ten per cent over, 10 PT with 88 h", erledigt(10.0, {40, 48}), 1, 0, 1.1, A::knapp, A::knapp},
        {"exactly ten per cent over, 3 PT with 26.4 h", erledigt(3.0, {26.4}), 1, 0, 1.1, A::knapp, A::knapp},
        {"eleven per cent over", erledigt(10.0, {88.8}), 1, 0, 1.11, A::negativ, A::negativ},
        {"further over", erledigt(10.0, {92}), 1, 0, 1.15, A::negativ, A::negativ},
        {"accepted without estimate", erledigt(std::nullopt, {8}), 0, 0, std::nullopt, A::offen, A::offen},
        {"accepted with estimate 0", erledigt(0.0, {8}), 0, 0, std::nullopt, A::offen, A::offen},
        {"accepted with a negative estimate", erledigt(-3.0), 0, 0, std::nullopt, A::offen, A::offen},
        {"open and already over", erledigt(1.0, {12}, Status::inTest), 0, 0, 1.5, A::negativ, A::offen},
        {"open and exactly at the estimate", erledigt(1.0, {8}, Status::inBearbeitung), 0, 0, 1.0, A::offen, A::offen},
        {"open without bookings", erledigt(1.0, {}, Status::zurAbnahme), 0, 0, 0.0, A::offen, A::offen},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Bewertung::Kennzahlen k = Bewertung::kennzahlen({f.aufgabe}, 8.0);
        EXPECT_EQ(k.n, f.n);
        EXPECT_EQ(k.imRahmen, f.imRahmen);
        // A task that is left out of n must not leave an actual behind either, or the median would
        // include it.
        EXPECT_EQ(k.istWerte.size(), std::size_t(f.n));
        EXPECT_EQ(k.ampel(), f.kennzahlenAmpel);

        const Bewertung::Urteil u = Bewertung::urteil(f.aufgabe, 8.0);
        // The estimate is passed on untouched, even when it is missing, 0 or negative and so
        // cannot be used for a quote.
        EXPECT_EQ(u.geschaetztPT, f.aufgabe.aufwandPT);
        EXPECT_EQ(u.erfuellt, f.aufgabe.status == Status::abgenommen);
        EXPECT_EQ(u.hatIst, !f.aufgabe.taetigkeiten.empty());
        // Asserted before the values are read below, because dereferencing an empty optional is
        // undefined.
        ASSERT_EQ(u.quote.has_value(), f.quote.has_value());
        ASSERT_EQ(u.abweichungPT.has_value(), f.quote.has_value());
        if (f.quote) {
            EXPECT_DOUBLE_EQ(*u.quote, *f.quote);
            EXPECT_DOUBLE_EQ(*u.abweichungPT, u.geleistetPT - *f.aufgabe.aufwandPT);
        }
        EXPECT_EQ(u.ampel, f.urteil);
    }

    // Nothing booked against 5 PT gives a deviation of 0 - 5 = -5.0. hatIst lets a reader see that
    // this is a lack of bookings and not work done in no time.
    const Bewertung::Urteil fuenf = Bewertung::urteil(erledigt(5.0), 8.0);
    EXPECT_DOUBLE_EQ(*fuenf.abweichungPT, -5.0);
    EXPECT_FALSE(fuenf.hatIst);
}

// Exactly ten per cent over whose division lands a hair above 1.1 in
// floating point is still tight, for the task and for its figures.
TEST(BewertungTest, ExactlyTenPerCentOverStaysTightThroughRounding)
{
    struct Fall {
        const char* was;
        double stundenProTag;
        ProjektAufgabe aufgabe;
    };
    // The first case is 62.7 h / 7.5 = 8.36 PT, and 8.36 / 7.6 is exactly 1.1 on paper. The
    // bookings are split so that their floating point sum pushes the quote slightly above it.
    const Fall faelle[] = {
        {"7.6 PT at 7.5 h with 0.1 h + 62.6 h", 7.5, erledigt(7.6, {0.1, 62.6})},
        {"0.3 PT at 8 h with 0.22 h + 2.22 h + 0.2 h", 8.0, erledigt(0.3, {0.22, 2.22, 0.2})},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const Bewertung::Urteil u = Bewertung::urteil(f.aufgabe, f.stundenProTag);
        ASSERT_TRUE(u.quote);
        // Guards the test itself: if the quote came out at or below 1.1, the case would pass even
        // without any tolerance.
        EXPECT_GT(*u.quote, 1.1) << "the case must land above 1.1 to pin the margin";
        EXPECT_EQ(u.ampel, A::knapp);
        EXPECT_EQ(Bewertung::kennzahlen({f.aufgabe}, f.stundenProTag).ampel(), A::knapp);
    }
    // 62.8 h give a quote of about 1.1018, which must already be over. This bounds the tolerance
    // from above.
    EXPECT_EQ(Bewertung::urteil(erledigt(7.6, {0.1, 62.7}), 7.5).ampel, A::negativ) << "a tenth of an hour more is over";
}

TEST(BewertungTest, FiguresOfASetAndTheirDerivedValues)
{
    // Three accepted tasks count, with actuals of 1.0, 1.5 and 1.0 PT against estimates of 2, 1
    // and 1. The one in test would add 5 PT and must stay out.
    const std::vector<ProjektAufgabe> aufgaben{erledigt(2.0, {8}), erledigt(1.0, {4, 8}), erledigt(4.0, {40}, Status::inTest),
                                               erledigt(1.0, {8})};
    const Bewertung::Kennzahlen k = Bewertung::kennzahlen(aufgaben, 8.0);
    EXPECT_EQ(k.n, 3);
    EXPECT_EQ(k.imRahmen, 2);
    EXPECT_DOUBLE_EQ(k.geschaetztPT, 4.0);
    EXPECT_DOUBLE_EQ(k.geleistetPT, 3.5);
    EXPECT_EQ(k.istWerte, (std::vector<double>{1.0, 1.5, 1.0}));
    EXPECT_DOUBLE_EQ(*k.trefferquote(), 2.0 / 3.0);
    // (3.5 - 4.0) / 4.0 = -0.125, taken from the sums and not as a mean over the tasks. The light
    // is positiv although one task overran.
    EXPECT_DOUBLE_EQ(*k.abweichung(), -0.125);
    EXPECT_EQ(k.ampel(), A::positiv);

    const Bewertung::Kennzahlen leer = Bewertung::kennzahlen({}, 8.0);
    // An empty set has no rate, deviation or median rather than 0, which would read as a real
    // result.
    EXPECT_EQ(leer, Bewertung::Kennzahlen{});
    EXPECT_EQ(leer.trefferquote(), std::nullopt);
    EXPECT_EQ(leer.abweichung(), std::nullopt);
    EXPECT_EQ(leer.medianIstPT(), std::nullopt);
    EXPECT_EQ(leer.ampel(), A::offen);

    // Without hours per day every actual is 0, and every estimate is met.
    for (double h : {0.0, -8.0}) {
        const Bewertung::Kennzahlen null = Bewertung::kennzahlen(aufgaben, h);
        EXPECT_EQ(null.istWerte, (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(null.imRahmen, 3);
    }
}

TEST(BewertungTest, MedianOfTheActuals)
{
    // With an even number of values the median is the mean of the two middle ones: 1, 2, 3, 4
    // gives 2.5. The unsorted inputs show that the values are ordered first.
    const std::vector<std::pair<std::vector<double>, std::optional<double>>> faelle{
        {{}, std::nullopt}, {{2, 0, 5}, 2.0}, {{1, 3}, 2.0}, {{4, 1, 3, 2}, 2.5}, {{7}, 7.0},
    };
    for (const auto& [werte, median] : faelle) {
        Bewertung::Kennzahlen k;
        k.istWerte = werte;
        EXPECT_EQ(k.medianIstPT(), median) << werte.size();
        // Sorting therefore has to happen on a copy; the order of istWerte is compared elsewhere.
        EXPECT_EQ(k.istWerte, werte); // the figures keep their task order
    }
}

TEST(BewertungTest, GateFiguresUseTheProjectsHoursPerDay)
{
    // Missing, zero and negative hours per day all fall back to 8 here, so 16 h are 2.0 PT. This
    // differs from kennzahlen called directly, where 0 and -8 make each actual 0.
    for (const std::optional<double> h : {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(-3.0)}) {
        Project p = projektAus({});
        p.stundenProTag = h;
        p.gates = {gate(QStringLiteral("G1")), gate(QStringLiteral("G2"))};
        ProjektAufgabe drin = erledigt(2.0, {16});
        drin.gateId = p.gates[0].id;
        // The second task has no gate and must not show up in the figures of either gate.
        p.aufgaben = {drin, erledigt(1.0, {8})};
        const Bewertung::Kennzahlen k = Bewertung::gate(p.gates[0], p);
        EXPECT_EQ(k.n, 1);
        EXPECT_DOUBLE_EQ(k.geleistetPT, 2.0);
        EXPECT_EQ(Bewertung::gate(p.gates[1], p).n, 0);
    }
    // With its own 6 hours per day the project turns 12 h into 2.0 PT; at 8 hours it would be 1.5.
    Project sechs = projektAus({}, 6.0);
    sechs.gates = {gate(QStringLiteral("G"))};
    ProjektAufgabe a = erledigt(2.0, {12});
    a.gateId = sechs.gates[0].id;
    sechs.aufgaben = {a};
    EXPECT_DOUBLE_EQ(Bewertung::gate(sechs.gates[0], sechs).geleistetPT, 2.0);
}

TEST(BewertungTest, BenchmarkGroupsByCategoryAndFirstSkill)
{
    const Skill backend = skill(QStringLiteral("Backend"));
    const Skill analyse = skill(QStringLiteral("Analyse"));
    // Lists the id of Backend twice. The first entry gives the name, so "Zweitname" must not
    // appear in any group.
    const std::vector<Skill> katalog{backend, analyse, Skill{backend.id, QStringLiteral("Zweitname")}};

    // The first skill alone decides: an unknown id in front gives "—" even though Backend follows,
    // the same as having no skill. An empty category gets a placeholder, while a single blank is
    // kept as it is, and "Dev" and "dev" stay apart.
    Project p = projektAus({
        inKategorie(QString(), {backend.id}),
        inKategorie(QStringLiteral(" "), {backend.id}),
        inKategorie(QStringLiteral("Dev"), {QUuid::createUuid(), backend.id}),
        inKategorie(QStringLiteral("Dev")),
        inKategorie(QStringLiteral("dev"), {analyse.id}),
        inKategorie(QStringLiteral("Dev"), {backend.id}),
        inKategorie(QStringLiteral("Dev"), {backend.id}),
    });
    // Would raise Dev|Backend to 3 if open tasks were counted.
    ProjektAufgabe offen = inKategorie(QStringLiteral("Dev"), {backend.id});
    offen.status = Status::inTest;
    p.aufgaben.push_back(offen);

    QStringList ids;
    std::vector<int> ns;
    for (const Bewertung::Gruppe& g : Bewertung::benchmark({p}, katalog)) {
        ids.append(g.id());
        ns.push_back(g.kennzahlen.n);
    }
    // Equal in n and category, the skill decides: "B" comes before "—".
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Dev|Backend"), QStringLiteral("Dev|—"), QStringLiteral(" |Backend"),
                                QStringLiteral("(ohne Kategorie)|Backend"), QStringLiteral("dev|Analyse")}));
    EXPECT_EQ(ns, (std::vector<int>{2, 2, 1, 1, 1}));

    EXPECT_TRUE(Bewertung::benchmark({}, katalog).empty());
    EXPECT_TRUE(Bewertung::ressource({}).empty());
}

TEST(BewertungTest, BenchmarkOrdersByCountThenCategoryByCodePoint)
{
    std::vector<ProjektAufgabe> aufgaben;
    // Adds n equal tasks, so n is the size of the group and sets its place ahead of the name.
    const auto mal = [&](const QString& kategorie, int n) {
        for (int i = 0; i < n; ++i)
            aufgaben.push_back(inKategorie(kategorie));
    };
    mal(QStringLiteral("Backend"), 3);
    mal(QStringLiteral("Übergabe"), 1);
    mal(QStringLiteral("analyse"), 1);
    mal(QStringLiteral("Zoll"), 1);
    mal(QStringLiteral("Analyse"), 3);
    mal(QStringLiteral("Mitte"), 5);
    // In UTF-16 the emoji starts with the surrogate 0xD83D, which is below 0xFF21. Comparing code
    // units, as QString does, would put it before the fullwidth A, so the order must come from
    // whole code points.
    mal(QString::fromUtf8("\U0001F600"), 1); // beyond U+FFFF: after every other character
    mal(QString::fromUtf8("\uFF21"), 1);     // fullwidth A, below the emoji by code point
    QStringList kategorien;
    for (const Bewertung::Gruppe& g : Bewertung::benchmark({projektAus(aufgaben)}, {}))
        kategorien.append(g.kategorie);
    EXPECT_EQ(kategorien, (QStringList{QStringLiteral("Mitte"), QStringLiteral("Analyse"), QStringLiteral("Backend"),
                                       QStringLiteral("Zoll"), QStringLiteral("analyse"), QStringLiteral("Übergabe"),
                                       QString::fromUtf8("\uFF21"), QString::fromUtf8("\U0001F600")}));
}

// Projects at 8 and 6 hours per day, each with one "Backend" task of 1 PT
// booked for one of its own days: on target across projects, in either order.
TEST(BewertungTest, RowsAcrossProjectsConvertEachTaskWithItsOwnHours)
{
    const Person anna = person(QStringLiteral("Anna"));
    const Skill s = skill(QStringLiteral("Backend"));
    // The booking equals the project's own day, so each task is worth exactly 1 PT only if
    // converted with its own project's hours.
    const auto projekt = [&](double stundenProTag) {
        Project p = projektMit({anna});
        p.stundenProTag = stundenProTag;
        ProjektAufgabe a = inKategorie(QStringLiteral("Backend"), {s.id}, {stundenProTag});
        a.zugewiesenId = p.beteiligte[0].id;
        p.aufgaben = {a};
        return p;
    };
    const Project acht = projekt(8.0);
    const Project sechs = projekt(6.0);

    // Both orders are needed to catch hours taken from the first project for all: that would give
    // 1.75 PT in one order and about 2.33 in the other instead of 2.0.
    for (const std::vector<Project>& projekte : {std::vector<Project>{acht, sechs}, std::vector<Project>{sechs, acht}}) {
        const auto benchmark = Bewertung::benchmark(projekte, {s});
        const auto ressource = Bewertung::ressource(projekte);
        ASSERT_EQ(benchmark.size(), 1u);
        ASSERT_EQ(ressource.size(), 1u);
        for (const Bewertung::Kennzahlen& k : {benchmark[0].kennzahlen, ressource[0].kennzahlen}) {
            EXPECT_EQ(k.n, 2);
            EXPECT_EQ(k.imRahmen, 2);
            EXPECT_DOUBLE_EQ(k.geleistetPT, 2.0);
            EXPECT_DOUBLE_EQ(*k.abweichung(), 0.0);
            EXPECT_DOUBLE_EQ(*k.medianIstPT(), 1.0);
            EXPECT_EQ(k.ampel(), A::positiv);
        }
    }
}

TEST(BewertungTest, ResourceRowsStandForOnePersonAcrossProjects)
{
    const Person anna = person(QStringLiteral("Anna"));
    Project eins = projektMit({anna});
    Project zwei = projektMit({anna});
    const Beteiligter extern_ = beteiligter(QStringLiteral("Extern"));
    zwei.beteiligte.push_back(extern_);
    const Person bert = person(QStringLiteral("Bert"));

    // Takes the assigned and the responsible id separately, because the assigned one wins when
    // both are set.
    const auto fuer = [](std::optional<QUuid> zugewiesen, std::optional<QUuid> verantwortlich, const QString& kategorie) {
        ProjektAufgabe a = inKategorie(kategorie);
        a.zugewiesenId = zugewiesen;
        a.verantwortlichId = verantwortlich;
        return a;
    };
    // The first task belongs to Anna through her participant entry, the second to nobody and so to
    // no row. The third names Bert, who is no participant here; his id is kept as the key instead
    // of falling back to Anna as the responsible person.
    eins.aufgaben = {fuer(eins.beteiligte[0].id, std::nullopt, QStringLiteral("Dev")),
                     fuer(std::nullopt, std::nullopt, QStringLiteral("Dev")),
                     fuer(bert.id, eins.beteiligte[0].id, QStringLiteral("Dev"))};
    // Anna is responsible through her participant entry in this project and must join her row from
    // the other one. The external participant has no pool person behind the entry and keeps its
    // own id; the last task carries Anna's person id directly.
    zwei.aufgaben = {fuer(std::nullopt, zwei.beteiligte[0].id, QStringLiteral("Dev")),
                     fuer(extern_.id, std::nullopt, QString()),
                     fuer(anna.id, std::nullopt, QStringLiteral("Test"))};

    QStringList ids;
    std::vector<int> ns;
    for (const Bewertung::RessourcenZeile& z : Bewertung::ressource({eins, zwei})) {
        ids.append(z.id());
        ns.push_back(z.kennzahlen.n);
    }
    const auto id = [](const QUuid& u, const char* kategorie) {
        return u.toString(QUuid::WithoutBraces).toUpper() + u'|' + QString::fromUtf8(kategorie);
    };
    // These three rows tie at n = 1, and their order then follows the id text. The ids are random
    // on each run, so the expected order has to be sorted here as well.
    QStringList einzelne{id(bert.id, "Dev"), id(extern_.id, "(ohne Kategorie)"), id(anna.id, "Test")};
    einzelne.sort();
    EXPECT_EQ(ids, QStringList{id(anna.id, "Dev")} + einzelne);
    EXPECT_EQ(ns, (std::vector<int>{2, 1, 1, 1}));
    // The task without any person still counts in the benchmark.
    EXPECT_EQ(Bewertung::benchmark({eins, zwei}, {})[0].kennzahlen.n, 4);
}

TEST(BewertungTest, LightNamesReadBack)
{
    // A name that is written out must read back to the same light. Reading is strict about case,
    // and unknown or empty text gives no value instead of a default light.
    for (A a : {A::positiv, A::knapp, A::negativ, A::offen})
        EXPECT_EQ(Bewertung::ampelAus(Bewertung::name(a)), a);
    EXPECT_EQ(Bewertung::name(A::knapp), QStringLiteral("knapp"));
    EXPECT_EQ(Bewertung::ampelAus(QStringLiteral("Knapp")), std::nullopt);
    EXPECT_EQ(Bewertung::ampelAus(QString()), std::nullopt);
}

} // namespace
} // namespace kx

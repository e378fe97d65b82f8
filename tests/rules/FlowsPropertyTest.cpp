/*
 * Runs the rule engine over 300 generated projects and checks properties that must hold for any
 * input, instead of fixed results. Zufall draws participants, gates, tasks, feedback and rules,
 * Flows::auswerten turns them into hits, and the hits are checked for order, for debouncing and
 * for the outcome text. For the silence trigger, a slow second calculation written straight from
 * the rule must give the same texts in the same order.
 */
#include "rules/Flows.h"

#include "RegelTesting.h"

#include "model/TextMatch.h"
#include "planning/Arbeitspool.h"
#include "planning/Kalendertag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kx {
namespace {

using namespace regel_test;

const QDate basisTag(2025, 3, 12);

// Random projects from a fixed seed: few titles and names, so equal trigger
// texts and shared responsibilities occur often.
class Zufall {
public:
    // The same seed repeats the same projects with one build, while another standard library may
    // draw different numbers from its distributions. Adding, removing or moving a draw changes the
    // projects generated after it.
    explicit Zufall(unsigned seed) : m_gen(seed) {}

    // Both ends are included, and von must not exceed bis.
    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(m_gen); }
    bool ja(double p) { return std::bernoulli_distribution(p)(m_gen); }
    // The list must not be empty, since the upper bound would then be -1; callers check this
    // first. The result refers into the list and is valid as long as the list is.
    template<class T> const T& eines(const std::vector<T>& aus) { return aus[std::size_t(zahl(0, int(aus.size()) - 1))]; }
    template<class E> E fall()
    {
        const auto faelle = allCases<E>();
        return faelle[std::size_t(zahl(0, int(faelle.size()) - 1))];
    }

    Date zeitpunkt(int vonTagen, int bisTagen) { return am(basisTag.addDays(zahl(vonTagen, bisTagen)), zahl(0, 23), zahl(0, 59)); }

    // The order of the sections matters: tasks pick from the participants and gates already drawn,
    // and feedback picks from the tasks. Persons behind linked participants are appended to
    // personen, which the engine receives beside the project.
    Project projekt(std::vector<Person>& personen)
    {
        const std::vector<QString> namen{QStringLiteral("Anna"), QStringLiteral("Bernd"), QStringLiteral("Carla Weiß"),
                                         QStringLiteral("Émile"), QStringLiteral("eva"), QStringLiteral("Eva")};
        const std::vector<QString> titel{QStringLiteral("Konzept"), QStringLiteral("Review"), QStringLiteral("Test"),
                                         QStringLiteral("Doku")};
        Project p;
        p.name = QStringLiteral("Zufall");
        p.eskalationsSchwelle = zahl(5, 15) / 10.0;
        for (int i = zahl(0, 5); i > 0; --i) {
            std::optional<QUuid> personId;
            if (ja(0.4)) {
                const Person pool = person(eines(namen), zahl(0, 5));
                personen.push_back(pool);
                personId = pool.id;
            }
            p.beteiligte.push_back(beteiligter(eines(namen), personId));
        }
        for (int i = zahl(0, 3); i > 0; --i) {
            std::optional<Date> ziel;
            if (ja(0.7))
                ziel = zeitpunkt(-10, 20);
            p.gates.push_back(gate(QStringLiteral("G%1").arg(i), ziel, zahl(0, 2), ja(0.2)));
        }
        for (int i = zahl(0, 25); i > 0; --i)
            p.aufgaben.push_back(aufgabe(p, eines(titel), namen));
        // Feedback needs a task to refer to. Its days reach up to the base day while the reference
        // day may lie three days earlier, so some feedback is later than "today".
        for (int i = p.aufgaben.empty() ? 0 : zahl(0, 20); i > 0; --i)
            p.rueckmeldungen.push_back(rueckmeldung(eines(p.aufgaben), zeitpunkt(-30, 0)));
        for (int i = zahl(0, 6); i > 0; --i) {
            std::optional<double> schwelle;
            // Thresholds run from -1.0 to 8.0 in tenths, so negative and fractional values occur
            // as well as missing ones.
            if (ja(0.6))
                schwelle = zahl(-10, 80) / 10.0;
            Flow f = regel(fall<Flow::Trigger>(), schwelle, fall<Flow::Aktion>(), fall<Flow::Modus>());
            f.aktiv = ja(0.8);
            f.name = QStringLiteral("Regel %1").arg(i);
            p.flows.push_back(f);
        }
        return p;
    }

private:
    ProjektAufgabe aufgabe(const Project& p, const QString& titel, const std::vector<QString>& namen)
    {
        ProjektAufgabe a = planung_test::aufgabe(titel, ja(0.5) ? std::optional(zahl(0, 8) / 2.0) : std::nullopt);
        a.art = fall<Art>();
        a.status = fall<Status>();
        if (ja(0.6))
            a.faellig = zeitpunkt(-20, 20);
        // The texts cover an empty entry, blanks alone, one name, and two names joined in two
        // ways, because responsibility can rest on a name inside a longer text.
        const std::vector<QString> texte{QString(), QStringLiteral(" \t"), eines(namen),
                                         eines(namen) + QStringLiteral(" / ") + eines(namen),
                                         eines(namen) + QStringLiteral(" und ") + eines(namen)};
        a.verantwortlich = eines(texte);
        if (!p.beteiligte.empty() && ja(0.3))
            a.verantwortlichId = eines(p.beteiligte).id;
        if (!p.beteiligte.empty() && ja(0.3))
            a.zugewiesenId = eines(p.beteiligte).id;
        if (!p.gates.empty() && ja(0.7))
            a.gateId = eines(p.gates).id;
        // The new task is not in the list yet, so a review task refers to an earlier entry and not
        // to itself.
        if (!p.aufgaben.empty() && ja(0.2))
            a.prueftFuerId = eines(p.aufgaben).id;
        return a;
    }

    std::mt19937 m_gen;
};

// The silence trigger as its rule reads, pair by pair, without any index.
QStringList stilleNachDefinition(const Project& p, const Flow& flow, const Date& heute)
{
    // Working days are counted up to the start of the reference day, so the hour of heute has no
    // influence.
    const Date tagesbeginn = Kalendertag::beginn(Kalendertag::von(heute));
    QStringList texte;
    for (const Beteiligter& b : p.beteiligte) {
        // A participant linked to a person counts as internal and is skipped.
        if (b.personId)
            continue;
        std::optional<Date> letzte;
        for (const ProjektAufgabe& a : p.aufgaben) {
            if (!(a.zugewiesenId == b.id || a.istVerantwortlich(b.id, b.name)))
                continue;
            for (const Rueckmeldung& r : p.rueckmeldungen)
                if (r.aufgabeId == a.id && (!letzte || *letzte < r.datum))
                    letzte = r.datum;
        }
        if (!letzte)
            continue;
        const int tage = Arbeitspool::arbeitstage(*letzte, tagesbeginn);
        // A missing threshold means 5, decimals are cut toward zero, and the count must exceed the
        // result: 2.9 becomes 2, so three days hit and two do not. The generator draws finite
        // values, so other numbers need no handling here.
        if (tage > std::trunc(flow.schwelle.value_or(5.0)))
            texte.append(QStringLiteral("„") + b.name + QStringLiteral("“ still seit %1 AT").arg(tage));
    }
    return texte;
}

TEST(FlowsPropertyTest, GeneratedProjectsKeepTheEngineContract)
{
    Zufall zufall(20250312);
    int mitTreffern = 0;
    for (int lauf = 0; lauf < 300; ++lauf) {
        std::vector<Person> personen;
        const Project p = zufall.projekt(personen);
        const Date heute = zufall.zeitpunkt(-3, 3);
        const auto treffer = Flows::auswerten(p, personen, heute);
        mitTreffern += !treffer.empty();

        // Grouped by rule, in the order of the rules, only active ones.
        std::size_t regel = 0;
        for (const Flows::Treffer& t : treffer) {
            while (regel < p.flows.size() && p.flows[regel].id != t.flow.id)
                ++regel;
            ASSERT_LT(regel, p.flows.size()) << "hit out of rule order in run " << lauf;
            EXPECT_EQ(t.flow, p.flows[regel]);
            EXPECT_TRUE(t.flow.aktiv);
            EXPECT_FALSE(t.aufgabeId && t.gateId);
        }

        // With an empty history every hit is recorded, even two hits with the same text. Once
        // those entries are the history, the same hits must add nothing.
        const auto erste = Flows::neueLaeufe(treffer, {});
        ASSERT_EQ(erste.size(), treffer.size()) << lauf;
        EXPECT_TRUE(Flows::neueLaeufe(treffer, erste).empty()) << lauf;
        for (const FlowLauf& l : erste) {
            const Flow& f = *std::ranges::find(p.flows, l.flowId, &Flow::id);
            // Actions that change a status become a suggestion whatever mode the rule has, and the
            // mode is drawn at random here.
            if (Flow::statuswirksam(f.aktion)) {
                EXPECT_TRUE(l.alsVorschlag) << l.ergebnis.toStdString();
                EXPECT_TRUE(l.ergebnis.endsWith(QStringLiteral(" → Vorschlag im PL-Dialog"))) << l.ergebnis.toStdString();
            }
            if (f.aktion == Flow::Aktion::kiAnalyse) {
                EXPECT_TRUE(l.ergebnis.contains(QStringLiteral("wartet auf Auslösung")));
            }
        }

        for (const Flow& f : p.flows) {
            if (!f.aktiv || f.trigger != Flow::Trigger::externStill)
                continue;
            // The project is reduced to this one rule, so the texts returned can be compared
            // directly with the slow calculation.
            Project nurDiese = p;
            nurDiese.flows = {f};
            EXPECT_EQ(ausloeser(Flows::auswerten(nurDiese, personen, heute)), stilleNachDefinition(p, f, heute)) << lauf;
        }
    }
    // The generator must exercise the engine, not only its empty paths.
    EXPECT_GT(mitTreffern, 150);
}

} // namespace
} // namespace kx

/*
 * Tests the section of a project that holds its pool of ready tasks: the planning switch, the
 * escalation box, the chips for gates and skill bottlenecks, the task list, the header and the AI
 * controls. The fixture stores a project, opens the section on its id and records the section's
 * two callbacks. Tests then click, type or change the store, and compare the saved project with
 * what the section shows. Several keep pointers to labels and chips across a change, because
 * unchanged parts must remain the same widgets. Chip texts and row contents are also checked
 * directly, without a section.
 */
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/UserDefaults.h"
#include "planning/SkillEngpass.h"
#include "support/Sprache.h"
#include "support/TextFang.h"
#include "support/Warten.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/planning/ArbeitspoolSection.h"
#include "ui/planning/EskalationsBlock.h"
#include "ui/planning/PlanungsChips.h"
#include "ui/planning/PoolListe.h"
#include "ui/planning/PoolModell.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/review/BlattUmgebung.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Searches all levels below the widget and returns null when there is none of that type and name.
// Tests use the null to tell a control that was never made from one that is only hidden.
template<class T> T* kind(const QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

// The escalation box while it says anything.
EskalationsBlock* eskalation(const QWidget& s)
{
    // A hidden box counts as none, so a non-null result means that there are escalations.
    // isHidden() looks at the box's own state and not at whether its parents are on screen.
    auto* box = kind<EskalationsBlock>(s, "eskalation");
    return box && !box->isHidden() ? box : nullptr;
}

// Adds the section and a record of its callbacks to the base's stores. Opening a task or the
// orchestration only leaves an id or a count here, so tests can check that it happened, and how
// often.
class ArbeitspoolSectionTest : public BlattUmgebung {
protected:
    ArbeitspoolSection& zeige(const QString& projectId)
    {
        // A second call replaces the section. The new one is built first and the old one is
        // destroyed after it, so references from an earlier call, and widgets found through them,
        // must not be used any more.
        section = std::make_unique<ArbeitspoolSection>(
            projectId, *projects, *personen,
            ArbeitspoolSection::Aktionen{.onOpenTask = [this](const QUuid& id) { geoeffnet.append(id); },
                                         .onOrchestrierung = [this] { ++orchestrierungen; }});
        section->resize(1200, 900);
        // Shown for real, because the tests ask isVisible(), which stays false below a window that
        // was never shown.
        section->show();
        return *section;
    }

    static ProjektAufgabe aufgabe(const QString& titel, ProjektAufgabeStatus status = ProjektAufgabeStatus::geplant)
    {
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = titel;
        a.status = status;
        return a;
    }

    // A planning project with two ready tasks and one accepted one, a gate and a participant.
    Project planungsProjekt(bool planungAktiv = true)
    {
        Project p = projects->create(u"Nordwerk"_s);
        p.planungAktiv = planungAktiv;
        // A value to recognise: the switch test checks that it survives switching planning off
        // again.
        p.eskalationsSchwelle = 1.2;
        // Tests address these tasks by index: 0 is planned, 1 is in the pool, 2 is accepted and so
        // not ready. None has a skill, an effort or a gate, and the project has no gates; a test
        // that needs them adds them.
        p.aufgaben = {aufgabe(u"Angebot"_s), aufgabe(u"Vertrag"_s, ProjektAufgabeStatus::imPool),
                      aufgabe(u"Alt"_s, ProjektAufgabeStatus::abgenommen)};
        // This single entry is the reason why the feedback chip starts at 1.
        p.rueckmeldungen = {Rueckmeldung::neu(p.aufgaben[0].id, Rueckmeldung::Typ::thema, u"Kran"_s, u"manuell"_s)};
        projects->update(p);
        // Read back from the store, so tests compare against what it holds after the update.
        return *projects->project(p.id);
    }

    // A gate due in two days whose one task needs far more than is left: it escalates.
    static void kritischesGate(Project& p, const QString& name)
    {
        // The order number is the count of gates so far, so gates keep the order in which they
        // were added. Only the copy passed in is changed; the caller has to hand it to
        // projects->update().
        ProjektGate g{.id = QUuid::createUuid(), .name = name, .reihenfolge = qint64(p.gates.size())};
        // Counted from the clock in use, so the gate stays two days ahead on whatever day the test
        // runs.
        g.zieldatum = Date::fromDateTime(Clock::now().addDays(2));
        ProjektAufgabe a = aufgabe(u"Arbeit "_s + name, ProjektAufgabeStatus::inBearbeitung);
        a.gateId = g.id;
        a.restaufwandPT = 50;
        p.gates.push_back(g);
        p.aufgaben.push_back(a);
    }

    QUuid poolId(int zeile) const
    {
        return kind<PoolListe>(*section, "poolListe")->modell().zeilen().at(std::size_t(zeile)).id();
    }

    // The rows are painted and not widgets, so the list is asked where a part of the row lies, and
    // the click goes to the viewport at its centre. An empty area means the row does not offer
    // that part. The assertion ends only this function, not the calling test.
    void klick(PoolListe::Ziel ziel, const QUuid& id)
    {
        PoolListe* liste = kind<PoolListe>(*section, "poolListe");
        const QRect r = liste->bereich(id, ziel);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    }

    std::unique_ptr<ArbeitspoolSection> section;
    QList<QUuid> geoeffnet;
    int orchestrierungen = 0;
};

TEST_F(ArbeitspoolSectionTest, SwitchWritesOnlyTheFlagAndShowsTheContentAtOnce)
{
    // Kept as the reference for the end of the test, when planning has been on and off again.
    const Project vorher = planungsProjekt(false);
    ArbeitspoolSection& s = zeige(vorher.id);
    EXPECT_FALSE(kind<QCheckBox>(s, "planungSchalter")->isChecked());
    EXPECT_TRUE(kind<QLabel>(s, "planungAus")->isVisible());
    EXPECT_EQ(kind<QLabel>(s, "planungAus")->text(), u"Pool, Gate-Ampeln und Rückmeldungen sind aus — Schalter aktivieren, um das "
                                    u"Planungs-Modul für dieses Projekt zu nutzen."_s);
    EXPECT_FALSE(kind<AktionsChip>(s, "rueckmeldungenChip")->isVisible());
    // The chip exists and is merely hidden while planning is off. With AI switched off it is not
    // there at all, which the last test checks.
    ASSERT_TRUE(kind<AktionsChip>(s, "kiOrchestrierung"));
    EXPECT_FALSE(kind<AktionsChip>(s, "kiOrchestrierung")->isVisible());
    EXPECT_FALSE(kind<PoolListe>(s, "poolListe")->isVisible());

    kind<QCheckBox>(s, "planungSchalter")->click();
    // Read from the store right after the click: there is no separate step to save.
    EXPECT_TRUE(gespeichert(vorher.id).planungAktiv);
    EXPECT_FALSE(kind<QLabel>(s, "planungAus")->isVisible());
    EXPECT_TRUE(kind<PoolListe>(s, "poolListe")->isVisible());
    EXPECT_TRUE(kind<AktionsChip>(s, "rueckmeldungenChip")->isVisible());
    EXPECT_EQ(kind<AktionsChip>(s, "rueckmeldungenChip")->sichtbarerText(), u"Rückmeldungen (1)"_s);

    kind<QCheckBox>(s, "planungSchalter")->click();
    // After both clicks the flag is back at false, and tasks, feedback and threshold must equal
    // the project from before.
    Project danach = gespeichert(vorher.id);
    EXPECT_FALSE(danach.planungAktiv);
    EXPECT_EQ(danach.aufgaben, vorher.aufgaben);
    EXPECT_EQ(danach.rueckmeldungen, vorher.rueckmeldungen);
    EXPECT_EQ(danach.eskalationsSchwelle, 1.2);
    EXPECT_TRUE(kind<QLabel>(s, "planungAus")->isVisible());
}

TEST_F(ArbeitspoolSectionTest, UnknownProjectShowsTheOffLineAndSwitchingWritesNothing)
{
    const Project p = planungsProjekt();
    // Flushed first, so the bytes include the project just created and a later write could only
    // come from the switch.
    const QByteArray datei = [&] {
        projects->flush();
        QFile f(projects->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ArbeitspoolSection& s = zeige(u"gibt-es-nicht"_s);
    EXPECT_TRUE(kind<QLabel>(s, "planungAus")->isVisible());
    // The click alone would leave the box checked. The section takes it back, as there is no
    // project to store the flag in.
    kind<QCheckBox>(s, "planungSchalter")->click();
    EXPECT_FALSE(kind<QCheckBox>(s, "planungSchalter")->isChecked());
    EXPECT_FALSE(kind<AktionsChip>(s, "rueckmeldungenChip")->isVisible());
    EXPECT_FALSE(kind<AktionsChip>(s, "kiOrchestrierung")->isVisible());
    // Brings out a write that is still pending, which would otherwise escape the comparison.
    projects->flush();
    QFile f(projects->filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), datei);
    EXPECT_EQ(projects->projects().size(), 1u);
    EXPECT_EQ(projects->projects()[0].id, p.id);
}

TEST_F(ArbeitspoolSectionTest, ThresholdMenuChecksOnlyTheStoredValueAndWritesTheChoice)
{
    Project p = planungsProjekt();
    // A required skill nobody holds is an escalation.
    p.aufgaben[0].skillIds = {QUuid::createUuid()};
    p.aufgaben[0].aufwandPT = 3;
    p.eskalationsSchwelle = 0.9; // from another device: none of the offered values
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    ASSERT_TRUE(eskalation(s));
    EXPECT_EQ(kind<QPushButton>(*eskalation(s), "schwelle")->text(), u"Schwelle 0,9"_s);
    const auto eintraege = [&] {
        QStringList out;
        for (QAction* a : kind<QMenu>(*eskalation(s), "schwellenMenu")->actions())
            out.append(a->text());
        return out;
    };
    EXPECT_EQ(eintraege(), (QStringList{u"ab Ratio < 0,8"_s, u"ab Ratio < 1"_s, u"ab Ratio < 1,2"_s, u"ab Ratio < 1,5"_s}));

    // The checkmark follows the stored value exactly.
    const auto haken = [&] {
        // Finds the entries whose icon is not the empty circle. The icons are compared as images
        // because QIcon has no comparison operator.
        QList<int> out;
        const QList<QAction*> actions = kind<QMenu>(*eskalation(s), "schwellenMenu")->actions();
        const QImage kreis = symbolIcon(u"circle"_s).pixmap(16).toImage();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i]->icon().pixmap(16).toImage() != kreis)
                out.append(i);
        return out;
    };
    // The value 0.9 lies between the offered 0.8 and 1, and neither is marked: a near value does
    // not count.
    EXPECT_EQ(haken(), QList<int>{});
    // Entry 1 is the one for a ratio below 1, so exactly 1.0 must be stored and the button must
    // read 1, without a decimal.
    kind<QMenu>(*eskalation(s), "schwellenMenu")->actions()[1]->trigger();
    EXPECT_EQ(gespeichert(p.id).eskalationsSchwelle, 1.0);
    // The box is still there at the new threshold, since the required skill still has nobody who
    // holds it.
    ASSERT_TRUE(eskalation(s));
    EXPECT_EQ(kind<QPushButton>(*eskalation(s), "schwelle")->text(), u"Schwelle 1"_s);
    EXPECT_EQ(haken(), QList<int>{1});
    // Changing the threshold must not touch the tasks.
    EXPECT_EQ(gespeichert(p.id).aufgaben, p.aufgaben);
}

TEST_F(ArbeitspoolSectionTest, ManyCriticalGatesFoldBehindAFewSentences)
{
    Project p = planungsProjekt();
    for (int i = 0; i < 34; ++i)
        kritischesGate(p, u"Gate %1"_s.arg(i));
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    ASSERT_TRUE(eskalation(s));
    KlappListe* liste = kind<KlappListe>(*eskalation(s), "eskalationSaetze");
    const auto sichtbar = [liste] {
        int n = 0;
        for (const QLabel* l : liste->findChildren<QLabel*>(u"eskalationSatz"_s))
            n += l->isVisible() ? 1 : 0;
        return n;
    };
    // Computed with the same function the section's figures must agree with, so the test does not
    // depend on further sentences beside those for the 34 gates.
    const int alle = int(Arbeitspool::eskalationen(gespeichert(p.id), personen->personen(), personen->skills(), Date::now()).size());
    ASSERT_GE(alle, 34);
    // Folded, the list shows its fixed number of sentences, and the button names the rest, which
    // is the total less that number.
    EXPECT_EQ(sichtbar(), KlappListe::sichtbar);
    ASSERT_TRUE(kind<QPushButton>(*liste, "klappKnopf"));
    EXPECT_EQ(kind<QPushButton>(*liste, "klappKnopf")->text(), u"… und %1 weitere"_s.arg(alle - KlappListe::sichtbar));
    // Unfolding shows the whole list, and the same button then offers the way back.
    kind<QPushButton>(*liste, "klappKnopf")->click();
    EXPECT_EQ(sichtbar(), alle);
    EXPECT_EQ(kind<QPushButton>(*liste, "klappKnopf")->text(), u"Weniger anzeigen"_s);
}

// Each sentence keeps its line while others change; a repeated sentence has a line of its own.
TEST_F(ArbeitspoolSectionTest, EscalationSentencesKeepTheirLines)
{
    Project p = planungsProjekt();
    for (const QString& name : {u"Nord"_s, u"Süd"_s, u"Ost"_s})
        kritischesGate(p, name);
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    ASSERT_TRUE(eskalation(s));
    // Maps each visible sentence to its label, so labels can be compared before and after a
    // change. Equal sentences fall together in the hash, which is why the repeated one is counted
    // in a loop further down.
    const auto zeilen = [&] {
        QHash<QString, QLabel*> out;
        for (QLabel* l : eskalation(s)->findChildren<QLabel*>(u"eskalationSatz"_s))
            if (!l->isHidden())
                out.insert(l->text(), l);
        return out;
    };
    const auto satz = [](const QString& gate) {
        return u"• Gate „%1“ ist kritisch (überfällig oder Puffer reicht nicht)."_s.arg(gate);
    };
    const auto vorher = zeilen();
    ASSERT_EQ(vorher.size(), 3) << vorher.keys().join(u'|').toStdString();
    // The box itself must survive the changes as well, not only its lines.
    const EskalationsBlock* box = eskalation(s);

    // Only the middle gate's sentence changes. The lines of Nord and Ost must be the very same
    // labels, found again by their text.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.gates[1].name = u"West"_s; }));
    const auto nachher = zeilen();
    EXPECT_EQ(eskalation(s), box);
    EXPECT_EQ(nachher.keys().size(), 3);
    EXPECT_TRUE(nachher.contains(satz(u"West"_s)));
    EXPECT_EQ(nachher.value(satz(u"Nord"_s)), vorher.value(satz(u"Nord"_s)));
    EXPECT_EQ(nachher.value(satz(u"Ost"_s)), vorher.value(satz(u"Ost"_s)));

    // Two gates of one name: both lines show, and the first keeps its own.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.gates[2].name = u"Nord"_s; }));
    // Counts labels and not hash entries: both gates named Nord need a visible line.
    int nord = 0;
    for (const QLabel* l : eskalation(s)->findChildren<QLabel*>(u"eskalationSatz"_s))
        nord += !l->isHidden() && l->text() == satz(u"Nord"_s);
    EXPECT_EQ(nord, 2);
    EXPECT_EQ(zeilen().value(satz(u"West"_s)), nachher.value(satz(u"West"_s)));
}

TEST_F(ArbeitspoolSectionTest, GateChipLabelsAndColours)
{
    ProjektGate g{.id = QUuid::createUuid(), .name = u"G1"_s};
    // Runs the chip function on a single gate with the given figures and returns its only chip.
    const auto chip = [&](std::optional<int> puffer, double rest, int gepflegt, int gesamt, Arbeitspool::Ampel ampel) {
        return PlanungsChips::gateChips({{.gate = g, .restPT = rest, .gepflegt = gepflegt, .gesamt = gesamt,
                                          .pufferAT = puffer, .ampel = ampel}})
            .front();
    };
    using A = Arbeitspool::Ampel;
    // Of 5 tasks 2 have an effort, so 3 are counted as without one. The name stands between U+2068
    // and U+2069, which isolate its writing direction from the figures.
    EXPECT_EQ(chip(12, 7.5, 2, 5, A::gelb), (PlanungsChips::Chip{u"\u2068G1\u2069 · 12 AT · 7,5 PT offen (3× ohne Aufwand)"_s, Kit::Role::yellow}));
    // Without a buffer the AT part is left out, and with all 4 of 4 tasks maintained so is the
    // bracket.
    EXPECT_EQ(chip(std::nullopt, 0, 4, 4, A::grau), (PlanungsChips::Chip{u"\u2068G1\u2069 · 0,0 PT offen"_s, Kit::Role::gray}));
    // A negative buffer keeps its sign, and 1.25 is shown rounded to one decimal as 1,3.
    EXPECT_EQ(chip(-2, 1.25, 1, 1, A::rot).text, u"\u2068G1\u2069 · -2 AT · 1,3 PT offen"_s);
    EXPECT_EQ(chip(3, 2, 1, 1, A::gruen).farbe, Kit::Role::green);

    // In the section: one chip per gate, and no block without gates.
    Project p = planungsProjekt();
    // Opened while the project has no gates and kept open, so the block must appear through the
    // store's change alone.
    ArbeitspoolSection& ohne = zeige(p.id);
    EXPECT_FALSE(ohne.sichtbareTexte().contains(u"Gate-Kritikalität (Puffer × Kapazität ÷ Restaufwand)"_s));
    g.zieldatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
    p.gates = {g};
    p.aufgaben[0].gateId = g.id;
    // The gate's only task, so its effort of 2 appears in the chip as 2,0 PT offen.
    p.aufgaben[0].aufwandPT = 2;
    projects->update(p);
    const QStringList texte = ohne.sichtbareTexte();
    EXPECT_TRUE(texte.contains(u"Gate-Kritikalität (Puffer × Kapazität ÷ Restaufwand)"_s)) << texte.join(u'|').toStdString();
    const auto kapseln = ohne.findChildren<Kapsel*>();
    // Compares just the start of the text, so whatever follows the open effort does not matter
    // here.
    EXPECT_TRUE(std::ranges::any_of(kapseln, [](Kapsel* k) {
        return k->isVisibleTo(k->window()) && k->sichtbarerText().startsWith(u"\u2068G1\u2069 · 10 AT · 2,0 PT offen"_s);
    }));
}

TEST_F(ArbeitspoolSectionTest, AChangeKeepsTheBlocksAndTheChipsOfTheOtherGates)
{
    Project p = planungsProjekt();
    const auto gate = [](const QString& name) {
        return ProjektGate{.id = QUuid::createUuid(), .name = name,
                           .zieldatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(12, 0)))};
    };
    const ProjektGate g1 = gate(u"G1"_s);
    const ProjektGate g2 = gate(u"G2"_s);
    p.gates = {g1, g2};
    p.aufgaben[0].gateId = g1.id;
    p.aufgaben[0].aufwandPT = 2;
    p.aufgaben[1].gateId = g2.id;
    p.aufgaben[1].aufwandPT = 3;
    // A required skill nobody holds: an escalation and a bottleneck chip.
    p.aufgaben[1].skillIds = {QUuid::createUuid()};
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    // Both lists are looked up once and used to the end, so the section has to keep them through
    // all the changes below.
    auto* gates = s.findChild<ZeilenListe*>(u"gateChips"_s);
    auto* engpaesse = s.findChild<ZeilenListe*>(u"engpassChips"_s);
    ASSERT_TRUE(gates && engpaesse);
    ASSERT_EQ(gates->zeilen().size(), 2u);
    // Only the second task requires a skill, which makes one bottleneck.
    ASSERT_EQ(engpaesse->zeilen().size(), 1u);
    const EskalationsBlock* box = eskalation(s);
    ASSERT_TRUE(box);
    // The chips as they are now; later comparisons are of pointers, not of texts.
    const std::vector<QWidget*> chips = gates->zeilen();
    // The cast relies on every row of the gate list being a Kapsel.
    const auto text = [](QWidget* chip) { return static_cast<Kapsel*>(chip)->sichtbarerText(); };

    // Feedback changes none of the blocks: each stays as it is.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        x.rueckmeldungen.push_back(Rueckmeldung::neu(x.aufgaben[1].id, Rueckmeldung::Typ::thema, u"Statik"_s, u"manuell"_s));
    }));
    // One entry comes with the project and one was just added.
    EXPECT_EQ(kind<AktionsChip>(s, "rueckmeldungenChip")->accessibleName(), u"Rückmeldungen (2)"_s);
    EXPECT_EQ(eskalation(s), box);
    EXPECT_EQ(gates->zeilen(), chips);
    EXPECT_EQ(engpaesse->zeilen().size(), 1u);

    // One gate's work changes: its chip shows it, the other gate's chip stays.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) { x.aufgaben[0].aufwandPT = 5; }));
    ASSERT_EQ(gates->zeilen().size(), 2u);
    EXPECT_TRUE(text(gates->zeilen()[0]).startsWith(u"\u2068G1\u2069 · 10 AT · 5,0 PT offen"_s)) << text(gates->zeilen()[0]).toStdString();
    EXPECT_EQ(gates->zeilen()[0], chips[0]) << "refreshed in place";
    EXPECT_EQ(gates->zeilen()[1], chips[1]);
    EXPECT_TRUE(text(chips[1]).startsWith(u"\u2068G2\u2069"_s));

    // A gate gone takes its chip along; the bottleneck goes with its skill.
    EXPECT_TRUE(projects->aendern(p.id, [&](Project& x) {
        x.gates.erase(x.gates.begin());
        // The task lets go of the gate too; otherwise it would refer to an id that no gate has.
        x.aufgaben[0].gateId.reset();
        x.aufgaben[1].skillIds.clear();
    }));
    // The second gate's chip moves up to first place and is still the same widget.
    EXPECT_EQ(gates->zeilen(), std::vector<QWidget*>{chips[1]});
    EXPECT_FALSE(s.sichtbareTexte().contains(u"Skill-Engpässe (Bedarf ÷ Kapazität bis zum nächsten Gate)"_s));
}

TEST_F(ArbeitspoolSectionTest, RightToLeftGateNameLeavesTheFiguresInTheirPlaces)
{
    const ProjektGate g{.id = QUuid::createUuid(), .name = u"Bauabschnitt 1 מבחן"_s};
    // Hebrew letters run from right to left and the name ends in them. Without the isolating marks
    // the figures behind it could be drawn into or before the name.
    const QString text = PlanungsChips::gateText({.gate = g, .restPT = 8, .gepflegt = 1, .gesamt = 1, .pufferAT = 10});
    const qsizetype zahl = text.indexOf(u"10 AT"_s);
    ASSERT_GT(zahl, 0);
    // Laid out as a label does: the figures right of every letter of the name, in reading order.
    QTextLayout layout(text, QFont());
    QTextOption option;
    // The base direction is fixed to left to right, so the result does not depend on guessing it
    // from the text.
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine zeile = layout.createLine();
    layout.endLayout();
    const qsizetype name = text.indexOf(g.name);
    ASSERT_GE(name, 0);
    qreal nameRechts = 0;
    // Takes the largest x over all cursor positions, including the one behind the last letter. In
    // mixed directions the last letter in memory need not be the rightmost on screen.
    for (qsizetype i = name; i <= name + g.name.size(); ++i)
        nameRechts = std::max(nameRechts, zeile.cursorToX(int(i)));
    EXPECT_GE(zeile.cursorToX(int(zahl)), nameRechts) << text.toStdString();
    // Among themselves the figures keep the reading order, the buffer left of the open effort.
    EXPECT_LT(zeile.cursorToX(int(zahl)), zeile.cursorToX(int(text.indexOf(u"PT offen"_s))));
}

TEST_F(ArbeitspoolSectionTest, BottleneckFilterAtTheBoundaryAndTheNoSkillsHint)
{
    // Builds an entry from demand, capacity and number of bearers, the three values the filter
    // decides on.
    const auto e = [](double nachfrage, double kapazitaet, int traeger) {
        return Arbeitspool::SkillEngpass{.name = u"Java"_s, .nachfragePT = nachfrage, .kapazitaetPT = kapazitaet, .traeger = traeger};
    };
    // The boundary belongs to the bottlenecks: 5 ÷ 5 is exactly 1 and gives a chip.
    EXPECT_EQ(PlanungsChips::engpassChips({e(5, 5, 1)}), (std::vector<PlanungsChips::Chip>{{u"Java: ×1,0 überbucht"_s, Kit::Role::orange}}));
    // 4.95 ÷ 5 is 0.99, which would read 1,0 with one decimal. The filter has to use the exact
    // ratio and not the rounded one.
    EXPECT_TRUE(PlanungsChips::engpassChips({e(4.95, 5, 1)}).empty());
    // With nobody to bear the skill the chip appears in red, even at a demand of 0.
    EXPECT_EQ(PlanungsChips::engpassChips({e(0, 0, 0)}), (std::vector<PlanungsChips::Chip>{{u"Java: kein Träger im Team!"_s, Kit::Role::red}}));
    EXPECT_TRUE(PlanungsChips::engpassChips({e(3, 0, 2)}).empty()) << "bearers without capacity";
    // 9 ÷ 3 is 3 and stays, 1 ÷ 5 is 0.2 and drops out, and the last stays because nobody bears
    // the skill: two chips.
    EXPECT_EQ(PlanungsChips::engpassChips({e(9, 3, 1), e(1, 5, 1), e(2, 1, 0)}).size(), 2u) << "no cap, order kept";

    const QString hinweis = u"Skill-Engpässe: keine Aufgabe trägt Skills — ohne die lässt sich kein Engpass berechnen."_s;
    Project p = planungsProjekt();
    ArbeitspoolSection& s = zeige(p.id);
    // The project's open tasks carry no skills, which is the case the hint is for.
    EXPECT_TRUE(s.sichtbareTexte().contains(hinweis));
    // No open task at all: neither hint nor block.
    for (ProjektAufgabe& a : p.aufgaben)
        a.status = ProjektAufgabeStatus::abgenommen;
    // Now every task is accepted, so the line for an empty pool replaces the list and the hint
    // goes too.
    projects->update(p);
    EXPECT_FALSE(s.sichtbareTexte().contains(hinweis));
    EXPECT_TRUE(s.sichtbareTexte().contains(
        u"Der Pool ist leer — Aufgaben treten ein, sobald ihre Abhängigkeiten abgenommen und ihre Phase freigegeben ist."_s));
    EXPECT_FALSE(kind<PoolListe>(s, "poolListe")->isVisible());
}

// English counts the ready tasks as one or many as German does.
TEST_F(ArbeitspoolSectionTest, TheReadyCountReadsAsOneOrManyInEnglish)
{
    // Comes before the section and lives to the end of the test, so that texts are made in English
    // throughout.
    const Englisch englisch;
    const Project p = planungsProjekt();
    ArbeitspoolSection& s = zeige(p.id);
    // Ready are the planned task and the one in the pool; the accepted one does not count.
    // Accepting the second leaves one, and the noun has to become singular.
    EXPECT_TRUE(s.sichtbareTexte().contains(u"2 tasks ready — by urgency"_s)) << s.sichtbareTexte().join(u" | "_s).toStdString();
    EXPECT_TRUE(projects->aendern(p.id, [](Project& q) { q.aufgaben[1].status = ProjektAufgabeStatus::abgenommen; }));
    // Lets a refresh that was posted for later run before the texts are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.sichtbareTexte().contains(u"1 task ready — by urgency"_s)) << s.sichtbareTexte().join(u" | "_s).toStdString();
}

TEST_F(ArbeitspoolSectionTest, StatusChoiceFromARowIsSavedWithItsHistoryEntry)
{
    const Project p = planungsProjekt();
    ArbeitspoolSection& s = zeige(p.id);
    EXPECT_TRUE(s.sichtbareTexte().contains(u"2 Aufgaben bereit — nach Dringlichkeit"_s));
    const QUuid angebot = p.aufgaben[0].id;
    ASSERT_TRUE(kind<PoolListe>(s, "poolListe")->modell().indexVon(angebot).isValid());
    klick(PoolListe::Ziel::status, angebot);
    // The open menu is a child of the list, which is how the test gets hold of it.
    QMenu* menu = kind<PoolListe>(s, "poolListe")->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    // Chosen by its text, so the test does not depend on the position of the entry.
    QAction* bearbeitung = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == u"in Bearbeitung"_s)
            bearbeitung = a;
    ASSERT_TRUE(bearbeitung);
    bearbeitung->trigger();
    menu->close();
    const Project gesichert = gespeichert(p.id);
    EXPECT_EQ(gesichert.aufgabeMitId(angebot)->status, ProjektAufgabeStatus::inBearbeitung);
    // The choice does more than set the status: it also appends an entry with the new status and
    // its source, which is the last one.
    const Rueckmeldung& r = gesichert.rueckmeldungen.back();
    EXPECT_EQ(r.typ, Rueckmeldung::Typ::statuswechsel);
    EXPECT_EQ(r.statusNeu, ProjektAufgabeStatus::inBearbeitung);
    EXPECT_EQ(r.quelle, u"manuell"_s);
    EXPECT_TRUE(geoeffnet.isEmpty()) << "the capsule does not open the task";
    // The task left the pool; the other row is still there by id.
    EXPECT_FALSE(kind<PoolListe>(s, "poolListe")->modell().indexVon(angebot).isValid());
    EXPECT_TRUE(kind<PoolListe>(s, "poolListe")->modell().indexVon(p.aufgaben[1].id).isValid());

    // The counterpart to the click on the status capsule: a click on the row itself opens its
    // task, and only that one.
    klick(PoolListe::Ziel::zeile, p.aufgaben[1].id);
    EXPECT_EQ(geoeffnet, QList<QUuid>{p.aufgaben[1].id});
}

// The pool's rows are measured once per width, not again for every
// question of the layouts around the list: a status change measures again
// only its row (measuring them all on each question took seconds in a
// pool of 1 500 rows).
TEST_F(ArbeitspoolSectionTest, AStatusChangeMeasuresOnlyItsRowAgain)
{
    Project p = planungsProjekt();
    for (int i = 0; i < 60; ++i) {
        ProjektAufgabe a = aufgabe(u"Aufgabe %1"_s.arg(i));
        a.verantwortlich = u"Kai"_s;
        // Spreads the due dates over 30 days, each used twice, so the rows are not all alike.
        a.faellig = Date::fromDateTime(Clock::now().addDays(i % 30));
        p.aufgaben.push_back(a);
    }
    projects->update(p);
    // As on the project screen: in a page that scrolls.
    QScrollArea seite;
    seite.setWidgetResizable(true);
    // The scroll area takes ownership in setWidget(), so this section is not kept in the fixture's
    // pointer.
    auto* s = new ArbeitspoolSection(p.id, *projects, *personen, ArbeitspoolSection::Aktionen{});
    seite.setWidget(s);
    seite.resize(1200, 900);
    seite.show();
    QCoreApplication::processEvents();
    PoolListe* liste = kind<PoolListe>(*s, "poolListe");
    ASSERT_GE(liste->modell().zeilen().size(), 60u);

    // Between planned and offered, so the row stays in the pool.
    const QUuid id = liste->modell().zeilen().front().id();
    // Takes whichever of the two states the task is not in, since choosing the current one would
    // change nothing and measure nothing.
    const ProjektAufgabeStatus ziel = gespeichert(p.id).aufgabeMitId(id)->status == ProjektAufgabeStatus::geplant
                                          ? ProjektAufgabeStatus::imPool
                                          : ProjektAufgabeStatus::geplant;
    // The counter only grows, so the difference taken later is the work caused by this one change.
    const qint64 gemessen = liste->gemesseneZeilen();
    // The menu belongs to the caller here, and the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(liste->statusMenu(id));
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions())
        if (a->text() == uiLabel(ziel))
            a->trigger();
    // Lets the layouts ask for their heights and then paints, so that measuring again would happen
    // before the counter is read.
    QCoreApplication::processEvents();
    seite.repaint();
    // The changed row, at each width the layouts ask for; not the pool.
    EXPECT_LE(liste->gemesseneZeilen() - gemessen, 8);
    EXPECT_EQ(gespeichert(p.id).aufgabeMitId(id)->status, ziel);
    EXPECT_TRUE(liste->modell().indexVon(id).isValid());
}

TEST_F(ArbeitspoolSectionTest, KeyboardOpensTheCurrentRowsTaskAndItsMenu)
{
    const Project p = planungsProjekt();
    ArbeitspoolSection& s = zeige(p.id);
    PoolListe* liste = kind<PoolListe>(s, "poolListe");
    // Keys reach the row through the list, which needs the focus and a current index.
    liste->setFocus();
    const QUuid vertrag = p.aufgaben[1].id;
    liste->setCurrentIndex(liste->modell().indexVon(vertrag));
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_EQ(geoeffnet, QList<QUuid>{vertrag});

    QTest::keyClick(liste, Qt::Key_Menu);
    QMenu* menu = liste->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    // A plain task offers nothing but opening. The entries for a decision belong to tasks that
    // review another.
    ASSERT_EQ(menu->actions().size(), 1) << "no decision on a task that reviews nothing";
    EXPECT_EQ(menu->actions().at(0)->text(), u"Öffnen"_s);
    menu->actions().at(0)->trigger();
    delete menu;
    // The same task twice: once through Return and once through the menu's entry.
    EXPECT_EQ(geoeffnet, (QList<QUuid>{vertrag, vertrag}));
}

TEST_F(ArbeitspoolSectionTest, RowsShowTheirStatusCapsuleAndPersonChip)
{
    Project p = planungsProjekt();
    p.aufgaben[0].verantwortlich = u"Kai"_s;
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    PoolListe* liste = kind<PoolListe>(s, "poolListe");
    // The list is painted once into an image, and the areas it reports are then read from that.
    // Their coordinates fit the image's pixels at a device pixel ratio of 1.
    const QImage bild = liste->viewport()->grab().toImage();
    // A drawn block has more than the row's flat background inside its area.
    const auto farben = [&](const QRect& r) {
        // Counts the different colours in an area. Text and shapes bring edge shades with them, so
        // more than three means that something was drawn there.
        QSet<QRgb> menge;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                menge.insert(bild.pixel(x, y));
        return menge.size();
    };
    const QUuid id = p.aufgaben[0].id;
    EXPECT_GT(farben(liste->bereich(id, PoolListe::Ziel::status)), 3);
    const QRect zeile = liste->bereich(id, PoolListe::Ziel::zeile);
    // The leftmost 24 pixels over the full height of the row, where the dot is painted.
    EXPECT_GT(farben(QRect(zeile.left(), zeile.top(), 24, zeile.height())), 3) << "priority dot";
}

// In a narrow column a row's title keeps two fifths of the row: the
// responsible person's name gives way first ("H. Möllering", "HM"), and
// where that is not enough (nobody to shorten, a date beside) the person,
// date and effort go onto a line of their own, which the row is tall enough for.
TEST_F(ArbeitspoolSectionTest, ANarrowRowShortensTheNameBeforeTheTitle)
{
    // Runs once with a name that can be shortened and once with nobody, where the row has to make
    // room in another way.
    for (const QString& person : {u"Henrik Möllering"_s, QString()}) {
        Project p = planungsProjekt();
        p.aufgaben[0].titel = u"Betriebsanforderungen aufnehmen und abstimmen"_s;
        p.aufgaben[0].verantwortlich = person;
        p.aufgaben[0].faellig = Date::fromDateTime(Clock::now().addDays(9));
        p.aufgaben[0].restaufwandPT = 12.5;
        p.aufgaben.erase(p.aufgaben.begin() + 1); // the row alone in the list
        projects->update(p);
        ArbeitspoolSection& s = zeige(p.id);
        PoolListe* liste = kind<PoolListe>(s, "poolListe");
        // Must be the font the title is drawn in, since all widths below are measured with it.
        const QFontMetrics schrift(Kit::font(Kit::Text::callout, liste->font()));
        for (const int breite : {340, 420, 1200}) {
            s.resize(breite, 900);
            // Twice, because handling the resize can post further layout requests, which the
            // second round then handles.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const QRect zeile = liste->bereich(p.aufgaben[0].id, PoolListe::Ziel::zeile);
            // Records the texts and images the list paints, with their positions, so the test sees
            // the shortened strings and not just pixels.
            TextFang fang;
            liste->viewport()->render(&fang);
            // Searched by its beginning, as the rest may have been cut off.
            QString titel;
            for (const TextFang::Text& t : fang.texte)
                if (t.text.startsWith(u"Betrieb"_s))
                    titel = t.text;
            // The title may claim two fifths of the row but at least 100 pixels, and never more
            // than its full text needs. A row of 300 pixels gives 120; one of 200 would give 80
            // and so gets 100.
            const int wunsch = std::min(schrift.horizontalAdvance(p.aufgaben[0].titel), std::max(zeile.width() * 2 / 5, 100));
            const std::string fall = std::to_string(breite) + " px, " + (person.isEmpty() ? "nobody" : "a person");
            // The allowance covers the ellipsis and one average letter, because a text is cut at
            // whole letters and rarely fills its space exactly.
            EXPECT_GE(schrift.horizontalAdvance(titel), wunsch - schrift.horizontalAdvance(u"…"_s) - schrift.averageCharWidth())
                << fall << ": \"" << titel.toStdString() << "\"";
            // Every part of the row lies inside it.
            for (const TextFang::Text& t : fang.texte)
                EXPECT_LE(t.punkt.y(), zeile.bottom()) << fall << ": \"" << t.text.toStdString() << "\" below its row";
            // QRect::bottom() is the last row of pixels, one less than the edge, while
            // QRectF::bottom() is the edge itself; hence the 1.
            for (const QRectF& b : fang.bilder)
                EXPECT_LE(b.bottom(), zeile.bottom() + 1) << fall << ": a part below its row";
        }
    }
}

// A title and a name with "&" read as typed, in a wide and a narrow row.
TEST_F(ArbeitspoolSectionTest, AmpersandsInTitleAndNameReadAsTyped)
{
    Project p = planungsProjekt();
    // Qt can read a single & as the mark of a shortcut and && as one &. Either would change this
    // title, so it has to be drawn without that treatment.
    p.aufgaben[0].titel = u"Prüfstand für R&D && Labor aufbauen"_s;
    p.aufgaben[0].verantwortlich = u"A && B"_s;
    p.aufgaben.erase(p.aufgaben.begin() + 1);
    projects->update(p);
    ArbeitspoolSection& s = zeige(p.id);
    PoolListe* liste = kind<PoolListe>(s, "poolListe");
    // The narrow width tests the other arrangement of the row; the title must still be found whole
    // there.
    for (const int breite : {1200, 480}) {
        SCOPED_TRACE(breite);
        s.resize(breite, 900);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        TextFang fang;
        liste->viewport()->render(&fang);
        QStringList gezeigt;
        for (const TextFang::Text& t : fang.texte)
            gezeigt << t.text;
        EXPECT_TRUE(gezeigt.contains(p.aufgaben[0].titel)) << gezeigt.join(u" | "_s).toStdString();
    }
    // What a screen reader gets from the model: the title and the name in one sentence, with their
    // ampersands unchanged.
    const QString vorgelesen = liste->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(vorgelesen.contains(u"R&D && Labor aufbauen, A && B"_s)) << vorgelesen.toStdString();
}

TEST_F(ArbeitspoolSectionTest, HeaderKeepsTheTitleOnTheControlsFirstLineAtEveryWidth)
{
    ArbeitspoolSection& s = zeige(planungsProjekt().id);
    QLabel* titel = nullptr;
    // The title label is found by its text.
    for (QLabel* l : s.findChildren<QLabel*>())
        if (l->text() == u"Arbeitspool"_s)
            titel = l;
    ASSERT_NE(titel, nullptr);
    const QList<QWidget*> steuerung{kind<AktionsChip>(s, "kiOrchestrierung"), kind<QWidget>(s, "rueckmeldungenChip"),
                                    kind<QWidget>(s, "planungSchalter")};
    // Checked at once, because the loops below use each control without asking again.
    ASSERT_FALSE(steuerung.contains(nullptr));
    // The vertical centre in the section's coordinates, so widgets with different parents can be
    // compared.
    const auto mitte = [&s](const QWidget* w) { return w->mapTo(&s, w->rect().center()).y(); };
    // At 1200 pixels there is room for one line, while 420 tests the narrow header.
    for (const int breite : {1200, 420}) {
        SCOPED_TRACE(breite);
        s.resize(breite, 900);
        QCoreApplication::processEvents();
        // A wrapped header does not centre the title beside two lines of controls.
        EXPECT_NEAR(mitte(titel), mitte(steuerung.first()), 2);
        // No control may reach beyond the right edge, which would happen if a narrow header did
        // not wrap.
        for (const QWidget* w : steuerung)
            EXPECT_LE(w->mapTo(&s, QPoint(w->width(), 0)).x(), breite) << w->objectName().toStdString();
    }
}

TEST_F(ArbeitspoolSectionTest, ReviewTaskIsAcceptedOrRejectedFromItsRow)
{
    enum class Weg { klick, menuTaste, shiftF10 };
    struct Fall {
        bool annehmen;
        Weg weg;
    };
    // Covers both decisions by mouse and by keyboard, with the menu key for one and Shift+F10 for
    // the other.
    const Fall faelle[] = {{true, Weg::klick}, {false, Weg::klick}, {true, Weg::menuTaste}, {false, Weg::shiftF10}};
    for (const auto& [annehmen, weg] : faelle) {
        SCOPED_TRACE(testing::Message() << annehmen << " " << int(weg));
        Project p = planungsProjekt();
        // Handing in a task for acceptance creates a second task that reviews it and refers to it
        // by prueftFuerId. That second one is the row the decision is made on.
        p.setStatus(p.aufgaben[1].id, ProjektAufgabeStatus::zurAbnahme, QString(), u"manuell"_s);
        projects->update(p);
        p = *projects->project(p.id);
        const auto pruef = std::ranges::find_if(p.aufgaben, [&](const ProjektAufgabe& a) { return a.prueftFuerId == p.aufgaben[1].id; });
        ASSERT_NE(pruef, p.aufgaben.end());
        const QUuid pruefId = pruef->id;
        ArbeitspoolSection& s = zeige(p.id);
        ASSERT_TRUE(kind<PoolListe>(s, "poolListe")->modell().indexVon(pruefId).isValid());
        // The row of a reviewing task has the eye, while an ordinary row offers nothing to accept.
        EXPECT_FALSE(kind<PoolListe>(s, "poolListe")->bereich(pruefId, PoolListe::Ziel::auge).isEmpty());
        EXPECT_TRUE(kind<PoolListe>(s, "poolListe")->bereich(p.aufgaben[0].id, PoolListe::Ziel::abnehmen).isEmpty());
        // Taken just before the decision, to count the writes it causes.
        const qint64 vorher = projects->changeCounter();
        if (weg == Weg::klick) {
            klick(annehmen ? PoolListe::Ziel::abnehmen : PoolListe::Ziel::ablehnen, pruefId);
        } else {
            PoolListe* liste = kind<PoolListe>(s, "poolListe");
            // The key opens the menu of the current row, so the focus and the row must be set
            // first.
            liste->setFocus();
            liste->setCurrentIndex(liste->modell().indexVon(pruefId));
            if (weg == Weg::menuTaste)
                QTest::keyClick(liste, Qt::Key_Menu);
            else
                QTest::keyClick(liste, Qt::Key_F10, Qt::ShiftModifier);
            QMenu* menu = liste->findChild<QMenu*>();
            ASSERT_TRUE(menu);
            // Separators are left out of the texts but count in the positions used below, where
            // accepting is entry 2 and rejecting is entry 3.
            QStringList texte;
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    texte << a->text();
            EXPECT_EQ(texte, (QStringList{u"Öffnen"_s, u"Abnehmen"_s, u"Ablehnen"_s}));
            menu->actions().at(annehmen ? 2 : 3)->trigger();
            menu->close();
            // Closing only hides a menu, so it is deleted here before the next round.
            delete menu;
        }
        // A decision changes the reviewed task and the reviewing one together, and both must go
        // into a single write.
        EXPECT_EQ(projects->changeCounter(), vorher + 1) << "one write per decision";
        const Project gesichert = gespeichert(p.id);
        // Accepted work is done, while rejected work goes back to being worked on. The reviewing
        // task stays after a yes and disappears after a no.
        EXPECT_EQ(gesichert.aufgabeMitId(p.aufgaben[1].id)->status,
                  annehmen ? ProjektAufgabeStatus::abgenommen : ProjektAufgabeStatus::inBearbeitung);
        EXPECT_EQ(gesichert.aufgabeMitId(pruefId) != nullptr, annehmen);
        EXPECT_TRUE(geoeffnet.isEmpty());
    }
}

TEST_F(ArbeitspoolSectionTest, ResponsiblePersonOfARow)
{
    Project p;
    p.kuerzel = u"NW"_s;
    // The link to a person in the pool is what makes a participant internal; the next one has none
    // and counts as external.
    Beteiligter intern{.id = QUuid::createUuid(), .name = u"Eva"_s, .personId = QUuid::createUuid()};
    Beteiligter extern_{.id = QUuid::createUuid(), .name = u"Jo Extern"_s};
    p.beteiligte = {intern, extern_};
    // The two ids and the free text a task can carry, and the person the row should name for them.
    struct Fall {
        const char* name;
        std::optional<QUuid> zugewiesen, verantwortlich;
        QString freitext;
        QString person;
        bool extern_;
    };
    // The assigned participant wins over the responsible one, and the free text counts only when
    // no id leads to a participant. In the third case the id matches nobody, so the row shows Kai.
    const Fall faelle[] = {
        {"zugewiesen vor verantwortlich", intern.id, extern_.id, u"X"_s, u"Eva"_s, false},
        {"nur verantwortlich, ohne Pool-Link", std::nullopt, extern_.id, u"X"_s, u"Jo Extern"_s, true},
        {"kein Treffer", QUuid::createUuid(), std::nullopt, u"Kai"_s, u"Kai"_s, false},
        {"niemand", std::nullopt, std::nullopt, QString(), QString(), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ProjektAufgabe a = aufgabe(u"T"_s);
        a.zugewiesenId = f.zugewiesen;
        a.verantwortlichId = f.verantwortlich;
        a.verantwortlich = f.freitext;
        const PoolZeile z = PoolZeile::von({.aufgabe = a}, p);
        EXPECT_EQ(z.person, f.person);
        EXPECT_EQ(z.extern_, f.extern_);
    }
    ProjektAufgabe ohneRest = aufgabe(u"T"_s);
    // An effort of 0 leaves the field empty instead of showing 0,0 PT.
    ohneRest.restaufwandPT = 0;
    EXPECT_TRUE(PoolZeile::von({.aufgabe = ohneRest}, p).rest.isEmpty());
    EXPECT_TRUE(PoolZeile::von({.aufgabe = ohneRest}, p).kennung.isEmpty()) << "no number, no label";
    ohneRest.restaufwandPT = 1.5;
    ohneRest.nummer = 7;
    EXPECT_EQ(PoolZeile::von({.aufgabe = ohneRest}, p).rest, u"1,5 PT"_s);
    // The label is the one the project itself forms from the task's number.
    EXPECT_EQ(PoolZeile::von({.aufgabe = ohneRest}, p).kennung, p.kennung(ohneRest));
}

TEST_F(ArbeitspoolSectionTest, AIControlsFollowTheSwitchAndTheProvider)
{
    Project p = planungsProjekt();
    // A skill nobody holds makes the escalation box appear, which carries the second of the two AI
    // controls.
    p.aufgaben[0].skillIds = {QUuid::createUuid()};
    p.aufgaben[0].aufwandPT = 3;
    projects->update(p);
    {
        ArbeitspoolSection& s = zeige(p.id);
        ASSERT_TRUE(kind<AktionsChip>(s, "kiOrchestrierung") && eskalation(s) && kind<QPushButton>(*eskalation(s), "massnahmen"));
        EXPECT_TRUE(kind<AktionsChip>(s, "kiOrchestrierung")->isVisible());
        EXPECT_TRUE(kind<AktionsChip>(s, "kiOrchestrierung")->isEnabled());
        EXPECT_EQ(kind<AktionsChip>(s, "kiOrchestrierung")->toolTip(), u"Skill-Matching + Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst."_s);
        kind<AktionsChip>(s, "kiOrchestrierung")->click();
        kind<QPushButton>(*eskalation(s), "massnahmen")->click();
        // The chip and the button in the box both lead to the same callback, once each.
        EXPECT_EQ(orchestrierungen, 2);
        // A project without feedback still opens the (empty) log.
        RueckmeldungsLogView* log = s.zeigeLog();
        EXPECT_EQ(log->windowModality(), Qt::WindowModal);
        log->close();
    }

    // From here on a provider is saved that the controls do not accept as ready. They stay visible
    // but disabled, and their tooltips begin with what is needed.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, QString()}));
    EXPECT_TRUE(LLMSettingsStore::saveKey(QString()));
    {
        ArbeitspoolSection& s = zeige(p.id);
        EXPECT_TRUE(kind<AktionsChip>(s, "kiOrchestrierung")->isVisible());
        EXPECT_FALSE(kind<AktionsChip>(s, "kiOrchestrierung")->isEnabled());
        EXPECT_EQ(kind<AktionsChip>(s, "kiOrchestrierung")->toolTip(), u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional).\n\n"
                                         u"Skill-Matching + Zuweisungs- und Maßnahmen-Vorschläge — du bestätigst."_s);
        EXPECT_FALSE(kind<QPushButton>(*eskalation(s), "massnahmen")->isEnabled());
        EXPECT_TRUE(kind<QPushButton>(*eskalation(s), "massnahmen")->toolTip().startsWith(u"Braucht einen LLM-Zugang"_s));
    }

    // With the AI switch off the controls are not built at all, so the lookups give null, although
    // the escalation box itself is still there.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    ArbeitspoolSection& s = zeige(p.id);
    EXPECT_FALSE(kind<AktionsChip>(s, "kiOrchestrierung"));
    ASSERT_TRUE(eskalation(s));
    EXPECT_FALSE(kind<QPushButton>(*eskalation(s), "massnahmen"));
    // Asked again for any kind of widget, so that a control of another type under the same name
    // would be noticed too.
    EXPECT_FALSE(s.findChild<QWidget*>(u"kiOrchestrierung"_s));
    EXPECT_FALSE(s.findChild<QWidget*>(u"massnahmen"_s));
}

} // namespace
} // namespace kx::test

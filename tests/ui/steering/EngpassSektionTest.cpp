/*
 * Checks the bottleneck card, which lists skills whose demand in a project reaches or exceeds the
 * capacity of the team members who have them. The fixture's helpers write skills, people and tasks
 * into the stores, `zeige()` brings up the view, and the rows are read back through the card's
 * model. A separate test paints a single row into an image and looks for pixels beyond its edge.
 */
#include "SteuerungFixture.h"

#include "support/Warten.h"
#include "ui/kit/Kit.h"
#include "ui/steering/EngpassDelegate.h"
#include "ui/steering/EngpassModell.h"
#include "ui/steering/EngpassSektion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Builds the data behind a bottleneck from three sides: `bedarf` adds the demand, `mitSkills` the
// people with their skills, and `imTeam` ties a person to a project. A skill held by someone
// outside the team does not count for that project.
class EngpassSektionTest : public SteuerungFixture {
protected:
    Skill skill(const QString& name) { return personen->addSkill(name); }

    // A task of `pt` remaining person-days needing the skill, in the project.
    void bedarf(const QString& projectId, const QUuid& skillId, double pt)
    {
        // The change runs inside the callback on the stored project; the check on the result makes
        // a failed change show up here rather than as a missing row later.
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) {
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = u"Bedarf"_s;
            a.restaufwandPT = pt;
            a.skillIds = {skillId};
            p.aufgaben.push_back(a);
        }));
    }
    void imTeam(const QString& projectId, const Person& wer)
    {
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) {
            Beteiligter b;
            b.id = QUuid::createUuid();
            b.name = wer.name;
            b.personId = wer.id;
            p.beteiligte.push_back(b);
        }));
    }
    // The person is changed as a local copy, so `update` is needed to bring the skills into the
    // store. An empty `kapazitaet` makes a bearer without capacity, which is not the same as
    // having no bearer.
    Person mitSkills(const QString& name, std::optional<double> kapazitaet, std::initializer_list<QUuid> skills)
    {
        Person p = person(name, kapazitaet);
        for (const QUuid& s : skills)
            p.skills.push_back({s, 3});
        personen->update(p);
        return p;
    }
    // Joins text and project into one string per row, so a single comparison covers content,
    // grouping and order.
    QStringList reihen() const
    {
        QStringList out;
        const EngpassModell& m = *teil<EngpassSektion>(*view, "engpassSektion")->modell();
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.index(i).data().toString() + u" @ "_s + m.index(i).data(EngpassModell::ProjektRolle).toString();
        return out;
    }
};

// Load is demand divided by the bearers' capacity: SAP in Neubau is 6 / 6 = 1.0, in Altbau 10 / 4
// = 2.5. Anna's 6 days count in full for both SAP and Java rather than being split. Within Neubau,
// skills without a bearer come before the overbooked one.
TEST_F(EngpassSektionTest, OnlyShortSkillsAreListedProjectByProject)
{
    const Skill sap = skill(u"SAP"_s), java = skill(u"Java"_s), go = skill(u"Go"_s), rust = skill(u"Rust"_s);
    const QString alt = projekt(u"Altbau"_s);
    const QString neu = projekt(u"Neubau"_s); // created later, so first in the store
    imTeam(neu, mitSkills(u"Anna"_s, 6, {sap.id, java.id}));
    imTeam(neu, mitSkills(u"Ben"_s, std::nullopt, {rust.id}));
    bedarf(neu, sap.id, 6.0);             // exactly full: listed
    bedarf(neu, java.id, 5.94);           // 0.99: not listed
    bedarf(neu, go.id, 0.0);              // nobody has it: listed even without demand
    bedarf(neu, rust.id, 3.0);            // bearer without capacity: not listed
    bedarf(neu, QUuid::createUuid(), 1);  // missing from the catalogue: "?"
    imTeam(alt, mitSkills(u"Cem"_s, 4, {sap.id}));
    bedarf(alt, sap.id, 10.0);
    bedarf(projekt(u"Aus"_s, false), go.id, 5); // planning off: nothing
    zeige();
    ASSERT_TRUE(teil<EngpassSektion>(*view, "engpassSektion")->isVisible());
    EXPECT_EQ(reihen(), (QStringList{u"Go: kein Träger im Team @ Neubau"_s, u"?: kein Träger im Team @ Neubau"_s,
                                     u"SAP: ×1,0 überbucht @ Neubau"_s, u"SAP: ×2,5 überbucht @ Altbau"_s}));
    const EngpassModell& m = *teil<EngpassSektion>(*view, "engpassSektion")->modell();
    // The model hands out the colour as an int, so it is cast back to the role before comparing.
    const auto farbe = [&](int row) { return Kit::Role(m.index(row).data(EngpassModell::FarbeRolle).toInt()); };
    EXPECT_EQ(farbe(0), Kit::Role::red);
    EXPECT_EQ(m.index(0).data(EngpassModell::SymbolRolle).toString(), u"person.slash"_s);
    EXPECT_EQ(farbe(2), Kit::Role::orange);
    EXPECT_EQ(m.index(2).data(EngpassModell::SymbolRolle).toString(), u"exclamationmark.circle"_s);
}

// Demand adds up over tasks: 5.9 of 6 days stays below the limit, and a further 0.1 reaches
// exactly 1.0, which brings up the card.
TEST_F(EngpassSektionTest, WithoutABottleneckThereIsNoCard)
{
    const Skill sap = skill(u"SAP"_s);
    const QString id = projekt(u"Nordwerk"_s);
    imTeam(id, mitSkills(u"Anna"_s, 6, {sap.id}));
    bedarf(id, sap.id, 5.9);
    zeige();
    EXPECT_FALSE(teil<EngpassSektion>(*view, "engpassSektion")->isVisible());
    bedarf(id, sap.id, 0.1);
    // The view follows the store change with a delay and without another `zeige()`, so the test
    // has to wait before reading rows.
    ASSERT_TRUE(warteBis([&] { return teil<EngpassSektion>(*view, "engpassSektion")->isVisible(); }));
    EXPECT_EQ(reihen(), QStringList{u"SAP: ×1,0 überbucht @ Nordwerk"_s});
}

// A row narrower than its text and project name paints nothing past its right edge.
TEST(EngpassDelegateTest, ALongProjectNameIsCutWithinTheRow)
{
    // A plain item model with the three roles set is enough for the delegate, so no project data
    // is needed.
    QStandardItemModel modell(1, 1);
    const QModelIndex i = modell.index(0, 0);
    modell.setData(i, u"Anforderungsanalyse: niemand im Team hat ihn"_s, Qt::DisplayRole);
    modell.setData(i, u"Cloud-Migration Rechenzentrum Nord mit Netzumbau und Speicherumzug"_s, EngpassModell::ProjektRolle);
    modell.setData(i, int(Kit::Role::red), EngpassModell::FarbeRolle);
    // Wider than the 520-pixel row on purpose: overflowing text would land in the image instead of
    // being cut off by its border.
    QImage bild(900, 60, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill the alpha scan below would count them
    // as painted.
    bild.fill(Qt::transparent);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 520, EngpassDelegate::zeilenHoehe());
    option.palette = QApplication::palette();
    option.font = QApplication::font();
    QPainter maler(&bild);
    EngpassDelegate().paint(&maler, option, i);
    // Painting has to be finished before the pixels are read.
    maler.end();
    int rechts = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qAlpha(bild.pixel(x, y)) != 0)
                rechts = std::max(rechts, x);
    // Without this lower bound, a delegate that paints nothing would pass, as `rechts` would stay
    // at -1.
    EXPECT_GT(rechts, 400) << "the badge is painted";
    // `QRect::right()` is the last column inside the row, 519 here, hence less than or equal.
    EXPECT_LE(rechts, option.rect.right());
}

} // namespace
} // namespace kx::test

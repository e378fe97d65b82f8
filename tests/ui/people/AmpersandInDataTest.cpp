/*
 * Opens a person's skill section with a catalogue name that contains an ampersand, checks how its
 * menu entry reads and triggers the entry to see the right skill assigned.
 */
#include "PoolFixture.h"

#include "ui/people/PersonSkillsSection.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class AmpersandInDataTest : public PoolFixture {};

TEST_F(AmpersandInDataTest, TheSkillMenuShowsACatalogueNameAsItIs)
{
    const Skill rd{QUuid::createUuid(), u"R&D"_s};
    personen->setSkills({rd});
    const Person ada = person(u"Ada"_s);
    personen->setPersonen({ada});
    PersonSkillsSection s(*personen, ada.id);

    auto* zuordnen = s.findChild<QToolButton*>(u"zuordnen"_s);
    ASSERT_NE(zuordnen, nullptr);
    QStringList sichtbar;
    // Without a text of its own, iconText() is the action's text with mnemonic marks stripped:
    // "R&&D" gives "R&D", a bare "R&D" would give "RD".
    for (QAction* a : zuordnen->menu()->actions())
        sichtbar << a->iconText(); // a lone "&" would mark a mnemonic and vanish
    EXPECT_EQ(sichtbar, QStringList{u"R&D"_s});
    zuordnen->menu()->actions().value(0)->trigger();
    ASSERT_EQ(personen->person(ada.id)->skills.size(), 1u);
    EXPECT_EQ(personen->person(ada.id)->skills[0].skillId, rd.id);
}

} // namespace
} // namespace kx::test

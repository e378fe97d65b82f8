/*
 * Types into the section for a project's systemwissen text and checks the warning and the stored
 * project after each edit. The section gets its stores and callbacks from umgebung(), and
 * aufPlatte() reads back what was saved, so no save step stands between typing and checking.
 */
#include "ui/overview/SystemwissenSection.h"

#include "UebersichtFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class SystemwissenSectionTest : public UebersichtFixture {};

TEST_F(SystemwissenSectionTest, CredentialWarningFollowsTheSavedTextWhileTyping)
{
    const QString id = projekt([](Project& p) { p.systemwissen = u"SAP S/4 im Werk Nord."_s; });
    SystemwissenSection s(umgebung(id));
    s.show();
    EXPECT_EQ(s.editor()->toPlainText(), u"SAP S/4 im Werk Nord."_s);
    EXPECT_FALSE(s.warnung()->isVisibleTo(&s));

    s.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(s.editor(), u" Passwort: x"_s);
    EXPECT_TRUE(s.warnung()->isVisibleTo(&s));
    EXPECT_EQ(aufPlatte(id).value(u"systemwissen"_s).toString(), u"SAP S/4 im Werk Nord. Passwort: x"_s);

    // Takes back exactly what was typed: " Passwort: x" has 12 characters, both blanks and the
    // colon included.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(s.editor(), Qt::Key_Backspace);
    EXPECT_FALSE(s.warnung()->isVisibleTo(&s));
    EXPECT_EQ(aufPlatte(id).value(u"systemwissen"_s).toString(), u"SAP S/4 im Werk Nord."_s);

    // Access hints alone are no credentials.
    s.editor()->setPlainText(u"Zugang über SSO, siehe Passwortmanager."_s);
    EXPECT_FALSE(s.warnung()->isVisibleTo(&s));
}

TEST_F(SystemwissenSectionTest, DorthinSwitchesToTheDocumentsTabAndChangesNoData)
{
    const QString id = projekt([](Project& p) { p.systemwissen = u"Text"_s; });
    SystemwissenSection s(umgebung(id));
    // Read after the section is built, so that the click alone is measured.
    const qint64 vorher = projects->changeCounter();
    QTest::mouseClick(s.dorthin(), Qt::LeftButton);
    // The fixture appends each switch to tabs; comparing the whole list also rules out a second
    // one.
    EXPECT_EQ(tabs, QList<ProjectTab>{ProjectTab::akten});
    EXPECT_EQ(projects->changeCounter(), vorher);
}

} // namespace
} // namespace kx::test

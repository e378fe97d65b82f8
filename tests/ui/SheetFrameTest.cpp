/*
 * Exercises a modal dialog frame through its public calls: title, subtitle, footer buttons,
 * scrolling body and the ways it closes. Each test builds its own sheet on the stack, fills it,
 * shows it where geometry, focus or closing matters, and then reads the widgets' state. Title and
 * subtitle labels are reached by object name, so renaming those objects breaks the tests. The
 * closing test runs one table of cases through the same typing steps and compares what the field
 * saved.
 */
#include "ui/kit/SheetFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace kx;

namespace {

// Gives null when no child label has this object name, which is why the first test asserts on it
// before any use.
QLabel* untertitel(const SheetFrame& sheet)
{
    return sheet.findChild<QLabel*>(QStringLiteral("sheetUntertitel"));
}

} // namespace

TEST(SheetFrameTest, FooterGroupsButtonsAndBodyScrollsInsteadOfGrowing)
{
    SheetFrame sheet(QStringLiteral("tray.full"), QStringLiteral("PL-Dialog"));
    EXPECT_TRUE(sheet.isModal());
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("PL-Dialog"));
    ASSERT_NE(untertitel(sheet), nullptr);
    // isHidden() is used because isVisible() is false for every child until the sheet itself is
    // shown.
    EXPECT_TRUE(untertitel(sheet)->isHidden());
    sheet.setUntertitel(QStringLiteral("3 offen"));
    EXPECT_FALSE(untertitel(sheet)->isHidden());

    QPushButton* links = sheet.addKnopf(QStringLiteral("KI-Backlog-Check"), false);
    QPushButton* abbrechen = sheet.addKnopf(QStringLiteral("Abbrechen"));
    QPushButton* fertig = sheet.addKnopf(QStringLiteral("Fertig"));
    // Even at 4 px a row, 200 rows would need 800 px, more than the 700 allowed below.
    for (int i = 0; i < 200; ++i)
        sheet.inhalt()->addWidget(new QLabel(QStringLiteral("Zeile %1").arg(i)));
    sheet.show();
    // Left group left of the right group; the last right button rightmost.
    EXPECT_LT(links->geometry().right(), abbrechen->geometry().left());
    EXPECT_LT(abbrechen->geometry().right(), fertig->geometry().left());
    // Two hundred rows scroll in the body; the sheet keeps its size and its footer in view.
    EXPECT_LE(sheet.height(), 700);
    // Maps the button's bottom edge into sheet coordinates, since its own geometry is relative to
    // its parent.
    EXPECT_LE(fertig->mapTo(&sheet, QPoint(0, fertig->height())).y(), sheet.height());
    EXPECT_FALSE(sheet.meldung()->isVisible());
}

TEST(SheetFrameTest, TitleAndSubtitleShowDataAsWritten)
{
    SheetFrame sheet(QStringLiteral("envelope"), QStringLiteral("<b>Nachfassen</b> & mehr"));
    sheet.setUntertitel(QStringLiteral("<i>kursiv</i>"));
    auto* titel = sheet.findChild<QLabel*>(QStringLiteral("sheetTitel"));
    ASSERT_NE(titel, nullptr);
    // QLabel's default AutoText would render these tags as markup instead of showing them.
    EXPECT_EQ(titel->textFormat(), Qt::PlainText);
    EXPECT_EQ(untertitel(sheet)->textFormat(), Qt::PlainText);
    sheet.setTitel(QStringLiteral("Neu"));
    EXPECT_EQ(titel->text(), QStringLiteral("Neu"));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Neu"));
}

// A field that saves when it is left keeps its typed text however the sheet
// closes, whether or not its window was active.
TEST(SheetFrameTest, TypedTextIsSavedHoweverTheSheetCloses)
{
    struct Fall {
        const char* name;
        bool aktiv;
        std::function<void(SheetFrame&, QPushButton* fertig)> schliessen;
    };
    const Fall faelle[] = {
        {"Escape", true, [](SheetFrame& s, QPushButton*) { QTest::keyClick(&s, Qt::Key_Escape); }},
        {"close control", true, [](SheetFrame& s, QPushButton*) { s.close(); }},
        {"Fertig", true, [](SheetFrame&, QPushButton* f) { f->click(); }},
        {"reject, window not active", false, [](SheetFrame& s, QPushButton*) { s.reject(); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        SheetFrame sheet(QStringLiteral("pencil"), QStringLiteral("Bearbeiten"));
        auto* feld = new QLineEdit;
        sheet.inhalt()->addWidget(feld);
        QPushButton* fertig = sheet.addFertig();
        QString gespeichert;
        QObject::connect(feld, &QLineEdit::editingFinished, &sheet, [&] { gespeichert = feld->text(); });
        sheet.show();
        // Activation is asynchronous, so it is awaited before the field takes focus.
        if (fall.aktiv) {
            sheet.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        }
        feld->setFocus();
        QTest::keyClicks(feld, QStringLiteral("Angebot"));
        // Typing alone must not save; otherwise the check after closing would prove nothing about
        // the close.
        ASSERT_TRUE(gespeichert.isEmpty());
        fall.schliessen(sheet, fertig);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(gespeichert, QStringLiteral("Angebot"));
    }
}

TEST(SheetFrameTest, FertigIsTheDefaultAndEscapeRejects)
{
    SheetFrame sheet(QStringLiteral("pencil"), QStringLiteral("Bearbeiten"));
    QPushButton* fertig = sheet.addFertig();
    QPushButton* abbrechen = sheet.addAbbrechen();
    // Enter presses a dialog's default button, and the cancel button added afterwards must not
    // take that role.
    EXPECT_TRUE(fertig->isDefault());
    EXPECT_FALSE(abbrechen->isDefault());
    sheet.show();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // QDialog::Rejected is 0, also the result of a dialog never closed, so this check shows that
    // Escape took effect.
    EXPECT_FALSE(sheet.isVisible());
}

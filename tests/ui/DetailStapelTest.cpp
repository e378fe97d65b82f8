/*
 * Checks a stack of detail pages, each built by a factory registered for its kind and shown by
 * zeige with a record id. It starts on the placeholder, then follows one kind through reuse,
 * replacement and dropping while a second kind's page comes to the front. The factory's counter
 * and a guarded pointer tell a kept page from a rebuilt one.
 */
#include "ui/kit/EmptyState.h"
#include "ui/main/DetailStapel.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(DetailStapelTest, AFactoryMakesOnePagePerRecordAndOtherKindsStayUntouched)
{
    DetailStapel stapel;
    stapel.leer(QStringLiteral("person.2"), QStringLiteral("Mitarbeiter wählen"), QStringLiteral("Links wählen."));
    EXPECT_EQ(stapel.currentWidget(), stapel.platzhalter());
    EXPECT_EQ(stapel.platzhalter()->title(), "Mitarbeiter wählen");

    int gemacht = 0;
    stapel.registrieren(DetailStapel::Art::person, [&](const QString& id) {
        ++gemacht;
        return new QLabel(id);
    });
    // QPointer turns null once the widget is destroyed, so the check after the switch to p2 never
    // touches a dead page.
    QPointer<QWidget> erste = stapel.zeige(DetailStapel::Art::person, QStringLiteral("p1"));
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(stapel.currentWidget(), erste);
    EXPECT_EQ(static_cast<QLabel*>(erste.data())->text(), "p1");

    // The same record keeps its page; another record gets a fresh one and the old goes.
    EXPECT_EQ(stapel.zeige(DetailStapel::Art::person, QStringLiteral("p1")), erste);
    EXPECT_EQ(gemacht, 1);
    QWidget* zweite = stapel.zeige(DetailStapel::Art::person, QStringLiteral("p2"));
    EXPECT_EQ(gemacht, 2);
    EXPECT_TRUE(erste.isNull());
    EXPECT_EQ(stapel.seite(DetailStapel::Art::person), zweite);

    // Another kind's page leaves this one in place; dropping it makes the next visit fresh.
    stapel.registrieren(DetailStapel::Art::teams, [](const QString& id) { return new QLabel(id); });
    QWidget* teams = stapel.zeige(DetailStapel::Art::teams, QStringLiteral("teams"));
    EXPECT_EQ(stapel.currentWidget(), teams);
    EXPECT_EQ(stapel.seite(DetailStapel::Art::person), zweite);
    // Dropping forgets p2 as well, so asking for the same id again runs the factory: p1, p2 and p2
    // again make three.
    stapel.verwerfen(DetailStapel::Art::person);
    EXPECT_EQ(stapel.seite(DetailStapel::Art::person), nullptr);
    EXPECT_NE(stapel.zeige(DetailStapel::Art::person, QStringLiteral("p2")), nullptr);
    EXPECT_EQ(gemacht, 3);
}

} // namespace
} // namespace kx

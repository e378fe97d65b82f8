#include "ui/kit/EmptyState.h"
#include "ui/main/DetailStapel.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace kx {
namespace {


TEST(DetailStapelTest, AKindWithoutFactoryShowsThePlaceholderAndAFactoryReplacesItThere)
{
    DetailStapel stapel;
    EXPECT_EQ(stapel.zeige(DetailStapel::Art::person, QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ada")), nullptr);
    EXPECT_EQ(stapel.currentWidget(), stapel.platzhalter());
    EXPECT_EQ(stapel.platzhalter()->title(), "Ada");
    EXPECT_EQ(stapel.platzhalter()->description(), "Diese Ansicht folgt in einer späteren Version.");

    int gemacht = 0;
    stapel.registrieren(DetailStapel::Art::person, [&](const QString& id) {
        ++gemacht;
        return new QLabel(id);
    });
    QPointer<QWidget> erste = stapel.zeige(DetailStapel::Art::person, QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Ada"));
    ASSERT_NE(erste, nullptr);
    EXPECT_EQ(stapel.currentWidget(), erste);
    EXPECT_EQ(static_cast<QLabel*>(erste.data())->text(), "p1");

    // The same record keeps its page; another record gets a fresh one and the old goes.
    EXPECT_EQ(stapel.zeige(DetailStapel::Art::person, QStringLiteral("p1"), {}, {}), erste);
    EXPECT_EQ(gemacht, 1);
    QWidget* zweite = stapel.zeige(DetailStapel::Art::person, QStringLiteral("p2"), {}, {});
    EXPECT_EQ(gemacht, 2);
    EXPECT_TRUE(erste.isNull());
    EXPECT_EQ(stapel.seite(DetailStapel::Art::person), zweite);

    // Other kinds are not touched; the placeholder stays for them.
    EXPECT_EQ(stapel.zeige(DetailStapel::Art::planung, QStringLiteral("auslastung"), QStringLiteral("chart"), QStringLiteral("Auslastung")),
              nullptr);
    EXPECT_EQ(stapel.currentWidget(), stapel.platzhalter());
    EXPECT_EQ(stapel.seite(DetailStapel::Art::person), zweite);
    stapel.leer(QStringLiteral("person.2"), QStringLiteral("Mitarbeiter wählen"), QStringLiteral("Links wählen."));
    EXPECT_EQ(stapel.platzhalter()->title(), "Mitarbeiter wählen");
}

} // namespace
} // namespace kx

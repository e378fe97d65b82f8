#include "ui/kit/EmptyState.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

const QChar bruch(0x200B);

// The title is fitted at each resize and each new content, the widths of its
// words kept between: a title shows as written where its words fit and
// breaks inside the word that does not, whatever changed since it was measured.
TEST(EmptyState, TheTitleBreaksOnlyAWordWiderThanItsRoomAfterEveryChange)
{
    const QString lang = QStringLiteral("Keine Ergebnisse für Baustellenbegehungsprotokollentwurf");
    const QString kurz = QStringLiteral("Noch keine Transkripte");
    // In a holder without a layout, as in its scroll area: the room is what it is given.
    QWidget halter;
    halter.resize(1000, 600);
    EmptyState& leer = *new EmptyState(&halter);
    leer.setContent(QStringLiteral("waveform"), kurz, QStringLiteral("Starte deine erste Aufnahme."));
    halter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&halter));
    const struct {
        const char* name;
        std::function<void()> schritt;
        QString titel;
        bool gebrochen;
    } schritte[] = {
        {"kurzer Titel, schmal", [&] { leer.resize(200, 500); }, kurz, false},
        {"langer Titel, schmal", [&] { leer.setContent(QStringLiteral("magnifyingglass"), lang, QString()); }, lang, true},
        {"breit", [&] { leer.resize(900, 500); }, lang, false},
        {"schmal", [&] { leer.resize(200, 500); }, lang, true},
        {"wieder breit", [&] { leer.resize(901, 500); }, lang, false},
        {"größere Schrift, gleiche Breite",
         [&] {
             QFont f = leer.titleLabel()->font();
             f.setPointSizeF(f.pointSizeF() * 4);
             leer.titleLabel()->setFont(f);
             leer.resize(900, 500);
         },
         lang, true},
        {"kurzer Titel", [&] { leer.setContent(QStringLiteral("waveform"), kurz, QString()); }, kurz, false},
        {"langer Titel wieder", [&] { leer.setContent(QStringLiteral("magnifyingglass"), lang, QString()); }, lang, true},
        {"kleinere Schrift",
         [&] {
             QFont f = leer.titleLabel()->font();
             f.setPointSizeF(f.pointSizeF() / 4);
             leer.titleLabel()->setFont(f);
             leer.resize(901, 500);
         },
         lang, false},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.name);
        s.schritt();
        const QString gezeigt = leer.titleLabel()->text();
        EXPECT_EQ(gezeigt.contains(bruch), s.gebrochen) << gezeigt.toStdString();
        EXPECT_EQ(QString(gezeigt).remove(bruch), s.titel);
        EXPECT_EQ(leer.title(), s.titel);
        if (s.gebrochen)
            EXPECT_TRUE(gezeigt.startsWith(s.titel.section(u' ', 0, -2) + u' ')) << "only the long word breaks";
    }
}

} // namespace
} // namespace kx

#include "base/UserDefaults.h"
#include "sync/SyncArbeitsplatz.h"
#include "ui/main/BannerStapel.h"

#include "support/Sprache.h"

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Bert meets a project conflict, then a pool conflict: the banner counts
// one and then two, in German and in English.
class KonfliktBannerTest : public SyncLaufTest {};

TEST_F(KonfliktBannerTest, CountsOneOrManyConflictsInGermanAndEnglish)
{
    const BannerStapel banner(SpeicherStand{*b->projekte, *b->sessions, *b->personen, *b->entwuerfe}, *b->engine,
                              UserDefaults::shared());
    const auto lesen = [&] {
        QStringList texte{banner.konfliktText()};
        const Englisch englisch;
        texte.append(banner.konfliktText());
        return texte;
    };

    projektKonflikt();
    ASSERT_EQ(b->engine->konflikte().size(), 1u);
    EXPECT_EQ(lesen(), (QStringList{u"1 Sync-Konflikt — dein Stand wurde gesichert. Tippen zum Auflösen."_s,
                                    u"1 sync conflict — your version was saved. Click to resolve."_s}));

    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva"_s;
    a->personen->update(eva);
    a->sync();
    b->sync();
    eva.name = u"Von A"_s;
    a->personen->update(eva);
    a->sync();
    eva.name = u"Von B"_s;
    b->personen->update(eva);
    b->sync();
    ASSERT_EQ(b->engine->konflikte().size(), 2u);
    EXPECT_EQ(lesen(), (QStringList{u"2 Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen."_s,
                                    u"2 sync conflicts — your version was saved. Click to resolve."_s}));
}

} // namespace
} // namespace kx::test

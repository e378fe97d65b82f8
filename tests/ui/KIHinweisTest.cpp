/*
 * Checks when kiHinweis puts the access hint into the tooltip of a button or an action, and when
 * it takes it away again. Each step first stores the switch and the provider settings through
 * einstellen, then calls kiHinweis, which is handed only the control. The controls live on through
 * changing settings, so the control's own help must survive the hint coming and going.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"
#include "ui/kit/KIHinweis.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

const QString zugangsHinweis = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;

class KIHinweisTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
    }

    // ASSERT_TRUE needs a function returning void; a failed save leaves only this helper, and the
    // calling test runs on.
    static void einstellen(bool aktiv, const LLMConfig& config)
    {
        KI::aktivDefault.write(UserDefaults::shared(), aktiv);
        QString fehler;
        ASSERT_TRUE(LLMEinstellungen::shared().speichern(config, &fehler)) << fehler.toStdString();
    }
};

TEST_F(KIHinweisTest, HintFollowsTheSwitchAndTheFilledInProviderFields)
{
    struct Fall {
        const char* name;
        bool aktiv;
        LLMConfig config;
        bool hinweis;
    };
    // Only stored as a setting; the expectations don't depend on a service listening there.
    const QString adresse = u"http://127.0.0.1:9/v1"_s;
    // With the switch on, Ollama needs no key while Anthropic does, and an empty address brings
    // the hint for either kind of provider. With the switch off the hint shows however complete
    // the fields are.
    const std::vector<Fall> faelle{
        {"an, voll konfiguriert", true, {ProviderPreset::openai, adresse, u"m"_s, u"k"_s}, false},
        {"aus, voll konfiguriert", false, {ProviderPreset::openai, adresse, u"m"_s, u"k"_s}, true},
        {"an, Ollama ohne Schlüssel", true, {ProviderPreset::ollama, adresse, u"m"_s, QString()}, false},
        {"aus, Ollama ohne Schlüssel", false, {ProviderPreset::ollama, adresse, u"m"_s, QString()}, true},
        {"an, anderer ohne Schlüssel", true, {ProviderPreset::anthropic, adresse, u"m"_s, QString()}, true},
        {"an, leere Adresse mit Schlüssel", true, {ProviderPreset::openai, QString(), u"m"_s, u"k"_s}, true},
        {"an, Ollama mit leerer Adresse", true, {ProviderPreset::ollama, QString(), u"m"_s, QString()}, true},
        // Only the fields count, not whether the service answers.
        {"an, falsche Adresse mit Schlüssel", true, {ProviderPreset::custom, u"http://nirgends.invalid"_s, u"m"_s, u"k"_s}, false},
    };
    // Made once for all cases, so each case starts from the tooltip the last one left: the second
    // adds the hint, and the third must remove it without a trace.
    QPushButton ohneTipp;
    QPushButton mitTipp;
    mitTipp.setToolTip(u"Skill-Matching"_s);
    QAction aktion(u"KI"_s);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        einstellen(f.aktiv, f.config);
        kiHinweis(&ohneTipp);
        kiHinweis(&mitTipp);
        kiHinweis(&aktion);
        EXPECT_EQ(ohneTipp.toolTip(), f.hinweis ? zugangsHinweis : QString());
        EXPECT_EQ(aktion.toolTip(), f.hinweis ? zugangsHinweis : u"KI"_s); // an action's default tooltip is its text
        // The control's own help stays, with the hint around it.
        EXPECT_EQ(mitTipp.toolTip(), f.hinweis ? zugangsHinweis + u"\n\nSkill-Matching"_s : u"Skill-Matching"_s);
        EXPECT_TRUE(mitTipp.isEnabled());
    }
}

TEST_F(KIHinweisTest, OwnTooltipSetLaterIsKeptUnderTheHint)
{
    einstellen(false, {});
    QPushButton knopf;
    knopf.setToolTip(u"alt"_s);
    kiHinweis(&knopf);
    kiHinweis(&knopf); // twice does not stack the hint
    EXPECT_EQ(knopf.toolTip(), zugangsHinweis + u"\n\nalt"_s);
    // This overwrites the hint along with the old text, so the next call must take "neu" as the
    // control's own help and not bring back "alt".
    knopf.setToolTip(u"neu"_s);
    kiHinweis(&knopf);
    EXPECT_EQ(knopf.toolTip(), zugangsHinweis + u"\n\nneu"_s);
    einstellen(true, {ProviderPreset::ollama, u"http://127.0.0.1:9"_s, u"m"_s, QString()});
    kiHinweis(&knopf);
    EXPECT_EQ(knopf.toolTip(), u"neu"_s);
}

} // namespace
} // namespace kx::test

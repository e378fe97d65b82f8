#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/ServerKontoStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/MessageBar.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/RadSperre.h"
#include "ui/settings/KISection.h"
#include "ui/settings/ServerKontoSection.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SpeicherplatzSection.h"
#include "ui/settings/TranskriptionSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;

// The shared objects of a running program over the test's data folder.
struct Programm {
    SessionStore store;
    ProjectStore projekte;
    PersonStore personen;
    SyncEngine engine;
    BenutzerStore entwuerfe{true};

    SettingsStores stores() { return {store, projekte, personen, engine, entwuerfe}; }
};

class SettingsViewTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        for (const char* name : {"KONTX_OPENAI_BASE_URL", "KONTX_OPENAI_MODEL", "KONTX_OPENAI_API_KEY"})
            qunsetenv(name);
        programm.emplace();
        fenster = std::make_unique<SettingsView>(programm->stores(), UserDefaults::shared());
        fenster->show();
    }
    void TearDown() override
    {
        fenster.reset();
        programm.reset();
        ModalQuestion::reset();
        IsolatedTest::TearDown();
    }

    KISection& ki() { return *test::kind<KISection>(fenster, "ki"); }
    ServerKontoSection& konto() { return *test::kind<ServerKontoSection>(fenster, "serverKonto"); }

    static void tippen(QLineEdit* feld, const QString& text)
    {
        feld->clear();
        QTest::keyClicks(feld, text);
    }
    void anbieterWaehlen(const QString& label)
    {
        QComboBox* wahl = test::kind<QComboBox>(ki(), "anbieterWahl");
        wahl->setCurrentIndex(wahl->findText(label));
        Q_EMIT wahl->activated(wahl->currentIndex());
    }
    bool zeileSichtbar(QWidget* feld) { return ki().form()->isRowVisible(feld); }

    std::optional<Programm> programm;
    std::unique_ptr<SettingsView> fenster;
};

TEST_F(SettingsViewTest, FiveSectionsInOrderAndTheImmediateSettingsAreStoredAtOnce)
{
    QStringList titel;
    for (SettingsSection* s : fenster->abschnitte())
        titel.append(s->titel());
    EXPECT_EQ(titel, (QStringList{u"Sprache"_s, u"Transkription"_s, u"Server & Konto"_s,
                                  u"Speicherplatz"_s, u"KI-Auswertung"_s}));
    EXPECT_EQ(fenster->size(), QSize(560, 500));

    UserDefaults& defaults = UserDefaults::shared();
    QComboBox* whisper = test::kind<QComboBox>(fenster, "whisperWahl");
    EXPECT_EQ(whisper->currentText(), u"Mittel · empfohlen (small)"_s);
    whisper->setCurrentIndex(2);
    Q_EMIT whisper->activated(2);
    EXPECT_EQ(defaults.stringValue(u"whisperQuality"_s), u"largeV3"_s);
    defaults.setString(u"whisperQuality"_s, u"riesig"_s);
    EXPECT_EQ(whisper->currentIndex(), -1) << "an unknown size selects nothing";

    QCheckBox* audio = test::kind<QCheckBox>(test::kind<SpeicherplatzSection>(fenster, "speicherplatz"), "loeschenSchalter");
    audio->click();
    EXPECT_TRUE(defaults.boolValue(u"deleteAudioAfterTranscribe"_s, false));

    // "Abbrechen" undoes none of them.
    fenster->findChild<QPushButton*>(u"abbrechenKnopf"_s)->click();
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(defaults.boolValue(u"deleteAudioAfterTranscribe"_s, false));
    EXPECT_EQ(defaults.stringValue(u"whisperQuality"_s), u"riesig"_s);
}

// The language, the whisper.cpp program and the models' address: each is
// checked as the engine checks it, and a value it would refuse is not stored.
TEST_F(SettingsViewTest, TranscriptionSettingsAreCheckedAsTheEnginesCheckThem)
{
    TranskriptionSection& t = *test::kind<TranskriptionSection>(fenster, "transkription");
    UserDefaults& defaults = UserDefaults::shared();
    const auto sichtbar = [&](QLabel* hinweis) { return t.form()->isRowVisible(hinweis); };

    test::kind<QComboBox>(t, "sprachWahl")->setCurrentIndex(test::kind<QComboBox>(t, "sprachWahl")->findData(u"en-US"_s));
    Q_EMIT test::kind<QComboBox>(t, "sprachWahl")->activated(test::kind<QComboBox>(t, "sprachWahl")->currentIndex());
    EXPECT_EQ(defaults.stringValue(u"transcriptionLanguage"_s), u"en-US"_s);
    EXPECT_FALSE(sichtbar(test::kind<QLabel>(t, "sprachHinweis"))) << "the English model is installed";
    defaults.setString(u"transcriptionLanguage"_s, u"xx-XX"_s);
    EXPECT_EQ(test::kind<QComboBox>(t, "sprachWahl")->currentData().toString(), u"xx-XX"_s);
    EXPECT_TRUE(sichtbar(test::kind<QLabel>(t, "sprachHinweis")));
    EXPECT_TRUE(test::kind<QLabel>(t, "sprachHinweis")->text().startsWith(u"Es fehlt das PocketSphinx-Sprachmodell für „xx-XX“"_s));

    struct Eingabe {
        QLineEdit* feld;
        QLabel* hinweis;
        QString key;
        QString text;
        QString gespeichert; // empty: refused
        QString grund;
    };
    const QString programm = QStringLiteral(KX_WHISPER_STANDIN);
    const QString text = QDir(env().root()).filePath(u"notiz.txt"_s);
    QFile notiz(text);
    ASSERT_TRUE(notiz.open(QIODevice::WriteOnly));
    notiz.close();
    ASSERT_TRUE(QFile::setPermissions(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const Eingabe eingaben[] = {
        {test::kind<QLineEdit>(t, "programmFeld"), test::kind<QLabel>(t, "programmHinweis"), u"whisperProgramm"_s, text, {},
         u"„"_s + text + u"“ ist kein ausführbares Programm."_s},
        {test::kind<QLineEdit>(t, "programmFeld"), test::kind<QLabel>(t, "programmHinweis"), u"whisperProgramm"_s, programm, programm, {}},
        {test::kind<QLineEdit>(t, "adresseFeld"), test::kind<QLabel>(t, "adresseHinweis"), u"whisperModellAdresse"_s, u"ftp://modelle.example/"_s, {},
         u"Die Modell-Adresse muss eine Adresse mit http:// oder https:// sein."_s},
        {test::kind<QLineEdit>(t, "adresseFeld"), test::kind<QLabel>(t, "adresseHinweis"), u"whisperModellAdresse"_s, u"https://ich:geheim@modelle.example/"_s, {},
         u"Die Modell-Adresse darf keinen Benutzernamen und kein Passwort enthalten."_s},
        {test::kind<QLineEdit>(t, "adresseFeld"), test::kind<QLabel>(t, "adresseHinweis"), u"whisperModellAdresse"_s, u"http://127.0.0.1:8080/modelle"_s,
         u"http://127.0.0.1:8080/modelle"_s, {}},
    };
    for (const Eingabe& e : eingaben) {
        const QString vorher = defaults.stringValue(e.key);
        tippen(e.feld, e.text);
        Q_EMIT e.feld->editingFinished();
        EXPECT_EQ(defaults.stringValue(e.key), e.gespeichert.isEmpty() ? vorher : e.gespeichert) << e.text.toStdString();
        EXPECT_EQ(sichtbar(e.hinweis), !e.grund.isEmpty()) << e.text.toStdString();
        EXPECT_EQ(e.hinweis->text(), e.grund);
    }
}

// A hint that wraps starts right under its field, even when its row is
// taller than its lines.
TEST_F(SettingsViewTest, AWrappedHintStartsUnderItsField)
{
    TranskriptionSection& t = *test::kind<TranskriptionSection>(fenster, "transkription");
    UserDefaults::shared().setString(u"transcriptionLanguage"_s, u"xx-XX"_s);
    auto* hinweis = test::kind<QLabel>(t, "sprachHinweis");
    ASSERT_TRUE(t.form()->isRowVisible(hinweis));
    hinweis->resize(hinweis->width(), hinweis->heightForWidth(hinweis->width()) + 40);
    const QImage bild = hinweis->grab().toImage();
    const QRgb grund = bild.pixel(bild.width() - 1, bild.height() - 1);
    int ersteZeile = -1;
    for (int y = 0; y < bild.height() && ersteZeile < 0; ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) != grund) {
                ersteZeile = y;
                break;
            }
    ASSERT_GE(ersteZeile, 0) << "the hint is drawn";
    EXPECT_LE(ersteZeile, 6);
}

TEST_F(SettingsViewTest, ProviderPresetsFillAddressAndModelAndKeepTheKey)
{
    // Nothing saved: the in-house hub with its model.
    EXPECT_EQ(test::kind<QComboBox>(ki(), "anbieterWahl")->currentText(), u"Torbel AI Hub"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), u"claude-sonnet-4-6"_s);
    tippen(test::kind<QLineEdit>(ki(), "apiKeyFeld"), u"sk-test-geheim-1234"_s);
    tippen(test::kind<QLineEdit>(ki(), "basisURLFeld"), u"https://eigene.example/v1"_s);

    anbieterWaehlen(u"Ollama (lokal)"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "basisURLFeld")->text(), u"http://localhost:11434/v1"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), u"llama3.1"_s);
    EXPECT_FALSE(zeileSichtbar(test::kind<QLineEdit>(ki(), "apiKeyFeld")));
    EXPECT_EQ(ki().fusszeile(), u"Lokaler Ollama-Server (kein API-Key). Modell muss `ollama pull` geladen sein."_s);

    const struct {
        QString label;
        QString url;
        QString modell;
    } faelle[] = {
        {u"OpenAI"_s, u"https://api.openai.com/v1"_s, u"gpt-4o"_s},
        {u"Claude (Anthropic)"_s, u"https://api.anthropic.com"_s, u"claude-opus-4-8"_s},
        {u"Torbel AI Hub"_s, QString(), u"claude-sonnet-4-6"_s},
        {u"OpenAI-kompatibel (eigene)"_s, QString(), QString()},
    };
    for (const auto& f : faelle) {
        tippen(test::kind<QLineEdit>(ki(), "modellFeld"), u"mein-modell"_s);
        anbieterWaehlen(f.label);
        EXPECT_EQ(test::kind<QLineEdit>(ki(), "basisURLFeld")->text(), f.url) << f.label.toStdString();
        EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), f.modell) << f.label.toStdString();
        EXPECT_TRUE(zeileSichtbar(test::kind<QLineEdit>(ki(), "apiKeyFeld")));
        EXPECT_EQ(test::kind<QLineEdit>(ki(), "apiKeyFeld")->text(), u"sk-test-geheim-1234"_s) << "the key stays with every provider";
    }
    // Picking the provider already chosen changes nothing.
    tippen(test::kind<QLineEdit>(ki(), "modellFeld"), u"behalten"_s);
    anbieterWaehlen(u"OpenAI-kompatibel (eigene)"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), u"behalten"_s);
}

// The sheet must be scrolled to reach the AI section; scrolling over it must not pick a provider.
TEST_F(SettingsViewTest, TheWheelOverTheAIProviderScrollsTheSheetUntilThePickerHasTheFocus)
{
    RadSperre::installieren(); // as the program does at its start
    fenster = std::make_unique<SettingsView>(programm->stores(), UserDefaults::shared());
    fenster->show();
    QScrollBar* rollen = fenster->findChild<QScrollArea*>()->verticalScrollBar();
    QComboBox* wahl = test::kind<QComboBox>(ki(), "anbieterWahl");
    const auto radNachUnten = [wahl] {
        const QPointF mitte = QRectF(wahl->rect()).center();
        QWheelEvent rad(mitte, wahl->mapToGlobal(mitte), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(wahl, &rad);
    };

    anbieterWaehlen(wahl->itemText(0)); // so that the wheel down has a next one
    const QString anbieter = wahl->currentText(), modell = test::kind<QLineEdit>(ki(), "modellFeld")->text();
    rollen->setValue(0);
    radNachUnten();
    EXPECT_EQ(wahl->currentText(), anbieter);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), modell);
    EXPECT_GT(rollen->value(), 0);

    QApplication::setActiveWindow(fenster.get());
    wahl->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return wahl->hasFocus(); }));
    const int stand = rollen->value();
    radNachUnten();
    EXPECT_EQ(wahl->currentIndex(), 1);
    EXPECT_NE(test::kind<QLineEdit>(ki(), "modellFeld")->text(), modell) << "a chosen provider fills its model";
    EXPECT_EQ(rollen->value(), stand);
}

TEST_F(SettingsViewTest, SavingStoresTheTrimmedKeyOwnerOnlyAndNeverShowsIt)
{
    anbieterWaehlen(u"Claude (Anthropic)"_s);
    const QString key = u"sk-ant-api03-GEHEIM-0123456789"_s;
    tippen(test::kind<QLineEdit>(ki(), "apiKeyFeld"), u" \t"_s + key + u"  "_s);
    tippen(test::kind<QLineEdit>(ki(), "modellFeld"), u"  claude-eigenes \t"_s);

    // The field holds the key but shows only masks, also to assistive tools.
    QLineEdit* feld = test::kind<QLineEdit>(ki(), "apiKeyFeld");
    EXPECT_EQ(feld->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(feld->displayText().contains(u"GEHEIM"_s));
    for (QLabel* label : fenster->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(u"GEHEIM"_s)) << label->text().toStdString();

    QTest::keyClick(fenster.get(), Qt::Key_Return); // Return saves
    EXPECT_FALSE(fenster->isVisible());

    UserDefaults& defaults = UserDefaults::shared();
    EXPECT_EQ(defaults.stringValue(u"llmProvider"_s), u"anthropic"_s);
    EXPECT_EQ(defaults.stringValue(u"llmModel"_s), u"claude-eigenes"_s);
    QFile datei(LLMSettingsStore::keyFile());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), key.toUtf8());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(datei.fileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The next appearance shows the saved model of the user's own, not the preset's.
    fenster->show();
    EXPECT_EQ(test::kind<QComboBox>(ki(), "anbieterWahl")->currentText(), u"Claude (Anthropic)"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "modellFeld")->text(), u"claude-eigenes"_s);
    EXPECT_EQ(test::kind<QLineEdit>(ki(), "apiKeyFeld")->text(), key);

    // An empty key is saved as an empty file.
    test::kind<QLineEdit>(ki(), "apiKeyFeld")->clear();
    fenster->findChild<QPushButton*>(u"speichernKnopf"_s)->click();
    ASSERT_TRUE(QFile::exists(LLMSettingsStore::keyFile()));
    EXPECT_EQ(QFileInfo(LLMSettingsStore::keyFile()).size(), 0);
}

TEST_F(SettingsViewTest, AKeyThatCannotBeWrittenKeepsTheWindowOpenWithTheReason)
{
    // A folder where the key file belongs: no rename can replace it, not even as root.
    ASSERT_TRUE(QDir().mkpath(LLMSettingsStore::keyFile() + u"/belegt"_s));
    tippen(test::kind<QLineEdit>(ki(), "apiKeyFeld"), u"sk-neu"_s);
    fenster->findChild<QPushButton*>(u"speichernKnopf"_s)->click();

    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->meldung()->kind(), MessageBar::Kind::error);
    EXPECT_TRUE(fenster->meldung()->isVisibleTo(fenster.get()));
    EXPECT_TRUE(fenster->meldung()->text().startsWith(u"Der API-Key wurde nicht gespeichert: "_s))
        << fenster->meldung()->text().toStdString();
    EXPECT_FALSE(fenster->meldung()->text().contains(u"sk-neu"_s));

    // Once the obstacle is gone the same edit is saved and the window closes.
    ASSERT_TRUE(QDir(LLMSettingsStore::keyFile()).removeRecursively());
    fenster->findChild<QPushButton*>(u"speichernKnopf"_s)->click();
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(LLMSettingsStore::loadKey(), u"sk-neu"_s);
}

TEST_F(SettingsViewTest, TheAISwitchHidesTheProviderAndAppliesWithoutSaving)
{
    test::kind<QCheckBox>(ki(), "schalter")->click();
    EXPECT_FALSE(KI::aktiv());
    for (QWidget* feld : {static_cast<QWidget*>(test::kind<QComboBox>(ki(), "anbieterWahl")), static_cast<QWidget*>(test::kind<QLineEdit>(ki(), "basisURLFeld")),
                          static_cast<QWidget*>(test::kind<QLineEdit>(ki(), "apiKeyFeld")), static_cast<QWidget*>(test::kind<QLineEdit>(ki(), "modellFeld"))})
        EXPECT_FALSE(zeileSichtbar(feld));
    EXPECT_TRUE(ki().fusszeile().startsWith(u"Aus: Alle KI-Einstiege werden ausgeblendet"_s));
    QTest::keyClick(fenster.get(), Qt::Key_Escape);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_FALSE(KI::aktiv());
    EXPECT_FALSE(UserDefaults::shared().contains(u"llmProvider"_s)) << "Escape saved nothing";
}

TEST_F(SettingsViewTest, LoginAgainstTheSyncServerThenSignOut)
{
    test::SyncTestServer server;
    server.benutzerAnlegen(u"eva"_s); // the first user is tenant administrator
    const QString adresse = server.url().mid(QStringLiteral("http://").size());

    EXPECT_TRUE(test::kind<QWidget>(konto(), "loginForm")->isVisible());
    EXPECT_FALSE(test::kind<QPushButton>(konto(), "anmeldenKnopf")->isEnabled());
    tippen(test::kind<QLineEdit>(konto(), "urlFeld"), u"  "_s + adresse + u"\t"_s);
    tippen(test::kind<QLineEdit>(konto(), "tenantFeld"), u" "_s + server.tenant());
    tippen(test::kind<QLineEdit>(konto(), "benutzerFeld"), u"eva "_s);
    EXPECT_FALSE(test::kind<QPushButton>(konto(), "anmeldenKnopf")->isEnabled()) << "the password is still empty";
    tippen(test::kind<QLineEdit>(konto(), "passwortFeld"), u" geheim"_s);
    ASSERT_TRUE(test::kind<QPushButton>(konto(), "anmeldenKnopf")->isEnabled());

    // The password is sent as typed, with its blank: the server refuses it.
    test::kind<QPushButton>(konto(), "anmeldenKnopf")->click();
    EXPECT_FALSE(test::kind<QPushButton>(konto(), "anmeldenKnopf")->isEnabled()) << "no second login while one runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !konto().loggtEin(); }, 10000));
    EXPECT_TRUE(test::kind<QLabel>(konto(), "fehlerZeile")->isVisible());
    EXPECT_TRUE(test::kind<QLabel>(konto(), "fehlerZeile")->text().startsWith(u"Server-Fehler 401"_s)) << test::kind<QLabel>(konto(), "fehlerZeile")->text().toStdString();
    const auto logins = server.anfragen(u"POST"_s, u"auth/login"_s);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].body.contains("\" geheim\"")) << logins[0].body.toStdString();
    EXPECT_TRUE(logins[0].body.contains("\"eva\""));
    EXPECT_FALSE(programm->engine.kontoAktuell());

    tippen(test::kind<QLineEdit>(konto(), "passwortFeld"), u"geheim"_s);
    test::kind<QPushButton>(konto(), "anmeldenKnopf")->click();
    EXPECT_FALSE(test::kind<QLabel>(konto(), "fehlerZeile")->isVisible()) << "a new login removes the old message";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !konto().loggtEin(); }, 10000));

    ASSERT_TRUE(programm->engine.kontoAktuell());
    EXPECT_TRUE(test::kind<QWidget>(konto(), "kontoAnzeige")->isVisible());
    EXPECT_FALSE(test::kind<QWidget>(konto(), "loginForm")->isVisible());
    EXPECT_EQ(test::kind<QLabel>(konto(), "angemeldetAls")->text(), u"Angemeldet als \u2068eva\u2069 @ \u2068"_s + server.tenant() + u"\u2069"_s);
    EXPECT_EQ(test::kind<QLabel>(konto(), "kontoURL")->text(), adresse) << "shown as typed, without a scheme";
    EXPECT_TRUE(test::kind<Kapsel>(konto(), "adminAbzeichen")->isVisible());
    EXPECT_TRUE(test::kind<Kapsel>(konto(), "anlageAbzeichen")->isVisible());
    EXPECT_TRUE(test::kind<QWidget>(konto(), "ohnePersonWarnung")->isVisible()) << "no pool person carries the account";
    EXPECT_TRUE(test::kind<QLineEdit>(konto(), "passwortFeld")->text().isEmpty());
    EXPECT_EQ(test::kind<QLineEdit>(konto(), "benutzerFeld")->text(), u"eva "_s);
    // The first sync followed the login at once.
    EXPECT_TRUE(programm->engine.lastSync());
    EXPECT_TRUE(test::kind<QLabel>(konto(), "letzterSync")->text().startsWith(u"Letzter Sync: "_s));
    EXPECT_GT(server.anfragen().size(), 3u);
    EXPECT_TRUE(UserDefaults::shared().boolValue(u"hatteServerKonto"_s, false));

    // Manual sync; then sign-out asks nothing and keeps local data.
    const auto vorher = server.anfragen().size();
    test::kind<QPushButton>(konto(), "syncKnopf")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !programm->engine.laeuft(); }, 10000));
    EXPECT_GT(server.anfragen().size(), vorher);
    test::kind<QPushButton>(konto(), "abmeldenKnopf")->click();
    EXPECT_FALSE(programm->engine.kontoAktuell());
    EXPECT_TRUE(test::kind<QWidget>(konto(), "loginForm")->isVisible());
    EXPECT_FALSE(QFile::exists(ServerKontoStore::file(programm->engine.datenOrdner())));
    EXPECT_FALSE(UserDefaults::shared().boolValue(u"hatteServerKonto"_s, true));
}

// A sync that fails in every area gives a long status: it shows whole.
TEST_F(SettingsViewTest, TheSyncStatusShowsEveryLineOfALongFailure)
{
    test::SyncTestServer server;
    server.benutzerAnlegen(u"eva"_s);
    tippen(test::kind<QLineEdit>(konto(), "urlFeld"), server.url());
    tippen(test::kind<QLineEdit>(konto(), "tenantFeld"), server.tenant());
    tippen(test::kind<QLineEdit>(konto(), "benutzerFeld"), u"eva"_s);
    tippen(test::kind<QLineEdit>(konto(), "passwortFeld"), u"geheim"_s);
    test::kind<QPushButton>(konto(), "anmeldenKnopf")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !konto().loggtEin() && !programm->engine.laeuft(); }, 10000));
    ASSERT_TRUE(programm->engine.kontoAktuell());
    server.stoppen();
    test::kind<QPushButton>(konto(), "syncKnopf")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !programm->engine.laeuft(); }, 10000));
    QCoreApplication::processEvents();
    const auto* status = test::kind<QLabel>(konto(), "statusZeile");
    ASSERT_TRUE(status->text().startsWith(u"Fehler: "_s)) << status->text().toStdString();
    ASSERT_GT(status->heightForWidth(status->width()), 2 * status->fontMetrics().lineSpacing() + 2) << "a failure of two lines shows nothing";
    (void)QTest::qWaitFor([&] { return status->height() >= status->heightForWidth(status->width()); }, 5000);
    EXPECT_GE(status->height(), status->heightForWidth(status->width())) << status->text().toStdString();
}

TEST_F(SettingsViewTest, AnUnreachableServerIsReportedAndNothingIsSaved)
{
    tippen(test::kind<QLineEdit>(konto(), "urlFeld"), u"http://127.0.0.1:1"_s);
    tippen(test::kind<QLineEdit>(konto(), "tenantFeld"), u"t"_s);
    tippen(test::kind<QLineEdit>(konto(), "benutzerFeld"), u"u"_s);
    tippen(test::kind<QLineEdit>(konto(), "passwortFeld"), u"p"_s);
    test::kind<QPushButton>(konto(), "anmeldenKnopf")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !konto().loggtEin(); }, 10000));
    EXPECT_FALSE(test::kind<QLabel>(konto(), "fehlerZeile")->text().isEmpty());
    EXPECT_FALSE(programm->engine.kontoAktuell());
    EXPECT_EQ(test::kind<QLineEdit>(konto(), "passwortFeld")->text(), u"p"_s);
}

TEST_F(SettingsViewTest, CleanUpRemovesOnlyTheAudioOfTranscribedMeetings)
{
    const auto anlegen = [&](const QString& id, SessionStatus status, std::vector<QString> dateien, bool segmente) {
        Session s;
        s.id = id;
        s.status = status;
        s.audioURL = QUrl::fromLocalFile(Paths::dataDir() + u"/"_s + id + u"/"_s);
        if (segmente)
            s.segments.push_back({.text = u"Hallo"_s});
        const QString ordner = Paths::dataDir() + u"/"_s + id;
        QDir().mkpath(ordner);
        for (const QString& name : dateien) {
            QFile f(ordner + u"/"_s + name);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray(1000, 'a'));
        }
        programm->store.add(s);
    };
    anlegen(u"20260301-100000"_s, SessionStatus::transcribed, {u"audio.wav"_s, u"system.caf"_s, u"protokoll.docx"_s}, true);
    anlegen(u"20260302-100000"_s, SessionStatus::analyzed, {u"mic.caf"_s}, true);
    anlegen(u"20260303-100000"_s, SessionStatus::recorded, {u"audio.wav"_s}, true);
    anlegen(u"20260304-100000"_s, SessionStatus::transcribed, {u"audio.wav"_s}, false);
    anlegen(u"20260305-100000"_s, SessionStatus::analyzed, {}, true);
    // An id from the server that is no recorder id never names a folder.
    anlegen(u"../draussen"_s, SessionStatus::transcribed, {u"audio.wav"_s}, true);

    fenster->hide();
    fenster->show(); // measured when the window appears
    SpeicherplatzSection& speicher = *test::kind<SpeicherplatzSection>(fenster, "speicherplatz");
    EXPECT_EQ(speicher.umfang(), (AltAudio::Umfang{.bytes = 3000, .anzahl = 2}));
    EXPECT_TRUE(speicher.form()->isRowVisible(test::kind<QPushButton>(speicher, "aufraeumenKnopf")));
    EXPECT_EQ(test::kind<QPushButton>(speicher, "aufraeumenKnopf")->text(), u"Audio von 2 transkribierten Aufnahmen löschen (3,0 kB)"_s);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    test::kind<QPushButton>(speicher, "aufraeumenKnopf")->click();
    EXPECT_TRUE(QFile::exists(Paths::dataDir() + u"/20260302-100000/mic.caf"_s));

    const qint64 zaehler = programm->store.changeCounter();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    test::kind<QPushButton>(speicher, "aufraeumenKnopf")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Audio von 2 Aufnahmen löschen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Löschen (3,0 kB)"_s);
    programm->store.flush(); // the files go once the meetings are saved without their audio

    const QString ordner = Paths::dataDir();
    EXPECT_FALSE(QFile::exists(ordner + u"/20260301-100000/audio.wav"_s));
    EXPECT_FALSE(QFile::exists(ordner + u"/20260301-100000/system.caf"_s));
    EXPECT_TRUE(QFile::exists(ordner + u"/20260301-100000/protokoll.docx"_s));
    EXPECT_FALSE(QFile::exists(ordner + u"/20260302-100000/mic.caf"_s));
    EXPECT_TRUE(QFile::exists(ordner + u"/20260303-100000/audio.wav"_s));
    EXPECT_TRUE(QFile::exists(ordner + u"/20260304-100000/audio.wav"_s));
    EXPECT_TRUE(QFile::exists(ordner + u"/../draussen/audio.wav"_s));
    for (const QString& id : {u"20260301-100000"_s, u"20260302-100000"_s}) {
        const Session* s = programm->store.session(id);
        EXPECT_FALSE(s->audioURL) << id.toStdString();
        EXPECT_TRUE(s->syncDirty);
    }
    EXPECT_TRUE(programm->store.session(u"20260305-100000"_s)->audioURL) << "no file lost: untouched";
    EXPECT_EQ(programm->store.changeCounter(), zaehler + 2);
    EXPECT_EQ(speicher.umfang(), AltAudio::Umfang{});
    EXPECT_FALSE(speicher.form()->isRowVisible(test::kind<QPushButton>(speicher, "aufraeumenKnopf")));
}

// English says "recording" for one and "recordings" for more, on the button
// and in the question.
TEST_F(SettingsViewTest, AudioCleanUpCountsRecordingsAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    SpeicherplatzSection& speicher = *test::kind<SpeicherplatzSection>(fenster, "speicherplatz");
    auto* knopf = test::kind<QPushButton>(speicher, "aufraeumenKnopf");
    for (const auto& [id, knopfText, frage] :
         {std::tuple{u"20260301-100000"_s, u"Delete audio of 1 transcribed recording ("_s, u"Delete audio of 1 recording?"_s},
          std::tuple{u"20260302-100000"_s, u"Delete audio of 2 transcribed recordings ("_s, u"Delete audio of 2 recordings?"_s}}) {
        Session s;
        s.id = id;
        s.status = SessionStatus::transcribed;
        s.audioURL = QUrl::fromLocalFile(Paths::dataDir() + u"/"_s + id + u"/"_s);
        s.segments.push_back({.text = u"Hallo"_s});
        QDir().mkpath(Paths::dataDir() + u"/"_s + id);
        QFile f(Paths::dataDir() + u"/"_s + id + u"/audio.wav"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'a'));
        f.close();
        programm->store.add(s);

        fenster->hide();
        fenster->show();
        EXPECT_TRUE(knopf->text().startsWith(knopfText)) << knopf->text().toStdString();
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
        knopf->click();
        ASSERT_TRUE(ModalQuestion::lastQuestion());
        EXPECT_EQ(ModalQuestion::lastQuestion()->title, frage);
    }
}

} // namespace

/*
 * Turns the stored choice into installed translators and a default locale. anwenden() runs the
 * whole chain: aktuell() reads the choice, wirksam() settles it to "de" or "en", and einrichten()
 * loads the tables. What counts afterwards is the language einrichten() returns, since a missing
 * English table turns "en" into "de".
 */
#include "base/SprachEinstellung.h"

#include "base/DateText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kx::SprachEinstellung {

QString rohwert(AppSprache sprache)
{
    switch (sprache) {
    case AppSprache::system: return QStringLiteral("system");
    case AppSprache::de: return QStringLiteral("de");
    case AppSprache::en: return QStringLiteral("en");
    }
    return {};
}

std::optional<AppSprache> ausRohwert(const QString& text)
{
    // Compares against rohwert(), so both directions share one spelling; case counts, and "DE"
    // gives nothing.
    for (const AppSprache sprache : alleAppSprachen) {
        if (rohwert(sprache) == text)
            return sprache;
    }
    return std::nullopt;
}

QString label(AppSprache sprache)
{
    switch (sprache) {
    case AppSprache::system: return QCoreApplication::translate("SprachEinstellung", "Systemsprache");
    case AppSprache::de: return QStringLiteral("Deutsch");
    case AppSprache::en: return QStringLiteral("English");
    }
    return {};
}

AppSprache aktuell(const UserDefaults& defaults)
{
    const std::optional<AppSprache> gespeichert = ausRohwert(appSpracheDefault.read(defaults));
    // A stored text that matches no choice counts as the system's language instead of failing.
    return gespeichert.value_or(AppSprache::system);
}

void setzen(UserDefaults& defaults, AppSprache sprache)
{
    appSpracheDefault.write(defaults, rohwert(sprache));
}

QString wirksam(AppSprache sprache, const QStringList& systemSprachen)
{
    if (sprache != AppSprache::system)
        return rohwert(sprache);
    for (const QString& name : systemSprachen) {
        // Two letters drop the region: "de-AT" gives "de". The order of the list decides, so
        // "fr-FR", "en-US", "de-DE" gives "en".
        const QString kurz = name.left(2).toLower();
        if (kurz == u"de" || kurz == u"en")
            return kurz;
    }
    return QStringLiteral("de");
}

namespace {

bool tabelleLaden(QCoreApplication& app, const QString& datei, const QString& ordner = {})
{
    // The application is the parent and frees the translator at its end; one whose table did not
    // load is deleted at once.
    auto* translator = new QTranslator(&app);
    if (!translator->load(datei, ordner)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

QString einrichten(QCoreApplication& app, const QString& sprache, const QString& tabellenOrdner)
{
    // True only when the table was really loaded. Any language other than "en" skips the load and
    // is treated as German.
    const bool englisch = sprache == u"en" && tabelleLaden(app, QStringLiteral("kontorix_en.qm"), tabellenOrdner);
    if (!englisch) {
        // The German texts are the source; the table only knows "1 Aufgabe" from "3 Aufgaben".
        if (!tabelleLaden(app, QStringLiteral("kontorix_de.qm"), tabellenOrdner))
            qWarning("kontorix_de.qm is missing from %s: counted texts keep their plural", qPrintable(tabellenOrdner));
        // Qt's own texts (file dialog, context menus) are English by nature; German
        // needs Qt's table. Without it the program runs on with those texts in English.
        tabelleLaden(app, QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Date fields and number texts follow the interface, not the system locale.
    QLocale::setDefault(englisch ? QLocale(QLocale::English, QLocale::UnitedStates)
                                 : QLocale(QLocale::German, QLocale::Germany));
    // Derived from what was loaded, not from the request, so that date texts, locale and
    // translations agree.
    const QString inKraft = englisch ? QStringLiteral("en") : QStringLiteral("de");
    DateText::setInterfaceLocale(inKraft);
    return inKraft;
}

QString anwenden(QCoreApplication& app, const UserDefaults& defaults)
{
    return einrichten(app, wirksam(aktuell(defaults), QLocale::system().uiLanguages()), QStringLiteral(":/i18n"));
}

} // namespace kx::SprachEinstellung

#include "base/SprachEinstellung.h"

#include "base/DateText.h"

#include <QCoreApplication>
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
        const QString kurz = name.left(2).toLower();
        if (kurz == u"de" || kurz == u"en")
            return kurz;
    }
    return QStringLiteral("de");
}

QString anwenden(QCoreApplication& app, const UserDefaults& defaults)
{
    const QString sprache = wirksam(aktuell(defaults), QLocale::system().uiLanguages());
    if (sprache != u"en")
        return sprache;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/kontorix_en.qm"))) {
        delete translator;
        return QStringLiteral("de");
    }
    QCoreApplication::installTranslator(translator);
    DateText::setInterfaceLocale(QStringLiteral("en"));
    return sprache;
}

} // namespace kx::SprachEinstellung

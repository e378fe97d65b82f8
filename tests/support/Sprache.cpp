#include "support/Sprache.h"

#include "base/DateText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

namespace kx::test {

void spracheZuruecksetzen()
{
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DateText::setInterfaceLocale(QStringLiteral("de"));
}

Englisch::Englisch()
{
    auto* tabelle = new QTranslator(qApp);
    if (!tabelle->load(QStringLiteral(KX_ENGLISH_TABLE)))
        ADD_FAILURE() << "the English table " << KX_ENGLISH_TABLE << " could not be read";
    QCoreApplication::installTranslator(tabelle);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DateText::setInterfaceLocale(QStringLiteral("en"));
}

Englisch::~Englisch()
{
    spracheZuruecksetzen();
}

} // namespace kx::test

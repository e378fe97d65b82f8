#include "support/Sprache.h"

#include "base/SprachEinstellung.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <gtest/gtest.h>

namespace kx::test {

namespace {

// The program's own set-up, with the tables read from the build instead of
// the program's resources, so every test program can use it.
void sprache(const QString& name)
{
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    const QString tabelle = QStringLiteral(KX_TABLE_DIR "/kontorix_%1.qm").arg(name);
    if (!QFileInfo::exists(tabelle))
        ADD_FAILURE() << "the table " << tabelle.toStdString() << " is not built";
    EXPECT_EQ(SprachEinstellung::einrichten(*qApp, name, QStringLiteral(KX_TABLE_DIR)), name);
}

} // namespace

void spracheZuruecksetzen()
{
    sprache(QStringLiteral("de"));
}

Englisch::Englisch()
{
    sprache(QStringLiteral("en"));
}

Englisch::~Englisch()
{
    spracheZuruecksetzen();
}

} // namespace kx::test

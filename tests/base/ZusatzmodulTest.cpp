/*
 * Looks up a function by its symbol name in a module in the program's own folder, then goes
 * through a table of file names and symbols that must each give a null pointer and a German
 * message through the out-parameter.
 */
#include "base/Zusatzmodul.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The modules are built beside every program, tests included.
constexpr char modul[] = "kontorix-pdf.so";

TEST(ZusatzmodulTest, LoadsFromTheProgramsFolderOnly)
{
    // Ends the test here if the module is not in the folder, since the lookup below could then say
    // nothing about loading.
    ASSERT_TRUE(QFileInfo::exists(Zusatzmodul::ordner() + u'/' + QLatin1String(modul)));
    QString fehler;
    EXPECT_NE(Zusatzmodul::funktion(QLatin1String(modul), "kx_pdf_text", &fehler), nullptr) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty());

    const struct {
        const char* datei;
        const char* symbol;
        // How the message must start: the row for fehlt.so stops after the colon and leaves the
        // reason open, the others spell it out.
        const char* meldung;
    } faelle[] = {
        {"fehlt.so", "kx_pdf_text", "Das Programmmodul „fehlt.so“ lässt sich nicht laden: "},
        {modul, "kx_gibt_es_nicht", "Das Programmmodul „kontorix-pdf.so“ lässt sich nicht laden: Die Funktion kx_gibt_es_nicht fehlt darin."},
        // A path would leave the program's folder.
        {"../app/kontorix-pdf.so", "kx_pdf_text", "Das Programmmodul „../app/kontorix-pdf.so“ lässt sich nicht laden: Der Name ist kein Dateiname."},
        {"/usr/lib/x86_64-linux-gnu/libz.so.1", "zlibVersion", "Das Programmmodul „/usr/lib/x86_64-linux-gnu/libz.so.1“ lässt sich nicht laden: Der Name ist kein Dateiname."},
        {"", "kx_pdf_text", "Das Programmmodul „“ lässt sich nicht laden: Der Name ist kein Dateiname."},
    };
    for (const auto& f : faelle) {
        // Fresh for each row, so that a message from the row before cannot pass the check.
        QString meldung;
        EXPECT_EQ(Zusatzmodul::funktion(QString::fromUtf8(f.datei), f.symbol, &meldung), nullptr) << f.datei;
        EXPECT_TRUE(meldung.startsWith(QString::fromUtf8(f.meldung))) << meldung.toStdString();
    }
}

} // namespace
} // namespace kx

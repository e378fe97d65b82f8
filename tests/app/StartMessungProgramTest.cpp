#include "app/StartMessung.h"

#include "support/HeapKarte.h"
#include "support/PrivaterBus.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include "TestOrte.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class StartMessungProgramTest : public test::IsolatedTest {
protected:
    // The lines the program prints when its first window has been painted offscreen.
    QStringList zeilenBeimErstenBild(QProcessEnvironment umgebung)
    {
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        umgebung.remove(u"GLIBC_TUNABLES"_s);
        const auto lauf = test::runProgram({QString::fromLatin1(StartMessung::argument)}, umgebung, 60000);
        EXPECT_TRUE(lauf.finished);
        EXPECT_EQ(lauf.exitCode, 0) << lauf.err.toStdString();
        return lauf.out.split(u'\n', Qt::SkipEmptyParts);
    }

    // The libraries mapped when the first window was painted.
    QStringList bibliothekenBeimErstenBild(QProcessEnvironment umgebung)
    {
        QStringList bibliotheken;
        for (const QString& zeile : zeilenBeimErstenBild(std::move(umgebung)))
            if (zeile.startsWith(u"bibliothek /"_s))
                bibliotheken << zeile.mid(11);
        return bibliotheken;
    }
};

// The speech, PDF, audio, crypto, zip, network and secret store libraries are loaded
// on first use: a program that has just shown its window on an empty data folder has
// none of them mapped.
TEST_F(StartMessungProgramTest, FirstWindowIsPaintedWithoutSpeechPdfOrAudioLibraries)
{
    const QStringList zeilen = zeilenBeimErstenBild(processEnvironment());
    ASSERT_FALSE(zeilen.isEmpty());
    const std::string ausgabe = zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(zeilen.first().startsWith(u"erstes-bild "_s)) << ausgabe;
    QStringList bibliotheken;
    for (const QString& zeile : zeilen)
        if (zeile.startsWith(u"bibliothek /"_s))
            bibliotheken << zeile.mid(11);
    // The list is the process's own: Qt Widgets paints the window.
    EXPECT_FALSE(bibliotheken.filter(u"libQt6Widgets.so"_s).isEmpty()) << ausgabe;

    static const QRegularExpression spaet(u"/lib(pocketsphinx|sphinxbase|blas|lapack|gfortran|poppler|nss3|pulse|sndfile|soxr|FLAC|vorbis|mp3lame|crypto|quazip|Qt6Core5Compat|bz2)[^/]*$"_s);
    EXPECT_TRUE(bibliotheken.filter(spaet).isEmpty()) << bibliotheken.filter(spaet).join(u' ').toStdString();
    static const QRegularExpression netz(u"/lib(Qt6Network|QCoro6Network|qt6keychain|gssapi_krb5|krb5|proxy)[^/]*$"_s);
    EXPECT_TRUE(bibliotheken.filter(netz).isEmpty()) << bibliotheken.filter(netz).join(u' ').toStdString();
    EXPECT_TRUE(bibliotheken.filter(u"kontorix-"_s).isEmpty()) << "no module is loaded at the start";
    // The window shows no picture file: no image format plugin is needed for it.
    EXPECT_TRUE(bibliotheken.filter(u"/imageformats/"_s).isEmpty()) << bibliotheken.filter(u"/imageformats/"_s).join(u' ').toStdString();
    // Symbols are drawn when painted: the icon theme and its SVG renderer wait until then.
    static const QRegularExpression svg(u"/(iconengines/[^/]*|libQt6Svg[^/]*)$"_s);
    EXPECT_TRUE(bibliotheken.filter(svg).isEmpty()) << bibliotheken.filter(svg).join(u' ').toStdString();
    // An empty data folder gains nothing from huge pages: no second start for them.
    EXPECT_TRUE(zeilen.contains(u"grosse-seiten nein"_s)) << ausgabe;
}

// The program itself, not only a test linked otherwise, paints on its UI
// thread in place: where Qt hands a tall fill to its pool instead, a thread
// the system refuses that pool freezes the window for good.
TEST_F(StartMessungProgramTest, TheProgramPaintsOnItsUIThreadWithoutWaitingForQtsPool)
{
    const QStringList zeilen = zeilenBeimErstenBild(processEnvironment());
    EXPECT_TRUE(zeilen.contains(u"malt-selbst ja"_s)) << zeilen.join(u'\n').toStdString();
}

// On a desktop with a session bus an old key may wait in the secret store; asking
// for it loads the secret store's module, which waits until the window is painted.
TEST_F(StartMessungProgramTest, TheSecretStoreWaitsForTheFirstPictureOnADesktop)
{
    test::PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty());
    QProcessEnvironment umgebung = processEnvironment();
    umgebung.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.adresse);
    const QStringList bibliotheken = bibliothekenBeimErstenBild(umgebung);
    EXPECT_FALSE(bibliotheken.filter(u"libQt6Widgets.so"_s).isEmpty());
    EXPECT_TRUE(bibliotheken.filter(u"kontorix-"_s).isEmpty()) << bibliotheken.filter(u"kontorix-"_s).join(u' ').toStdString();
}

// Fontconfig's configuration is read on a thread of its own, which the UI
// thread waits for before the window's first font: all the UI thread reads
// before the first paint (its libraries' headers, settings, the lock) is
// less than what filling Qt's font database reads where nothing read ahead.
TEST_F(StartMessungProgramTest, TheUiThreadLeavesFontconfigsReadingToItsOwnThread)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's runtime reads its own files on the UI thread";
    QProcess helper;
    helper.start(QStringLiteral(KX_SCHRIFT_VORLAUF_HELPER), {u"ohne"_s});
    ASSERT_TRUE(helper.waitForFinished(30000));
    qint64 schriftenSelbst = -1;
    for (const QByteArray& zeile : helper.readAllStandardOutput().split('\n'))
        if (zeile.startsWith("gelesen "))
            schriftenSelbst = zeile.mid(8).toLongLong();
    ASSERT_GT(schriftenSelbst, 0);

    const QStringList zeilen = zeilenBeimErstenBild(processEnvironment());
    qint64 gelesen = -1;
    for (const QString& zeile : zeilen)
        if (zeile.startsWith(u"ui-gelesen "_s))
            gelesen = zeile.mid(11).toLongLong();
    ASSERT_GT(gelesen, 0) << zeilen.join(u'\n').toStdString();
    EXPECT_LT(gelesen, schriftenSelbst) << "bytes the UI thread read before the first paint";
}

} // namespace
} // namespace kx

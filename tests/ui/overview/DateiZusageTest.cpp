#include "ui/overview/DateiZusage.h"

#include "TestOrte.h"
#include "base/Fadenpool.h"
#include "support/HeapKarte.h"
#include "support/ProgramRun.h"
#include "support/Gelesen.h"
#include "support/Rechenzeit.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QScopeGuard>
#include <QUuid>
#include <QFile>
#include <QTimer>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <QSysInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class DateiZusageTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        DateiZusage::setGrenzen({.pruefungen = 8, .abstand = 40ms, .maxBytes = 1024 * 1024});
    }
    void TearDown() override
    {
        DateiZusage::setGrenzen({});
        IsolatedTest::TearDown();
    }
    QString datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return pfad;
    }
    static QStringList dropOrdner() { return QDir(QDir::tempPath()).entryList({u"kontx-drop-*"_s}, QDir::Dirs | QDir::Hidden); }

    // A file that the source writes into a drop folder, and what the wait made of it.
    DateiZusage::Empfang warten(const QString& pfad)
    {
        std::optional<DateiZusage::Empfang> ergebnis;
        QObject kontext;
        DateiZusage::wartenAuf(pfad, &kontext, [&](const DateiZusage::Empfang& e) { ergebnis = e; });
        EXPECT_TRUE(warteBis([&] { return ergebnis.has_value(); }, 10000));
        return ergebnis.value_or(DateiZusage::Empfang{});
    }
    static QString inNeuemOrdner(const QString& name)
    {
        const QString ordner = DateiZusage::neuerOrdner(nullptr);
        EXPECT_FALSE(ordner.isEmpty());
        return QDir(ordner).filePath(name);
    }
};

// A promise is kept only with a regular file of this computer on a real file
// system: kernel files (whose size says nothing), devices and files of
// another host are refused; "localhost" is this computer. Offered names lose
// their control characters and keep up to 255 bytes. No drop folder stays.
TEST_F(DateiZusageTest, PromisesOfThisComputersRegularFilesOnly)
{
    const QString eml = datei(u"mail.eml"_s, "Subject: x\r\n\r\nText\r\n");
    const QString fremd = u"Die gezogene Datei liegt nicht auf diesem Rechner (%1) und wird nicht heruntergeladen."_s;
    const QString kernel = u"%1 liegt nicht auf einem gewöhnlichen Dateisystem und wird nicht gelesen."_s;
    const QString lang = QString(251, u'n') + u".eml"_s;
    struct Fall {
        QByteArray url;
        QString name;
        QString fehler; // empty: taken
        QString dateiname = {};
    };
    const Fall faelle[] = {
        {"file:///proc/self/environ", {}, kernel.arg(u"/proc/self/environ"_s)},
        {"file:///proc/self/status", {}, kernel.arg(u"/proc/self/status"_s)},
        {"file:///dev/null", {}, u"/dev/null ist keine gewöhnliche Datei und wird nicht gelesen."_s},
        {"file://otherhost" + QUrl::toPercentEncoding(eml, "/"), {}, fremd.arg(u"otherhost"_s)},
        {"file://localhost" + QUrl::toPercentEncoding(eml, "/"), {}, {}, u"mail.eml"_s},
        {"file://" + QSysInfo::machineHostName().toUtf8() + QUrl::toPercentEncoding(eml, "/"), {}, {}, u"mail.eml"_s},
        {QUrl::fromLocalFile(eml).toEncoded(), u"Ang\x1b[31mebot\a\x7f\u0085.eml"_s, {}, u"Ang[31mebot.eml"_s},
        {QUrl::fromLocalFile(eml).toEncoded(), u"a\x1b" "b\ac\u202Egpj\u2066.exe\u200F"_s, {}, u"abcgpj.exe"_s},
        {QUrl::fromLocalFile(eml).toEncoded(), lang, {}, lang},
        {QUrl::fromLocalFile(eml).toEncoded(), QString(300, u'ä') + u".eml"_s, {}, QString(125, u'ä') + u".eml"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.url.toStdString());
        const DateiZusage::Empfang e = DateiZusage::kopieren(QUrl(QString::fromUtf8(f.url)), f.name);
        EXPECT_EQ(e.fehler, f.fehler);
        if (f.fehler.isEmpty()) {
            EXPECT_EQ(QFileInfo(e.datei).fileName(), f.dateiname);
            EXPECT_EQ(e.inhalt, "Subject: x\r\n\r\nText\r\n");
        } else {
            EXPECT_TRUE(e.datei.isEmpty());
            EXPECT_TRUE(e.inhalt.isEmpty());
        }
        EXPECT_EQ(dropOrdner(), QStringList());
    }
}

// A file over the bound is refused by its size, before a byte is read: a
// sparse file far larger than the bound costs no reading.
TEST_F(DateiZusageTest, APromisedFileOverTheBoundIsRefusedUnread)
{
    DateiZusage::setGrenzen({});
    const QString gross = datei(u"gross.eml"_s, {});
    ASSERT_EQ(::truncate(QFile::encodeName(gross).constData(), 300LL * 1024 * 1024), 0);
    const qint64 vorher = gelesenBytes();
    ASSERT_GE(vorher, 0);
    const DateiZusage::Empfang e = DateiZusage::kopieren(QUrl::fromLocalFile(gross), {});
    EXPECT_LT(gelesenBytes() - vorher, 1 << 20) << "never read";
    EXPECT_EQ(e.fehler, gross + u" ist größer als 256 MB und wird nicht übernommen."_s);
    EXPECT_EQ(dropOrdner(), QStringList());
}

// A file that the source writes after its "S" is taken only once it is
// whole: not while the source still holds it open for writing (however long
// it pauses), not while it grows, not while it is empty, never through a
// link put in its place, never beyond the size bound. Whatever the outcome,
// its drop folder is gone afterwards.
TEST_F(DateiZusageTest, AFileWrittenAfterItsPromiseIsTakenOnlyWhole)
{
    const QByteArray ganz = "Subject: langsam\r\n\r\nEine Mail, die in zwei Stuecken kommt, 66 Bytes";
    {
        SCOPED_TRACE("langsamer Schreiber");
        // Checks enough for a writer a busy machine holds up for seconds;
        // the file is taken at the first check after it is closed.
        DateiZusage::setGrenzen({.pruefungen = 250, .abstand = 40ms, .maxBytes = 1024 * 1024});
        const auto zurueck = qScopeGuard([] { DateiZusage::setGrenzen({.pruefungen = 8, .abstand = 40ms, .maxBytes = 1024 * 1024}); });
        const QString pfad = inNeuemOrdner(u"langsam.eml"_s);
        const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, ganz.constData(), 2), 2);
        std::thread schreiber([&] {
            std::this_thread::sleep_for(200ms); // five checks with the same two bytes
            EXPECT_EQ(::write(fd, ganz.constData() + 2, size_t(ganz.size() - 2)), ganz.size() - 2);
            ::close(fd);
        });
        const DateiZusage::Empfang e = warten(pfad);
        schreiber.join();
        EXPECT_EQ(e.fehler, QString());
        EXPECT_EQ(e.inhalt, ganz);
        EXPECT_EQ(e.datei, pfad);
    }
    {
        SCOPED_TRACE("wächst ohne Ende");
        // Grown by a timer of the thread that checks: a busy machine that
        // holds the thread up holds both, and the growth due first comes first.
        const QString pfad = inNeuemOrdner(u"waechst.eml"_s);
        ASSERT_TRUE(QFile(pfad).open(QIODevice::WriteOnly));
        QTimer wachsen;
        wachsen.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wachsen, &QTimer::timeout, [&] {
            QFile f(pfad);
            if (f.open(QIODevice::Append | QIODevice::ExistingOnly))
                f.write("x");
        });
        wachsen.start(5);
        const DateiZusage::Empfang e = warten(pfad);
        wachsen.stop();
        EXPECT_EQ(e.fehler, u"Das Programm, aus dem gezogen wurde, hat die Datei nicht vollständig geliefert."_s);
        EXPECT_TRUE(e.datei.isEmpty());
    }
    const QString geheim = datei(u"geheim.txt"_s, "geheim");
    struct Fall {
        const char* name;
        std::function<void(const QString& pfad)> schreiben;
        QString fehler;
    };
    const Fall faelle[] = {
        {"bleibt leer", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); },
         u"Das Programm, aus dem gezogen wurde, hat die Datei nicht vollständig geliefert."_s},
        {"Verknüpfung an ihrer Stelle", [&](const QString& p) { QFile::link(geheim, p); },
         u"Das Programm, aus dem gezogen wurde, hat die Datei nicht vollständig geliefert."_s},
        {"kommt nie", [](const QString&) {}, u"Das Programm, aus dem gezogen wurde, hat die Datei nicht geliefert."_s},
        {"zu groß", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray(1024 * 1024 + 1, 'x')); },
         u"%1 ist größer als 1 MB und wird nicht übernommen."_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = inNeuemOrdner(u"mail.eml"_s);
        f.schreiben(pfad);
        const DateiZusage::Empfang e = warten(pfad);
        EXPECT_EQ(e.fehler, f.fehler.contains(u"%1"_s) ? f.fehler.arg(pfad) : f.fehler);
        EXPECT_TRUE(e.datei.isEmpty());
        EXPECT_TRUE(e.inhalt.isEmpty());
    }
    EXPECT_EQ(dropOrdner(), QStringList());
    QFile g(geheim);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), "geheim");
}

// Whether this process holds a descriptor open on the file at `pfad`.
bool offenAuf(const QString& pfad)
{
    const QString ziel = QFileInfo(pfad).canonicalFilePath();
    for (const QFileInfo& fd : QDir(u"/proc/self/fd"_s).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (!ziel.isEmpty() && fd.symLinkTarget() == ziel)
            return true;
    return false;
}

// A file swapped for a link once it was taken is still read from the
// descriptor that was checked: the content is the checked file's, never the
// link target's. The pool's threads are held meanwhile, so that the read
// waits until the swap is done.
TEST_F(DateiZusageTest, AFileSwappedForALinkAfterItWasTakenIsReadFromTheCheckedDescriptor)
{
    const QString geheim = datei(u"geheim.txt"_s, "geheim");
    const QString pfad = inNeuemOrdner(u"mail.eml"_s);
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Subject: echt\n\nText");
    }
    Fadenpool& pool = Fadenpool::allgemein();
    auto frei = std::make_shared<std::atomic<bool>>(false);
    auto belegt = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < pool.hoechstens(); ++i)
        pool.starten([frei, belegt] {
            ++*belegt;
            while (!*frei)
                std::this_thread::sleep_for(1ms);
        });
    ASSERT_TRUE(warteBis([&] { return *belegt == pool.hoechstens(); }, 5000));

    std::optional<DateiZusage::Empfang> ergebnis;
    QObject kontext;
    DateiZusage::wartenAuf(pfad, &kontext, [&](const DateiZusage::Empfang& e) { ergebnis = e; });
    // A check closes its descriptor within its own turn; one still open
    // between two turns is the taken file's, waiting for its read.
    const bool genommen = warteBis([&] { return offenAuf(pfad); }, 10000);
    const QString link = pfad + u".link"_s;
    const bool getauscht = QFile::link(geheim, link) && ::rename(QFile::encodeName(link).constData(), QFile::encodeName(pfad).constData()) == 0;
    *frei = true;
    ASSERT_TRUE(genommen);
    ASSERT_TRUE(getauscht);
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }, 10000));
    EXPECT_EQ(ergebnis->fehler, QString());
    EXPECT_EQ(ergebnis->inhalt, "Subject: echt\n\nText");
    EXPECT_EQ(dropOrdner(), QStringList());
    QFile g(geheim);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), "geheim");
}

// Drop folders left by a crash are removed at the next start once they are
// old; a fresh one (a drop under way elsewhere), a link of that name and
// other folders stay.
TEST_F(DateiZusageTest, OldDropFoldersAreRemovedAtStart)
{
    const QDir temp(QDir::tempPath());
    const QString alt = DateiZusage::neuerOrdner(nullptr);
    const QString neu = DateiZusage::neuerOrdner(nullptr);
    ASSERT_TRUE(QFile(QDir(alt).filePath(u"mail.eml"_s)).open(QIODevice::WriteOnly));
    const QString ziel = QDir(env().root()).filePath(u"ziel"_s);
    ASSERT_TRUE(QDir().mkpath(ziel));
    ASSERT_TRUE(QFile(QDir(ziel).filePath(u"bleibt.txt"_s)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(ziel, temp.filePath(u"kontx-drop-LINK"_s)));
    ASSERT_TRUE(temp.mkdir(u"anderes"_s));
    // The user's own folders that only begin like a drop folder.
    const QStringList eigene = {u"kontx-drop-Entwurf"_s, u"kontx-drop-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(),
                                u"kontx-drop-"_s + QUuid::createUuid().toString(QUuid::WithBraces).toUpper()};
    for (const QString& name : eigene) {
        ASSERT_TRUE(temp.mkdir(name));
        ASSERT_TRUE(QFile(temp.filePath(name + u"/notiz.txt"_s)).open(QIODevice::WriteOnly));
    }
    const auto vorStunden = [](const QString& pfad) {
        const time_t damals = std::time(nullptr) - 2 * 3600;
        const struct utimbuf zeit {damals, damals};
        ASSERT_EQ(::utime(QFile::encodeName(pfad).constData(), &zeit), 0);
    };
    vorStunden(alt);
    vorStunden(temp.filePath(u"anderes"_s));
    for (const QString& name : eigene)
        vorStunden(temp.filePath(name));
    DateiZusage::alteOrdnerEntfernen(std::chrono::minutes(10));
    for (const QString& name : eigene) {
        EXPECT_TRUE(QFileInfo::exists(temp.filePath(name + u"/notiz.txt"_s))) << name.toStdString();
        QDir(temp.filePath(name)).removeRecursively();
    }
    EXPECT_FALSE(QFileInfo::exists(alt));
    EXPECT_TRUE(QFileInfo(neu).isDir());
    EXPECT_TRUE(QFileInfo(temp.filePath(u"kontx-drop-LINK"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(QDir(ziel).filePath(u"bleibt.txt"_s)));
    EXPECT_TRUE(QFileInfo(temp.filePath(u"anderes"_s)).isDir());
}

// A drop target made while the system gives no thread still clears the drop
// folders of earlier runs, and the program still ends: Qt's own pool would
// lose the clean-up to the refused thread and wait for that thread at the end.
TEST(DropZielOhneFaden, OldFoldersAreClearedAndTheProgramEnds)
{
    if (!glibcsAllokator)
        GTEST_SKIP() << "a sanitizer makes threads through a definition of its own, where no refusal is counted";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TMPDIR"_s, temp.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const ProgramResult helper = runExecutable(QStringLiteral(KX_DROP_OHNE_FADEN_HELPER), {}, env);
    ASSERT_FALSE(helper.timedOut) << "the program waited at its end for a thread that never started";
    EXPECT_TRUE(helper.finished) << "the helper crashed";
    EXPECT_EQ(helper.exitCode, 0) << helper.err.toStdString();
    const QString aus = helper.out.trimmed();
    EXPECT_TRUE(aus.startsWith(u"entfernt=ja "_s)) << aus.toStdString();
}

} // namespace
} // namespace kx::test

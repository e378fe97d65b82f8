/*
 * Checks how a project hands out a stored document as a working copy on disk and takes it back,
 * using real files below the test's data folder. A check-out writes the decoded bytes into a
 * folder named after the document's id and records holder and time; a check-in reads the copy,
 * raises the version if the content changed, and clears both. One fixture supplies a project with
 * a single document and a fixed clock, and a second one built on it plants links and FIFOs where
 * the copy or its folders belong. Refusals are mostly checked by comparing the whole project
 * before and after. The last test needs no files and asks whether a meeting still lacks a document
 * of some kind.
 */
#include "model/Project.h"

#include "RecordTesting.h"

#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <future>

namespace kx {
namespace {

using AuscheckArt = Project::AuscheckErgebnis::Art;

// A file that can't be opened reads as empty, just like an empty one, so tests that care about the
// difference ask QFileInfo::exists as well.
QByteArray lies(const QString& pfad)
{
    QFile file(pfad);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content but creates no folder, so the parent must exist. The file is closed
// when the function returns, which puts the bytes on disk before the next step reads them.
void schreib(const QString& pfad, const QByteArray& inhalt)
{
    QFile file(pfad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(inhalt);
}

class DokumentAuschecken : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The fixed time goes into the lock and into the name of a copy set aside, so tests can
        // work out both from start.
        Clock::setFixed(start);
        neuesDokument();
    }

    // Gives the project one unlocked document with a new id, and so a folder no earlier loop pass
    // has used. The size 6 is the byte count of "Inhalt", and addedAt lies far from the fixed
    // clock so that a renewed time stands out.
    void neuesDokument()
    {
        d.id = QUuid::createUuid();
        d.name = QStringLiteral("Plan.docx");
        d.dateiBase64 = QByteArray("Inhalt").toBase64();
        d.groesse = 6;
        d.addedAt = Date::fromSeconds(5);
        p.dokumente = {d};
    }

    // The document as the project holds it now; d stays the untouched original to compare with.
    // Fetch it anew after dokumente is replaced, since the reference points into that list.
    const ProjektDokument& dok() const { return p.dokumente.front(); }
    // The name a copy left with other content moves to, at the test's fixed time.
    QString beiseite(const QString& nummer = {}) const
    {
        // Uses local time, so the result depends on the machine's zone. In UTC the plain form is
        // "Plan (vorher 2026-03-05 14.30.00).docx", and a nummer of "-2" goes directly before the
        // closing bracket.
        return ordner() + QStringLiteral("/Plan (vorher ") + start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))
            + nummer + QStringLiteral(").docx");
    }
    // The folder name is the id in upper case without braces, spelled out here on its own so that
    // a change of the layout on disk is noticed.
    QString ordner() const { return dataDir() + QStringLiteral("/auscheck/") + d.id.toString(QUuid::WithoutBraces).toUpper(); }

    const QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);
    ProjektDokument d;
    Project p;
};

TEST_F(DokumentAuschecken, WritesTheWorkingCopyIntoTheDataFolderAndTakesTheLock)
{
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    EXPECT_EQ(ergebnis.pfad, ordner() + QStringLiteral("/Plan.docx"));
    EXPECT_EQ(lies(ergebnis.pfad), "Inhalt");
    EXPECT_EQ(dok().ausgechecktVon, "Anna");
    EXPECT_EQ(dok().ausgechecktAm, Date::fromDateTime(start));
}

// A name that hides its end is checked out under the name it shows.
TEST_F(DokumentAuschecken, TheWorkingCopyIsNamedWithoutControlOrDirectionCharacters)
{
    // U+0007 is a control character and U+202E turns the reading direction, which would make the
    // end "fdp.exe" show as "exe.pdf". Both are dropped from the file name and the true ending
    // stays visible.
    p.dokumente.front().name = QStringLiteral("Rech\u0007nung\u202Efdp.exe");
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    EXPECT_EQ(ergebnis.pfad, ordner() + QStringLiteral("/Rechnungfdp.exe"));
}

TEST_F(DokumentAuschecken, AnotherUserIsRefusedAndTheHolderMayCheckOutAgain)
{
    const auto anna = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(anna.art, AuscheckArt::ok);
    // Copied before the clock moves on: the refusal below must report when Anna took the lock, not
    // when Bernd asked.
    const Date seit = *dok().ausgechecktAm;
    schreib(anna.pfad, "Annas Entwurf");
    Clock::advance(60000);

    // Three refused calls follow, and comparing with this snapshot shows that none of them touched
    // the lock, its time or the bytes.
    const Project vorher = p;
    EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Bernd")),
              (Project::AuscheckErgebnis{.art = AuscheckArt::belegt, .pfad = {}, .von = QStringLiteral("Anna"), .seit = seit}));
    EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Bernd")), (Project::EincheckErgebnis{false, false}));
    // Names compare exactly.
    EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("anna")).art, AuscheckArt::belegt);
    EXPECT_EQ(p, vorher);
    EXPECT_EQ(lies(anna.pfad), "Annas Entwurf");

    // Checking out again renews the time and keeps the copy the holder edited.
    EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::ok);
    // The clock went forward by 60000 milliseconds, so the renewed lock is 60 seconds younger than
    // the first.
    EXPECT_EQ(dok().ausgechecktAm, Date::fromDateTime(start.addSecs(60)));
    EXPECT_EQ(lies(anna.pfad), "Annas Entwurf");
}

TEST_F(DokumentAuschecken, CheckInWithChangeRaisesTheVersionAndFreesTheLock)
{
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    schreib(ergebnis.pfad, "Neuer Inhalt");
    Clock::advance(1000);

    EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{true, true}));
    EXPECT_EQ(dok().dateiBase64, QByteArray("Neuer Inhalt").toBase64());
    // "Neuer Inhalt" has 12 bytes; the size follows the new content, and the version goes from 1
    // to 2.
    EXPECT_EQ(dok().groesse, 12);
    EXPECT_EQ(dok().fassung, 2);
    EXPECT_EQ(dok().addedAt, Date::fromDateTime(start.addSecs(1)));
    EXPECT_FALSE(dok().ausgechecktVon.has_value());
    EXPECT_FALSE(dok().ausgechecktAm.has_value());
    EXPECT_FALSE(QFileInfo::exists(ergebnis.pfad));
    // Only the copy is deleted after a normal check-in; the document's folder stays.
    EXPECT_TRUE(QFileInfo(ordner()).isDir());
    EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Bernd")).art, AuscheckArt::ok);
}

TEST_F(DokumentAuschecken, CheckInWithoutChangeKeepsVersionAndTime)
{
    ASSERT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::ok);
    Clock::advance(1000);
    // Without a user name the check-in goes through although Anna holds the lock. The second value
    // is false because the bytes are the stored ones, and therefore version and addedAt stay, yet
    // lock and copy still go.
    EXPECT_EQ(p.dokumentEinchecken(d.id, std::nullopt), (Project::EincheckErgebnis{true, false}));
    EXPECT_EQ(dok().fassung, 1);
    EXPECT_EQ(dok().addedAt, Date::fromSeconds(5));
    EXPECT_FALSE(dok().ausgechecktVon.has_value());
    EXPECT_FALSE(QFileInfo::exists(Project::arbeitsPfad(d.id, d.name)));
}

TEST_F(DokumentAuschecken, ReleaseLeavesTheWorkingCopyAndTheStoredBytes)
{
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    schreib(ergebnis.pfad, "halbfertig");
    // Releasing clears the lock without reading the copy back. The returned path tells the caller
    // where the unfinished work still lies.
    EXPECT_EQ(p.dokumentAuscheckenAufheben(d.id), ergebnis.pfad);
    EXPECT_EQ(lies(ergebnis.pfad), "halbfertig");
    EXPECT_EQ(dok().dateiBase64, d.dateiBase64);
    EXPECT_FALSE(dok().ausgechecktVon.has_value());

    QFile::remove(ergebnis.pfad);
    // With the copy gone there is no path to report, and an unknown document id gives the same
    // answer.
    EXPECT_EQ(p.dokumentAuscheckenAufheben(d.id), std::nullopt);
    EXPECT_EQ(p.dokumentAuscheckenAufheben(QUuid::createUuid()), std::nullopt);
}

TEST_F(DokumentAuschecken, ACheckOutAfterAReleaseStartsFromTheStoredBytes)
{
    // One way for a lock to end without a check-in, and the user who checks out next.
    struct Fall {
        const char* wie;
        std::function<void(Project&, const QUuid&)> freigeben;
        const char* danach;
    };
    // The last case clears only the holder's name, directly in the data, so the code under test
    // gets no chance to deal with the file at that moment.
    const Fall faelle[] = {
        {"withdrawn, then another user", [](Project& q, const QUuid& id) { q.dokumentAuscheckenAufheben(id); }, "Bernd"},
        {"withdrawn, then the same user", [](Project& q, const QUuid& id) { q.dokumentAuscheckenAufheben(id); }, "Anna"},
        {"lock cleared by a sync, then another user",
         [](Project& q, const QUuid&) { q.dokumente.front().ausgechecktVon.reset(); }, "Bernd"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wie);
        neuesDokument();
        const auto anna = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
        ASSERT_EQ(anna.art, AuscheckArt::ok);
        schreib(anna.pfad, "Annas liegengebliebener Entwurf");
        f.freigeben(p, d.id);
        const auto neu = p.dokumentAuschecken(d.id, QString::fromLatin1(f.danach));
        ASSERT_EQ(neu.art, AuscheckArt::ok);
        EXPECT_EQ(neu.pfad, anna.pfad);
        // Once the lock is gone the old draft no longer counts as the holder's edited copy, not
        // even for Anna herself; compare the holder who checks out again under a standing lock and
        // keeps the edits.
        EXPECT_EQ(lies(neu.pfad), "Inhalt");
        // The draft left there is kept beside the fresh copy.
        EXPECT_EQ(neu.beiseite, beiseite());
        EXPECT_EQ(lies(neu.beiseite), "Annas liegengebliebener Entwurf");
        // The check-in reads the fresh copy, which equals the stored bytes, and so reports no
        // change. The draft beside it is neither taken nor deleted.
        EXPECT_EQ(p.dokumentEinchecken(d.id, QString::fromLatin1(f.danach)), (Project::EincheckErgebnis{true, false}));
        EXPECT_EQ(lies(neu.beiseite), "Annas liegengebliebener Entwurf");
    }
}

// A copy left with the stored content holds nothing of its own and is simply
// replaced; one with other content moves beside it under a free name, even
// where its own name is as long as a name can be; where no name is free it
// stays as it is and nothing is checked out.
TEST_F(DokumentAuschecken, ACopyLeftWithOtherContentIsSetAsideOrTheCheckOutIsRefused)
{
    // Puts a file where the copy belongs without any check-out. It can write at once because
    // arbeitsPfad also creates the document's folder.
    const auto liegenLassen = [&](const QByteArray& inhalt) {
        const QString pfad = Project::arbeitsPfad(d.id, dok().name);
        schreib(pfad, inhalt);
        return pfad;
    };

    liegenLassen("Inhalt");
    auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    // An empty beiseite means that nothing had to be moved; the folder listing confirms that no
    // second file appeared.
    EXPECT_EQ(ergebnis.beiseite, QString());
    EXPECT_EQ(QDir(ordner()).entryList(QDir::Files), QStringList{QStringLiteral("Plan.docx")});

    neuesDokument();
    // 251 letters plus ".txt" make 255 characters, the usual NAME_MAX, so there is no room to
    // append the time. The stem has to be shortened for the new name to fit.
    p.dokumente.front().name = QString(251, u'a') + QStringLiteral(".txt");
    liegenLassen("eigener Text");
    ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    EXPECT_EQ(lies(ergebnis.beiseite), "eigener Text");
    EXPECT_TRUE(QFileInfo(ergebnis.beiseite).fileName().startsWith(QStringLiteral("aaaa")));
    // The limit counts bytes in the file system's encoding, hence encodeName. Exactly NAME_MAX
    // shows that no more of the stem was cut than needed.
    EXPECT_EQ(QFile::encodeName(QFileInfo(ergebnis.beiseite).fileName()).size(), NAME_MAX);

    // Every name beside it taken: the first by a file of the user's, which
    // is never moved over, the others by folders, which stop root too.
    neuesDokument();
    const QString pfad = liegenLassen("eigener Text");
    schreib(beiseite(), "vom Nutzer");
    // Blocks the endings "-2" to "-9"; with the plain name that makes nine names, after which the
    // check-out gives up.
    for (int n = 2; n <= 9; ++n)
        ASSERT_TRUE(QDir().mkpath(beiseite(u'-' + QString::number(n))));
    const Project vorher = p;
    ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    // The refusal comes before anything is changed: the old copy keeps its name and content, no
    // lock is taken, and the result still names a path in beiseite.
    EXPECT_EQ(ergebnis.art, AuscheckArt::kopieBleibt);
    EXPECT_EQ(ergebnis.pfad, pfad);
    EXPECT_FALSE(ergebnis.beiseite.isEmpty());
    EXPECT_EQ(lies(pfad), "eigener Text");
    EXPECT_EQ(lies(beiseite()), "vom Nutzer");
    EXPECT_EQ(p, vorher);

    // A name that comes free lets the next check-out go ahead.
    ASSERT_TRUE(QFile::remove(beiseite()));
    ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    EXPECT_EQ(lies(beiseite()), "eigener Text");
    EXPECT_EQ(lies(pfad), "Inhalt");
}

// What a hostile or careless hand can leave where the working copy or its
// folder belongs; the target always lies outside the data folder.
class AuscheckFremdePfade : public DokumentAuschecken {
protected:
    // Where the foreign entry is planted: at the copy itself, at the folder named after the id, or
    // at the auscheck folder above it.
    enum class Ort { kopie, idOrdner, wurzel };
    struct Fall {
        const char* was;
        Ort ort;
        // Returns whether planting worked, so a file system that refuses the link or FIFO fails
        // the test instead of letting it pass with nothing planted.
        std::function<bool(const QString& pfad, const QString& draussen)> anlegen;
    };

    void SetUp() override
    {
        DokumentAuschecken::SetUp();
        ASSERT_TRUE(draussenOrdner.isValid());
        draussen = draussenOrdner.path();
        geheim = draussen + QStringLiteral("/geheim.txt");
        schreib(geheim, "geheim");
        // A copy of the document's name where a linked folder would lead.
        ASSERT_TRUE(QDir().mkpath(draussen + QStringLiteral("/") + idName()));
        schreib(draussen + QStringLiteral("/") + idName() + QStringLiteral("/Plan.docx"), "fremd");
        schreib(draussen + QStringLiteral("/Plan.docx"), "fremd");
    }

    // Must match the folder name made in SetUp. That holds because the tests of this fixture keep
    // the id in d and never call neuesDokument again.
    QString idName() const { return d.id.toString(QUuid::WithoutBraces).toUpper(); }
    QString kopie() const { return ordner() + QStringLiteral("/Plan.docx"); }

    // Plants the case; the working copy and its folder are cleared first.
    void anlegen(const Fall& f)
    {
        // A linked folder goes as a link: never cleared through it.
        const QString wurzel = dataDir() + QStringLiteral("/auscheck");
        if (QFileInfo(wurzel).isSymLink())
            ASSERT_TRUE(QFile::remove(wurzel));
        QDir(wurzel).removeRecursively();
        // Both folder cases end at a path that must not exist yet, since the link itself takes the
        // folder's place. That is why only the parent is created for them, whereas a case at the
        // copy needs the real id folder first.
        const QString pfad = f.ort == Ort::kopie      ? kopie()
                             : f.ort == Ort::idOrdner ? ordner()
                                                      : dataDir() + QStringLiteral("/auscheck");
        if (f.ort == Ort::kopie)
            ASSERT_TRUE(QDir().mkpath(ordner()));
        else
            ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).absolutePath()));
        ASSERT_TRUE(f.anlegen(pfad, draussen));
    }

    // Everything outside the data folder, name and content.
    QStringList draussenStand() const
    {
        QStringList stand;
        // Hidden entries are listed too, so a stray temporary file would show up. Links are not
        // followed on the way down.
        QDirIterator it(draussen, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            stand << pfad + QStringLiteral(" ") + QString::fromLatin1(lies(pfad));
        }
        // QDirIterator promises no order, so two snapshots could otherwise differ without any
        // change on disk.
        stand.sort();
        return stand;
    }

    // Runs the step on a worker, so that a read blocked on a FIFO fails the test instead of hanging it.
    template<class F> auto ohneHaengen(F schritt, const QString& fifo)
    {
        auto lauf = std::async(std::launch::async, schritt);
        if (lauf.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "blocked on the FIFO";
            // Opening the write end releases a reader stuck in open, and closing it gives that
            // reader the end of the file. Without this, get() below would wait forever. O_NONBLOCK
            // keeps the rescue itself from hanging when nobody is reading.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        return lauf.get();
    }

    // Each case gets the path to plant at and the outside folder. The id-folder case looks up
    // idName() only when it runs, because d has no id yet when this member is built.
    const std::vector<Fall> faelle{
        {"link to a file outside", Ort::kopie, [](const QString& pfad, const QString& aussen) { return QFile::link(aussen + "/geheim.txt", pfad); }},
        {"link to a folder outside", Ort::kopie, [](const QString& pfad, const QString& aussen) { return QFile::link(aussen, pfad); }},
        {"fifo", Ort::kopie, [](const QString& pfad, const QString&) { return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0; }},
        {"linked id folder", Ort::idOrdner, [this](const QString& pfad, const QString& aussen) { return QFile::link(aussen + "/" + idName(), pfad); }},
        {"linked auscheck folder", Ort::wurzel, [](const QString& pfad, const QString& aussen) { return QFile::link(aussen, pfad); }},
    };
    // Removed with its content when the fixture is destroyed; SetUp takes the other two paths from
    // it.
    QTemporaryDir draussenOrdner;
    QString draussen;
    QString geheim;
};

TEST_F(AuscheckFremdePfade, CheckOutReplacesALinkOrFifoAtTheCopyAndRefusesALinkedFolder)
{
    const QStringList vorher = draussenStand();
    // Runs all cases with a free document and again with Anna as holder. The second round matters
    // because a holder's copy is normally kept as it is, and a link or FIFO must not profit from
    // that.
    for (const QString& halter : {QString(), QStringLiteral("Anna")}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.was) + (halter.isEmpty() ? "" : ", holder checks out again"));
            const std::optional<QString> sperre = halter.isEmpty() ? std::nullopt : std::optional<QString>(halter);
            p.dokumente.front().ausgechecktVon = sperre;
            anlegen(f);
            const auto ergebnis = ohneHaengen([&] { return p.dokumentAuschecken(d.id, QStringLiteral("Anna")); }, kopie());
            if (f.ort == Ort::kopie) {
                // Here the planted entry gives way to a regular file with the stored bytes, and
                // the snapshot further down shows that nothing was written through the link.
                ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
                EXPECT_FALSE(QFileInfo(ergebnis.pfad).isSymLink());
                EXPECT_TRUE(QFileInfo(ergebnis.pfad).isFile());
                EXPECT_EQ(lies(ergebnis.pfad), "Inhalt");
            } else {
                // A linked folder is not replaced but refused. The result still names a path, and
                // the lock is left as it was, whether free or Anna's.
                EXPECT_EQ(ergebnis.art, AuscheckArt::keineKopie);
                EXPECT_FALSE(ergebnis.pfad.isEmpty());
                EXPECT_EQ(dok().ausgechecktVon, sperre) << "no lock taken";
                // While a folder on the way is a link, arbeitsPfad gives an empty path instead of
                // one that leads outside.
                EXPECT_EQ(Project::arbeitsPfad(d.id, d.name), QString());
            }
            EXPECT_EQ(draussenStand(), vorher);
        }
    }
    EXPECT_EQ(lies(geheim), "geheim");
}

TEST_F(AuscheckFremdePfade, CheckInRefusesLinksFifosAndLinkedFoldersAndRemovesNothingOutside)
{
    const QStringList vorher = draussenStand();
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The lock is set by hand, without a check-out, so the planted entry is the only thing the
        // check-in can find.
        p.dokumente = {d};
        p.dokumente.front().ausgechecktVon = QStringLiteral("Anna");
        anlegen(f);
        const Project davor = p;
        const auto ergebnis = ohneHaengen([&] { return p.dokumentEinchecken(d.id, QStringLiteral("Anna")); }, kopie());
        EXPECT_FALSE(ergebnis.ok);
        // Names what stands in the way. For a linked auscheck folder this is still the id folder
        // below it, not the link itself.
        EXPECT_EQ(ergebnis.keineDatei, f.ort == Ort::kopie ? kopie() : ordner());
        EXPECT_EQ(p, davor) << "bytes and lock stay";
        EXPECT_EQ(draussenStand(), vorher);
        // Withdrawing names no copy behind a linked folder either.
        Project frei = p;
        if (f.ort != Ort::kopie)
            EXPECT_EQ(frei.dokumentAuscheckenAufheben(d.id), std::nullopt);
    }
    EXPECT_EQ(lies(geheim), "geheim");
}

TEST_F(DokumentAuschecken, CheckInAcceptsAtMostTenMebibytes)
{
    // 10 times 1024 times 1024 is 10485760. One byte more is tried first and refused, then the
    // exact limit, which is still accepted.
    for (const qint64 groesse : {qint64(10485761), qint64(10485760)}) {
        SCOPED_TRACE(groesse);
        neuesDokument();
        const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
        ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
        schreib(ergebnis.pfad, QByteArray(groesse, 'x'));
        const bool passt = groesse == 10485760;
        // Both values follow passt: the accepted copy is a change, and the refused one leaves
        // version, lock and file as they were, so the user can shorten it and try again.
        EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{passt, passt}));
        EXPECT_EQ(dok().fassung, passt ? 2 : 1);
        EXPECT_EQ(dok().ausgechecktVon.has_value(), !passt);
        EXPECT_EQ(QFileInfo::exists(ergebnis.pfad), !passt);
        QFile::remove(ergebnis.pfad);
    }
}

TEST_F(DokumentAuschecken, WorkingCopyNameIsTheLastComponentInsideTheDocumentFolder)
{
    struct Case {
        const char* name;
        const char* datei;
    };
    // Forward and backward slashes both separate, so "C:\Daten\Plan.pdf" gives "Plan.pdf" on this
    // platform too. Where no usable last part remains, as with "", ".." or "/", the name is
    // "dokument".
    for (const Case& c : {Case{"", "dokument"}, Case{"../../evil.docx", "evil.docx"}, Case{"a/b/Plan.docx", "Plan.docx"},
                          Case{"C:\\Daten\\Plan.pdf", "Plan.pdf"}, Case{"..", "dokument"}, Case{"/", "dokument"},
                          Case{"Bericht 2026 – final.docx", "Bericht 2026 – final.docx"}}) {
        SCOPED_TRACE(c.name);
        p.dokumente.front().name = QString::fromUtf8(c.name);
        p.dokumente.front().ausgechecktVon.reset();
        const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
        ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
        EXPECT_EQ(ergebnis.pfad, ordner() + u'/' + QString::fromUtf8(c.datei));
        EXPECT_EQ(lies(ergebnis.pfad), "Inhalt");
        EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")).ok, true);
    }
    // Nothing was written beside the document's own folder.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"auscheck"});
    // All passes used the same id, so one folder is all there may be.
    EXPECT_EQ(QDir(dataDir() + "/auscheck").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(DokumentAuschecken, NotPossibleWithoutDocumentBytesOrAWritableCopy)
{
    EXPECT_EQ(p.dokumentAuschecken(QUuid::createUuid(), QStringLiteral("Anna")).art, AuscheckArt::nichtMoeglich);
    EXPECT_EQ(p.dokumentEinchecken(QUuid::createUuid(), std::nullopt), (Project::EincheckErgebnis{false, false}));

    // In turn: no bytes at all, a trailing line break, characters outside the Base64 alphabet,
    // seven characters where a multiple of four is needed, and text that is not ASCII. Decoding is
    // strict: nothing is skipped or repaired.
    for (const std::optional<QByteArray>& bytes : {std::optional<QByteArray>(), std::optional<QByteArray>("SW5oYWx0\n"),
                                                   std::optional<QByteArray>("!!!!"), std::optional<QByteArray>("SW5oYWx"),
                                                   std::optional<QByteArray>("ÄÖÜß")}) {
        p.dokumente.front().dateiBase64 = bytes;
        // The bytes are checked before the lock.
        p.dokumente.front().ausgechecktVon = QStringLiteral("Bernd");
        const Project vorher = p;
        // Although Bernd holds the lock the answer is nichtMoeglich, not belegt, which shows which
        // check comes first.
        EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::nichtMoeglich) << bytes.value_or("nil").toStdString();
        EXPECT_EQ(p, vorher);
    }
    EXPECT_FALSE(QFileInfo::exists(Project::arbeitsPfad(d.id, d.name)));

    // A folder where the copy belongs makes the write fail and is named; the lock is not taken.
    p.dokumente = {d};
    // arbeitsPfad makes only the id folder; mkpath then puts a folder exactly where the file
    // should go.
    ASSERT_TRUE(QDir().mkpath(Project::arbeitsPfad(d.id, d.name)));
    EXPECT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")),
              (Project::AuscheckErgebnis{.art = AuscheckArt::keineKopie, .pfad = Project::arbeitsPfad(d.id, d.name), .von = {}, .seit = {}}));
    EXPECT_FALSE(dok().ausgechecktVon.has_value());
}

TEST_F(DokumentAuschecken, CheckInWithoutWorkingCopyFailsAndKeepsTheLock)
{
    ASSERT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::ok);
    QFile::remove(Project::arbeitsPfad(d.id, d.name));
    // A missing copy is not read as an emptied document: the check-in fails and Anna keeps her
    // lock.
    EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{false, false}));
    EXPECT_EQ(dok().ausgechecktVon, "Anna");
}

TEST_F(DokumentAuschecken, CheckInAfterTheProjectIsReadAgainTakesTheCopyLeftUnderTheEarlierId)
{
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    schreib(ergebnis.pfad, "Annas Fassung");
    // Reading a project back gives its documents new ids, while the copy on disk stays in the
    // folder of the earlier one. The check-in then has to find it by its file name.
    p = roundTrip(p).value_or(Project());
    ASSERT_EQ(p.dokumente.size(), 1u);
    const QUuid neu = dok().id;
    ASSERT_NE(neu, d.id);

    // A document of the project now, with a copy of the same name, is no candidate.
    ProjektDokument zweites = d;
    // Copied from d and therefore unlocked and equally named, but with its own id and its own
    // folder.
    zweites.id = QUuid::createUuid();
    p.dokumente.push_back(zweites);
    const auto anderes = p.dokumentAuschecken(zweites.id, QStringLiteral("Bernd"));
    ASSERT_EQ(anderes.art, AuscheckArt::ok);

    // Nothing lies under the new id, and the folder of the second document belongs to a document
    // of this project. One candidate remains, Anna's, and it is taken.
    EXPECT_EQ(p.dokumentEinchecken(neu, QStringLiteral("Anna")), (Project::EincheckErgebnis{true, true}));
    EXPECT_EQ(dok().dateiBase64, QByteArray("Annas Fassung").toBase64());
    EXPECT_EQ(dok().groesse, 13);
    EXPECT_EQ(dok().fassung, 2);
    EXPECT_FALSE(dok().ausgechecktVon.has_value());
    // Unlike after a normal check-in the folder goes as well, as no document in the project has
    // that id any more.
    EXPECT_FALSE(QFileInfo::exists(ordner())) << "the earlier id's folder is removed";
    EXPECT_EQ(lies(anderes.pfad), "Inhalt");
    EXPECT_EQ(p.dokumente.back().ausgechecktVon, "Bernd");
}

TEST_F(DokumentAuschecken, SeveralLeftOverCopiesOfTheNameAreRefusedAndKeepLockAndFiles)
{
    const auto ergebnis = p.dokumentAuschecken(d.id, QStringLiteral("Anna"));
    ASSERT_EQ(ergebnis.art, AuscheckArt::ok);
    schreib(ergebnis.pfad, "Annas Fassung");
    // A random id gives a second folder that belongs to no document here and holds a file of the
    // same name.
    const QString zweite = Project::arbeitsPfad(QUuid::createUuid(), d.name);
    schreib(zweite, "alte Fassung");
    p = roundTrip(p).value_or(Project());
    ASSERT_EQ(p.dokumente.size(), 1u);

    const Project vorher = p;
    // The third value is the number of candidates found. With two the code does not choose, not
    // even by content or age.
    EXPECT_EQ(p.dokumentEinchecken(dok().id, QStringLiteral("Anna")), (Project::EincheckErgebnis{false, false, 2}));
    EXPECT_EQ(p, vorher);
    EXPECT_EQ(lies(ergebnis.pfad), "Annas Fassung");
    EXPECT_EQ(lies(zweite), "alte Fassung");

    // The folder of a document another project has in memory is no left-over.
    const QUuid anderesProjekt = QUuid::fromString(QFileInfo(zweite).dir().dirName());
    ASSERT_FALSE(anderesProjekt.isNull());
    // The third argument lists ids whose folders are not to be searched. With one of the two
    // excluded the choice is clear again.
    EXPECT_EQ(p.dokumentEinchecken(dok().id, QStringLiteral("Anna"), {anderesProjekt}), (Project::EincheckErgebnis{true, true}));
    EXPECT_EQ(lies(zweite), "alte Fassung");
    EXPECT_FALSE(QFileInfo::exists(ergebnis.pfad));
}

TEST_F(DokumentAuschecken, LeftOverLinksAndSpecialFilesAreNeverReadAndTheSizeCapHolds)
{
    const QString fremd = dataDir() + QStringLiteral("/fremd.txt");
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    schreib(fremd, "geheim");
    // Each call makes up a new id, so each result lies in a folder of its own that no document
    // owns.
    const auto verwaist = [&] { return Project::arbeitsPfad(QUuid::createUuid(), d.name); };
    const auto eingecheckt = [&] { return dok().dateiBase64 == QByteArray("Annas Fassung").toBase64(); };
    struct Case {
        const char* was;
        std::function<bool(const QString&)> anlegen;
    };
    const Case faelle[] = {{"link to a file", [&](const QString& pfad) { return QFile::link(fremd, pfad); }},
                           {"link to a folder", [&](const QString& pfad) { return QFile::link(dataDir(), pfad); }},
                           {"fifo", [](const QString& pfad) { return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0; }}};
    for (const Case& c : faelle) {
        SCOPED_TRACE(c.was);
        neuesDokument();
        ASSERT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::ok);
        // Without its own copy the check-in goes on to search the folders of unknown ids.
        QFile::remove(Project::arbeitsPfad(d.id, d.name));
        const QString besonders = verwaist();
        ASSERT_TRUE(c.anlegen(besonders));
        // Alone it is no working copy.
        EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{false, false}));
        EXPECT_EQ(dok().ausgechecktVon, "Anna");
        // Beside a real copy it does not count, so the real one is taken.
        const QString echt = verwaist();
        schreib(echt, "Annas Fassung");
        EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{true, true}));
        EXPECT_TRUE(eingecheckt());
        EXPECT_FALSE(QFileInfo::exists(echt));
        // exists() follows a link to its target, so the link itself is asked for first. Either way
        // the planted entry must have survived the check-in beside it.
        EXPECT_TRUE(QFileInfo(besonders).isSymLink() || QFileInfo::exists(besonders));
        // Cleared so that the next pass, and the size check after the loop, find only what they
        // plant themselves.
        QDir(QFileInfo(besonders).absolutePath()).removeRecursively();
    }
    EXPECT_EQ(lies(fremd), "geheim");

    // A left-over copy one byte over the cap stays where it is, with the lock.
    neuesDokument();
    ASSERT_EQ(p.dokumentAuschecken(d.id, QStringLiteral("Anna")).art, AuscheckArt::ok);
    QFile::remove(Project::arbeitsPfad(d.id, d.name));
    const QString gross = verwaist();
    schreib(gross, QByteArray(10485761, 'x'));
    // The same result as with no copy at all; the cap holds for a copy found by name just as for
    // one in the document's own folder.
    EXPECT_EQ(p.dokumentEinchecken(d.id, QStringLiteral("Anna")), (Project::EincheckErgebnis{false, false}));
    EXPECT_EQ(dok().fassung, 1);
    EXPECT_EQ(dok().ausgechecktVon, "Anna");
    EXPECT_EQ(QFileInfo(gross).size(), 10485761);
}

// A follow-up is needed until the project holds a document whose kind and session id both match.
TEST(NachtragNoetig, OnlyADocumentOfThatKindFromThatMeetingCounts)
{
    Project p;
    EXPECT_TRUE(p.nachtragNoetig(QStringLiteral("S"), DokumentArt::protokoll));
    ProjektDokument protokoll;
    protokoll.art = DokumentArt::protokoll;
    protokoll.herkunftSessionId = QStringLiteral("S");
    // The name plays no part, so renaming the document does not bring the need back.
    protokoll.name = QStringLiteral("Umbenannt.docx");
    p.dokumente = {protokoll};
    EXPECT_FALSE(p.nachtragNoetig(QStringLiteral("S"), DokumentArt::protokoll));
    EXPECT_TRUE(p.nachtragNoetig(QStringLiteral("S"), DokumentArt::aktionsplan));
    EXPECT_TRUE(p.nachtragNoetig(QStringLiteral("T"), DokumentArt::protokoll));
    // Session ids compare with case: "s" is a different meeting from "S".
    EXPECT_TRUE(p.nachtragNoetig(QStringLiteral("s"), DokumentArt::protokoll));
}

} // namespace
} // namespace kx

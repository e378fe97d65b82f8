#include "documents/MailLeser.h"

#include "Leser.h"
#include "base/Clock.h"
#include "documents/DocumentText.h"
#include "documents/HtmlText.h"
#include "documents/MimeText.h"
#include "support/Rechenzeit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <ctime>
#include <stop_token>
#include <thread>

#include <pthread.h>

namespace {

using namespace Qt::StringLiterals;
using kx::MailBezug;
using kx::MailFehler;
namespace MailLeser = kx::MailLeser;
namespace MimeText = kx::MimeText;

const QString unlesbarText = u"Die Mail konnte nicht gelesen werden."_s;

class MailLeserTest : public kx::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    void TearDown() override
    {
        kx::Clock::reset();
        IsolatedTest::TearDown();
    }

    QString datei(const QString& name, const QByteArray& bytes)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        EXPECT_TRUE(kx::test::schreibe(pfad, bytes));
        return pfad;
    }
};

const MailBezug* bezugVon(const MailLeser::Ergebnis& e)
{
    return std::get_if<MailBezug>(&e);
}

QString fehlerVon(const MailLeser::Ergebnis& e)
{
    const auto* f = std::get_if<MailFehler>(&e);
    return f ? f->text : QString();
}

// Bytes that no mail begins with, the same on every run.
QByteArray muell(int laenge)
{
    QByteArray out = "\x89PNG\r\n\x1a\n";
    quint32 x = 12345;
    while (out.size() < laenge) {
        x = x * 1664525u + 1013904223u;
        out.append(char(x >> 24));
    }
    return out;
}

// Each case is a record or the German failure, never a crash or a hang.
TEST_F(MailLeserTest, BadAndOddInputGivesARecordOrTheFailure)
{
    const QByteArray kette = "Content-Type: multipart/mixed; boundary=\"aussen\"\n\n"
                             "Vorspann\n--aussen\n"
                             "Content-Type: text/plain; name=anhang.txt\nContent-Disposition: attachment; filename=anhang.txt\n\n"
                             "Anhang, nicht der Text\n--aussen\n"
                             "Content-Type: multipart/alternative; boundary=innen\n\n--innen\n"
                             "Content-Type: text/html\n\n<p>HTML</p>\n--innen\n"
                             "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
                             "Der Text =C3=BCber=\n all\n--innen--\n--aussen--\n";
    const struct {
        const char* name;
        QByteArray roh;
        QString absender, betreff, text, url, fehler;
    } faelle[] = {
        {"CRLF", "From: Eva <eva@x.de>\r\nSubject: Hallo\r\nMessage-ID: <a1@x.de>\r\n\r\n Zeile 1\r\nZeile 2\r\n",
         u"Eva <eva@x.de>"_s, u"Hallo"_s, u"Zeile 1\nZeile 2"_s, u"mid:a1@x.de"_s, {}},
        {"LF", "From: Eva <eva@x.de>\nSubject: Hallo\nMessage-ID: <a1@x.de>\n\n Zeile 1\nZeile 2\n", u"Eva <eva@x.de>"_s,
         u"Hallo"_s, u"Zeile 1\nZeile 2"_s, u"mid:a1@x.de"_s, {}},
        {"mbox-Trennzeile, Namen in anderer Schreibung",
         "From eva@x.de Mon Mar  9 10:00:00 2026\nFROM: eva@x.de\nsubject: klein\nMESSAGE-id: <k@x>\n\nText", u"eva@x.de"_s,
         u"klein"_s, u"Text"_s, u"mid:k@x"_s, {}},
        {"gefaltet, B und Q, UTF-8 und ISO-8859-1",
         "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?=\n <jm@x.de>\nSubject: =?UTF-8?B?w5xiZXJnYWJl?=\n =?ISO-8859-1?Q?_Gr=FC=DFe?= und\n\tmehr\n\nx",
         u"Jörg Müller <jm@x.de>"_s, u"Übergabe Grüße und\tmehr"_s, u"x"_s, {}, {}},
        {"ein Zeichen über zwei Wörter verteilt, Auffüllung fehlt", "Subject: =?UTF-8?B?ww==?= =?UTF-8?B?pMO2?=\n =?utf-8?b?w7Y?=\n\n",
         {}, u"äöö"_s, {}, {}, {}},
        {"quoted-printable UTF-8",
         "Subject: s\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\nK=C3=B6ln =\nist sch=C3=B6n",
         {}, u"s"_s, u"Köln ist schön"_s, {}, {}},
        {"Base64 UTF-8", "Subject: s\nContent-Type: text/plain; charset=\"UTF-8\"\nContent-Transfer-Encoding: BASE64\n\nSMOk\nbGxv\n",
         {}, u"s"_s, u"Hällo"_s, {}, {}},
        {"ISO-8859-15", "Subject: s\nContent-Type: text/plain; charset=iso-8859-15\nContent-Transfer-Encoding: quoted-printable\n\n5 =A4",
         {}, u"s"_s, u"5 €"_s, {}, {}},
        {"windows-1252", "Subject: s\nContent-Type: text/plain; charset=windows-1252\nContent-Transfer-Encoding: base64\n\nhJN4k4AK",
         {}, u"s"_s, u"„“x“€"_s, {}, {}},
        {"unbekannter Zeichensatz, UTF-8", "Subject: s\nContent-Type: text/plain; charset=x-gibt-es-nicht\n\nGr\xC3\xBC\xC3\x9F" "e",
         {}, u"s"_s, u"Grüße"_s, {}, {}},
        {"unbekannter Zeichensatz, kein UTF-8", "Subject: s\nContent-Type: text/plain; charset=x-gibt-es-nicht\n\nGr\xFC\xDF" "e",
         {}, u"s"_s, u"Grüße"_s, {}, {}},
        {"Text in alternative in mixed, Anhang übersprungen", "Subject: s\n" + kette, {}, u"s"_s, u"Der Text über all"_s, {}, {}},
        {"nur HTML",
         "Subject: s\nContent-Type: text/html; charset=utf-8\n\n<html><head><title>T</title><style>p{}</style></head>"
         "<body><p>Gr&uuml;&szlig;e &amp; <b>mehr</b></p><!-- <p>nein</p> --><div>Zweite&nbsp;Zeile&#8230;&#x21;</div></body></html>",
         {}, u"s"_s, u"Grüße & mehr\n\nZweite Zeile…!"_s, {}, {}},
        {"ohne Message-ID", "From: a\nSubject: b\n\nc", u"a"_s, u"b"_s, u"c"_s, {}, {}},
        {"Message-ID mit Leerzeichen und Anführungszeichen", "Subject: b\nMessage-ID:  <\"a b\"/c%d@x y>  \n\n", {}, u"b"_s, {},
         u"mid:%22a%20b%22%2Fc%25d@x%20y"_s, {}},
        {"ohne Leerzeile, nur Kopf", "From: a\nSubject: b", u"a"_s, u"b"_s, {}, {}, {}},
        {"ohne Leerzeile, kein Kopf", "Hallo zusammen,\nwie besprochen", {}, {}, {}, {}, unlesbarText},
        {"leere Datei", "", {}, {}, {}, {}, unlesbarText},
        {"nur Zeilenenden", "\r\n\r\n", {}, {}, {}, {}, unlesbarText},
        {"Binärmüll", muell(4096), {}, {}, {}, {}, unlesbarText},
        {"Nullbyte im Kopf", QByteArray("Subject: a\0b\n\nText", 18), {}, {}, {}, {}, unlesbarText},
        {"Boundary schließt nie",
         "Subject: s\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/html\n\n<i>h</i>\n--b\n\nText ohne Ende",
         {}, u"s"_s, u"Text ohne Ende"_s, {}, {}},
        {"nur CR als Zeilenende", "From: Eva <eva@x.de>\rSubject: Hallo\rMessage-ID: <a1@x.de>\r\r Zeile 1\rZeile 2\r",
         u"Eva <eva@x.de>"_s, u"Hallo"_s, u"Zeile 1\nZeile 2"_s, u"mid:a1@x.de"_s, {}},
        {"CR vor CRLF verdoppelt", "From: a\r\r\nSubject: b\r\r\n\r\r\nText\r\r\n", u"a"_s, u"b"_s, u"Text"_s, {}, {}},
        {"Steuerzeichen in kodierten Kopfwörtern",
         "From: =?UTF-8?Q?Eva=0D=0ABcc:_x@evil?= <eva@x.de>\nSubject: =?UTF-8?B?" + QByteArray("a\0b\r\nc", 6).toBase64()
             + "?=\n\nText",
         u"EvaBcc: x@evil <eva@x.de>"_s, u"abc"_s, u"Text"_s, {}, {}},
        {"Stil im Körper einer HTML-Mail",
         "Subject: s\nContent-Type: text/html\n\n<html><body><STYLE type=\"text/css\">p { color: red }</STYLE>"
         "<p>Nur das</p><style>.x{}</style></body></html>",
         {}, u"s"_s, u"Nur das"_s, {}, {}},
        {"Boundary als Anfang einer längeren Zeile",
         "Subject: s\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\nerst\n--bx\nweiter\n--b--\n", {}, u"s"_s,
         u"erst\n--bx\nweiter"_s, {}, {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const MailLeser::Ergebnis e = MailLeser::lesen(f.roh);
        if (!f.fehler.isEmpty()) {
            EXPECT_EQ(fehlerVon(e), f.fehler);
            continue;
        }
        const MailBezug* b = bezugVon(e);
        ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
        EXPECT_EQ(b->absender, f.absender);
        EXPECT_EQ(b->betreff, f.betreff);
        EXPECT_EQ(b->text, f.text);
        EXPECT_EQ(b->url, f.url);
        EXPECT_EQ(b->datum, kx::Date::now());
        if (!b->url.isEmpty()) {
            const QUrl url(b->url, QUrl::StrictMode);
            EXPECT_TRUE(url.isValid());
            EXPECT_EQ(url.scheme(), u"mid"_s);
            EXPECT_FALSE(b->url.contains(u' '));
        }
    }
}

// The subject becomes the title of a task or a note: a direction override
// in it would make "exe.pdf" read as "fdp.exe".
TEST_F(MailLeserTest, TheSubjectKeepsNoDirectionOverride)
{
    const MailLeser::Ergebnis e = MailLeser::lesen("Subject: =?UTF-8?B?" + QStringLiteral("Rechnung\u202Efdp.exe").toUtf8().toBase64()
                                                   + "?=\n\nText");
    const MailBezug* b = bezugVon(e);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->betreff, u"Rechnungfdp.exe"_s);
}

QByteArray verschachtelt(int tiefe)
{
    QByteArray innen = "Content-Type: text/plain\n\nganz innen";
    for (int d = 0; d < tiefe; ++d) {
        const QByteArray b = "b" + QByteArray::number(d);
        innen = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + innen + "\n--" + b + "--\n";
    }
    return "From: x\nSubject: tief\n" + innen;
}

// Nesting is followed to a fixed depth; deeper parts are not visited, and the
// mail still reads.
TEST_F(MailLeserTest, NestingIsFollowedToACappedDepth)
{
    const MailBezug* flach = nullptr;
    const auto e10 = MailLeser::lesen(verschachtelt(10));
    ASSERT_NE(flach = bezugVon(e10), nullptr);
    EXPECT_EQ(flach->text, u"ganz innen"_s);

    const std::clock_t start = std::clock();
    const auto e1000 = MailLeser::lesen(verschachtelt(1000));
    EXPECT_LT(kx::test::rechenzeitSeit(start), 0.5 * kx::test::rechenzeitFaktor);
    const MailBezug* tief = bezugVon(e1000);
    ASSERT_NE(tief, nullptr);
    EXPECT_EQ(tief->betreff, u"tief"_s);
    EXPECT_EQ(tief->text, QString());
}

// A large mail with attachments reads within a second, its body capped as
// document text is.
TEST_F(MailLeserTest, LargeMailReadsQuicklyWithTheBodyCapped)
{
    QByteArray mail = "From: a@x.de\nSubject: gross\nContent-Type: multipart/mixed; boundary=\"==grenze\"\n\n--==grenze\n"
                      "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n";
    for (int i = 0; i < 2500; ++i)
        mail += "Zeile mit =C3=A4 und so weiter.\n";
    const QByteArray anhang = QByteArray(3 * 1024 * 1024, 'A').toBase64();
    for (int n = 0; mail.size() < 30 * 1024 * 1024; ++n) {
        mail += "\n--==grenze\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=a"
                + QByteArray::number(n) + ".bin\nContent-Transfer-Encoding: base64\n\n";
        for (qsizetype i = 0; i < anhang.size(); i += 76)
            mail += anhang.mid(i, 76) + '\n';
    }
    mail += "--==grenze--\n";
    const QString pfad = datei(u"gross.eml"_s, mail);

    // The better of two reads, against a bound far above the 0.3 s one read
    // takes on a quiet machine: the suite's parallel run slows this memory-bound
    // read several times over, while a scan that is not linear would take minutes.
    double bestes = 1e9;
    MailLeser::Ergebnis e;
    for (int versuch = 0; versuch < 2; ++versuch) {
        const std::clock_t start = std::clock();
        e = MailLeser::ausDatei(pfad);
        bestes = std::min(bestes, kx::test::rechenzeitSeit(start));
    }
    EXPECT_LT(bestes, 2.5 * kx::test::rechenzeitFaktor);
    const MailBezug* b = bezugVon(e);
    ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
    EXPECT_TRUE(b->text.startsWith(u"Zeile mit ä und so weiter.\nZeile mit ä"_s));
    EXPECT_EQ(b->text.size(), kx::DocumentText::maxZeichen + u"\n…[gekürzt]"_s.size());
    EXPECT_TRUE(b->text.endsWith(u"\n…[gekürzt]"_s));
}

// Decoded header text stays one line: no control character survives, the tab does.
TEST(MimeTextHeader, DecodedHeaderTextDropsControlCharacters)
{
    const auto b64 = [](const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); };
    const struct {
        QString roh, text;
    } faelle[] = {
        {u"=?UTF-8?B?"_s + b64("Eva\r\nBcc: x@evil") + u"?="_s, u"EvaBcc: x@evil"_s},
        {u"=?UTF-8?Q?a=00b=0Dc=0Ad?="_s, u"abcd"_s},
        {u"=?ISO-8859-1?Q?x=7F=85=1By?="_s, u"xy"_s}, // DEL, NEL and ESC
        {u"=?UTF-8?B?"_s + b64("a\u2028b\u2029c") + u"?="_s, u"abc"_s},
        {u"roh\u0001 und \u0000ungeschützt"_s, u"roh und ungeschützt"_s},
        {u"=?UTF-8?Q?Tab=09bleibt?= und\tauch"_s, u"Tab\tbleibt und\tauch"_s},
        {u"=?UTF-8?Q?J=C3=B6rg?= <j@x.de>"_s, u"Jörg <j@x.de>"_s},
        {u"=?UTF-8?B?"_s + b64(QByteArray("Lang ").repeated(250)) + u"?="_s, u"Lang "_s.repeated(250)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(MimeText::decodeHeader(f.roh), f.text) << f.roh.toStdString();

    // Words that never close are not each searched to the line's end.
    const QString offen = u"=?a?B? "_s.repeated(10'000);
    const std::clock_t start = std::clock();
    EXPECT_EQ(MimeText::decodeHeader(offen).size(), 64 * 1024);
    EXPECT_LT(kx::test::rechenzeitSeit(start), 0.1 * kx::test::rechenzeitFaktor);
}

// Three levels of parts whose boundaries each begin with the one outside
// ("B", "BB", "BBB") around lines that begin with all of them.
QByteArray verschachteltePraefixe(qsizetype groesse)
{
    QByteArray vorn = "From: a\nSubject: s\n";
    QByteArray hinten;
    for (int d = 2; d >= 0; --d) {
        const QByteArray b(3 - d, 'B');
        vorn += "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n";
        hinten.prepend("\n--" + b + "--\n");
    }
    return vorn + "Content-Type: text/plain\n\n" + QByteArray("--BBBBBx\n").repeated(groesse / 9) + hinten;
}

// Scans that searched the rest of the text for every candidate were
// quadratic: 1 MB of "&" took a minute, a line of repeated boundary text
// most of one. Each of these 4 MB mails reads in well under a second, lines
// that the boundary search finds but that are no delimiter too.
TEST_F(MailLeserTest, HostileMailsReadInLinearTime)
{
    constexpr int groesse = 4 * 1024 * 1024;
    const QByteArray html = "From: a\nSubject: s\nContent-Type: text/html\n\n";
    const QByteArray gemischt = "From: a\nSubject: s\nContent-Type: multipart/mixed; boundary=B\n\n--B\n"
                                "Content-Type: text/plain\n\n";
    const struct {
        const char* name;
        QByteArray mail;
        QString anfang;
        bool gekuerzt = true;
    } faelle[] = {
        {"lauter &", html + QByteArray(groesse, '&'), u"&&&&"_s},
        {"lauter &amp ohne Semikolon", html + QByteArray("&amp").repeated(groesse / 4), u"&amp&amp"_s},
        {"Boundary-Text mitten in einer Zeile", gemischt + QByteArray("x--B").repeated(groesse / 4) + "\n--B--\n",
         u"x--Bx--B"_s},
        {"Zeilen, die fast Trenner sind", gemischt + QByteArray("--Bx\n").repeated(groesse / 5) + "--B--\n", u"--Bx\n--Bx"_s},
        {"Boundaries, jede der Anfang der nächsten", verschachteltePraefixe(groesse), u"--BBBBBx\n--BBBBBx"_s},
        {"offene kodierte Wörter im Betreff", "From: a\nSubject: " + QByteArray("=?a?B? ").repeated(groesse / 7) + "\n\nText",
         u"Text"_s, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::clock_t start = std::clock();
        const auto e = MailLeser::lesen(f.mail);
        EXPECT_LT(kx::test::rechenzeitSeit(start), 1.0 * kx::test::rechenzeitFaktor);
        const MailBezug* b = bezugVon(e);
        ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
        EXPECT_TRUE(b->text.startsWith(f.anfang));
        EXPECT_EQ(b->text.endsWith(u"\n…[gekürzt]"_s), f.gekuerzt);
    }
}

// A mail that spends the whole work budget: 32 levels of parts around the
// same `leer` bytes of empty lines.
QByteArray budgetFresser(qsizetype leer = 8 * 1024 * 1024)
{
    QByteArray vorn = "From: x\nSubject: tief\n";
    QByteArray hinten;
    for (int d = 31; d >= 0; --d) {
        const QByteArray b = "b" + QByteArray::number(d);
        vorn += "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n";
        hinten.prepend("\n--" + b + "--\n");
    }
    return vorn + "Content-Type: text/plain\n\n" + QByteArray(leer, '\n') + hinten;
}

double threadRechenzeit(clockid_t uhr)
{
    timespec t {};
    clock_gettime(uhr, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Processor seconds that `arbeit` spends on its own thread after a stop.
// The stop comes `nachMs` of wall time into it, or, with `nachRechenzeit`,
// once the thread itself has worked that many seconds: a stop placed by the
// reader's own work lands inside the read however loaded the machine is.
// `drin` tells whether the stop came before the work ended.
template<class Arbeit> double nachDemHalt(Arbeit arbeit, int nachMs, double nachRechenzeit = 0, bool* drin = nullptr)
{
    std::stop_source halt;
    std::atomic<double> amEnde = 0;
    std::atomic<bool> fertig = false;
    std::thread leser([&] {
        arbeit(halt.get_token());
        amEnde = threadRechenzeit(CLOCK_THREAD_CPUTIME_ID);
        fertig = true;
    });
    clockid_t uhr {};
    pthread_getcpuclockid(leser.native_handle(), &uhr);
    if (nachRechenzeit > 0) {
        while (!fertig && threadRechenzeit(uhr) < nachRechenzeit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(nachMs));
    }
    const double beimHalt = fertig ? double(amEnde) : threadRechenzeit(uhr);
    if (drin)
        *drin = !fertig;
    halt.request_stop();
    leser.join();
    return amEnde - beimHalt;
}

// A read stopped through its token ends early with its own answer: before
// it starts, and while it runs, well before the whole read would end.
TEST_F(MailLeserTest, AStoppedReadEndsEarly)
{
    const QByteArray kurz = "From: a\nSubject: s\n\nText";
    std::stop_source vorher;
    vorher.request_stop();
    EXPECT_EQ(fehlerVon(MailLeser::lesen(kurz, vorher.get_token())), MailLeser::abgebrochen().text);
    EXPECT_EQ(fehlerVon(MailLeser::lesen(kurz, std::stop_source().get_token())), QString());

    const QByteArray lang = budgetFresser(32 * 1024 * 1024);
    const double start = threadRechenzeit(CLOCK_THREAD_CPUTIME_ID);
    ASSERT_NE(bezugVon(MailLeser::lesen(lang)), nullptr);
    const double ganz = threadRechenzeit(CLOCK_THREAD_CPUTIME_ID) - start;

    // Stopped well into its walk through the parts, the read ends at once
    // with its own answer: what it works after the stop is a small part of the
    // three quarters still to go. The stop comes after a quarter of the
    // reader's own processor time for a whole read, so that it lands inside
    // the read however busy the machine is; a try whose read still ended
    // first counts for nothing.
    int drinnen = 0;
    for (int versuch = 0; versuch < 5 && drinnen == 0; ++versuch) {
        MailLeser::Ergebnis e;
        bool drin = false;
        const double danach =
            nachDemHalt([&](std::stop_token t) { e = MailLeser::lesen(lang, std::move(t)); }, 0, ganz / 4, &drin);
        if (!drin)
            continue;
        EXPECT_LT(danach, ganz / 4);
        // A stop in the read's last moments can come after its last check.
        if (fehlerVon(e).isEmpty() && danach < 0.001)
            continue;
        ++drinnen;
        EXPECT_EQ(fehlerVon(e), MailLeser::abgebrochen().text) << "nach " << danach << " s";
    }
    EXPECT_GT(drinnen, 0);
}

// A large HTML mail is stopped within its HTML reading as anywhere else:
// whenever the stop comes, the read answers within a fifth of a second.
TEST_F(MailLeserTest, AStoppedHtmlMailEndsWithinAFifthOfASecond)
{
    const QByteArray mail = "From: a\nSubject: s\nContent-Type: text/html\n\n" + QByteArray("<p>a</p>").repeated(60 * 1024 * 1024 / 8);
    for (const int nachMs : {50, 400, 1200}) {
        MailLeser::Ergebnis e;
        const double sekunden = nachDemHalt([&](std::stop_token t) { e = MailLeser::lesen(mail, std::move(t)); }, nachMs);
        EXPECT_LT(sekunden, 0.2 * kx::test::rechenzeitFaktor) << nachMs;
        EXPECT_EQ(fehlerVon(e), MailLeser::abgebrochen().text) << nachMs;
    }
    // The HTML reader itself, stopped well into the text.
    const QString html = u"<p>a</p>"_s.repeated(60 * 1024 * 1024 / 8);
    QString text = u"nicht gelesen"_s;
    const double sekunden = nachDemHalt([&](std::stop_token t) { text = kx::HtmlText::text(html, std::move(t)); }, 300);
    EXPECT_LT(sekunden, 0.2 * kx::test::rechenzeitFaktor);
    EXPECT_EQ(text, QString());
}

// A 60 MB subject is cut to a header line's length before it is decoded,
// on a character's border, and a stop anywhere in the read of such a mail
// (the decoding of its headers too) is the read's answer, at once.
TEST_F(MailLeserTest, AHugeHeaderIsCutAndHeedsTheStop)
{
    const QByteArray mail = "From: a\nSubject: " + QByteArray("Angebot \xC3\xA4 ").repeated(60 * 1024 * 1024 / 11) + "\n\nText";
    const std::clock_t start = std::clock();
    const auto e = MailLeser::lesen(mail);
    const double ganz = kx::test::rechenzeitSeit(start);
    const MailBezug* b = bezugVon(e);
    ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
    EXPECT_LE(b->betreff.size(), MimeText::maxKopfzeile);
    // A cut inside a character would turn the whole subject into Latin-1.
    EXPECT_TRUE(b->betreff.startsWith(u"Angebot ä Angebot ä"_s));
    EXPECT_EQ(b->text, u"Text"_s);

    int drinnen = 0;
    for (const double anteil : {0.2, 0.5, 0.8, 0.95}) {
        MailLeser::Ergebnis gestoppt;
        bool drin = false;
        const double sekunden =
            nachDemHalt([&](std::stop_token t) { gestoppt = MailLeser::lesen(mail, std::move(t)); }, 0, ganz * anteil, &drin);
        if (!drin)
            continue; // the read ended before the stop came
        ++drinnen;
        EXPECT_LT(sekunden, 0.2 * kx::test::rechenzeitFaktor) << anteil;
        // A stop in the last few milliseconds can come after the read's last
        // check, and the read ends whole; anywhere before, it is the answer.
        if (fehlerVon(gestoppt).isEmpty() && sekunden < 0.01)
            continue;
        EXPECT_EQ(fehlerVon(gestoppt), MailLeser::abgebrochen().text) << anteil << " / " << sekunden << " s after the stop";
    }
    EXPECT_GT(drinnen, 0);
}

// A subject folded over many short lines is cut at the same bound as the
// same subject on one line: its bytes, not the characters decoded from them.
TEST_F(MailLeserTest, AFoldedHeaderIsCutLikeTheSameHeaderOnOneLine)
{
    const QByteArray stueck = " Angebot \xC3\xA4";
    const int stuecke = 3 * MimeText::maxKopfzeile / stueck.size();
    const QByteArray gefaltet = "From: a\nSubject: Anfang\n" + (stueck + '\n').repeated(stuecke) + "\nText";
    const QByteArray eineZeile = "From: a\nSubject: Anfang" + stueck.repeated(stuecke) + "\n\nText";

    const auto e1 = MailLeser::lesen(gefaltet);
    const auto e2 = MailLeser::lesen(eineZeile);
    const MailBezug* b1 = bezugVon(e1);
    const MailBezug* b2 = bezugVon(e2);
    ASSERT_NE(b1, nullptr) << fehlerVon(e1).toStdString();
    ASSERT_NE(b2, nullptr) << fehlerVon(e2).toStdString();
    EXPECT_LE(b1->betreff.toUtf8().size(), MimeText::maxKopfzeile);
    EXPECT_TRUE(b1->betreff.startsWith(u"Anfang Angebot ä Angebot ä"_s));
    EXPECT_EQ(b1->betreff.size(), b2->betreff.size());
    EXPECT_TRUE(b1->betreff == b2->betreff); // not printed: 60 000 characters
    EXPECT_EQ(b1->text, u"Text"_s);
}

// A body with line breaks after every 76 characters, as mail programs write it.
QByteArray inZeilen(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 76 + 1);
    for (qsizetype ab = 0; ab < text.size(); ab += 76)
        out.append(QByteArrayView(text).sliced(ab, std::min<qsizetype>(76, text.size() - ab))).append('\n');
    return out;
}

// Bodies in Base64, in quoted-printable and in a charset of the system's
// converters are decoded piece by piece: wherever in the read the stop
// comes, the read answers within a fifth of a second.
TEST_F(MailLeserTest, AStoppedLargeBodyEndsWithinAFifthOfASecond)
{
    const qsizetype groesse = 60 * 1024 * 1024;
    const QByteArray cp1252 = QByteArray("Gr\xFC\xDF" "e an alle, \x80 5 \x93ok\x94\r\n").repeated(groesse / 25);
    const QByteArray utf8 = QByteArray("Gr\xC3\xBC\xC3\x9F" "e an alle\r\n").repeated(groesse / 4 * 3 / 17);
    QByteArray qp = QByteArray("Gr=FC=DFe an alle, =80 5 =93ok=94 und noch etwas mehr Text in dieser Zeile=\n").repeated(groesse / 79);
    const QByteArray kopf = "From: a\nSubject: s\nContent-Type: text/plain; charset=";
    const struct {
        const char* name;
        QByteArray mail;
        QString anfang;
    } faelle[] = {
        {"base64", kopf + "utf-8\nContent-Transfer-Encoding: base64\n\n" + inZeilen(utf8.toBase64()), u"Grüße an alle\nGrüße"_s},
        {"windows-1252", kopf + "windows-1252\n\n" + cp1252, u"Grüße an alle, € 5 “ok”\nGrüße"_s},
        {"quoted-printable", kopf + "windows-1252\nContent-Transfer-Encoding: quoted-printable\n\n" + qp,
         u"Grüße an alle, € 5 “ok” und noch etwas mehr Text in dieser ZeileGrüße"_s},
    };
    for (const auto& fall : faelle) {
        // The stops are placed by the processor time of the shorter of two
        // whole reads: the first one also pays for fresh memory.
        MailLeser::Ergebnis ganz;
        double rechenzeit = std::numeric_limits<double>::max();
        for (int lauf = 0; lauf < 2; ++lauf) {
            const double start = threadRechenzeit(CLOCK_THREAD_CPUTIME_ID);
            ganz = MailLeser::lesen(fall.mail);
            rechenzeit = std::min(rechenzeit, threadRechenzeit(CLOCK_THREAD_CPUTIME_ID) - start);
        }
        const MailBezug* b = bezugVon(ganz);
        ASSERT_NE(b, nullptr) << fall.name;
        EXPECT_TRUE(b->text.startsWith(fall.anfang)) << fall.name << ": " << b->text.left(80).toStdString();
        // A read on memory freed a moment ago can be quicker than both
        // measured ones and end before a late stop: those places count for nothing.
        int drinnen = 0;
        for (const double anteil : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}) {
            MailLeser::Ergebnis e;
            bool drin = false;
            const int nachMs = int(rechenzeit * anteil * 1000);
            const double sekunden =
                nachDemHalt([&](std::stop_token t) { e = MailLeser::lesen(fall.mail, std::move(t)); }, 0, rechenzeit * anteil, &drin);
            if (!drin)
                continue;
            ++drinnen;
            EXPECT_LT(sekunden, 0.2 * kx::test::rechenzeitFaktor) << fall.name << " / " << nachMs << " ms";
            // A stop in the read's last milliseconds can come after its last check.
            if (fehlerVon(e).isEmpty() && sekunden < 0.01)
                continue;
            EXPECT_EQ(fehlerVon(e), MailLeser::abgebrochen().text) << fall.name << " / " << nachMs << " ms";
        }
        EXPECT_GT(drinnen, 0) << fall.name;
    }
}

// Parts nested around a large body cost the read a few passes over the
// mail, not one per level: the budget ends the walk long before the 32nd
// level, so the text at the centre is never reached, and quickly.
TEST_F(MailLeserTest, NestedPartsAroundALargeBodyStayWithinTheWorkBudget)
{
    QByteArray mail = budgetFresser();
    const qsizetype mitte = mail.indexOf("Content-Type: text/plain\n\n") + 26;
    mail.insert(mitte, "ganz innen\n");
    const std::clock_t start = std::clock();
    const auto e = MailLeser::lesen(mail);
    EXPECT_LT(kx::test::rechenzeitSeit(start), 1.0 * kx::test::rechenzeitFaktor);
    const MailBezug* b = bezugVon(e);
    ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
    EXPECT_EQ(b->betreff, u"tief"_s);
    EXPECT_EQ(b->text, QString());

    // The same centre under four levels lies well within the budget.
    QByteArray flach = "From: x\nSubject: flach\n";
    QByteArray hinten;
    for (int d = 3; d >= 0; --d) {
        const QByteArray b = "b" + QByteArray::number(d);
        flach += "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n";
        hinten.prepend("\n--" + b + "--\n");
    }
    flach += "Content-Type: text/plain\n\nganz innen\n" + QByteArray(8 * 1024 * 1024, '\n') + hinten;
    const auto ergebnis = MailLeser::lesen(flach);
    const MailBezug* f = bezugVon(ergebnis);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text, u"ganz innen"_s);
}

// Only a line of the boundary alone (or with its closing "--", then blanks)
// ends a part; a line that merely begins with it is text of the part.
TEST_F(MailLeserTest, ALineThatOnlyBeginsWithTheBoundaryIsText)
{
    const QByteArray mail = "From: a\nSubject: s\nContent-Type: multipart/mixed; boundary=bx\n\n--bx\n"
                            "Content-Type: text/plain\n\nerste Zeile\n--bxmehr\n--bx-- nicht zu\n--bx \t\n"
                            "Content-Type: text/plain\n\nzweiter Teil\n--bx--\n";
    const auto ergebnis = MailLeser::lesen(mail);
    const MailBezug* b = bezugVon(ergebnis);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, u"erste Zeile\n--bxmehr\n--bx-- nicht zu"_s);
}

TEST_F(MailLeserTest, UnreadableFileGivesTheReason)
{
    const QString fehlt = QDir(env().root()).filePath(u"fehlt.eml"_s);
    EXPECT_TRUE(fehlerVon(MailLeser::ausDatei(fehlt)).startsWith(u"Mail-Datei nicht lesbar: "_s));
    EXPECT_GT(fehlerVon(MailLeser::ausDatei(fehlt)).size(), u"Mail-Datei nicht lesbar: "_s.size());
    EXPECT_TRUE(fehlerVon(MailLeser::ausDatei(env().root())).startsWith(u"Mail-Datei nicht lesbar: "_s));
    EXPECT_EQ(fehlerVon(MailLeser::ausDatei(datei(u"leer.eml"_s, {}))), unlesbarText);
}

TEST_F(MailLeserTest, OriginLineNamesSenderAndReadingDay)
{
    MailBezug b;
    EXPECT_EQ(b.herkunft(), u"Aus Mail"_s);
    b.absender = u"  "_s;
    EXPECT_EQ(b.herkunft(), u"Aus Mail von   "_s);
    b.absender = u"Eva <eva@x.de>"_s;
    EXPECT_EQ(b.herkunft(), u"Aus Mail von Eva <eva@x.de>"_s);
    b.datum = kx::Date::now();
    EXPECT_EQ(b.herkunft(), u"Aus Mail von Eva <eva@x.de> am 10. März 2026"_s);
}

// Mails written by Python's email package, an independent writer, read to
// the sender, subject, message id and plain text that Python's parser reads.
TEST_F(MailLeserTest, MailsWrittenByPythonReadAsPythonReadsThem)
{
    const QString ordner = env().root();
    const QString skript = uR"PY(
import sys, os, email
from email import policy
from email.message import EmailMessage
from email.utils import make_msgid
ordner = sys.argv[1]
lang = 'Übergabe der Unterlagen für das Projekt „Nordlicht“ — bitte bis Freitag prüfen und zurückmelden, danke'
text = 'Hallo Frau Jäger,\n\nanbei die Unterlagen. Grüße aus Köln – 5 €\n  eingerückt\n\nJörg\n'
def neu(betreff, von='Jörg Müller <joerg@example.org>'):
    m = EmailMessage()
    m['From'] = von
    m['To'] = 'Eva Jäger <eva@example.org>'
    m['Subject'] = betreff
    m['Message-ID'] = make_msgid(domain='example.org')
    return m
mails = {}
m = neu(lang); m.set_content(text); mails['acht-bit'] = m
m = neu('QP'); m.set_content(text, cte='quoted-printable'); mails['qp'] = m
m = neu('Base64'); m.set_content(text, cte='base64'); mails['base64'] = m
m = neu('Latin-9'); m.set_content(text.replace('–', '-'), charset='iso-8859-15', cte='quoted-printable'); mails['latin9'] = m
m = neu('Windows'); m.set_content(text.replace('–', '„x“'), charset='windows-1252', cte='base64'); mails['cp1252'] = m
m = neu('Mit Anhang und HTML', von='"Bauer, Anna" <anna@example.org>')
m.set_content(text)
m.add_alternative('<p>Hallo <b>HTML</b></p>', subtype='html')
m.add_attachment(b'\x00\x01' * 5000, maintype='application', subtype='octet-stream', filename='daten.bin')
m.add_attachment('kein Text der Mail', filename='notiz.txt')
mails['gemischt'] = m
for name, m in mails.items():
    crlf = name in ('qp', 'gemischt')
    daten = m.as_bytes(policy=policy.SMTP if crlf else policy.default)
    with open(os.path.join(ordner, name + '.eml'), 'wb') as f:
        f.write(daten)
for name in sorted(mails):
    with open(os.path.join(ordner, name + '.eml'), 'rb') as f:
        m = email.message_from_binary_file(f, policy=policy.default)
    body = ''
    for teil in m.walk():
        if teil.get_content_type() == 'text/plain' and not teil.is_attachment():
            body = teil.get_content()
            break
    felder = [name, str(m['From']), str(m['Subject']), str(m['Message-ID']).strip().strip('<>'),
              body.replace('\r\n', '\n').strip()]
    sys.stdout.write('\x1f'.join(felder) + '\x1e')
)PY"_s;
    const kx::test::Ausgabe a = kx::test::python(skript, {ordner});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    const QStringList mails = a.out.split(u'\x1e', Qt::SkipEmptyParts);
    ASSERT_EQ(mails.size(), 6);
    for (const QString& mail : mails) {
        const QStringList f = mail.split(u'\x1f');
        ASSERT_EQ(f.size(), 5);
        SCOPED_TRACE(f[0].toStdString());
        const auto e = MailLeser::ausDatei(QDir(ordner).filePath(f[0] + u".eml"_s));
        const MailBezug* b = bezugVon(e);
        ASSERT_NE(b, nullptr) << fehlerVon(e).toStdString();
        EXPECT_EQ(b->absender, f[1].trimmed());
        EXPECT_EQ(b->betreff, f[2].trimmed());
        EXPECT_EQ(b->url, MailLeser::link(f[3]));
        EXPECT_FALSE(f[3].isEmpty());
        EXPECT_EQ(b->text, f[4]);
    }
}

} // namespace

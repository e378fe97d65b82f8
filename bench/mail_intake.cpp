// Reading a 30 MB mail (a long plain text and large Base64 attachments):
// the mail reader's time against one pass of QByteArray::count over the same
// bytes, the baseline of the same run. Then the reader's speed in MB/s on
// 32 levels of parts around 8 MB of empty lines (the walk the work budget
// ends) and on a plain 8 MB text mail, each beside that baseline's speed.
//
//   mail_intake                        measures
//   mail_intake --zeigen ZIEL [--fehler]  shows the daily list with the take-over
//                       sheet over it and a loaded sample mail (ZIEL: frei,
//                       projekt or aufgabe) for screenshots; --fehler then loads
//                       a broken file, so that the failure shows under the kept form
#include "base/Ortszeit.h"
#include "documents/MailLeser.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/BenchUmgebung.h"
#include "support/Kind.h"
#include "support/Zahlen.h"
#include "support/Zeitmessung.h"
#include "base/UserDefaults.h"
#include "sync/SyncEngine.h"
#include "ui/workspace/DailyTodoView.h"
#include "ui/workspace/MailUebernahmeView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace kx;
using namespace Qt::StringLiterals;

QByteArray grosseMail()
{
    QByteArray mail = "From: a@example.org\nSubject: gross\nContent-Type: multipart/mixed; boundary=\"==grenze\"\n\n"
                      "--==grenze\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n";
    for (int i = 0; i < 20'000; ++i)
        mail += "Zeile mit =C3=A4 und so weiter.\n";
    const QByteArray anhang = QByteArray(3 * 1024 * 1024, 'A').toBase64();
    while (mail.size() < 30 * 1024 * 1024) {
        mail += "\n--==grenze\nContent-Type: application/octet-stream\nContent-Disposition: attachment\n"
                "Content-Transfer-Encoding: base64\n\n";
        for (qsizetype i = 0; i < anhang.size(); i += 76)
            mail += anhang.mid(i, 76) + '\n';
    }
    return mail + "--==grenze--\n";
}

// 32 levels of parts around the same 8 MB of empty lines.
QByteArray verschachtelteMail()
{
    QByteArray vorn = "From: x\nSubject: tief\n";
    QByteArray hinten;
    for (int d = 31; d >= 0; --d) {
        const QByteArray b = "b" + QByteArray::number(d);
        vorn += "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n";
        hinten.prepend("\n--" + b + "--\n");
    }
    return vorn + "Content-Type: text/plain\n\n" + QByteArray(8 * 1024 * 1024, '\n') + hinten;
}

QByteArray schlichteMail()
{
    QByteArray mail = "From: a@example.org\nSubject: schlicht\nContent-Type: text/plain; charset=utf-8\n\n";
    while (mail.size() < 8 * 1024 * 1024)
        mail += "Eine Zeile schlichter Text, wie sie in langen Mails steht.\n";
    return mail;
}

// The reader's MB/s on `mail` beside one counting pass over its bytes.
bool mbProSekunde(const char* name, const QByteArray& mail, int laeufe)
{
    const double mb = double(mail.size()) / 1048576.0;
    qsizetype zeilen = 0;
    const double basis = bench::medianMs(laeufe, [&] { zeilen += mail.count('\n'); });
    bool gelesen = true;
    const double lesen = bench::medianMs(laeufe, [&] { gelesen = gelesen && std::holds_alternative<MailBezug>(MailLeser::lesen(mail)); });
    std::printf("%s (%s MB): %s MB/s, Zeilenenden zählen %s MB/s (Verhältnis %s)\n", name, bench::zahl(mb, 1).constData(),
                bench::zahl(mb / std::max(lesen, 0.001) * 1000, 0).constData(),
                bench::zahl(mb / std::max(basis, 0.001) * 1000, 0).constData(),
                bench::zahl(lesen / std::max(basis, 0.001), 1).constData());
    return gelesen && zeilen > 0;
}

int messen()
{
    const int laeufe = bench::kurzOder(5, 1);
    const QByteArray mail = grosseMail();
    qsizetype zeilen = 0;
    const double basis = bench::medianMs(laeufe, [&] { zeilen += mail.count('\n'); });
    qsizetype zeichen = 0;
    const double lesen = bench::medianMs(laeufe, [&] {
        const auto e = MailLeser::lesen(mail);
        zeichen += std::get<MailBezug>(e).text.size();
    });
    std::printf("Mail von %s MB lesen:           %s ms (Ziel 1000 ms)\n",
                bench::zahl(double(mail.size()) / 1048576.0, 1).constData(), bench::zahl(lesen, 1).constData());
    std::printf("Zeilenenden derselben Bytes zählen: %s ms (Verhältnis %s)\n", bench::zahl(basis, 1).constData(),
                bench::zahl(lesen / std::max(basis, 0.001), 1).constData());
    const bool tief = mbProSekunde("32 Ebenen um 8 MB Leerzeilen", verschachtelteMail(), laeufe);
    const bool schlicht = mbProSekunde("Schlichte Mail", schlichteMail(), laeufe);
    return zeilen > 0 && zeichen > 0 && tief && schlicht ? 0 : 1;
}

const QByteArray beispielMail = "From: =?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <joerg.mueller@example.org>\n"
                                "Subject: Angebot Fassade & Termin der Abnahme\n"
                                "Message-ID: <20260310.4711@example.org>\n"
                                "Content-Type: text/plain; charset=utf-8\n"
                                "Content-Transfer-Encoding: quoted-printable\n\n"
                                "Hallo Eva,\n\nanbei das Angebot f=C3=BCr die Fassade. Bitte bis Freitag pr=C3=BCfen;\n"
                                "die Abnahme w=C3=BCrde ich auf den 27. M=C3=A4rz legen.\n\nGr=C3=BC=C3=9Fe\nJ=C3=B6rg\n";

int zeigen(const QString& ziel, bool fehler)
{
    QTemporaryDir tmp;
    const auto datei = [&](const QString& name, const QByteArray& bytes) {
        QFile f(tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    ProjectStore projects;
    PersonStore personen;
    QString nordId;
    for (const QString& name : {u"Neubau Nord"_s, u"Sanierung Altbau Süd"_s}) {
        nordId = projects.create(name).id;
        kx::bench::genommen(projects.aendern(nordId, [](Project& p) {
            for (const QString& titel : {u"Fassade ausschreiben"_s, u"Abnahme vorbereiten"_s}) {
                ProjektAufgabe a;
                a.id = QUuid::createUuid();
                a.titel = titel;
                p.aufgaben.push_back(a);
            }
        }), "mail_intake");
    }
    SyncEngine sync;
    DailyTodoView liste({personen, projects, sync, UserDefaults::shared()}, TodoFilter{}, {});
    liste.resize(1000, 680);
    liste.show();
    MailUebernahmeView& sheet = *liste.mailUebernehmen();
    sheet.ladeDatei(datei(u"angebot.eml"_s, beispielMail));
    while (sheet.laedt())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (fehler) {
        sheet.ladeDatei(datei(u"kaputt.eml"_s, "kein Kopf, nur Text"));
        while (sheet.laedt())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const auto waehle = [](QComboBox* box, const QVariant& wert) {
        const int i = box->findData(wert);
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    };
    if (ziel == u"projekt" || ziel == u"aufgabe") {
        sheet.setZiel(ziel == u"projekt" ? MailUebernahmeView::Ziel::projekt : MailUebernahmeView::Ziel::aufgabe);
        waehle(test::kind<QComboBox>(sheet, "projektAuswahl"), nordId);
        if (ziel == u"aufgabe")
            waehle(test::kind<QComboBox>(sheet, "aufgabeAuswahl"), projects.project(nordId)->aufgaben[1].id);
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    Ortszeit::festlegen();
    if (argc >= 3 && QByteArray(argv[1]) == "--zeigen") {
        // The sample projects are saved: into a folder of the run, never the user's data.
        QTemporaryDir heim;
        bench::privateDaten(heim.path());
        QApplication app(argc, argv);
        return zeigen(QString::fromLocal8Bit(argv[2]), argc == 4 && QByteArray(argv[3]) == "--fehler");
    }
    return messen();
}

// Word minutes of a long meeting: 3 000 transcript segments as context
// paragraphs and 200 action items in the to-do table, built and written as
// a .docx, against writing the same texts as a plain text file in the same
// run. Prints both times and their ratio.
#include "base/Ortszeit.h"
#include "support/Zeitmessung.h"
#include "support/BenchUmgebung.h"
#include "documents/Docx.h"
#include "documents/ExportDatei.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

using kx::bench::medianMs;

constexpr int segmente = 3000;
constexpr int aufgaben = 200;

// The seed is fixed, so each start of the same build works on the same text and the figures can be
// compared. "&" and "<Plan>" are among the words because both need escaping in the XML of a .docx.
ProtokollDoc langesProtokoll()
{
    std::mt19937 zufall(20260305);
    const QStringList woerter{u"Baustelle"_s, u"Termin"_s, u"Statik"_s, u"Angebot"_s, u"und"_s, u"die"_s, u"wir"_s,
                              u"müssen"_s, u"prüfen"_s, u"Gerüst"_s, u"Kran"_s, u"Lieferung"_s, u"&"_s, u"<Plan>"_s};
    // All sentences draw from one generator. An added or moved call therefore changes the text of
    // everything after it.
    const auto satz = [&](int laenge) {
        QStringList s;
        for (int i = 0; i < laenge; ++i)
            s.append(woerter[std::uniform_int_distribution<int>(0, int(woerter.size()) - 1)(zufall)]);
        return s.join(u' ');
    };
    ProtokollDoc p;
    p.projekt = u"Neubau Nordwerk"_s;
    p.titel = u"Baubesprechung"_s;
    p.teilnehmende = u"Eva Roth (Roth AG); Jan Berg (Berg GmbH)"_s;
    // Headings are tested first: segment 350 is divisible by 50 and by 7 and becomes a heading.
    // The result is 60 headings, 420 list items and 2520 paragraphs of 25 words.
    for (int i = 0; i < segmente; ++i)
        p.kontext.push_back(i % 50 == 0 ? u"### "_s + satz(3) : i % 7 == 0 ? u"- "_s + satz(12) : satz(25));
    for (int i = 0; i < aufgaben; ++i)
        p.todos.push_back({satz(8), satz(2), u"KW "_s + QString::number(10 + i % 40)});
    p.festlegungen = {satz(10), satz(10)};
    p.termine = {{u"Mo, 09:00"_s, u"Jour fixe"_s}};
    return p;
}

// The plain counterpart for the comparison: one line per paragraph, and one per action item with
// its three fields separated by tabs.
QString alsText(const ProtokollDoc& p)
{
    QStringList zeilen{p.projekt, p.titel, p.teilnehmende};
    for (const QString& k : p.kontext)
        zeilen.append(k);
    for (const auto& t : p.todos)
        zeilen.append(t.aufgabe + u'\t' + t.verantwortlich + u'\t' + t.termin);
    return zeilen.join(u'\n');
}

} // namespace

int main(int argc, char* argv[])
{
    // The program names its time zone once at start; so does the bench.
    Ortszeit::festlegen();
    kx::bench::heapWieFuerGrosseDaten();
    qputenv("TZ", "Europe/Berlin");
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    const ProtokollDoc protokoll = langesProtokoll();
    // Read once, so that the nine runs build the document for the same date.
    const Date datum = Date::now();
    const QString docxPfad = QDir(ordner.path()).filePath(u"protokoll.docx"_s);
    const QString textPfad = QDir(ordner.path()).filePath(u"protokoll.txt"_s);

    qint64 docxBytes = 0;
    qint64 textBytes = 0;
    bool fehler = false;
    // Building and writing are timed together, here and for the text file, so the ratio compares
    // like with like.
    const double word = medianMs(9, [&] {
        const QByteArray docx = Docx::package(Docx::bodyTeile(protokoll, datum, 5400));
        docxBytes = docx.size();
        // schreiben() returns a value only on failure. The |= keeps an earlier failure when later
        // runs succeed.
        fehler |= ExportDatei::schreiben(docxPfad, docx).has_value();
    });
    const double text = medianMs(9, [&] {
        const QByteArray bytes = alsText(protokoll).toUtf8();
        textBytes = bytes.size();
        fehler |= ExportDatei::schreiben(textPfad, bytes).has_value();
    });

    std::printf("Eingabe: %d Segmente als Kontext, %d Aufgaben\n", segmente, aufgaben);
    std::printf("Word-Protokoll (.docx, %lld Bytes): %8s ms (Ziel <= 150 ms)\n", static_cast<long long>(docxBytes), bench::zahl(word, 1).constData());
    std::printf("gleicher Text als Datei (%lld Bytes): %8s ms\n", static_cast<long long>(textBytes), bench::zahl(text, 1).constData());
    std::printf("Verhältnis Word/Text: %s\n", bench::zahl(word / text, 2).constData());
    // A failed write in either series sets the exit code, but the figures are still printed. The
    // goal of 150 ms has no influence on it.
    return fehler ? 1 : 0;
}

#include "documents/Export.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Isoliert.h"
#include "documents/CsvFeld.h"
#include "documents/ExportDatei.h"

#include <QCoreApplication>
#include <QDir>

// The meeting exports beside Markdown: CSV, iCalendar, e-mail, and the
// three main exports written at once.
namespace kx::Export {

using namespace Qt::StringLiterals;

namespace {

const std::vector<Todo>& todosVon(const Session& session)
{
    static const std::vector<Todo> keine;
    return session.analysis ? session.analysis->todos : keine;
}

// Control characters have no place in iCalendar or a mail header (only the
// tab is allowed); a reader that splits lines at a form feed, a vertical
// tab or a file separator would see a new property there. Line breaks,
// including NEL and the Unicode line and paragraph separators, become line
// feeds; every other control character is dropped.
QString ohneSteuerzeichen(const QString& wert)
{
    QString out;
    out.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const char16_t c = wert[i].unicode();
        if (c == u'\r' && i + 1 < wert.size() && wert[i + 1] == u'\n')
            continue; // the pair is one break
        if (c == u'\r' || c == u'\n' || c == 0x85 || c == 0x2028 || c == 0x2029)
            out += u'\n';
        else if (c == u'\t' || !(c < 0x20 || (c >= 0x7F && c <= 0x9F)))
            out += QChar(c);
    }
    return out;
}

// A text value of iCalendar: backslash, ";" and "," escaped, every line
// break (also a lone carriage return, which some readers end a line at)
// written as "\n", so a text never starts a new property.
QString icsText(const QString& text)
{
    QString wert = ohneSteuerzeichen(text);
    wert.replace(u"\\"_s, u"\\\\"_s);
    wert.replace(u';', u"\\;"_s);
    wert.replace(u',', u"\\,"_s);
    wert.replace(u"\n"_s, u"\\n"_s);
    return wert;
}

// A header value of the e-mail on one logical line: every run of line
// breaks between texts becomes a fold (line feed and blank), which readers
// join again; breaks at either end and blank lines are dropped, so no
// header line is left blank.
QString kopfWert(const QString& wert)
{
    QStringList zeilen = ohneSteuerzeichen(wert).split(u'\n');
    zeilen.removeIf([](const QString& z) { return z.trimmed().isEmpty(); });
    return zeilen.join(u"\n "_s);
}

} // namespace

QString aufgabenCSV(const Session& session)
{
    QStringList zeilen{u"Aufgabe,Verantwortlich,Frist,Zeitmarke,Erledigt"_s};
    for (const Todo& t : todosVon(session)) {
        zeilen.append(QStringList{CsvFeld::text(t.aufgabe), CsvFeld::text(t.owner.value_or(QString())),
                                  CsvFeld::text(t.frist.value_or(QString())), CsvFeld::text(t.zeitmarke.value_or(QString())),
                                  t.done ? u"ja"_s : u"nein"_s}
                          .join(u','));
    }
    return zeilen.join(u'\n');
}

QString isoStamp(const QDateTime& instant)
{
    return instant.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

QString ics(const Session& session)
{
    const QString stamp = isoStamp(Clock::now());
    // The id names the meeting's folder and is checked there; here it must
    // only never break the line.
    const QString uidBasis = ohneSteuerzeichen(session.id).remove(u'\n');
    QStringList zeilen{u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"PRODID:-//kontorix//DE"_s, u"CALSCALE:GREGORIAN"_s};
    int n = 0;
    for (const Todo& t : todosVon(session)) {
        ++n;
        zeilen << u"BEGIN:VTODO"_s << u"UID:"_s + uidBasis + u'-' + QString::number(n) + u"@kontorix"_s
               << u"DTSTAMP:"_s + stamp << u"SUMMARY:"_s + icsText(t.aufgabe);
        QStringList teile;
        if (t.owner)
            teile.append(u"Owner: "_s + *t.owner);
        if (t.zeitmarke)
            teile.append(u"Gesprächsstelle: "_s + *t.zeitmarke);
        if (t.frist)
            teile.append(u"Frist: "_s + *t.frist);
        if (!teile.isEmpty())
            zeilen.append(u"DESCRIPTION:"_s + icsText(teile.join(u" · "_s)));
        zeilen << (t.done ? u"STATUS:COMPLETED"_s : u"STATUS:NEEDS-ACTION"_s) << u"END:VTODO"_s;
    }
    zeilen.append(u"END:VCALENDAR"_s);
    return zeilen.join(u"\r\n"_s) + u"\r\n"_s;
}

QString eml(const Session& session)
{
    const QString titel = session.analysis ? session.analysis->titel : QString();
    // The subject names the minutes, like a file name: no direction turned around.
    const QString betreff = ohneRichtungszeichen(u"Protokoll: "_s + (titel.isEmpty() ? session.title : titel));
    return QStringList{u"Subject: "_s + kopfWert(betreff), u"Content-Type: text/plain; charset=utf-8"_s,
                       u"MIME-Version: 1.0"_s, QString(), markdown(session)}
        .join(u'\n');
}

Geschrieben writeAll(const Session& session, const QString& ordner)
{
    Geschrieben ergebnis;
    const std::pair<QString, QString> dateien[] = {
        {u"protokoll.md"_s, markdown(session)},
        {u"protokoll.ics"_s, ics(session)},
        {u"protokoll.eml"_s, eml(session)},
    };
    for (const auto& [name, text] : dateien) {
        const QString pfad = QDir(ordner).filePath(name);
        if (auto fehler = ExportDatei::schreiben(pfad, text.toUtf8()))
            ergebnis.fehler.append(*fehler);
        else
            ergebnis.dateien.append(pfad);
    }
    return ergebnis;
}

} // namespace kx::Export

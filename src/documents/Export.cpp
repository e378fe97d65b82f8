/*
 * Builds the Markdown minutes, the action plan and the checklist of one meeting. Each is collected
 * as a list of lines and joined with line feeds in the last step, so an empty entry in the list is
 * what makes a blank line. The section helpers append to the list they are handed and leave it
 * alone when they have no entries, so the order of the calls is the order of the text.
 */
#include "documents/Export.h"

#include "base/DateText.h"

#include <QStringList>

namespace kx::Export {

using namespace Qt::StringLiterals;

namespace {

// Long date with short time in the user's locale and time zone.
QString datumszeile(const Session& session)
{
    return DateText().longDateTime(session.createdAt);
}

// Returns a copy, which is empty without an analysis, so the builders can read its lists without a
// check of their own.
Analysis analyseVon(const Session& session)
{
    return session.analysis.value_or(Analysis{});
}

QString checkbox(const Todo& todo)
{
    return (todo.done ? u"- [x] "_s : u"- [ ] "_s) + todo.aufgabe;
}

// The to-do line shared by the minutes and the checklist: the meta texts that
// are present (an empty one counts) joined by " · ", in parentheses when
// the join is not empty.
QString todoZeile(const Todo& todo)
{
    QStringList meta;
    for (const auto* teil : {&todo.owner, &todo.frist, &todo.zeitmarke})
        if (teil->has_value())
            meta.append(**teil);
    const QString verbunden = meta.join(u" · "_s);
    return verbunden.isEmpty() ? checkbox(todo) : checkbox(todo) + u"  ("_s + verbunden + u')';
}

QString aktionsZeile(const Todo& todo)
{
    QStringList teile;
    if (todo.owner)
        teile.append(u"Verantwortlich: "_s + *todo.owner);
    if (todo.frist)
        teile.append(u"Frist: "_s + *todo.frist);
    return teile.isEmpty() ? checkbox(todo) : checkbox(todo) + u"  ("_s + teile.join(u", "_s) + u')';
}

// "## heading", one line per entry, an empty line; nothing for no entries.
template<class T, class Zeile>
void abschnitt(QStringList& zeilen, const QString& ueberschrift, const std::vector<T>& eintraege, Zeile zeile)
{
    if (eintraege.empty())
        return;
    zeilen.append(ueberschrift);
    for (const T& eintrag : eintraege)
        zeilen.append(zeile(eintrag));
    zeilen.append(QString());
}

void liste(QStringList& zeilen, const QString& ueberschrift, const std::vector<QString>& eintraege)
{
    abschnitt(zeilen, ueberschrift, eintraege, [](const QString& eintrag) { return u"- "_s + eintrag; });
}

void verlauf(QStringList& zeilen, const std::vector<Thema>& themen)
{
    // Not built on abschnitt(), because one topic yields several lines and closes with its own
    // blank line.
    if (themen.empty())
        return;
    zeilen.append(u"## Verlauf"_s);
    for (const Thema& thema : themen) {
        zeilen.append(u"### "_s + thema.titel + (thema.zeitmarke ? u" ("_s + *thema.zeitmarke + u')' : QString()));
        for (const QString& punkt : thema.punkte)
            zeilen.append(u"- "_s + punkt);
        if (!thema.ergebnis.isEmpty())
            zeilen.append(u"**Ergebnis:** "_s + thema.ergebnis);
        zeilen.append(QString());
    }
}

} // namespace

QString tabellenZelle(QString text)
{
    // Characters are swapped one for one, so a carriage return with line feed leaves two blanks.
    // The pipe comes after the loop because escaping it lengthens the text.
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    return text.replace(u'|', u"\\|"_s);
}

QString markdown(const Session& session)
{
    const Analysis a = analyseVon(session);
    QStringList zeilen{u"# "_s + session.title, QString(), u'_' + datumszeile(session) + u'_', QString()};
    if (!session.notes.isEmpty())
        zeilen << u"## Notizen"_s << session.notes << QString();
    if (!a.summary.isEmpty())
        zeilen << a.summary << QString();
    verlauf(zeilen, a.themen);
    if (!a.teilnehmer.empty())
        zeilen << u"**Teilnehmer:** "_s + QStringList(a.teilnehmer.begin(), a.teilnehmer.end()).join(u", "_s) << QString();
    liste(zeilen, u"## Entscheidungen"_s, a.entscheidungen);
    abschnitt(zeilen, u"## ToDos"_s, a.todos, todoZeile);
    liste(zeilen, u"## Offene Fragen"_s, a.offeneFragen);
    liste(zeilen, u"## Empfehlungen"_s, a.empfehlungen);
    // The head and each section end with an empty entry, so the join ends in a line feed whichever
    // sections are present. A new section has to close the same way.
    return zeilen.join(u'\n');
}

QString aktionsplan(const Session& session)
{
    const Analysis a = analyseVon(session);
    QStringList zeilen{u"# Aktionsplan – "_s + session.title, QString(), u"_Stand: "_s + datumszeile(session) + u'_', QString()};
    abschnitt(zeilen, u"## Aufgaben"_s, a.todos, aktionsZeile);
    liste(zeilen, u"## Offene Punkte"_s, a.offeneFragen);
    liste(zeilen, u"## Empfehlungen"_s, a.empfehlungen);
    return zeilen.join(u'\n');
}

QString aufgaben(const Session& session)
{
    const Analysis a = analyseVon(session);
    QStringList zeilen{u"# Aufgaben – "_s + session.title, QString()};
    // Stands in for the entries, since the loop below adds nothing for an empty list.
    if (a.todos.empty())
        zeilen.append(u"_Keine Aufgaben._"_s);
    for (const Todo& todo : a.todos)
        zeilen.append(todoZeile(todo));
    return zeilen.join(u'\n');
}

} // namespace kx::Export

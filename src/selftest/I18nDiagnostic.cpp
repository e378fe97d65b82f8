#include "selftest/I18nDiagnostic.h"

#include "selftest/QuellText.h"
#include "selftest/SelbsttestBericht.h"
#include "selftest/WoertlicheTexte.h"

#include "base/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>

namespace kx::I18nDiagnostic {

namespace {

// Files without interface texts: this scan, the LLM client, the Word
// writers, the text exports, the demo workspace builder, the holidays.
const QStringList nichtUI{
    QStringLiteral("I18nDiagnostic"), QStringLiteral("LLMClient"), QStringLiteral("WordProtokoll"),
    QStringLiteral("Docx"),           QStringLiteral("Export"),    QStringLiteral("DemoSeed"),
    QStringLiteral("Feiertage"),
};

// One C++ string literal on one line; escapes kept as written.
const QString literal = QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");

struct Tabelle {
    std::set<QString> schluessel;                     // sources with a finished translation
    std::map<QString, QStringList> werte;             // every translation of a source, in file order
    QStringList reihenfolge;                          // sources in order of first occurrence
    bool gelesen = false;
};

QString ungeschuetzt(const QString& geschrieben)
{
    QString text;
    text.reserve(geschrieben.size());
    for (qsizetype i = 0; i < geschrieben.size(); ++i) {
        if (geschrieben[i] == u'\\' && i + 1 < geschrieben.size()) {
            const QChar n = geschrieben[++i];
            text += n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else {
            text += geschrieben[i];
        }
    }
    return text;
}

Tabelle lies(const QString& pfad)
{
    Tabelle t;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return t;
    t.gelesen = true;
    QXmlStreamReader xml(&datei);
    QString quelle;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"source") {
            quelle = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // lrelease leaves out unfinished and vanished entries: they translate nothing.
            const auto art = xml.attributes().value(QStringLiteral("type"));
            const bool offen = art == u"unfinished" || art == u"vanished" || art == u"obsolete";
            // A plural entry holds its forms as child elements.
            const QString wert = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!t.werte.count(quelle))
                t.reihenfolge.append(quelle);
            t.werte[quelle].append(wert);
            if (!offen && !wert.isEmpty())
                t.schluessel.insert(quelle);
        }
    }
    return t;
}

bool wortTest(const QString& text)
{
    static const QRegularExpression wort(QStringLiteral("[a-zäöüß]{4,}"));
    return wort.match(text).hasMatch();
}

bool interpoliert(const QString& text)
{
    static const QRegularExpression platzhalter(QStringLiteral("%[1-9]"));
    return platzhalter.match(text).hasMatch();
}

int zeileVon(const QString& text, qsizetype pos)
{
    return int(QStringView(text).left(pos).count(u'\n')) + 1;
}

struct Befunde {
    std::set<QString> texte;
    std::set<QString> interpolierte;
    QStringList verkettet;
    QStringList woertlich;
    QStringList zustaende;
};

void scanne(const QuellDatei& datei, const QString& name, const WoertlicheTexte::Bausteine& bausteine, Befunde& b)
{
    // A call written in a comment is no call; the lines stay where they are.
    const QString text = QuellText::ohneKommentare(datei.text);
    // Texts handed to the translation: tr("…"), translate("Kontext", "…") and
    // the QT_TR_NOOP/QT_TRANSLATE_NOOP marks; literals that follow each other
    // (also across lines) are one text, as the compiler joins them.
    static const QString folge = QStringLiteral("(") + literal + QStringLiteral(R"re((?:\s*)re") + literal
                                 + QStringLiteral(")*)");
    static const QRegularExpression trAufruf(QStringLiteral(R"re((?<![\w])(?:tr|QT_TR_NOOP)\(\s*)re") + folge);
    static const QRegularExpression translateAufruf(QStringLiteral(R"re((?<![\w])(?:translate|QT_TRANSLATE_NOOP)\(\s*)re")
                                                     + literal + QStringLiteral(R"re(\s*,\s*)re") + folge);
    static const QRegularExpression einzeln(literal);
    auto nimm = [&](const QString& geschrieben) {
        QString t;
        for (auto teil = einzeln.globalMatch(geschrieben); teil.hasNext();)
            t += ungeschuetzt(teil.next().captured(1));
        if (t.size() >= 2)
            (interpoliert(t) ? b.interpolierte : b.texte).insert(t);
    };
    for (auto it = trAufruf.globalMatch(text); it.hasNext();)
        nimm(it.next().captured(1));
    for (auto it = translateAufruf.globalMatch(text); it.hasNext();)
        nimm(it.next().captured(2));

    // A German sentence that reaches a widget without tr(), in any part of
    // the argument (both branches of a condition, u"…"_s), or by a detour:
    // through the program's own building blocks, or kept in a QString that
    // is drawn later.
    const WoertlicheTexte::Befunde umweg = WoertlicheTexte::pruefen(datei, name, bausteine);
    b.woertlich += umweg.aufrufe;
    b.zustaende += umweg.zustaende;

    // Sentences glued from literals: two literals joined by "+", at least
    // one of them translated and one a German word.
    static const QRegularExpression verbindung(QStringLiteral(R"re((?<![\w])(tr\(\s*)?)re") + literal
                                               + QStringLiteral(R"re(\s*\)?\s*\+\s*(tr\(\s*)?)re") + literal);
    for (auto it = verbindung.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool uebersetzt = !m.captured(1).isEmpty() || !m.captured(3).isEmpty();
        const QString erster = m.captured(2);
        const QString zweiter = m.captured(4);
        if (!uebersetzt || !(wortTest(erster) || wortTest(zweiter)))
            continue;
        b.verkettet.append(name + u':' + QString::number(zeileVon(text, m.capturedStart())) + QStringLiteral("  ")
                           + (wortTest(erster) ? erster : zweiter).left(60));
    }
}

void gruppe(std::ostream& out, const QString& titel, const QStringList& eintraege, const QString& zeichen = QStringLiteral("·"),
            int hoechstens = 25)
{
    if (eintraege.isEmpty())
        return;
    QString text = u'\n' + titel + QStringLiteral(": ") + QString::number(eintraege.size()) + u'\n';
    for (int i = 0; i < eintraege.size() && i < hoechstens; ++i)
        text += QStringLiteral("  ") + zeichen + u' ' + eintraege[i] + u'\n';
    if (eintraege.size() > hoechstens)
        text += QStringLiteral("  … und ") + QString::number(eintraege.size() - hoechstens) + QStringLiteral(" weitere\n");
    out << text.toStdString();
}

// „ opened in one text and “ closed in another: the translation cannot
// pair its own quotes, English shows „…” or “…“.
bool zitatGeteilt(const QString& text)
{
    return text.count(u'„') != text.count(u'“');
}

QStringList sortiert(const std::set<QString>& menge)
{
    QStringList liste(menge.begin(), menge.end());
    std::sort(liste.begin(), liste.end());
    return liste;
}

} // namespace

int run(std::ostream& out, const QStringList& args)
{
    const QString ordner = args.value(0, QStringLiteral("src"));
    QStringList dateien;
    // Links are not followed: a file or folder linked in from outside is not this tree's.
    for (QDirIterator it(ordner, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories); it.hasNext();) {
        const QString pfad = it.next();
        if (pfad.endsWith(QStringLiteral(".cpp")) || pfad.endsWith(QStringLiteral(".h")))
            dateien.append(pfad);
    }
    if (dateien.isEmpty()) {
        out << "i18ntest: keine .cpp/.h-Dateien unter " << ordner.toStdString() << '\n';
        return 2;
    }
    std::sort(dateien.begin(), dateien.end());

    const QString tabellenPfad = QFileInfo(ordner).absoluteFilePath() + QStringLiteral("/../translations/kontorix_en.ts");
    const Tabelle tabelle = lies(QDir::cleanPath(tabellenPfad));
    if (!tabelle.gelesen)
        out << "i18ntest: kontorix_en.ts nicht gefunden unter " << QDir::cleanPath(tabellenPfad).toStdString() << '\n';

    // Every file counts for the building blocks, the excluded ones too.
    std::vector<QuellDatei> texte;
    for (const QString& pfad : dateien) {
        // A link or a FIFO planted in the tree is not followed: regular files only.
        texte.push_back({pfad, QString::fromUtf8(SafePath::readRegularFile(pfad).value_or(QByteArray()))});
    }
    const auto bausteine = WoertlicheTexte::bausteine(texte);
    Befunde b;
    for (const QuellDatei& datei : texte) {
        const QFileInfo info(datei.pfad);
        if (!nichtUI.contains(info.completeBaseName()))
            scanne(datei, info.fileName(), bausteine, b);
    }

    std::set<QString> alle = b.texte;
    alle.insert(b.interpolierte.begin(), b.interpolierte.end());
    std::set<QString> fehlt;
    for (const QString& t : alle) {
        if (!tabelle.schluessel.count(t))
            fehlt.insert(t);
    }
    std::set<QString> ungenutzt;
    for (const QString& k : tabelle.schluessel) {
        if (!alle.count(k))
            ungenutzt.insert(k);
    }
    QStringList geteilt;
    for (const QString& t : alle) {
        if (zitatGeteilt(t))
            geteilt.append(t);
    }
    QStringList abweichend;
    int doppelte = 0;
    for (const QString& quelle : tabelle.reihenfolge) {
        const QStringList& werte = tabelle.werte.at(quelle);
        if (werte.size() < 2)
            continue;
        ++doppelte;
        if (std::any_of(werte.begin(), werte.end(), [&](const QString& w) { return w != werte.front(); }))
            abweichend.append(quelle + QStringLiteral(": ") + werte.join(QStringLiteral(" / ")));
    }

    out << "i18ntest — " << alle.size() << " Oberflächen-Texte im Code, " << tabelle.schluessel.size()
        << " Einträge in kontorix_en.ts\n";
    if (doppelte > 0) {
        QString kopf = QStringLiteral("\nDOPPELTE SCHLÜSSEL: ") + QString::number(doppelte);
        kopf += abweichend.isEmpty() ? QStringLiteral(" (alle mit gleicher Übersetzung)")
                                     : QStringLiteral(" — davon ") + QString::number(abweichend.size())
                                           + QStringLiteral(" MIT ABWEICHENDER ÜBERSETZUNG");
        out << kopf.toStdString() << '\n';
        for (int i = 0; i < abweichend.size() && i < 10; ++i)
            out << "  ✗ " << abweichend[i].toStdString() << '\n';
    }
    gruppe(out, QStringLiteral("FEHLT in kontorix_en.ts"), sortiert(fehlt));
    gruppe(out, QStringLiteral("PRÜFEN — kein Fund im Code, aber zusammengesetzte Kontexte bleiben unsichtbar. "
                               "Erst suchen, dann löschen"),
           sortiert(ungenutzt));
    gruppe(out, QStringLiteral("INTERPOLIERT — Platzhalter %1 … %9, Übersetzung muss sie behalten"), sortiert(b.interpolierte));
    gruppe(out, QStringLiteral("VERKETTET — Satz aus Literalen zusammengesetzt, dadurch nicht übersetzbar"), b.verkettet,
           QStringLiteral("✗"), int(b.verkettet.size()));
    gruppe(out, QStringLiteral("ZITAT — „ und “ in verschiedenen Texten, die Übersetzung kann sie nicht paaren"), geteilt,
           QStringLiteral("✗"), int(geteilt.size()));
    gruppe(out, QStringLiteral("WÖRTLICHER ZUSTAND — deutscher Satz in einem QString, der gezeichnet wird"), b.zustaende,
           QStringLiteral("✗"), int(b.zustaende.size()));
    gruppe(out, QStringLiteral("WÖRTLICH — deutscher Satz ohne tr() an einem Bedienelement"), b.woertlich,
           QStringLiteral("✗"), int(b.woertlich.size()));

    const int anzahl = int(alle.size());
    const int gedeckt = anzahl - int(fehlt.size());
    const int prozent = anzahl == 0 ? 100 : int(double(gedeckt) / anzahl * 100);
    out << "\nAbdeckung: " << gedeckt << '/' << anzahl << " (" << prozent << " %)\n";
    out.flush();
    const bool fehler = !fehlt.empty() || !abweichend.isEmpty() || !b.verkettet.isEmpty() || !b.woertlich.isEmpty()
                        || !b.zustaende.isEmpty() || !geteilt.isEmpty();
    return fehler ? 1 : 0;
}

void runAndExit(const QStringList& args)
{
    const int code = run(SelbsttestBericht::standardAusgabe(), args);
    SelbsttestBericht::standardAusgabe().flush();
    std::exit(code);
}

} // namespace kx::I18nDiagnostic

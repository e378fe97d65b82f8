#include "TestOrte.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <set>

namespace kx::test {
namespace {

using Tabelle = std::map<QString, std::set<QString>>;

// Context → source texts of the English table.
Tabelle englischeTabelle(const QString& pfad = QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"))
{
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly));
    Tabelle out;
    QXmlStreamReader xml(&datei);
    QString kontext;
    int tiefe = 0;
    while (!xml.atEnd()) {
        const auto art = xml.readNext();
        if (art == QXmlStreamReader::StartElement && xml.name() == u"context")
            tiefe = 1;
        else if (art == QXmlStreamReader::StartElement && xml.name() == u"name" && tiefe == 1)
            kontext = xml.readElementText();
        else if (art == QXmlStreamReader::StartElement && xml.name() == u"source")
            out[kontext].insert(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// The counted texts ("%n …") of a table: context and source → the forms, none
// while the entry is unfinished.
std::map<std::pair<QString, QString>, QStringList> zahltexte(const QString& pfad)
{
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
    std::map<std::pair<QString, QString>, QStringList> out;
    QXmlStreamReader xml(&datei);
    QString kontext;
    QString quelle;
    bool zahl = false;
    bool fertig = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            kontext = xml.readElementText();
        } else if (xml.name() == u"message") {
            zahl = xml.attributes().value(QLatin1StringView("numerus")) == u"yes";
        } else if (xml.name() == u"source") {
            quelle = xml.readElementText();
        } else if (xml.name() == u"translation" && zahl) {
            fertig = xml.attributes().value(QLatin1StringView("type")).isEmpty();
            out[{kontext, quelle}];
        } else if (xml.name() == u"numerusform" && zahl) {
            const QString form = xml.readElementText();
            if (fertig)
                out[{kontext, quelle}].append(form);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
}

// German texts are written in the plural; a counted text without its German
// singular reads "1 Aufgaben" on screen.
TEST(SprachTabelle, EveryCountedTextHasItsGermanSingularAndPlural)
{
    const auto englisch = zahltexte(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"));
    const auto deutsch = zahltexte(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_de.ts"));
    ASSERT_GT(englisch.size(), 20u);
    for (const auto& eintrag : englisch) {
        const auto& schluessel = eintrag.first;
        const std::string name = schluessel.first.toStdString() + ": " + schluessel.second.toStdString();
        const auto gefunden = deutsch.find(schluessel);
        if (gefunden == deutsch.end()) {
            ADD_FAILURE() << name << " is missing from the German table";
            continue;
        }
        const QStringList& formen = gefunden->second;
        ASSERT_EQ(formen.size(), 2) << name << " needs a finished singular and plural";
        for (const QString& form : formen)
            EXPECT_TRUE(form.contains(u"%n")) << name << ": \"" << form.toStdString() << "\" drops the count";
    }
}

// A file of the core that translates through a helper of its own
// (`QCoreApplication::translate("Ctx", text)`) must use the context the table
// files its `tr("…")` texts under, or the English is never found at run time.
TEST(SprachTabelle, HelpersLookUpTheirTextsUnderTheTablesContext)
{
    const Tabelle tabelle = englischeTabelle();
    ASSERT_GT(tabelle.size(), 100u);
    static const QRegularExpression helfer(QStringLiteral(R"re(QCoreApplication::translate\("([^"]+)",\s*text\))re"));
    static const QRegularExpression literal(QStringLiteral(R"re(\btr\("((?:[^"\\]|\\.)*)"\))re"));
    int dateien = 0;
    QDirIterator it(QStringLiteral(KX_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile datei(it.next());
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        const QString quelle = QString::fromUtf8(datei.readAll());
        const auto treffer = helfer.match(quelle);
        if (!treffer.hasMatch())
            continue;
        ++dateien;
        const QString kontext = treffer.captured(1);
        const auto gefunden = tabelle.find(kontext);
        if (gefunden == tabelle.end()) {
            ADD_FAILURE() << it.fileName().toStdString() << ": no context " << kontext.toStdString();
            continue;
        }
        for (auto t = literal.globalMatch(quelle); t.hasNext();) {
            const QString text = t.next().captured(1);
            if (text.contains(u'\\'))
                continue; // escapes differ between C++ and the table
            EXPECT_TRUE(gefunden->second.contains(text))
                << it.fileName().toStdString() << ": \"" << text.toStdString() << "\" not under "
                << kontext.toStdString();
        }
    }
    EXPECT_GE(dateien, 5) << "the helpers are found";
}

// lupdate files a text under the class it resolves; a header it misreads
// (a namespace-level "template<class T>" counts as a class) moves the texts
// of a class to another context, and the next run of the script drops their
// English. Every finished entry must come back under its own context.
TEST(SprachTabelle, UpdatingTheTableKeepsEveryContext)
{
    QTemporaryDir ort;
    ASSERT_TRUE(ort.isValid());
    const QString kopie = ort.filePath(QStringLiteral("kontorix_en.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"), kopie));
    const QString lupdate = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    QProcess lauf;
    lauf.start(lupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                         QStringLiteral("-source-language"), QStringLiteral("de_DE"),
                         QStringLiteral("-target-language"), QStringLiteral("en"),
                         QStringLiteral(KX_SOURCE_ROOT "/src"), QStringLiteral("-ts"), kopie});
    ASSERT_TRUE(lauf.waitForFinished(120000)) << lupdate.toStdString() << ": " << lauf.errorString().toStdString();
    ASSERT_EQ(lauf.exitCode(), 0) << lauf.readAllStandardError().toStdString();

    const Tabelle vorher = englischeTabelle();
    const Tabelle nachher = englischeTabelle(kopie);
    ASSERT_GT(vorher.size(), 100u);
    for (const auto& [kontext, texte] : vorher) {
        const auto gefunden = nachher.find(kontext);
        ASSERT_NE(gefunden, nachher.end()) << "lupdate drops the context " << kontext.toStdString();
        for (const QString& text : texte)
            EXPECT_TRUE(gefunden->second.contains(text))
                << kontext.toStdString() << ": \"" << text.toStdString() << "\" is no longer found under its context";
    }
}

} // namespace
} // namespace kx::test

#include "TestOrte.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <set>

namespace kx::test {
namespace {

using Tabelle = std::map<QString, std::set<QString>>;

// Context → source texts of the English table.
Tabelle englischeTabelle()
{
    QFile datei(QStringLiteral(KX_SOURCE_ROOT "/translations/kontorix_en.ts"));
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

} // namespace
} // namespace kx::test

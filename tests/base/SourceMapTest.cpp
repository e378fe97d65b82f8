#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include "TestOrte.h"

namespace {

// The map of the code names types and folders; a renamed or removed one
// must leave it too, or a newcomer goes looking for what is not there.

QString lesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Every type, namespace and file name the sources declare.
QSet<QString> namenDerQuellen(const QString& src)
{
    static const QRegularExpression deklaration(
        QStringLiteral(R"(\b(?:class|struct|namespace|enum class|enum|using)\s+(?:kx::)?([A-Z]\w*)(?:::(\w+))?)"));
    QSet<QString> namen;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        namen.insert(QFileInfo(pfad).completeBaseName());
        const QString text = lesen(pfad);
        for (auto m = deklaration.globalMatch(text); m.hasNext();) {
            const auto treffer = m.next();
            namen.insert(treffer.captured(1));
            if (!treffer.captured(2).isEmpty())
                namen.insert(treffer.captured(2));
        }
    }
    return namen;
}

// What the map names that the tree does not have: a name in backticks that
// looks like a type (its part before "::"), and a path in backticks or a
// folder of the layer drawing, found below src/ or the project's root.
QStringList fehlendeNamen(const QString& karte, const QString& wurzel)
{
    const QString src = wurzel + QStringLiteral("/src");
    const QSet<QString> namen = namenDerQuellen(src);
    const auto gibtEs = [&](const QString& pfad) {
        return QFileInfo::exists(src + u'/' + pfad) || QFileInfo::exists(wurzel + u'/' + pfad)
            || QFileInfo::exists(src + u'/' + pfad + QStringLiteral(".h"))
            || QFileInfo::exists(src + u'/' + pfad + QStringLiteral(".cpp"));
    };
    static const QRegularExpression inBackticks(QStringLiteral("`([^`\\s]+)`"));
    static const QRegularExpression typ(QStringLiteral(R"(^([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)(::\w+)*(\(\))?$)"));
    static const QRegularExpression pfad(QStringLiteral(R"(^[a-z][\w.-]*(/[\w.-]+)+/?$)"));
    static const QRegularExpression qtTyp(QStringLiteral("^Q[A-Z]"));
    QStringList fehlt;
    for (auto m = inBackticks.globalMatch(karte); m.hasNext();) {
        const QString wort = m.next().captured(1);
        if (const auto t = typ.match(wort); t.hasMatch()) {
            if (!qtTyp.match(wort).hasMatch() && !namen.contains(t.captured(1)))
                fehlt << wort;
        } else if (pfad.match(wort).hasMatch() && !gibtEs(wort)) {
            fehlt << wort;
        }
    }
    // The layer drawing names folders without backticks.
    static const QRegularExpression zeichnung(QStringLiteral("```\\n(.*?)```"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ordner(QStringLiteral(R"((?:^|\s)([a-z]+(?:/[a-z]+)*)/(?=\s))"));
    for (auto z = zeichnung.globalMatch(karte); z.hasNext();)
        for (auto o = ordner.globalMatch(z.next().captured(1)); o.hasNext();)
            if (const QString name = o.next().captured(1); !QFileInfo(src + u'/' + name).isDir())
                fehlt << name + u'/';
    return fehlt;
}

TEST(SourceMapTest, EveryTypeAndFolderTheMapNamesExists)
{
    const QString wurzel = QStringLiteral(KX_SOURCE_ROOT);
    const QString karte = lesen(wurzel + QStringLiteral("/src/README.md"));
    ASSERT_FALSE(karte.isEmpty());
    EXPECT_EQ(fehlendeNamen(karte, wurzel), QStringList());
}

// The check itself finds what is gone: a type that does not exist, a folder
// that does not, in backticks and in the drawing; Qt's types and real names pass.
TEST(SourceMapTest, TheCheckFindsNamesThatAreNotInTheTree)
{
    const QString wurzel = QStringLiteral(KX_SOURCE_ROOT);
    const QString karte = QStringLiteral("`SyncError` and `SyncFehler`, `MeetingError::was`, `QSaveFile`, `Store`,\n"
                                         "`ui/kit`, `ui/gibtsnicht`, `base/ZahlText`, `bench/README.md`, `aendern`\n"
                                         "```\n app/   main()\n nirgends/  nothing\n```\n");
    EXPECT_EQ(fehlendeNamen(karte, wurzel),
              (QStringList{QStringLiteral("SyncError"), QStringLiteral("MeetingError::was"), QStringLiteral("ui/gibtsnicht"),
                           QStringLiteral("nirgends/")}));
}

} // namespace

/*
 * Reads the C++ files below src/ as plain text and checks their include lines against two tables,
 * one giving each folder a rank and one naming the sideways includes allowed within a rank. Paths
 * of files and of includes are cut down to a folder name by the same function, so both can be
 * looked up in the same tables. One test reports every include that breaks the order, the other
 * reports folders that have no rank, since the first passes over those.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>
#include "TestOrte.h"

namespace {

// The layers of src/ (see src/README.md): an include may go to a lower layer,
// or sideways to a folder of its own layer named here.
int rang(const QString& ordner)
{
    // A folder that is not listed gets -1, which the callers take as "not a layer". The order of
    // the entries has no meaning, only the number counts.
    static const QMap<QString, int> raenge{
        {"base", 0},     {"model", 1},    {"stores", 2},   {"planning", 3}, {"documents", 3},
        {"ai", 3},       {"rules", 3},    {"sync", 3},     {"time", 3},     {"meetings", 3},
        {"update", 3},   {"ui/kit", 4},   {"ui/people", 4}, {"ui/review", 4}, {"ui/meeting", 4},
        {"ui/settings", 4}, {"ui/main", 4}, {"ui/project", 4}, {"ui/time", 4}, {"ui/workspace", 4},
        {"ui/admin", 4}, {"ui/inspector", 4}, {"ui/wizards", 4}, {"ui/team", 4}, {"ui/processes", 4},
        {"ui/board", 4}, {"ui/timeline", 4}, {"ui/planning", 4}, {"selftest", 5}, {"app", 6},
        {"ui/budget", 4}, {"ui/steering", 4}, {"ui/overview", 4}, {"ui/sprints", 4}, {"ui/rules", 4}, {"ui/evaluation", 4},
    };
    return raenge.value(ordner, -1);
}

bool seitwaertsErlaubt(const QString& von, const QString& nach)
{
    // Each entry works in one direction and is not followed further: "ai" may include "documents",
    // but "documents" may not include "ai". A folder without an entry, such as "ui/kit", gets an
    // empty set and so may include no other folder of its rank.
    static const QMap<QString, QSet<QString>> erlaubt{
        {"documents", {"planning"}},
        {"ai", {"documents", "planning"}},
        {"rules", {"planning"}},
        {"meetings", {"ai", "documents", "planning"}},
        {"update", {"sync"}},
        {"ui/people", {"ui/kit"}},
        {"ui/review", {"ui/kit"}},
        {"ui/settings", {"ui/kit"}},
        {"ui/time", {"ui/kit"}},
        {"ui/meeting", {"ui/kit", "ui/people", "ui/review"}},
        {"ui/project", {"ui/kit", "ui/review", "ui/inspector", "ui/wizards", "ui/team", "ui/processes", "ui/board",
                        "ui/timeline", "ui/planning",
                        "ui/budget", "ui/time", "ui/overview", "ui/sprints", "ui/rules",
                        "ui/evaluation"}},
        {"ui/overview", {"ui/kit", "ui/board", "ui/people"}},
        {"ui/inspector", {"ui/kit", "ui/people", "ui/time", "ui/planning"}},
        {"ui/wizards", {"ui/kit"}},
        {"ui/team", {"ui/kit", "ui/people", "ui/admin"}},
        {"ui/processes", {"ui/kit"}},
        {"ui/rules", {"ui/kit", "ui/wizards", "ui/processes", "ui/people"}},
        {"ui/board", {"ui/kit", "ui/people"}},
        {"ui/sprints", {"ui/kit"}},
        {"ui/timeline", {"ui/kit"}},
        {"ui/planning", {"ui/kit", "ui/people", "ui/review"}},
        {"ui/budget", {"ui/kit", "ui/people"}},
        {"ui/workspace", {"ui/kit", "ui/meeting", "ui/overview"}},
        {"ui/admin", {"ui/kit"}},
        {"ui/steering", {"ui/kit", "ui/people"}},
        {"ui/evaluation", {"ui/kit", "ui/review"}},
        {"ui/main", {"ui/kit", "ui/meeting", "ui/review", "ui/people", "ui/project", "ui/workspace", "ui/admin", "ui/inspector",
                     "ui/wizards", "ui/team", "ui/processes", "ui/board", "ui/planning",
                     "ui/budget", "ui/steering", "ui/time"}},
    };
    return erlaubt.value(von).contains(nach);
}

// "ui/main" for src/ui/main/X.cpp, "stores" for src/stores/X.h.
QString ordnerVon(const QString& relativ)
{
    const QStringList teile = relativ.split(u'/');
    // Below ui/ the second part belongs to the name, so "ui/main/X.cpp" gives "ui/main". A file
    // directly in ui/ has only two parts and gives "ui", which has no rank.
    if (teile.size() >= 3 && teile[0] == u"ui")
        return teile[0] + u'/' + teile[1];
    // Deeper folders count as their top one. A bare file name gives an empty string, which has no
    // rank either.
    return teile.size() >= 2 ? teile[0] : QString();
}

struct Verstoss {
    QString datei;
    QString include;
};

std::vector<Verstoss> verstoesse(const QString& src)
{
    // The backslash before the last quote keeps the raw string from ending there, because a
    // closing bracket followed by a quote would end it. Multiline mode lets ^ match at each line,
    // not just at the start of the file.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([^"]+)\")"),
                                            QRegularExpression::MultilineOption);
    // The \b demands a whole name: <QMenu> and <QtWidgets/QMenu> match, <QMenuBar> does not.
    static const QRegularExpression widgets(
        QStringLiteral(R"(^\s*#\s*include\s+<(QtWidgets|QWidget|QApplication|QDialog|QLabel|QPushButton|QMainWindow|QMenu|QMessageBox|QVBoxLayout|QHBoxLayout)\b)"),
        QRegularExpression::MultilineOption);
    std::vector<Verstoss> out;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QString relativ = QDir(src).relativeFilePath(pfad);
        const QString von = ordnerVon(relativ);
        if (rang(von) < 0)
            continue;
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString ziel = m.next().captured(1);
            const QString nach = ordnerVon(ziel);
            // Includes without a ranked folder, such as a bare "X.h", cannot be judged, and a
            // folder may always include itself.
            if (rang(nach) < 0 || nach == von)
                continue;
            // For example, "stores" (2) including "planning/X.h" (3) is reported, the reverse is
            // not. With equal ranks the table of sideways includes decides.
            if (rang(nach) > rang(von) || (rang(nach) == rang(von) && !seitwaertsErlaubt(von, nach)))
                out.push_back({relativ, ziel});
        }
        // Ranks up to 3 are the folders outside ui/ that must work without widgets.
        if (rang(von) <= 3)
            for (auto m = widgets.globalMatch(text); m.hasNext();)
                out.push_back({relativ, m.next().captured(1)});
    }
    return out;
}

TEST(LayerTest, NoIncludeRunsUpwardAndTheCoreHasNoWidgets)
{
    const QString src = QStringLiteral(KX_SOURCE_ROOT "/src");
    // With a wrong source root the walk would find no files and the test would pass without having
    // checked anything.
    ASSERT_TRUE(QDir(src + QStringLiteral("/stores")).exists()) << src.toStdString();
    const auto falsch = verstoesse(src);
    for (const Verstoss& v : falsch)
        ADD_FAILURE() << v.datei.toStdString() << " includes " << v.include.toStdString();
    EXPECT_TRUE(falsch.empty());
}

TEST(LayerTest, EveryFolderOfSrcHasItsLayer)
{
    // A new folder must be placed in the table, or the check above would skip it.
    const QString src = QStringLiteral(KX_SOURCE_ROOT "/src");
    QDirIterator it(src, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    QSet<QString> ohne;
    while (it.hasNext()) {
        const QString ordner = ordnerVon(QDir(src).relativeFilePath(it.next()));
        if (!ordner.isEmpty() && rang(ordner) < 0)
            ohne.insert(ordner);
    }
    EXPECT_TRUE(ohne.isEmpty()) << QStringList(ohne.begin(), ohne.end()).join(u", ").toStdString();
}

} // namespace

/*
 * Grabs the visible main windows of the running application as PNG files, with their sheets and
 * pop-ups painted on top. An album exists only when the environment names a root folder, and
 * making one first empties its own subfolder. Each capture raises a step counter that leads the
 * file names, so sorting by name gives the order of the steps.
 */
#include "support/Fotoalbum.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace kx::test {

namespace {

// Letters, digits and a few marks; a step named after data ("A/B") must not make a folder.
QString dateiName(int nummer, const QString& schritt, int fenster)
{
    // Step 7 named "A/B" gives "007 A_B.png" for window 0 and "007 A_B (2).png" for window 1.
    QString name;
    for (const QChar c : schritt)
        name += c.isLetterOrNumber() || c == u'-' || c == u' ' || c == u'·' ? c : u'_';
    name = name.simplified().left(90);
    if (fenster > 0)
        name += QStringLiteral(" (%1)").arg(fenster + 1);
    return QStringLiteral("%1 %2.png").arg(nummer, 3, 10, QLatin1Char('0')).arg(name);
}

bool istHauptfenster(const QWidget* w)
{
    return w->isVisible() && w->isWindow() && !w->parentWidget() && !(w->windowType() == Qt::Popup)
           && !(w->windowType() == Qt::ToolTip);
}

// The window a sheet or pop-up belongs to, through pop-ups of sheets.
QWidget* hauptfensterVon(QWidget* w)
{
    while (w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

// Dialogs before pop-ups, as they stack on a screen.
int ebene(const QWidget* w)
{
    return w->windowType() == Qt::Popup ? 1 : 0;
}

} // namespace

std::optional<Fotoalbum> Fotoalbum::ausUmgebung(const QString& reihe)
{
    const QString wurzel = qEnvironmentVariable("KX_RUNDGANG_FOTOS");
    if (wurzel.isEmpty())
        return std::nullopt;
    const QString ordner = QDir(wurzel).filePath(reihe);
    QDir(ordner).removeRecursively();
    QDir().mkpath(ordner);
    return Fotoalbum(ordner);
}

void Fotoalbum::inGroessen(QWidget& fenster, const QString& schritt)
{
    for (const QSize groesse : {QSize(1600, 1000), QSize(1024, 700), QSize(760, 520)}) {
        fenster.resize(groesse);
        // A resize can post layout events that post further ones, so several rounds run before the
        // picture is taken.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        aufnehmen(QStringLiteral("%1 %2x%3").arg(schritt).arg(groesse.width()).arg(groesse.height()));
    }
}

void Fotoalbum::aufnehmen(const QString& schritt)
{
    ++m_schritt;
    const QWidgetList alle = QApplication::topLevelWidgets();
    int nummer = 0;
    for (QWidget* haupt : alle) {
        if (!istHauptfenster(haupt))
            continue;
        QPixmap bild = haupt->grab();
        std::vector<QWidget*> darueber;
        for (QWidget* w : alle)
            if (w != haupt && w->isVisible() && hauptfensterVon(w) == haupt)
                darueber.push_back(w);
        // Stable, so windows of the same layer keep the order of Qt's list.
        std::ranges::stable_sort(darueber, {}, ebene);
        QPainter maler(&bild);
        // The difference of the global origins is the place inside the picture: a main window at
        // (100, 50) and a sheet at (300, 200) give (200, 150).
        for (QWidget* w : darueber)
            maler.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - haupt->mapToGlobal(QPoint(0, 0)), w->grab());
        maler.end();
        bild.save(QDir(m_ordner).filePath(dateiName(m_schritt, schritt, nummer++)));
    }
}

} // namespace kx::test

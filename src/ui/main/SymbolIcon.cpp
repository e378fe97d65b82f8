/*
 * Resolves a symbol name to a QIcon in three stages. The theme settings of Qt are prepared once
 * per process, then the theme names listed for the symbol are tried in order, and a grey outline
 * is painted if none of them gives an icon. A symbol that has no entry in the table goes straight
 * to the outline.
 */
#include "ui/main/SymbolIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <map>

namespace kx {

namespace {

// Theme names tried in order; "-symbolic" names fall back to their coloured form.
const std::map<QString, QStringList>& themeNames()
{
    static const std::map<QString, QStringList> table{
        {QStringLiteral("waveform"), {QStringLiteral("audio-x-generic-symbolic")}},
        {QStringLiteral("folder"), {QStringLiteral("folder-symbolic")}},
        {QStringLiteral("checklist"), {QStringLiteral("view-list-bullet-symbolic"), QStringLiteral("task-due")}},
        {QStringLiteral("gauge.with.needle"),
         {QStringLiteral("speedometer-symbolic"), QStringLiteral("x-office-calendar-symbolic")}},
        {QStringLiteral("person.2"), {QStringLiteral("system-users-symbolic")}},
    };
    return table;
}

// Without a desktop session (bare X server, offscreen) Qt knows neither a
// theme nor where themes live; fall back to Adwaita in the XDG data folders.
void prepareThemeLookup()
{
    // The lambda runs on the first call only; later calls skip the path scan and leave a theme set
    // since then alone.
    static const bool prepared = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons))
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(QStringLiteral("hicolor"));
        // A fallback of hicolor counts as none and is replaced as well; another fallback theme is
        // kept.
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(prepared);
}

QIcon drawnIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 2.5));
    // The square covers 5 to 27 of 32 pixels, so the 2.5 wide pen, reaching 1.25 beyond it, is not
    // clipped.
    painter.drawRoundedRect(QRectF(5, 5, 22, 22), 6, 6);
    return QIcon(pixmap);
}

} // namespace

QIcon symbolIcon(const QString& symbol)
{
    prepareThemeLookup();
    const auto it = themeNames().find(symbol);
    if (it != themeNames().end()) {
        for (const QString& name : it->second) {
            const QIcon icon = QIcon::fromTheme(name);
            if (!icon.isNull())
                return icon;
        }
    }
    return drawnIcon();
}

} // namespace kx

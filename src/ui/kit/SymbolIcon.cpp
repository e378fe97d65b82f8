/*
 * Turns symbol names into pictures, as icons for widgets and as pixmaps in one colour. A name in
 * the drawings table is painted by code; otherwise its theme names are tried in order, and a name
 * that yields nothing becomes a lettered square. symbolIcon() only stores the name in an engine,
 * which resolves it through resolvedSymbol() when Qt asks for a size or a picture, while
 * symbolPixmap() resolves at once and keeps the result in QPixmapCache. Both paths meet in
 * themeIcon() and drawn() and share static stores without locks, so they belong on the GUI thread.
 */
#include "ui/kit/SymbolIcon.h"

#include "ui/kit/ThemenVorrat.h"

#include "base/SafePath.h"
#include "base/Zusatzmodul.h"

#include <QHash>
#include <QPixmapCache>

#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace kx {

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// Latin-1 turns one byte into one character, so the table texts must stay within that set. The
// euro sign, which it lacks, is written with QStringLiteral further down.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Symbol name → theme names tried in order.
const std::map<QString, QStringList>& themeNames()
{
    // Built on the first call and then kept. The order within a list is the order of preference:
    // for "trash" the lookup tries user-trash-symbolic and goes on to edit-delete-symbolic only
    // when the first gives no picture. A symbol that is also in drawings() is not looked up here,
    // since the drawing is preferred.
    static const std::map<QString, QStringList> table{
        {s("waveform"), {s("audio-x-generic-symbolic"), s("audio-input-microphone-symbolic")}},
        {s("folder"), {s("folder-symbolic")}},
        {s("hourglass"), {s("content-loading-symbolic"), s("image-loading-symbolic")}},
        {s("folder.fill"), {s("folder-symbolic")}},
        {s("checklist"), {s("view-list-bullet-symbolic"), s("task-due")}},
        {s("gauge.with.needle"), {s("speedometer-symbolic"), s("utilities-system-monitor-symbolic"), s("x-office-calendar-symbolic")}},
        {s("person.2"), {s("system-users-symbolic")}},
        {s("person.2.fill"), {s("system-users-symbolic")}},
        {s("person"), {s("avatar-default-symbolic")}},
        {s("person.fill"), {s("avatar-default-symbolic")}},
        {s("person.crop.circle"), {s("avatar-default-symbolic")}},
        {s("person.crop.circle.fill"), {s("avatar-default-symbolic")}},
        {s("person.crop.circle.badge.checkmark"), {s("user-info-symbolic"), s("avatar-default-symbolic")}},
        {s("person.crop.circle.badge.plus"), {s("contact-new-symbolic")}},
        {s("person.badge.plus"), {s("contact-new-symbolic")}},
        {s("person.badge.clock"), {s("appointment-soon-symbolic")}},
        {s("person.slash"), {s("action-unavailable-symbolic")}},
        {s("tray.circle"), {s("mail-send-receive-symbolic"), s("view-grid-symbolic")}},
        {s("tray.full"), {s("view-grid-symbolic")}},
        {s("checkmark.seal"), {s("emblem-ok-symbolic"), s("security-high-symbolic")}},
        {s("hand.raised.circle"), {s("dialog-question-symbolic")}},
        {s("calendar"), {s("x-office-calendar-symbolic")}},
        {s("calendar.badge.exclamationmark"), {s("appointment-missed-symbolic"), s("x-office-calendar-symbolic")}},
        {s("calendar.day.timeline.left"), {s("x-office-calendar-symbolic")}},
        {s("sparkles"), {s("starred-symbolic")}},
        {s("chevron.down.circle"), {s("pan-down-symbolic")}},
        {s("arrow.counterclockwise"), {s("view-refresh-symbolic")}},
        {s("doc.badge.clock"), {s("document-open-recent-symbolic")}},
        {s("doc.badge.clock.fill"), {s("document-open-recent-symbolic")}},
        {s("signpost.right.and.left"), {s("mark-location-symbolic")}},
        {s("play.fill"), {s("media-playback-start-symbolic")}},
        {s("pause.fill"), {s("media-playback-pause-symbolic")}},
        {s("stop.circle.fill"), {s("media-playback-stop-symbolic")}},
        {s("record.circle"), {s("media-record-symbolic")}},
        {s("trash"), {s("user-trash-symbolic"), s("edit-delete-symbolic")}},
        {s("checkmark"), {s("object-select-symbolic")}},
        {s("arrow.turn.down.right"), {s("mail-forward-symbolic"), s("go-next-symbolic")}},
        {s("cpu"), {s("computer-symbolic"), s("system-run-symbolic")}},
        {s("stopwatch"), {s("preferences-system-time-symbolic"), s("alarm-symbolic")}},
        {s("questionmark.circle"), {s("help-browser-symbolic"), s("dialog-question-symbolic")}},
        {s("chart.bar.doc.horizontal"), {s("x-office-spreadsheet-symbolic")}},
        {s("chart.bar.xaxis"), {s("x-office-spreadsheet-symbolic")}},
        {s("lock.shield"), {s("security-high-symbolic"), s("channel-secure-symbolic")}},
        {s("info.circle"), {s("dialog-information-symbolic"), s("help-about-symbolic")}},
        {s("doc.on.doc"), {s("edit-copy-symbolic")}},
        {s("arrow.triangle.2.circlepath"), {s("view-refresh-symbolic")}},
        {s("exclamationmark.triangle"), {s("dialog-warning-symbolic")}},
        {s("wifi.exclamationmark"), {s("network-wireless-offline-symbolic"), s("network-error-symbolic")}},
        {s("lock"), {s("changes-prevent-symbolic"), s("system-lock-screen-symbolic")}},
        {s("lock.slash"), {s("changes-allow-symbolic"), s("action-unavailable-symbolic")}},
        {s("mic.fill"), {s("audio-input-microphone-symbolic")}},
        {s("mic.slash.fill"), {s("microphone-disabled-symbolic"), s("microphone-sensitivity-muted-symbolic")}},
        {s("command"), {s("input-keyboard-symbolic")}},
        {s("display"), {s("computer-symbolic")}},
        {s("map"), {s("find-location-symbolic"), s("mark-location-symbolic")}},
        {s("character.book.closed"), {s("accessories-dictionary-symbolic")}},
        {s("number"), {s("view-list-ordered-symbolic")}},
        {s("signpost.right"), {s("mark-location-symbolic")}},
        {s("arrow.up.right.square"), {s("document-send-symbolic"), s("mail-forward-symbolic")}},
        {s("rectangle.split.3x1"), {s("view-continuous-symbolic"), s("view-dual-symbolic")}},
        {s("eurosign.circle"), {s("emblem-money-symbolic"), s("x-office-spreadsheet-symbolic")}},
        {s("slider.horizontal.3"), {s("preferences-other-symbolic"), s("preferences-system-symbolic")}},
        {s("doc.text.magnifyingglass"), {s("edit-find-symbolic")}},
        {s("sparkle.magnifyingglass"), {s("system-search-symbolic"), s("edit-find-symbolic")}},
        {s("person.badge.key"), {s("dialog-password-symbolic"), s("avatar-default-symbolic")}},
        {s("person.2.badge.gearshape"), {s("system-users-symbolic")}},
        {s("server.rack"), {s("network-server-symbolic"), s("network-workgroup-symbolic")}},
        {s("internaldrive"), {s("drive-harddisk-symbolic")}},
        {s("exclamationmark.triangle.fill"), {s("dialog-warning-symbolic")}},
        {s("brain.head.profile"), {s("user-info-symbolic")}},
        {s("brain.filled.head.profile"), {s("user-info-symbolic")}},
        {s("waveform.badge.magnifyingglass"), {s("audio-x-generic-symbolic"), s("edit-find-symbolic")}},
        {s("bell.badge"), {s("preferences-system-notifications-symbolic"), s("alarm-symbolic")}},
        {s("paperplane.fill"), {s("mail-send-symbolic"), s("document-send-symbolic")}},
        {s("gearshape"), {s("preferences-system-symbolic")}},
        {s("plus"), {s("list-add-symbolic")}},
        {s("xmark.circle"), {s("process-stop-symbolic")}},
        {s("macwindow"), {s("view-paged-symbolic")}},
        {s("power"), {s("system-shutdown-symbolic"), s("process-stop-symbolic")}},
        {s("square"), {s("checkbox-symbolic")}},
        {s("checkmark.square.fill"), {s("checkbox-checked-symbolic")}},
        {s("key"), {s("dialog-password-symbolic")}},
        {s("clock"), {s("appointment-soon-symbolic"), s("alarm-symbolic")}},
        {s("clock.arrow.circlepath"), {s("document-open-recent-symbolic"), s("appointment-soon-symbolic")}},
        {s("person.badge.minus"), {s("list-remove-symbolic")}},
        {s("person.badge.shield.checkmark"), {s("security-high-symbolic"), s("avatar-default-symbolic")}},
        {s("tray.and.arrow.down"), {s("document-save-symbolic")}},
        {s("calendar.badge.plus"), {s("appointment-new-symbolic"), s("x-office-calendar-symbolic")}},
        {s("plus.circle"), {s("list-add-symbolic")}},
        {s("plus.circle.fill"), {s("list-add-symbolic")}},
        {s("person.text.rectangle"), {s("x-office-address-book-symbolic"), s("user-info-symbolic")}},
        {s("arrow.right"), {s("go-next-symbolic")}},
        {s("ellipsis.circle"), {s("view-more-horizontal-symbolic"), s("view-more-symbolic")}},
        {s("brain"), {s("dialog-information-symbolic")}},
        {s("doc.plaintext"), {s("text-x-generic-symbolic")}},
        {s("doc.on.clipboard"), {s("edit-paste-symbolic")}},
        {s("lightbulb"), {s("dialog-information-symbolic")}},
        {s("list.bullet.rectangle"), {s("view-list-bullet-symbolic")}},
        {s("xmark.circle.fill"), {s("edit-clear-symbolic"), s("process-stop-symbolic")}},
        {s("arrow.clockwise"), {s("view-refresh-symbolic")}},
        {s("square.and.arrow.up"), {s("document-send-symbolic")}},
        {s("doc.text"), {s("text-x-generic-symbolic")}},
        {s("doc.richtext"), {s("x-office-document-symbolic"), s("text-x-generic-symbolic")}},
        {s("tablecells"), {s("x-office-spreadsheet-symbolic"), s("view-grid-symbolic")}},
        {s("shippingbox"), {s("package-x-generic-symbolic")}},
        {s("play.circle.fill"), {s("media-playback-start-symbolic")}},
        {s("pause.circle.fill"), {s("media-playback-pause-symbolic")}},
        {s("circle.dashed"), {s("content-loading-symbolic"), s("media-record-symbolic")}},
        {s("magnifyingglass"), {s("edit-find-symbolic")}},
        {s("arrow.up.arrow.down"), {s("view-sort-ascending-symbolic")}},
        {s("command.square"), {s("input-keyboard-symbolic")}},
        {s("mic"), {s("audio-input-microphone-symbolic")}},
        {s("speaker.wave.2"), {s("audio-speakers-symbolic"), s("audio-volume-high-symbolic")}},
        {s("tray"), {s("folder-open-symbolic"), s("view-grid-symbolic")}},
        {s("folder.badge.plus"), {s("folder-new-symbolic")}},
        {s("folder.badge.minus"), {s("folder-symbolic")}},
        {s("folder.badge.gearshape"), {s("folder-symbolic")}},
        {s("eye"), {s("view-reveal-symbolic")}},
        {s("eye.slash"), {s("view-conceal-symbolic")}},
        {s("envelope"), {s("mail-unread-symbolic"), s("mail-send-symbolic")}},
        {s("envelope.circle.fill"), {s("mail-unread-symbolic"), s("mail-send-symbolic")}},
        {s("envelope.badge"), {s("mail-message-new-symbolic"), s("mail-unread-symbolic")}},
        {s("phone.circle.fill"), {s("call-start-symbolic")}},
        {s("phone"), {s("call-start-symbolic")}},
        {s("beach.umbrella"), {s("weather-clear-symbolic")}},
        {s("pencil"), {s("document-edit-symbolic")}},
        {s("square.and.pencil"), {s("document-edit-symbolic")}},
        {s("exclamationmark.circle"), {s("dialog-warning-symbolic")}},
        {s("exclamationmark.circle.fill"), {s("dialog-warning-symbolic")}},
        {s("signpost.right.and.left"), {s("mark-location-symbolic")}},
        {s("square.stack.3d.up"), {s("view-paged-symbolic"), s("emblem-documents-symbolic")}},
        {s("exclamationmark.bubble"), {s("chat-message-new-symbolic"), s("dialog-warning-symbolic")}},
        {s("clock.badge.exclamationmark"), {s("alarm-symbolic"), s("user-status-pending-symbolic")}},
        {s("arrow.right.doc.on.clipboard"), {s("edit-paste-symbolic")}},
        {s("minus.circle"), {s("list-remove-symbolic")}},
        {s("minus.square"), {s("list-remove-symbolic")}},
        {s("plus.square"), {s("list-add-symbolic")}},
        {s("arrow.down.doc"), {s("document-import-symbolic"), s("go-down-symbolic")}},
        {s("note.text"), {s("accessories-text-editor-symbolic"), s("text-x-generic-symbolic")}},
        {s("icloud.slash"), {s("network-offline-symbolic")}},
        {s("arrow.triangle.branch"), {s("emblem-shared-symbolic")}},
        {s("arrow.triangle.merge"), {s("emblem-shared-symbolic")}},
        {s("person.3"), {s("system-users-symbolic")}},
        {s("person.3.fill"), {s("system-users-symbolic")}},
        {s("calendar.badge.clock"), {s("x-office-calendar-symbolic")}},
        {s("house"), {s("user-home-symbolic")}},
        {s("square.grid.2x2"), {s("view-grid-symbolic")}},
        {s("square.on.square"), {s("edit-copy-symbolic")}},
        {s("waveform.badge.mic"), {s("audio-input-microphone-symbolic")}},
        {s("stop.fill"), {s("media-playback-stop-symbolic")}},
        {s("xmark"), {s("window-close-symbolic")}},
        {s("wrench.and.screwdriver"), {s("applications-engineering-symbolic")}},
        {s("chart.pie"), {s("x-office-presentation-symbolic")}},
        {s("megaphone"), {s("mail-send-symbolic")}},
        {s("building.2"), {s("emblem-documents-symbolic")}},
        {s("building.2.fill"), {s("emblem-documents-symbolic")}},
        {s("building.2.crop.circle.badge.plus"), {s("list-add-symbolic")}},
        {s("person.2.badge.plus"), {s("contact-new-symbolic")}},
        {s("person.crop.square.badge.questionmark"), {s("dialog-question-symbolic")}},
        {s("link.circle.fill"), {s("insert-link-symbolic")}},
        {s("arrow.left.arrow.right"), {s("object-flip-horizontal-symbolic")}},
        {s("arrow.right.circle"), {s("go-next-symbolic")}},
        {s("pencil.circle.fill"), {s("document-edit-symbolic")}},
        {s("arrow.uturn.backward"), {s("edit-undo-symbolic")}},
        {s("arrow.uturn.backward.circle"), {s("edit-undo-symbolic")}},
        {s("link"), {s("insert-link-symbolic")}},
        {s("hand.raised"), {s("dialog-question-symbolic")}},
        {s("paperclip"), {s("mail-attachment-symbolic")}},
        {s("chevron.up"), {s("go-up-symbolic")}},
        {s("flag.checkered"), {s("emoji-flags-symbolic")}},
        {s("figure.walk.arrival"), {s("avatar-default-symbolic")}},
        {s("line.3.horizontal"), {s("open-menu-symbolic")}},
        {s("lock.open"), {s("changes-allow-symbolic")}},
        {s("person.crop.circle.badge.exclamationmark"), {s("avatar-default-symbolic"), s("dialog-warning-symbolic")}},
        {s("bubble.left.and.bubble.right"), {s("chat-message-new-symbolic"), s("user-available-symbolic")}},
        {s("bubble.left"), {s("chat-message-new-symbolic")}},
        {s("person.2.wave.2"), {s("system-users-symbolic")}},
        {s("pencil.line"), {s("document-edit-symbolic")}},
        {s("archivebox"), {s("package-x-generic-symbolic")}},
        {s("arrow.up.doc"), {s("document-send-symbolic"), s("go-up-symbolic")}},
        {s("doc.badge.plus"), {s("document-new-symbolic")}},
        {s("bolt"), {s("thunderbolt-symbolic")}},
        {s("bolt.badge.clock"), {s("thunderbolt-symbolic")}},
        {s("doc.badge.clock"), {s("x-office-document-symbolic"), s("document-open-recent-symbolic")}},
    };
    return table;
}

// The pen is centred on the ellipse, so the inset of 0.12 leaves room for half the stroke. The
// outer edge lies at 0.12 - 0.06 = 0.06 of the width, which is the edge disc() has too. In a
// square of 50 the stroke is 6 wide and its outer edge is 3 from the border.
void ring(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, r.width() * 0.12));
    p.drawEllipse(r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12));
}

// The pen is switched off because one left over from ring() would widen the disc by half its
// stroke.
void disc(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06));
}

// A stroked path over the unit square, scaled into r.
void strokeUnit(QPainter& p, const QRectF& r, const std::vector<QPointF>& points, qreal width = 0.13)
{
    // Points run from 0 to 1 with y downwards, so {0.5, 0.16} in a square of 50 lands at 25, 8.
    // The line width is a share of r.width(), the default 0.13 making 6.5 there, and the round
    // caps reach half of that past the end points. Points too close to 0 or 1 would therefore be
    // cut at the edge. The path stays open unless the list repeats its first point.
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF at(r.left() + points[i].x() * r.width(), r.top() + points[i].y() * r.height());
        i == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, r.width() * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A filled path over the unit square, scaled into r.
void fillUnit(QPainter& p, const QRectF& r, const std::vector<QPointF>& points)
{
    QPainterPath path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF at(r.left() + points[i].x() * r.width(), r.top() + points[i].y() * r.height());
        i == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    // Joins the last point to the first, so raute() needs to list its four corners only once.
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

std::vector<QPointF> raute()
{
    return {{0.5, 0.06}, {0.94, 0.5}, {0.5, 0.94}, {0.06, 0.5}};
}

// A badge with twelve points, closed.
std::vector<QPointF> rosette()
{
    // The 24 steps of 15 degrees alternate between the radii 0.46 and 0.38, which makes twelve
    // tips. Step 0 points up, at (0.5, 0.04), and step 6 to the right, at (0.96, 0.5). Step 24
    // repeats step 0: strokeUnit() does not close its path, so without the repeated point the
    // outline of "seal" would lack its last edge.
    std::vector<QPointF> punkte;
    for (int i = 0; i <= 24; ++i) {
        const double winkel = M_PI * double(i) / 12.0;
        const double radius = i % 2 == 0 ? 0.46 : 0.38;
        punkte.emplace_back(0.5 + radius * std::sin(winkel), 0.5 - radius * std::cos(winkel));
    }
    return punkte;
}

// Shapes the kit draws itself: clearer than the nearest theme icon.
const std::map<QString, Drawing>& drawings()
{
    // The functions paint in black on a transparent pixmap, and only the coverage matters, as
    // recoloured() replaces the colour afterwards. They may leave pen, brush, font and composition
    // mode changed, because drawn() opens a new painter for each call.
    static const std::map<QString, Drawing> table{
        {s("circle"), ring},
        {s("circle.fill"),
         [](QPainter& p, const QRectF& r) {
             QPainterPath disc;
             disc.addEllipse(r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06));
             p.fillPath(disc, Qt::black);
         }},
        {s("circle.lefthalf.filled"),
         [](QPainter& p, const QRectF& r) {
             ring(p, r);
             const QRectF inner = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
             QPainterPath half;
             half.moveTo(inner.center());
             // Qt counts angles anticlockwise from three o'clock, so a start of 90 with a sweep of
             // 180 runs from the top over the left side to the bottom. With the centre as the
             // starting point, the closed path covers just the left half.
             half.arcTo(inner, 90, 180);
             half.closeSubpath();
             p.fillPath(half, Qt::black);
         }},
        {s("quote.opening"),
         [](QPainter& p, const QRectF& r) {
             // Two marks, each a disc with a tail. For x = 0.2 the disc's box spans 0.22 to 0.48
             // across and 0.42 to 0.68 down; the tail starts inside the disc, so no gap shows, and
             // bends up to (0.44, 0.22).
             for (const qreal x : {0.2, 0.55}) {
                 disc(p, QRectF(r.left() + (x + 0.02) * r.width(), r.top() + 0.42 * r.height(), 0.26 * r.width(),
                                0.26 * r.height()));
                 strokeUnit(p, r, {{x + 0.06, 0.58}, {x + 0.08, 0.38}, {x + 0.24, 0.22}}, 0.09);
             }
         }},
        {s("checkmark.circle.fill"),
         [](QPainter& p, const QRectF& r) {
             disc(p, r);
             // Clear makes the stroked pixels transparent whatever the pen's colour, so the tick
             // is a hole through which the background shows. The disc has to be painted before it,
             // and anything painted later in this mode would erase as well.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             strokeUnit(p, r, {{0.3, 0.52}, {0.45, 0.66}, {0.72, 0.36}}, 0.12);
         }},
        // The theme's update symbol is a cogged badge, which reads as the settings.
        {s("arrow.down.circle"),
         [](QPainter& p, const QRectF& r) {
             ring(p, r);
             strokeUnit(p, r, {{0.5, 0.28}, {0.5, 0.7}}, 0.1);
             strokeUnit(p, r, {{0.33, 0.54}, {0.5, 0.71}, {0.67, 0.54}}, 0.1);
         }},
        {s("checkmark.circle"),
         [](QPainter& p, const QRectF& r) {
             ring(p, r);
             strokeUnit(p, r, {{0.3, 0.52}, {0.45, 0.66}, {0.72, 0.36}}, 0.1);
         }},
        {s("record.circle.fill"),
         [](QPainter& p, const QRectF& r) {
             ring(p, r);
             // The dot's box is 1 - 2 * 0.28 = 0.44 wide, and disc() insets by 6 percent of that,
             // so the dot starts at about 0.31. The ring's inner edge lies at 0.18, which leaves a
             // visible gap between them.
             disc(p, r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28));
         }},
        {s("largecircle.fill.circle"),
         [](QPainter& p, const QRectF& r) {
             ring(p, r);
             disc(p, r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28));
         }},
        {s("sum"), [](QPainter& p, const QRectF& r) {
             strokeUnit(p, r, {{0.76, 0.18}, {0.26, 0.18}, {0.56, 0.5}, {0.26, 0.82}, {0.76, 0.82}}, 0.1);
         }},
        {s("eurosign"),
         [](QPainter& p, const QRectF& r) {
             QFont f = p.font();
             // The size follows the square and not the painter's default font: a side of 16 gives
             // int(14.4) = 14 pixels.
             f.setPixelSize(int(r.height() * 0.9));
             f.setBold(true);
             p.setFont(f);
             p.setPen(Qt::black);
             p.drawText(r, Qt::AlignCenter, QStringLiteral("€"));
         }},
        {s("chevron.up.chevron.down"),
         [](QPainter& p, const QRectF& r) {
             strokeUnit(p, r, {{0.28, 0.38}, {0.5, 0.16}, {0.72, 0.38}});
             strokeUnit(p, r, {{0.28, 0.62}, {0.5, 0.84}, {0.72, 0.62}});
         }},
        {s("chevron.down"), [](QPainter& p, const QRectF& r) { strokeUnit(p, r, {{0.2, 0.35}, {0.5, 0.68}, {0.8, 0.35}}); }},
        {s("chevron.right"), [](QPainter& p, const QRectF& r) { strokeUnit(p, r, {{0.36, 0.2}, {0.68, 0.5}, {0.36, 0.8}}); }},
        {s("chevron.left"), [](QPainter& p, const QRectF& r) { strokeUnit(p, r, {{0.64, 0.2}, {0.32, 0.5}, {0.64, 0.8}}); }},
        {s("diamond.fill"), [](QPainter& p, const QRectF& r) { fillUnit(p, r, raute()); }},
        {s("checkmark.diamond.fill"),
         [](QPainter& p, const QRectF& r) {
             fillUnit(p, r, raute());
             // As with the ticked disc, the tick is cut out of the filled shape and not painted on
             // it, so it survives recoloured(), which would give a painted tick the same colour as
             // its ground.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             strokeUnit(p, r, {{0.32, 0.52}, {0.45, 0.64}, {0.68, 0.38}}, 0.1);
         }},
        {s("seal"), [](QPainter& p, const QRectF& r) { strokeUnit(p, r, rosette(), 0.09); }},
        {s("checkmark.seal.fill"),
         [](QPainter& p, const QRectF& r) {
             fillUnit(p, r, rosette());
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             strokeUnit(p, r, {{0.32, 0.52}, {0.45, 0.64}, {0.68, 0.38}}, 0.1);
         }},
        {s("wand.and.stars"),
         [](QPainter& p, const QRectF& r) {
             strokeUnit(p, r, {{0.16, 0.84}, {0.6, 0.4}}, 0.12);
             // Three small stars, each made of two crossing strokes that reach 0.09 to either side
             // of the centre m.
             for (const QPointF m : {QPointF(0.74, 0.24), QPointF(0.4, 0.18), QPointF(0.84, 0.56)}) {
                 strokeUnit(p, r, {{m.x() - 0.09, m.y()}, {m.x() + 0.09, m.y()}}, 0.07);
                 strokeUnit(p, r, {{m.x(), m.y() - 0.09}, {m.x(), m.y() + 0.09}}, 0.07);
             }
         }},
    };
    return table;
}

bool themeInstalled(const QStringList& paths, const QString& theme)
{
    // The index.theme file is what makes a folder an icon theme, so a folder of the right name
    // without it does not count.
    for (const QString& dir : paths)
        if (QFileInfo::exists(dir + u'/' + theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

// Without a desktop session (bare X server, offscreen) Qt knows neither a
// theme nor where themes live; fall back to Adwaita in the XDG data folders.
// Adwaita is then asked first, and only for names some theme has: hicolor
// holds application icons only, and asking it, or asking Adwaita for a name
// it lacks, reads hicolor's large index before the first picture is done.
// Returns the names the chosen theme has, when the lookup chose it.
const ThemenVorrat* prepareThemeLookup()
{
    static const std::unique_ptr<ThemenVorrat> vorrat = []() -> std::unique_ptr<ThemenVorrat> {
        // Runs once, on the first lookup, and changes QIcon's settings for the whole process. It
        // needs the application object to exist, as Qt learns the desktop's theme through it.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons))
                paths.append(icons);
        }
        if (!paths.contains(QStringLiteral("/usr/share/icons")))
            paths.append(QStringLiteral("/usr/share/icons"));
        // The folders Qt already knew stay in front and the added ones follow. The same list goes
        // to themeInstalled() and to ThemenVorrat, so the check, the stock of names and Qt's own
        // lookup work on the same folders.
        QIcon::setThemeSearchPaths(paths);
        const QString hicolor = QStringLiteral("hicolor");
        const QString adwaita = QStringLiteral("Adwaita");
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == hicolor)
            QIcon::setFallbackThemeName(adwaita);
        // hicolor counts as no desktop theme, because it is what remains when nobody has chosen
        // one. A real desktop theme keeps its name; it only gains Adwaita as the fallback, and
        // only if no other fallback was set.
        const bool noDesktopTheme = QIcon::themeName().isEmpty() || QIcon::themeName() == hicolor;
        if (noDesktopTheme && themeInstalled(paths, adwaita)) {
            QIcon::setThemeName(adwaita);
            return std::make_unique<ThemenVorrat>(adwaita, paths, QIcon::fallbackSearchPaths());
        }
        if (QIcon::themeName().isEmpty())
            QIcon::setThemeName(hicolor);
        // Reached with a desktop theme or without an installed Adwaita. There is then no stock of
        // names to filter by, and themeIconSuchen() puts its candidates to Qt one after the other.
        return nullptr;
    }();
    // A theme set since (by a test) is asked as it stands.
    return vorrat && QIcon::themeName() == QStringLiteral("Adwaita") ? vorrat.get() : nullptr;
}

// An SVG file larger than this is no icon.
constexpr qint64 svgHoechstens = 4 * 1024 * 1024;

// The theme's picture of a name as one parsed SVG, when the theme has just
// that file of it; null otherwise (Qt's lookup then decides).
QIcon svgAusThema(const ThemenVorrat* vorrat, const QString& name)
{
    // Without a ThemenVorrat there is no file to name; the empty string leads to a null icon, and
    // the caller goes on to QIcon::fromTheme().
    const QString datei = vorrat ? vorrat->svgDatei(name) : QString();
    if (datei.isEmpty())
        return {};
    // Several symbols share a theme name ("mic", "mic.fill"): one parse for all.
    static auto* gelesen = new QHash<QString, QIcon>;
    // A null icon counts as a hit too, so a file that could not be read or parsed is not tried
    // again for the next symbol that shares it.
    if (const auto it = gelesen->constFind(datei); it != gelesen->cend())
        return *it;
    // Qt's SVG library waits, as Qt's own SVG engine does, until a symbol is painted.
    using Engine = QIconEngine* (*)(const QByteArray*);
    // Nothing checks this cast: the function behind the name must have exactly the signature given
    // in Engine. When machen is null the icon stays null, and Qt's lookup takes over.
    const auto machen = reinterpret_cast<Engine>(Zusatzmodul::funktion(QStringLiteral("kontorix-svg.so"), "kx_svg_bild", nullptr));
    QIcon icon;
    // The bytes live only until the end of this statement, so the engine must have parsed or
    // copied them by the time machen() returns. QIcon takes ownership of the engine.
    if (const auto inhalt = SafePath::readRegularFile(datei, nullptr, svgHoechstens); inhalt && machen)
        if (QIconEngine* engine = machen(&*inhalt))
            icon = QIcon(engine);
    gelesen->insert(datei, icon);
    return icon;
}

QIcon themeIconSuchen(const QString& symbol)
{
    const ThemenVorrat* vorrat = prepareThemeLookup();
    const auto it = themeNames().find(symbol);
    if (it == themeNames().end())
        return {};
    for (const QString& name : it->second) {
        if (vorrat && !vorrat->vielleicht(name))
            continue;
        // Both ways are tried for one name before the next name has its turn. A preferred name
        // that only Qt can find thus beats a later one that has an SVG of its own.
        if (QIcon svg = svgAusThema(vorrat, name); !svg.isNull())
            return svg;
        const QIcon icon = QIcon::fromTheme(name);
        // An icon that is not null may still have nothing to show. Listed sizes are accepted
        // without rendering; this cheap test comes first.
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
        // An engine may list no sizes and still be able to paint, so here a small picture is
        // rendered as proof.
        if (!icon.isNull() && !icon.pixmap(16).isNull())
            return icon;
    }
    // Null makes aufloesen() and symbolPixmapZeichnen() turn to drawn(). They ask the theme only
    // for names that drawings() lacks, so the result is then the lettered square.
    return {};
}

// Each symbol's theme icon is looked up once: the painted symbols and the
// icons share it.
QIcon themeIcon(const QString& symbol)
{
    // Never freed: icons must not be destroyed after the application object.
    static auto* gefunden = new QHash<QString, QIcon>;
    // Must come before the theme name is compared, because the first call may itself set that
    // name. Otherwise the first icon would be filed under the old name and thrown away by the next
    // call.
    prepareThemeLookup();
    // A theme set since (by a test) is asked as it stands.
    static QString fuerThema;
    // The store holds the icons of one theme name at a time, so a change of name empties it as a
    // whole.
    if (fuerThema != QIcon::themeName()) {
        gefunden->clear();
        fuerThema = QIcon::themeName();
    }
    // Null results are stored as well, so a symbol the theme lacks is searched for once and not at
    // every request.
    auto it = gefunden->find(symbol);
    if (it == gefunden->end())
        it = gefunden->insert(symbol, themeIconSuchen(symbol));
    return *it;
}

// The stand-in: a rounded square with the symbol's first letter.
void drawStandIn(QPainter& p, const QRectF& r, const QString& symbol)
{
    // The limits keep small sides legible: the line is at least 1 wide and the letter at least 6
    // pixels high. A side of 16 gives a line of 1.28 and a letter of int(8.8) = 8. The name
    // "xmark" would show an X, and an empty name leaves the square blank.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, std::max(1.0, r.width() * 0.08)));
    const qreal inset = r.width() * 0.1;
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), r.width() * 0.2, r.width() * 0.2);
    QFont f = p.font();
    f.setPixelSize(std::max(6, int(r.height() * 0.55)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, symbol.left(1).toUpper());
}

// Counts the calls of drawn(). Theme pictures and pixmaps served from a cache leave it unchanged,
// so it shows how much was really drawn.
int zeichnungen = 0;

QPixmap drawn(const QString& symbol, int pixels, qreal dpr)
{
    ++zeichnungen;
    // The pixmap has pixels times dpr device pixels, but the shapes are laid out in logical ones:
    // 16 at a ratio of 2 makes 32 by 32 with an area of 16 by 16. The ratio has to be set before
    // the painter is opened, or the shape would fill only the upper left quarter.
    QPixmap pixmap(QSize(pixels, pixels) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined content. The transparent ground is also what the cut-out ticks
    // and recoloured() build on, since both work through the alpha channel.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, pixels, pixels);
    // The kit's own shape if there is one, else the lettered square. Callers need not know which
    // of the two they get.
    const auto it = drawings().find(symbol);
    if (it != drawings().end())
        it->second(painter, area);
    else
        drawStandIn(painter, area, symbol);
    return pixmap;
}

// The pixmap comes by value, so painting on it detaches it from other copies, such as one that an
// icon still holds.
QPixmap recoloured(QPixmap pixmap, const QColor& colour)
{
    QPainter painter(&pixmap);
    // SourceIn keeps the coverage of the picture and takes the colour from the fill: soft edges
    // stay soft and empty pixels stay empty. A colour that is itself half transparent halves the
    // coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter works in logical units, so a pixmap of 32 by 32 at a ratio of 2 is covered by a
    // rectangle of 16 by 16.
    painter.fillRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), colour);
    return pixmap;
}

// Shared by paint() and scaledPixmap(), so a disabled symbol is equally faint whether it is
// painted directly or fetched as a pixmap.
constexpr qreal symbolDisabledOpacity = 0.35;

// A symbol the kit draws offers these sides; a window shows one or two of
// them, so each is drawn when a request first needs it.
constexpr std::array<int, 4> gezeichneteSeiten{16, 24, 32, 48};

// The side Qt's pixmap icon picks for a request: the smallest whose area is
// no less than the request's, else the largest. Any set of sides that holds
// this one picks it too, so the icon draws the same with only some drawn.
int gewaehlteSeite(const QSize& gesucht)
{
    // Compares areas, not sides: 20 by 20 is 400, more than 16 * 16 = 256 and less than 24 * 24 =
    // 576, so 24 is picked, and 40 by 12 with its 480 gets 24 too. A request of 64 by 64 exceeds
    // even 48 * 48 = 2304 and falls through to the largest. The loop relies on the sides being
    // listed in ascending order; the 64-bit product cannot overflow.
    const qint64 flaeche = qint64(gesucht.width()) * gesucht.height();
    for (int seite : gezeichneteSeiten)
        if (qint64(seite) * seite >= flaeche)
            return seite;
    return gezeichneteSeiten.back();
}

// One symbol's icon: the theme's, or the kit's drawing at the sides drawn so far.
struct AufgeloestesSymbol {
    // Complete from the start for a theme symbol. For a drawn one it begins empty and gains one
    // pixmap for each side that a request picks.
    QIcon icon;
    bool gezeichnet = false;
    // Runs parallel to gezeichneteSeiten: entry 1 tells whether the side 24 is in the icon
    // already. It has no use for theme symbols.
    std::array<bool, gezeichneteSeiten.size()> seiteDa{};
};

AufgeloestesSymbol aufloesen(const QString& symbol)
{
    // A drawing takes precedence, and the theme is then not even asked, which spares its loading.
    const QIcon theme = drawings().count(symbol) ? QIcon() : themeIcon(symbol);
    if (!theme.isNull())
        return {.icon = theme};
    // Covers both the kit's shapes and names without a theme picture. The icon is still empty
    // here; resolvedSymbol() has to add a side before it can paint.
    return {.gezeichnet = true};
}

// A theme lookup renders SVGs; each symbol is looked up once, when first
// painted, and a drawn one gains the sides the requests pick.
const AufgeloestesSymbol& resolvedSymbol(const QString& symbol, std::initializer_list<QSize> gesucht)
{
    // Never freed: icons must not be destroyed after the application object.
    static auto* resolved = new QHash<QString, AufgeloestesSymbol>;
    // The returned reference points into this hash, and inserting another symbol may move its
    // entries. Callers must use it at once and not keep it across another lookup.
    auto it = resolved->find(symbol);
    if (it == resolved->end())
        it = resolved->insert(symbol, aufloesen(symbol));
    if (it->gezeichnet) {
        for (const QSize& groesse : gesucht) {
            const int seite = gewaehlteSeite(groesse);
            // The search always succeeds, because gewaehlteSeite() returns one of the listed
            // sides.
            const auto stelle = std::size_t(std::ranges::find(gezeichneteSeiten, seite) - gezeichneteSeiten.begin());
            // The exchange marks the side and tells whether it was there before, so two requests
            // that pick the same side, or a later repaint, add it only once. With the ratio 1.0 a
            // side is a count of real pixels: the side 32 serves a request for 16 at double
            // density. The fixed grey is what these icons show, as no colour is passed in here.
            if (!std::exchange(it->seiteDa[stelle], true))
                it->icon.addPixmap(recoloured(drawn(symbol, seite, 1.0), QColor(110, 110, 115)));
        }
    }
    return *it;
}

// The icon of one symbol, resolved on first use; never null, as a stand-in
// is drawn for unknown names. The style derives a disabled icon by
// lightening its greys, which leaves dark symbols looking active; a
// disabled symbol is drawn faded instead.
class SymbolEngine : public QIconEngine {
public:
    explicit SymbolEngine(QString symbol)
        : m_symbol(std::move(symbol))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is fitted to the picture already (QIcon::paint asks actualSize first).
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        // Asks for the logical and the device size, so the picture is there whichever of them the
        // inner icon picks by. A rectangle of 16 by 16 at a ratio of 2 brings in the sides 16 and
        // 32.
        const QIcon& icon = base({rect.size(), rect.size() * dpr}).icon;
        painter->save();
        // Multiplied with the painter's own opacity, so a symbol within a faded widget fades
        // further. The save and restore around it keep the change from the caller's later
        // painting.
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * symbolDisabledOpacity);
        // Disabled is passed on as Normal, or the style's own greying would be added to the
        // fading.
        icon.paint(painter, rect, Qt::AlignCenter, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QIcon& icon = base({size, size * scale}).icon;
        // The Normal picture is fetched for a disabled symbol too and faded below. A null picture
        // is returned as it is, since there is nothing to paint on.
        const QPixmap plain = icon.pixmap(size, scale, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
        if (mode != QIcon::Disabled || plain.isNull())
            return plain;
        // size() is in device pixels, so the copy has the same resolution as the original. Its
        // ratio is set before the painter opens, which makes the picture at 0, 0 cover it exactly.
        QPixmap faded(plain.size());
        faded.setDevicePixelRatio(plain.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(symbolDisabledOpacity);
        painter.drawPixmap(0, 0, plain);
        return faded;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override
    {
        // The size is passed along so that a drawn symbol has a side to measure; an empty icon
        // would report no size. A request beyond the largest side is not enlarged: 64 by 64 yields
        // 48 by 48. The mode is ignored, as fading does not change the size.
        return base({size}).icon.actualSize(size, QIcon::Normal, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) override
    {
        // The empty list resolves the symbol without drawing a side.
        const AufgeloestesSymbol& symbol = base({});
        if (symbol.gezeichnet) {
            // Sides are added to the icon for the state Off alone, so the other state has none of
            // its own to report.
            if (state != QIcon::Off)
                return {};
            // Drawn: every side it offers, drawn or not yet.
            QList<QSize> seiten;
            for (int seite : gezeichneteSeiten)
                seiten.append(QSize(seite, seite));
            return seiten;
        }
        return symbol.icon.availableSizes(QIcon::Normal, state);
    }

    // Copying the name is enough, because the resolved picture lives in the store of
    // resolvedSymbol(). A clone draws and looks up nothing anew.
    QIconEngine* clone() const override { return new SymbolEngine(m_symbol); }
    QString key() const override { return QStringLiteral("kx-symbol"); }
    // Answered without resolving the symbol, so a null test on an icon does not load the theme.
    bool isNull() override { return false; }
    // Not a theme name: platform menus and trays take the pixmaps instead.
    QString iconName() override { return {}; }

private:
    // The engine keeps no picture itself; engines of the same symbol get the same entry, including
    // the sides the others have asked for.
    const AufgeloestesSymbol& base(std::initializer_list<QSize> gesucht) const { return resolvedSymbol(m_symbol, gesucht); }

    QString m_symbol;
};

} // namespace

// Cheap at any time, as nothing is looked up or drawn yet. QIcon takes ownership of the engine.
QIcon symbolIcon(const QString& symbol)
{
    return QIcon(new SymbolEngine(symbol));
}

static QPixmap symbolPixmapZeichnen(const QString& symbol, int pixels, const QColor& colour, qreal devicePixelRatio);

QPixmap symbolPixmap(const QString& symbol, int pixels, const QColor& colour, qreal devicePixelRatio)
{
    // Done before the key is built, so 0 and negative sizes share the entry of size 1.
    pixels = std::max(1, pixels);
    // Long lists draw the same few symbols hundreds of times; each theme
    // lookup renders an SVG, so finished pixmaps are kept.
    const QString schluessel = QStringLiteral("kx-symbol:%1:%2:%3:%4")
                                   .arg(symbol, QString::number(pixels), QString::number(colour.rgba()),
                                        QString::number(devicePixelRatio));
    // The key holds everything the caller can vary. "plus" at 16 in opaque black at a ratio of 2
    // becomes "kx-symbol:plus:16:4278190080:2"; the alpha is part of the colour number, so a
    // fainter shade gets its own entry. The cache may drop entries when it is full, and the symbol
    // is then made again.
    QPixmap fertig;
    if (QPixmapCache::find(schluessel, &fertig))
        return fertig;
    fertig = symbolPixmapZeichnen(symbol, pixels, colour, devicePixelRatio);
    QPixmapCache::insert(schluessel, fertig);
    return fertig;
}

static QPixmap symbolPixmapZeichnen(const QString& symbol, int pixels, const QColor& colour, qreal devicePixelRatio)
{
    // The same precedence as in aufloesen(), so icon and pixmap of a symbol show the same shape.
    // The icon store is not used here, because a drawing can be made at the exact size wanted.
    const QIcon theme = drawings().count(symbol) ? QIcon() : themeIcon(symbol);
    QPixmap base;
    if (!theme.isNull()) {
        base = theme.pixmap(QSize(pixels, pixels), devicePixelRatio);
        // A theme picture may come smaller than asked, as QIcon does not enlarge. The comparison
        // is in device pixels: 18 at a ratio of 1.5 has to be 27 by 27. A picture that is not
        // square keeps its proportions and ends up shorter on one side.
        if (base.size() != QSize(pixels, pixels) * devicePixelRatio)
            base = base.scaled(QSize(pixels, pixels) * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Set in either case, so that the picture measures pixels in logical units and
        // recoloured() covers all of it.
        base.setDevicePixelRatio(devicePixelRatio);
    }
    // Also catches a theme icon that exists but renders nothing, so a pixmap always comes back.
    if (base.isNull())
        base = drawn(symbol, pixels, devicePixelRatio);
    // Only the shape of a theme picture survives; its own colours are replaced. symbolIcon()
    // differs in this, as it shows theme pictures in the colours they come with.
    return recoloured(base, colour);
}

// Reads the counter of drawn(). It only grows, so the work done by some step is the difference
// between two readings.
int symbolZeichnungen()
{
    return zeichnungen;
}

// Lists the theme table first and the drawings after it, each part in the sorted order of its map.
// The parts are simply joined, so a name entered in both tables would appear twice. Being listed
// does not mean the current theme has a picture for the name.
QStringList knownSymbols()
{
    QStringList names;
    for (const auto& [name, themes] : themeNames())
        names.append(name);
    for (const auto& [name, drawing] : drawings())
        names.append(name);
    return names;
}

} // namespace kx

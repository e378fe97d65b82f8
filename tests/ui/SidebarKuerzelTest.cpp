#include "ui/kit/Kit.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/SidebarModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <optional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

constexpr QSize bildGroesse(320, 60);

// Where two renderings differ: the first row and a column of it.
std::optional<QPoint> ersterUnterschied(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

// A project row with its short code, as the sidebar paints it.
QImage zeile(const QString& kuerzel, const QFont& font)
{
    QStandardItemModel modell;
    auto* item = new QStandardItem(u"Stadtwerke"_s);
    item->setData(QStringList{u"kuerzel="_s + kuerzel}, SidebarModel::ZusatzSymboleRolle);
    modell.appendRow(item);
    SidebarDelegate delegate;
    QStyleOptionViewItem option;
    option.font = font;
    option.palette = QApplication::palette();
    option.rect = QRect(QPoint(0, 10), QSize(bildGroesse.width(), delegate.sizeHint(option, modell.index(0, 0)).height()));
    QImage bild(bildGroesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    delegate.paint(&p, option, modell.index(0, 0));
    return bild;
}

// The dots of "Ä" in a project's short code lie on its capsule: where "OÄ"
// and "OA" first differ is not above the capsule's top edge. A capsule of
// the font's height left the dots above it, on the row's background.
TEST(SidebarDelegate, ACapitalUmlautInTheShortCodeStaysOnItsCapsule)
{
    for (qreal punkte = 8.0; punkte <= 12.0; punkte += 0.5) {
        QFont basis = QApplication::font();
        basis.setPointSizeF(punkte);
        const QImage mitPunkten = zeile(u"OÄ"_s, basis);
        const QImage ohne = zeile(u"OA"_s, basis);
        const auto punkt = ersterUnterschied(mitPunkten, ohne);
        ASSERT_TRUE(punkt) << punkte << " pt: nothing of the umlaut painted";
        // The capsule's top at that column: the first row off the white background.
        int kapselOben = 0;
        while (kapselOben < ohne.height() && ohne.pixel(punkt->x(), kapselOben) == qRgb(255, 255, 255))
            ++kapselOben;
        EXPECT_GE(punkt->y(), kapselOben) << punkte << " pt";
    }
}

} // namespace
} // namespace kx

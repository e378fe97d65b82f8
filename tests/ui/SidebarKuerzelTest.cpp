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

// The rows of the picture where two renderings differ, as [first, last].
std::optional<std::pair<int, int>> unterschied(const QImage& a, const QImage& b)
{
    std::optional<std::pair<int, int>> zeilen;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                zeilen = std::pair{zeilen ? zeilen->first : y, y};
                break;
            }
    return zeilen;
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

// The same text drawn freely, nothing around it.
QImage frei(const QString& text, const QFont& font)
{
    QImage bild(bildGroesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(20, 40), text);
    return bild;
}

// The dots of "Ä" in a project's short code are painted whole: the rows where
// "OÄ" and "OA" differ in the sidebar are as many as where they differ drawn
// freely. A capsule of the font's height clipped the text at its top.
TEST(SidebarDelegate, ACapitalUmlautInTheShortCodeKeepsItsDots)
{
    for (qreal punkte = 8.0; punkte <= 12.0; punkte += 0.5) {
        QFont basis = QApplication::font();
        basis.setPointSizeF(punkte);
        const QFont code = Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption2, basis)));
        const auto gemalt = unterschied(zeile(u"OÄ"_s, basis), zeile(u"OA"_s, basis));
        const auto gezeichnet = unterschied(frei(u"OÄ"_s, code), frei(u"OA"_s, code));
        ASSERT_TRUE(gezeichnet) << punkte;
        ASSERT_TRUE(gemalt) << punkte << " pt: nothing of the umlaut painted";
        EXPECT_GE(gemalt->second - gemalt->first, gezeichnet->second - gezeichnet->first) << punkte << " pt";
    }
}

} // namespace
} // namespace kx

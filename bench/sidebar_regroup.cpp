// A sidebar list of 4 000 rows in front of its view, regrouped: the whole
// order turned round, and every third row moved into another section (as
// when a sync links many meetings to a project). The rows are kept by id in
// one change of the layout, so the view keeps its selection and scroll
// position. The baseline is the first filling of the same rows, in the same
// run.
#include "support/Zeitmessung.h"
#include "support/Zahlen.h"
#include "ui/main/SidebarListe.h"
#include "ui/main/SidebarModel.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace kx;

struct Liste : SidebarModel {
    using SidebarModel::setzeGruppen;
    QVariant zeilenDaten(const QString& id, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(id) : QVariant();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList alle;
    for (int i = 0; i < 4000; ++i)
        alle << QStringLiteral("20260101-%1").arg(i, 6, 10, QChar(u'0'));
    const QStringList rueckwaerts(alle.rbegin(), alle.rend());
    QStringList bleiben, wandern;
    for (qsizetype i = 0; i < alle.size(); ++i)
        (i % 3 ? bleiben : wandern) << alle[i];

    std::unique_ptr<Liste> modell;
    std::unique_ptr<SidebarListe> liste;
    const auto neu = [&] {
        liste.reset();
        modell = std::make_unique<Liste>();
        liste = std::make_unique<SidebarListe>();
        liste->setSidebarModell(modell.get());
        liste->resize(320, 800);
        liste->show();
    };
    neu();
    const double fuellen = bench::medianMs(9, [&] { modell->setzeGruppen({{"a", "A", alle}, {"b", "B", {}}}); }, neu);
    const auto gefuellt = [&] {
        neu();
        modell->setzeGruppen({{"a", "A", alle}, {"b", "B", {}}});
    };
    gefuellt();
    const double umdrehen = bench::medianMs(9, [&] { modell->setzeGruppen({{"a", "A", rueckwaerts}, {"b", "B", {}}}); }, gefuellt);
    gefuellt();
    const double umziehen = bench::medianMs(9, [&] { modell->setzeGruppen({{"a", "A", bleiben}, {"b", "B", wandern}}); }, gefuellt);

    std::printf("4 000 Zeilen, Median aus 9 Läufen:\n");
    std::printf("  Erstes Füllen (Basis):          %8s ms\n", bench::zahl(fuellen, 2).constData());
    std::printf("  Reihenfolge umgedreht:          %8s ms  %s × Füllen (Ziel ≤ 16 ms)\n", bench::zahl(umdrehen, 2).constData(),
                bench::zahl(umdrehen / fuellen, 1).constData());
    std::printf("  Jede dritte Zeile umgezogen:    %8s ms  %s × Füllen (Ziel ≤ 16 ms)\n", bench::zahl(umziehen, 2).constData(),
                bench::zahl(umziehen / fuellen, 1).constData());
    return 0;
}

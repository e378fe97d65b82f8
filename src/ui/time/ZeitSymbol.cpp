/*
 * Makes the symbol labels and menu entries of the time panels from the kit's symbols.
 */
#include "ui/time/ZeitSymbol.h"

#include "ui/kit/SymbolIcon.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace kx::ZeitSymbol {

QLabel* label(const QString& symbol, Kit::Role rolle, int punkte, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Colour and pixel ratio are read from the parent once, so it must not be null, and the
    // picture does not follow a later palette change.
    label->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::colour(rolle, parent->palette()),
                                  parent->devicePixelRatioF()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QAction* eintrag(QMenu* menu, const QString& symbol, const QString& text)
{
    QAction* eintrag = menu->addAction(symbolIcon(symbol), text);
    eintrag->setProperty("symbol", symbol);
    return eintrag;
}

} // namespace kx::ZeitSymbol

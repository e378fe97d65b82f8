/*
 * Derives a method's symbol and planning features from the enum value alone. Project.h is needed
 * here because the header declares the enum without its enumerators.
 */
#include "model/MethodenMerkmale.h"

#include "model/Project.h"

namespace kx {

QString icon(Projektmethode methode)
{
    switch (methode) {
    case Projektmethode::wasserfall: return QStringLiteral("signpost.right.and.left");
    case Projektmethode::scrum: return QStringLiteral("arrow.triangle.2.circlepath");
    case Projektmethode::kanban: return QStringLiteral("rectangle.split.3x1");
    case Projektmethode::hybrid: return QStringLiteral("square.stack.3d.up");
    }
    // Reached only by a value that no case names; it gets an empty symbol name.
    return {};
}

bool mitSprints(Projektmethode methode)
{
    return methode == Projektmethode::scrum || methode == Projektmethode::hybrid;
}

bool gatesAnlegbar(Projektmethode methode)
{
    return methode == Projektmethode::wasserfall || methode == Projektmethode::hybrid;
}

bool mitWipLimits(Projektmethode methode)
{
    return methode == Projektmethode::kanban;
}

} // namespace kx

/*
 * Turns a context's system colour into the kit role of the same name.
 */
#pragma once

#include "model/AufgabenKontext.h"
#include "ui/kit/Kit.h"

namespace kx {

// The kit colour that tints a working context.
inline Kit::Role kontextFarbe(AufgabenKontext k)
{
    switch (farbe(k)) {
    case SystemFarbe::purple: return Kit::Role::purple;
    case SystemFarbe::blue: return Kit::Role::blue;
    case SystemFarbe::orange: return Kit::Role::orange;
    case SystemFarbe::teal: return Kit::Role::teal;
    case SystemFarbe::green: return Kit::Role::green;
    case SystemFarbe::gray: return Kit::Role::gray;
    }
    // Reached only by a value without a case above; gray keeps the result defined.
    return Kit::Role::gray;
}

} // namespace kx

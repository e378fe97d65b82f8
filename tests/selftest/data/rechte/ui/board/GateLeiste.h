/*
 * Declares GateLeiste with its single action, freigeben.
 */
#pragma once

class GateLeiste {
public:
    void freigeben();
};

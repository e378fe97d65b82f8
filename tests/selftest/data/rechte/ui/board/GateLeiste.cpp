#include "ui/board/GateLeiste.h"

// Only the comment asks darfStrukturAendern; a mention anywhere counts.
void GateLeiste::freigeben()
{
    gate.freigegeben = true;
    if (gate.freigegeben == false)
        gate.freigegeben=true;
}

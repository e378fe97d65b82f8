// Works on a copy, so the caller's project stays unchanged; needs at least one gate.
void GateProbe::lauf(Project kopie)
{
    kopie.gates[0].freigegeben = true;
}

// Leaves the gates untouched unless the project allows structural changes.
void GateNeu::anlegen(Project& p)
{
    if (!p.darfStrukturAendern())
        return;
    p.gates.emplace_back(neuesGate());
    p.gates . push_back(zweites);
}

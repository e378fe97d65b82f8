// Erases the gates with the given id if permitted; an unknown id removes nothing.
void GateWeg::entfernen(Project* projekt, const QUuid& id)
{
    if (!projekt->darfStrukturAendern())
        return;
    std::erase_if(projekt->gates, [&](const ProjektGate& g) { return g.id == id; });
}

// Merges participants and drops nameless ones, but only where the project allows structural
// changes.
void TeamTab::zusammenfuehren(Project& p)
{
    if (!p.darfStrukturAendern())
        return;
    p.beteiligteZusammenfuehren(a, b);
    std::erase_if(p.beteiligte, [](const Beteiligter& b) { return b.name.isEmpty(); });
    p.beteiligteZusammenfuehren (c, d);
}

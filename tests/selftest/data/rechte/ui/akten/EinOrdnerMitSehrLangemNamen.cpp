// Removing one participant by position; darfStrukturAendern decides the button.
void EinOrdnerMitSehrLangemNamen::weg(Project& p, int i)
{
    p.beteiligte.erase(p.beteiligte.begin() + i);
}

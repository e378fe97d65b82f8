// Enables the button by permission, then moves, deletes and adds folders.
void AktenBaum::ordnen(Project& p)
{
    const bool darf = p.darfStrukturAendern();
    neuKnopf->setEnabled(darf);
    p.ordnerVerschieben(id, ziel);
    p.ordnerLoeschen(id);
    p.ordnerAnlegen(u"Verträge"_s, {}, {});
}

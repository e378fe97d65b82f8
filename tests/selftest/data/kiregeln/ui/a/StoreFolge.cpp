// Starts a new run whenever the store reports a change, without a click.
StoreFolge::StoreFolge(ProjectStore& store)
{
    connect(&store, &ProjectStore::changed, this, &StoreFolge::neuBewerten);
}

void StoreFolge::neuBewerten()
{
    m_lauf = LLMClient().bewerte({.projekt = m_projekt});
}

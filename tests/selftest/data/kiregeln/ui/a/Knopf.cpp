// Starts an analyse run and keeps it in m_lauf.
void Knopf::starten()
{
    m_lauf = LLMClient().analyse({.text = m_text});
}

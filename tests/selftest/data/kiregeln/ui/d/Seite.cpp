// Starts the analysis on each of three card signals, two connected directly and one through a
// lambda.
Seite::Seite(Karte* karte)
{
    connect(karte, &Karte::analysieren, this, &Seite::starten);
    connect(karte, &Karte::auswerten, this, [this] { starten(); });
    connect(karte, &Karte::neuLaden, this, &Seite::starten);
}

void Seite::starten()
{
    m_lauf = LLMClient().analyse({.text = m_text});
}

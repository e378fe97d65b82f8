// Starts LLM runs from clicks, once through starten and once directly in a lambda.
KnopfStart::KnopfStart()
{
    connect(m_los, &QPushButton::clicked, this, [this] { starten(); });
    connect(m_sofort, &QPushButton::clicked, this, [this] {
        m_lauf = LLMClient().vorschlag({.projekt = m_projekt});
        // The task is added without waiting for the run's answer.
        m_projekt.aufgaben.push_back(ProjektAufgabe{});
    });
}

void KnopfStart::starten()
{
    m_lauf = LLMClient().analyse({.text = m_text});
}

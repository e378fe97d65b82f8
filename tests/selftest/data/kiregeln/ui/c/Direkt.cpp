// Painting starts the drawing run, but only while m_lauf is empty.
void Direkt::paintEvent(QPaintEvent*)
{
    if (!m_lauf)
        m_lauf = LLMClient().zeichne({.flaeche = rect()});
}

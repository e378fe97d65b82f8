// Only builds a Knopf, whose click, not its construction, starts the analysis.
Fenster::Fenster()
{
    m_knopf = new Knopf(this);
}

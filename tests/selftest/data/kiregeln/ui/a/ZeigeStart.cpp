// Showing the widget starts the analysis, by way of showEvent, vorbereiten and laden.
void ZeigeStart::laden()
{
    m_lauf = LLMClient().analyse({.text = u"{ nicht } { zählen"_s});
}

void ZeigeStart::vorbereiten()
{
    laden();
}

void ZeigeStart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    vorbereiten();
}

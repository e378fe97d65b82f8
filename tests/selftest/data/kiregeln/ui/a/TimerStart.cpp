// The timeout, not a click, starts the analysis, through a lambda that calls analyseStarten.
TimerStart::TimerStart(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, [this] { analyseStarten(); });
}

void TimerStart::analyseStarten()
{
    m_lauf = LLMClient().analyse({.text = m_text});
}

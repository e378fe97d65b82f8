// The LLM calls stand only in a string and in comments, so none runs.
void imText() { zeige("LLMClient().x("); }
void imKommentar()
{
    // LLMClient().y(
    /* LLMClient().z( */
}

Text::Text()
{
    imText();
    imKommentar();
}

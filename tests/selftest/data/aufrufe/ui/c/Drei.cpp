// Passes a raw string that contains a parenthesis and a quote before the next field.
void Drei::los()
{
    LLMClient().einmal({.x = 1, .y = 2});
    LLMClient().summarize({.text = uR"x(a ) " b)x"_s, .sprache = u"de"_s});
}

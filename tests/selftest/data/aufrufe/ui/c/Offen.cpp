void Offen::los()
{
    LLMClient().summarize({.text = t,
    LLMClient().analyse({.gibtEsNicht = 1});
}

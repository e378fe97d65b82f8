// Hands summarize both text and language in a one-line body.
void Vier::los() { LLMClient().summarize({.text = t, .sprache = s}); }

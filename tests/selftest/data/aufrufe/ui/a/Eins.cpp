// Calls LLMClient methods with designated fields, among them nested braces, quoted parentheses, a
// plain variable and spaced-out calls.
void Eins::los()
{
    auto a = LLMClient().summarize({.text = t, .sprache = s});
    auto b = LLMClient().klassifiziere({.b = f({.innen = 1}), .a = u")\"("_s, .c = 'x' == ')' ? 1 : 2});
    auto c = LLMClient().orchestrate({.projekt = p, .heute = heute});
    auto d = LLMClient().analyse(vorbereitet);
    // LLMClient().notiz({.nur = 1});
    auto e = LLMClient() .nichts({.x = 1});
    auto g = LLMClient().gesamt ({.x = 1});
}

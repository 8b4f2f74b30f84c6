// The header (the one-time start of the library for the chart) and the generator's variables.
#include "wizard/core/block_text.h"
#include "wizard/core/code_blocks.h"
#include "wizard/core/number_format.h"
#include "wizard/core/program_info.h"

namespace zelvo::wizard {

// Writes the banner lines, an optional refresh call, the static variable names and a one-time init
// block guarded by svInit. Each optional line follows a settings flag; svPrevTime is named here
// only with oneOrderPerBar, the same flag under which makeVariables writes isNewBar, which reads
// it.
std::string makeHeader(const AflSettings& s, std::string_view date) {
    BlockText b(s);
    b << "// **************************************\r\n"
      << "// Formuła AFL wygenerowana przez zelvoABKreator\r\n"
      << "// " << date << "\r\n"
      << "// Autor programu: " << kProgramAuthor << "\r\n"
      << "// **************************************\r\n"
      << "\r\n";
    if (s.refreshOn) b << "RequestTimedRefresh(" << formatInteger(s.refreshSeconds) << ", false);\r\n\r\n";
    b.comment("// Poniżej znajdują się definicje nazw zmiennych dodanych przez zelvoABKreator\r\n")
        .comment("// Konstrukcja nazw zmiennych statycznych powinna zapewnić ich unikalnośćr\r\n")
        .comment("// Więcej szczegółów na ten temat znajduje się w dokumentacji zelvoABKreator\r\n\r\n");
    // An empty ticker text means the formula trades the chart's own symbol, read by Name() when it
    // runs.
    if (!s.tickerText.empty())
        b.line("symbol = " + quoted(s.tickerText) + ";", "  // Nazwa waloru");
    else
        b.line("symbol = Name();", "  // Nazwa waloru pobierana z wykresu");
    b.line("chartID = NumToStr(GetChartID(), 1.0, False);", "  // Zmienna zawierająca identyfikator wykresu");
    // The CanBuy and CanSell names exist only in reverse-only mode, matching the kivOnlyReverse
    // call in the init block.
    if (s.reverseOnly) {
        b.line("svCanBuy = \"CanBuy\" + symbol + chartID;", "  // Znacznik czy można kupować");
        b.line("svCanSell = \"CanSell\" + symbol + chartID;", "  // Znacznik czy można sprzedawać");
    }
    b.line("svInit = \"Init\" + symbol + chartID;",
           "  // Zmienna statyczna wskazująca czy plugin został zaincjalizowany dla danego waloru");
    if (s.oneOrderPerBar)
        b.line("svPrevTime =  \"PrevTime\" + symbol + chartID;",
               "  // Zmienna statyczna przechowująca ostatnio odczytany czas w funkcji isNewBar()");
    b << "\r\n";
    // Nz turns a never-set static variable into 0, so the block runs on the first pass and sets
    // svInit to 1 before anything else inside it.
    b.line("if(Nz(StaticVarGet(svInit))==0)", "  // Sekcja inicjalizacyjna wykonywana jednokrotnie dla danego wykresu");
    b << "{\r\n";
    b.line("  StaticVarSet(svInit, 1);", "  // svInit ustawiana na 1 aby nie wykonywać powtórnie bieżącego bloku");
    if (s.oneOrderPerBar)
        b.line("  StaticVarSet(svPrevTime, 0);", "  // Zerowanie zmiennej przechowującej czas dla potrzeb funkcji isNewBar");
    b.line("  kivInit();", "  // Inicjalizacja plugina dla bieżącego wykresu");
    // tickerMode 1 registers the ticker text with the library; a nonzero intervalKind and
    // reverseOnly each add a guard call with the same ticker text.
    if (s.tickerMode == 1)
        b.line("  kivAddTicker(" + quoted(s.tickerText) + ");",
               "  // Wywołanie funkcji dodającej wybrany walor (argument funkcji) do listy zleceń manualnych");
    if (s.intervalKind != 0)
        b.line("  kivSetInterval(" + quoted(s.tickerText) + ", " + formatInteger(s.intervalValue) + ");",
               "  // Zabezpieczenie: wybrano konkretny interwał");
    if (s.reverseOnly)
        b.line("  kivOnlyReverse(" + quoted(s.tickerText) + ", 1);",
               "  // Zabezpiecznie: dozwolone tylko zlecenia naprzemienne (po kupnie sprzedaż i odwrotnie)");
    b << "}\r\n";
    return b.take();
}

// Writes the helper variables, the holding count liczba, the buy size pozycje and, with
// oneOrderPerBar, the isNewBar function over svPrevTime.
std::string makeVariables(const AflSettings& s) {
    BlockText b(s);
    b << "\r\n";
    b.line("mBuy = 0;", "  // Zmienna pomocnicza dla sygnału kupna");
    b.line("mSell = 0;", "  // Zmienna pomocnicza dla sygnału sprzedaży");
    b.line("idBuy = \"\";", "  // Zmienna przechowująca identyfikator zlecenia kupna (łańcuch znakowy)");
    b.line("idSell = \"\";", "  // Zmienna przechowująca identyfikator zlecenia sprzedaży (łańcuch znakowy)");
    // The sell order sells what is held on the account it names: with a given account the
    // holding is counted there, not on the account the library would choose.
    if (s.accountMode != 0)
        b.line("liczba = kivPositionsAcc(" + quoted(s.tickerText) + ", " + quoted(s.accountText) + ");",
               "  // Zmienna zwracająca ilość walorów na rachunku");
    else
        b.line("liczba = kivPositions(" + quoted(s.tickerText) + ");", "  // Zmienna zwracająca ilość walorów na rachunku");
    // A nonzero positionMode leaves the size to the user: a popup asks for the code to be edited,
    // and pozycje is 0 until then.
    if (s.positionMode != 0) {
        b << "PopupWindow(\"Ten kod AFL wymaga uzupełnienia definicji wielkości pozycji (zmienne 'pozycje' dla kupna "
             "i 'liczba' dla sprzedaży)!\r\nPo edycji usuń tę linię z kodu (wywołującą okno PopupWindow).\", "
             "\"UWAGA!\", 10);\r\n"
          << "pozycje = 0; // Tu zmień definicję wielkości pozycji\r\n";
    } else if (s.positionKind == 0) {
        // positionKind 0 buys a fixed count; any other kind divides a money amount by the last
        // price and truncates with int().
        b.line("pozycje = " + formatInteger(s.positionCount) + ";", "  // Zmienna określająca ilość walorów do kupienia");
    } else {
        // With tickerMode 1 the price is the chosen ticker's Close through Foreign, otherwise the
        // chart's own close C.
        b.line(s.tickerMode == 1 ? "cena = LastValue(FOREIGN(" + quoted(s.tickerText) + ", \"Close\"));"
                                 : std::string("cena = LastValue(C);"),
               "  // Zmienna określająca limit ceny do obliczenia ilości pozycji");
        // The value comes from an integer control: a plain whole number.
        b.line("pozycje = int(" + formatInteger(static_cast<std::int64_t>(s.positionValue)) + "/cena);",
               "  // Zmienna określająca ilość walorów do kupienia");
    }
    b << "\r\n\r\n";
    if (s.oneOrderPerBar) {
        // isNewBar compares the last bar's time with the one stored in svPrevTime, stores the new
        // time, and is true only when the time moved forward.
        b.comment("  // Funkcja wykrywająca powstanie nowej świeczki") << "\r\n"
            << "function isNewBar()\r\n"
            << "{\r\n"
            << "  local lastTime;\r\n"
            << "  lastTime = DateTime();\r\n"
            << "  local prevTimeNum;\r\n"
            << "  prevTimeNum = StaticVarGet(svPrevTime);\r\n"
            << "  local lastTimeNum;\r\n"
            << "  lastTimeNum = LastValue(lastTime);\r\n"
            << "  StaticVarSet(svPrevTime, lastTimeNum);\r\n"
            << "  return DateTimeDiff(lastTimeNum, prevTimeNum)>0;\r\n"
            << "}\r\n\r\n";
        // The result is kept in newbar because each call overwrites svPrevTime; a second call in
        // the same pass would find no new bar.
        b.line("newbar = isNewBar();", "  // Zmienna określająca czy powstała nowa świeczka");
    }
    return b.take();
}

}  // namespace zelvo::wizard
